/*
 * Checks that a seeded random source repeats its sequence, keeps draws within the asked bounds,
 * and survives a save and restore. The saved state is a text holding a tag, the seed and the
 * number of draws made since seeding, so a restore has to reproduce both seed and position. The
 * tests therefore compare a pair of sources draw by draw instead of looking inside them. Apart
 * from the clock-seeded test, the sources start from fixed seeds, so a failure repeats on the next
 * run.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(RandomTest, SameSeedSameSequenceAndReseedRestarts) {
  core::Random a(42);
  core::Random b(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) {
    first.push_back(a.Range(0, 1000));
    EXPECT_EQ(first.back(), b.Range(0, 1000));
  }
  // Seeding again after 100 draws must drop the position too, so the same 100 values come back
  // from the start.
  a.Seed(42);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(a.Range(0, 1000), first[i]);
  EXPECT_EQ(a.GetSeed(), 42u);
}

TEST(RandomTest, KnownSequenceForSeed) {
  // Pinned: a change of generator or mapping would silently change every replayed game.
  core::Random random(12345);
  std::vector<int> drawn;
  for (int i = 0; i < 8; ++i)
    drawn.push_back(random.Range(0, 40));
  EXPECT_EQ(drawn, (std::vector<int>{26, 1, 5, 34, 36, 5, 8, 36}));
}

struct RangeCase {
  int minInclusive;
  int maxExclusive;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << '[' << c.minInclusive << ", " << c.maxExclusive << ')';
}

// Test names may hold only letters, digits and underscores, so a minus sign is spelled out: -3
// becomes "Minus3". The absolute value is taken as long long because that of INT_MIN does not fit
// an int.
std::string Bound(int value) {
  return (value < 0 ? "Minus" : "") + std::to_string(std::llabs(value));
}

class RandomRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RandomRangeTest, StaysInHalfOpenRangeAndReachesBothEnds) {
  const auto [lo, hi] = GetParam();
  core::Random random(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    const int v = random.Range(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LT(v, hi);
    sawLow |= v == lo;
    sawHigh |= v == hi - 1;
  }
  // The width is computed in long long, since INT_MAX - INT_MIN overflows int. Only narrow ranges
  // must show both ends; 20000 draws could easily miss one value among billions.
  if (static_cast<long long>(hi) - lo <= 1000) {
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomRangeTest,
                         testing::Values(RangeCase{0, 1}, RangeCase{0, 2}, RangeCase{0, 5},
                                         RangeCase{-3, 3}, RangeCase{1, 40}, RangeCase{-10, -9},
                                         RangeCase{INT_MIN, INT_MAX}, RangeCase{0, INT_MAX}),
                         [](const testing::TestParamInfo<RangeCase>& p) {
                           return "From" + Bound(p.param.minInclusive) + "To" +
                                  Bound(p.param.maxExclusive);
                         });

// Equal or reversed integer bounds give the first argument, not an error.
TEST(RandomTest, EmptyRangeYieldsMinimum) {
  core::Random random(1);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomTest, UniformOverSmallRange) {
  core::Random random(99);
  std::vector<int> counts(5, 0);
  const int draws = 50000;
  for (int i = 0; i < draws; ++i)
    ++counts[random.Range(0, 5)];
  // Each value is expected 50000 / 5 = 10000 times, so counts must lie between 9500 and 10500.
  for (int c : counts) {
    EXPECT_GT(c, draws / 5 * 0.95);
    EXPECT_LT(c, draws / 5 * 1.05);
  }
}

TEST(RandomTest, FloatRangeAndUnitDouble) {
  core::Random random(3);
  for (int i = 0; i < 10000; ++i) {
    const float f = random.Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    // Reversed float bounds are accepted as the same interval, unlike the integer overload, which
    // returns its first argument.
    const float swapped = random.Range(2.0f, 1.0f);
    ASSERT_GE(swapped, 1.0f);
    ASSERT_LE(swapped, 2.0f);
    const double d = random.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, ClockSeededSourcesDiffer) {
  core::Random a;
  core::Random b;
  EXPECT_NE(a.GetSeed(), b.GetSeed());
}

}  // namespace

namespace {

TEST(RandomStateTest, RestoredSourceDrawsWhatTheOriginalDraws) {
  core::Random original(77);
  for (int i = 0; i < 1000; ++i)
    original.Range(0, 100);
  const std::string state = original.SaveState();
  // The different seed shows that the restore replaces it, not just the position.
  core::Random restored(1);
  ASSERT_TRUE(restored.RestoreState(state));
  EXPECT_EQ(restored.GetSeed(), 77u);
  for (int i = 0; i < 2000; ++i)
    ASSERT_EQ(restored.NextBits(), original.NextBits()) << "draw " << i;
  // A restored source saves the same text again.
  EXPECT_EQ(restored.SaveState(), original.SaveState());
}

// A source that goes on drawing past the count a restore may replay reseeds itself from its own
// output: its saved state stays that short, and a restore still draws what the original draws.
TEST(RandomStateTest, ALongRunSourceKeepsAStateThatRestoresQuickly) {
  core::Random original(5);
  // The draw after kMostRestoredDraws reseeds and counts as the first of the new run, so ten draws
  // past the limit leave a count of 10.
  for (std::uint64_t i = 0; i < core::Random::kMostRestoredDraws + 10; ++i)
    original.NextBits();
  const std::string state = original.SaveState();
  EXPECT_EQ(state.rfind("mt64 ", 0), 0u);
  EXPECT_TRUE(state.size() >= 2 && state.substr(state.size() - 3) == " 10") << state;
  core::Random restored(1);
  ASSERT_TRUE(restored.RestoreState(state));
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(restored.NextBits(), original.NextBits()) << "draw " << i;

  // At the count itself: the next draw reseeds, in the restored source as in the original.
  core::Random atCap(6);
  for (std::uint64_t i = 0; i < core::Random::kMostRestoredDraws; ++i)
    atCap.NextBits();
  core::Random atCapRestored(1);
  // A count equal to the limit is still accepted; one more is refused in the next test.
  ASSERT_TRUE(atCapRestored.RestoreState(atCap.SaveState()));
  EXPECT_EQ(atCapRestored.NextBits(), atCap.NextBits());
  EXPECT_EQ(atCapRestored.SaveState(), atCap.SaveState());
}

TEST(RandomStateTest, DamagedStateIsRefusedAndChangesNothing) {
  const std::string good = [] {
    core::Random source(123456789);
    for (int i = 0; i < 1234; ++i)
      source.NextBits();
    return source.SaveState();  // "mt64 123456789 1234"
  }();
  // Each text breaks one rule of the format. For example, cutting the good text in half leaves
  // "mt64 1234", a seed without a count, and the replaced character gives "mt64 12345a789 1234".
  const std::string cases[] = {
      "",
      "mt64",
      "mt64 ",
      "mt64 5",
      "xx64" + good.substr(4),
      good.substr(0, good.size() / 2),
      good + " 7",
      good + " ",
      " " + good,
      "mt64 -5" + good.substr(6),
      good.substr(0, 10) + "a" + good.substr(11),
      "mt64 99999999999999999999999 1",
      "mt64 5 99999999999999999999999",
      "mt64 5 1 2",
      "mt64 5  1",
      "mt64 5 +1",
      // More draws than a game could make: restoring them would stall the start.
      "mt64 5 " + std::to_string(core::Random::kMostRestoredDraws + 1),
  };
  for (const std::string& text : cases) {
    core::Random random(9);
    // A twin with the same seed reveals a refused restore that still moved the position, which
    // GetSeed alone would not show.
    core::Random untouched(9);
    EXPECT_FALSE(random.RestoreState(text)) << text.substr(0, 40);
    EXPECT_EQ(random.GetSeed(), 9u);
    EXPECT_EQ(random.NextBits(), untouched.NextBits());
  }
}

}  // namespace
