#include "core/DailySeed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/Date.h"

namespace {

// The published FNV-1a vectors and the day seeds another implementation of the documented
// function gives; a change to either step changes every day's deal on every machine.
TEST(DailySeed, MatchesTheDocumentedFunction) {
  struct Case {
    const char* text;
    std::uint64_t fnv;
    std::uint64_t seed;
  };
  const Case cases[] = {
      {"", 0xcbf29ce484222325ull, 0xf52a15e9a9b5e89bull},
      {"a", 0xaf63dc4c8601ec8cull, 0x02c0bdbf481420f8ull},
      {"foobar", 0x85944171f73967e8ull, 0x404da9e3b74078c2ull},
      {"2027-01-04", 0xe5c0aaa908bcf067ull, 0x77b3519eaeb64f21ull},
      {"2027-01-05", 0xe5c0a9a908bceeb4ull, 0xbcac1e13aaa607f3ull},
      {"2024-02-29", 0xb82e8982d744d56cull, 0xb374583cef35bf84ull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::Fnv1a64(c.text), c.fnv) << c.text;
    EXPECT_EQ(core::SplitMix64Finalize(c.fnv), c.seed) << c.text;
  }
  EXPECT_EQ(core::DailySeed("2027-01-04"), 0x77b3519eaeb64f21ull);
  EXPECT_EQ(core::DailySeed("2024-02-29"), 0xb374583cef35bf84ull);
}

TEST(DailySeed, TakesOnlyRealDatesInTheirOneSpelling) {
  for (const char* text : {"2027-1-4", "2027-01-4", "2027/01/04", "2027-01-04 ", "2027-02-29",
                           "2027-13-01", "", "20270104", "2027-01-04T00:00"}) {
    EXPECT_FALSE(core::DailySeed(text).has_value()) << text;
  }
}

// Two years of days, each its own deal: neighbouring dates differ in one or two bytes, which the
// finaliser spreads over the whole seed.
TEST(DailySeed, EveryDayOfTwoYearsHasItsOwnSeed) {
  std::set<std::uint64_t> seeds;
  core::LocalDateTime day = *core::LocalDateTime::Make(2026, 1, 1);
  for (int i = 0; i < 731; ++i, day = day.AddDays(1)) {
    const std::optional<std::uint64_t> seed = core::DailySeed(day.FormatDate());
    ASSERT_TRUE(seed.has_value()) << day.FormatDate();
    EXPECT_TRUE(seeds.insert(*seed).second) << day.FormatDate();
  }
}

}  // namespace
