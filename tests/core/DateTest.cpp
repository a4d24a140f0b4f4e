/*
 * Tests a local date and time that carries its own offset from UTC in minutes and counts fractions
 * in ticks of 100 nanoseconds. It covers the date-only and full text forms, calendar arithmetic,
 * spans and ordering, mostly through tables of cases. Equality looks at the local fields and
 * leaves the offset out, so tests that care about the offset check it separately. The last tests
 * convert from the system's clock and set the process's time zone for that, which the fixture puts
 * back afterwards.
 */
#include "core/Date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "support/ParamNames.h"

namespace {

using core::LocalDateTime;
using core::TimeSpan;

// Builds a value from fields the test expects to be valid. Bad fields record a failure and give a
// default value, so the test goes on without reading an empty optional.
LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int f = 0, int off = 0) {
  auto value = LocalDateTime::Make(y, mo, d, h, mi, s, f, off);
  EXPECT_TRUE(value.has_value());
  return value.value_or(LocalDateTime{});
}

TEST(DateTest, FormatsDateWithPadding) {
  EXPECT_EQ(At(2026, 12, 22).FormatDate(), "2026-12-22");
  EXPECT_EQ(At(1970, 1, 1).FormatDate(), "1970-01-01");
  EXPECT_EQ(At(5, 3, 9).FormatDate(), "0005-03-09");
}

struct ParseCase {
  const char* text;
  bool strictOk;
  bool partsOk;
};

// Names the strictest form that accepts the text. Strict is asked first because a strict text
// passes the lenient parser as well.
const char* Verdict(const ParseCase& c) {
  return c.strictOk ? "Strict" : c.partsOk ? "LenientOnly" : "Rejected";
}

void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" " << Verdict(c);
}

class DateParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(DateParseTest, StrictAndLenientForms) {
  const ParseCase& c = GetParam();
  auto strict = LocalDateTime::ParseDate(c.text);
  auto parts = LocalDateTime::ParseDateParts(c.text);
  EXPECT_EQ(strict.has_value(), c.strictOk) << c.text;
  EXPECT_EQ(parts.has_value(), c.partsOk) << c.text;
  // The strict form has one spelling for a date, so formatting must give back the very text.
  // 1970-1-1 would come back padded, which is why only the lenient parser takes it.
  if (strict) {
    EXPECT_EQ(strict->FormatDate(), c.text);
    EXPECT_EQ(strict->hour + strict->minute + strict->second + strict->fraction, 0);
  }
}

// The lenient form gives way on padding alone: days that don't exist, year 0, signs and trailing
// characters are refused by both parsers.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateParseTest,
    testing::Values(ParseCase{"2026-12-22", true, true}, ParseCase{"2024-02-29", true, true},
                    ParseCase{"2023-02-29", false, false}, ParseCase{"1970-1-1", false, true},
                    ParseCase{"2026-13-01", false, false}, ParseCase{"2026-00-10", false, false},
                    ParseCase{"2026-04-31", false, false}, ParseCase{"0000-01-01", false, false},
                    ParseCase{"-1", false, false}, ParseCase{"", false, false},
                    ParseCase{"2026-12-22 ", false, false}, ParseCase{"2026-12-22x", false, false},
                    ParseCase{"2026/12/22", false, false}, ParseCase{"2026-12", false, false},
                    ParseCase{"2026-12-22-1", false, false}, ParseCase{"+2026-1-1", false, false},
                    ParseCase{"2026--1-1", false, false}),
    [](const testing::TestParamInfo<ParseCase>& p) {
      // Test names may hold only letters, digits and underscores, so a date with its hyphens can't
      // be used as it stands.
      return testsupport::ParamName(p.param.text) + "_" + Verdict(p.param);
    });

TEST(DateTest, LenientPartsReadValues) {
  auto parsed = LocalDateTime::ParseDateParts("1970-1-1");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->FormatDate(), "1970-01-01");
}

TEST(DateTest, RoundTripFormatHasSevenDigitsAndOffset) {
  // The fraction is a count of ticks written with leading zeros: 1234567 gives .1234567, and the 7
  // further down gives .0000007.
  EXPECT_EQ(At(2026, 12, 22, 20, 28, 3, 1234567, 60).FormatRoundTrip(),
            "2026-12-22T20:28:03.1234567+01:00");
  EXPECT_EQ(At(2026, 1, 2, 3, 4, 5, 0, 0).FormatRoundTrip(), "2026-01-02T03:04:05.0000000+00:00");
  // The offset is -570 minutes. The sign belongs to the whole of it, so it is written as -09:30.
  EXPECT_EQ(At(2026, 1, 2, 3, 4, 5, 7, -(9 * 60 + 30)).FormatRoundTrip(),
            "2026-01-02T03:04:05.0000007-09:30");
}

class RoundTripParseTest : public testing::TestWithParam<std::pair<std::string_view, bool>> {};

TEST_P(RoundTripParseTest, ParsesOnlyTheExactForm) {
  const auto& [text, ok] = GetParam();
  auto parsed = LocalDateTime::ParseRoundTrip(text);
  ASSERT_EQ(parsed.has_value(), ok) << text;
  // A text ending in Z is read as offset zero but would be written with +00:00, so it can't match
  // itself. Testing ok first also keeps back() away from the empty text, which is one of the
  // rejected cases.
  if (ok && std::string(text).back() != 'Z') {
    EXPECT_EQ(parsed->FormatRoundTrip(), text);
  }
}

// The fraction needs exactly seven digits, so six and eight are both refused. Offsets are accepted
// at +14:00 and refused at +15:00, and their minutes must stay below 60.
INSTANTIATE_TEST_SUITE_P(Texts, RoundTripParseTest,
                         testing::Values(std::pair{"2026-12-22T20:28:03.1234567+01:00", true},
                                         std::pair{"2026-12-22T20:28:03.0000000-05:45", true},
                                         std::pair{"2026-12-22T20:28:03.1234567Z", true},
                                         std::pair{"2024-02-29T23:59:59.9999999+14:00", true},
                                         std::pair{"2026-12-22T20:28:03.123456+01:00", false},
                                         std::pair{"2026-12-22T20:28:03.12345678+01:00", false},
                                         std::pair{"2026-12-22T20:28:03+01:00", false},
                                         std::pair{"2026-12-22 20:28:03.1234567+01:00", false},
                                         std::pair{"2026-12-22T24:00:00.0000000+01:00", false},
                                         std::pair{"2026-12-22T20:60:00.0000000+01:00", false},
                                         std::pair{"2026-02-30T20:00:00.0000000+01:00", false},
                                         std::pair{"2026-12-22T20:28:03.1234567+0100", false},
                                         std::pair{"2026-12-22T20:28:03.1234567+15:00", false},
                                         std::pair{"2026-12-22T20:28:03.1234567+01:60", false},
                                         std::pair{"2026-12-22T20:28:03.1234567", false},
                                         std::pair{"2026-12-22T20:28:03.1234567+01:00 ", false},
                                         std::pair{"2026-12-22", false}, std::pair{"", false}),
                         [](const auto& p) {
                           return testsupport::ParamName(p.param.first) +
                                  (p.param.second ? "_Parsed" : "_Rejected");
                         });

TEST(DateTest, RoundTripKeepsEveryField) {
  const LocalDateTime value = At(2031, 7, 4, 9, 8, 7, 6543210, -180);
  auto back = LocalDateTime::ParseRoundTrip(value.FormatRoundTrip());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, value);
  // Needed besides the comparison above, because == doesn't look at the offset.
  EXPECT_EQ(back->offsetMinutes, value.offsetMinutes);
  auto zulu = LocalDateTime::ParseRoundTrip("2026-12-22T20:28:03.1234567Z");
  ASSERT_TRUE(zulu);
  EXPECT_EQ(zulu->offsetMinutes, 0);
  EXPECT_EQ(zulu->fraction, 1234567);
}

struct AddDaysCase {
  LocalDateTime from;
  int days;
  const char* expected;
};

void PrintTo(const AddDaysCase& c, std::ostream* os) {
  *os << c.from.FormatRoundTrip() << (c.days < 0 ? " minus " : " plus ") << std::abs(c.days)
      << " days is " << c.expected;
}

class AddDaysTest : public testing::TestWithParam<AddDaysCase> {};

TEST_P(AddDaysTest, CrossesMonthsYearsAndLeapDays) {
  const AddDaysCase& c = GetParam();
  const LocalDateTime result = c.from.AddDays(c.days);
  EXPECT_EQ(result.FormatDate(), c.expected);
  // Counting back from the result must give the same signed number of days, so the two functions
  // check each other.
  EXPECT_EQ(LocalDateTime::DaysBetween(c.from, result), c.days);
  // Adding days moves only the date; the time of day and the offset are carried over.
  EXPECT_EQ(result.hour, c.from.hour);
  EXPECT_EQ(result.offsetMinutes, c.from.offsetMinutes);
}

// The end of February is tried in century years too: 2000 is a leap year because 400 divides it,
// while 2100 is not. Going back 365 days from 1 January 2026 lands on 1 January 2025, as 2025 has
// no leap day.
INSTANTIATE_TEST_SUITE_P(Cases, AddDaysTest,
                         testing::Values(AddDaysCase{At(2026, 12, 31, 13), 1, "2027-01-01"},
                                         AddDaysCase{At(2024, 2, 28, 5), 1, "2024-02-29"},
                                         AddDaysCase{At(2023, 2, 28, 5), 1, "2023-03-01"},
                                         AddDaysCase{At(2100, 2, 28), 1, "2100-03-01"},
                                         AddDaysCase{At(2000, 2, 28), 1, "2000-02-29"},
                                         AddDaysCase{At(2026, 3, 1), -1, "2026-02-28"},
                                         AddDaysCase{At(2026, 1, 1), -365, "2025-01-01"},
                                         AddDaysCase{At(1970, 1, 1), 20000, "2024-10-04"},
                                         AddDaysCase{At(2026, 12, 22), 0, "2026-12-22"}),
                         [](const testing::TestParamInfo<AddDaysCase>& p) {
                           const int days = p.param.days;
                           // A minus sign isn't allowed in a test name, so the direction becomes a
                           // word and the number is written without its sign.
                           return testsupport::ParamName(p.param.from.FormatDate()) +
                                  (days < 0 ? "_Minus" : "_Plus") + std::to_string(std::abs(days));
                         });

TEST(DateTest, DaysBetweenIgnoresTimeOfDay) {
  // Two minutes across midnight count as a day, while 22 hours within one date count as none.
  EXPECT_EQ(LocalDateTime::DaysBetween(At(2026, 12, 22, 23, 59), At(2026, 12, 23, 0, 1)), 1);
  EXPECT_EQ(LocalDateTime::DaysBetween(At(2026, 12, 23, 0, 1), At(2026, 12, 22, 23, 59)), -1);
  EXPECT_EQ(LocalDateTime::DaysBetween(At(2026, 12, 22, 1), At(2026, 12, 22, 23)), 0);
}

TEST(DateTest, SpanWholeDaysTruncateTowardZero) {
  const LocalDateTime start = At(2026, 12, 22);
  EXPECT_EQ((At(2026, 12, 23, 23, 59, 59) - start).Days(), 1);
  EXPECT_EQ((At(2026, 12, 22, 23, 59, 59) - start).Days(), 0);
  // The span is minus one and a half days. Truncation gives -1, where rounding down would give -2.
  EXPECT_EQ((At(2026, 12, 20, 12) - start).Days(), -1);
  EXPECT_DOUBLE_EQ((At(2026, 12, 22, 0, 1, 30) - start).TotalSeconds(), 90.0);
  EXPECT_EQ(start + TimeSpan::FromDays(3), At(2026, 12, 25));
  // Half a second short of a full day, so the date stays the same and the half becomes 5000000
  // ticks.
  EXPECT_EQ(start.AddSeconds(86399.5).FormatRoundTrip(), "2026-12-22T23:59:59.5000000+00:00");
}

TEST(DateTest, OrderingAndInstant) {
  EXPECT_LT(At(2026, 12, 22, 10), At(2026, 12, 22, 11));
  EXPECT_LT(At(2026, 12, 22, 10, 0, 0, 1), At(2026, 12, 22, 10, 0, 0, 2));
  EXPECT_GT(At(2027, 1, 1), At(2026, 12, 31, 23, 59, 59, 9999999));
  // The same wall clock in two zones is two instants.
  const LocalDateTime paris = At(2026, 12, 22, 12, 0, 0, 0, 60);
  const LocalDateTime london = At(2026, 12, 22, 11, 0, 0, 0, 0);
  // Noon at +60 minutes and 11:00 at offset zero are one instant, so the UTC ticks agree, while ==
  // compares the local fields and tells the two apart.
  EXPECT_EQ(paris.UtcTicks(), london.UtcTicks());
  EXPECT_NE(paris, london);
  // A parsed date (no offset) matches the same day of a clock that has one.
  EXPECT_EQ(*LocalDateTime::ParseDate("2026-12-22"), paris.Date());
}

TEST(DateTest, DateAndDayOfWeek) {
  const LocalDateTime t = At(2026, 12, 22, 20, 28, 3, 55, 60);
  EXPECT_EQ(t.Date().FormatRoundTrip(), "2026-12-22T00:00:00.0000000+01:00");
  EXPECT_EQ(t.DayOfWeek(), 2);  // a Tuesday
  // Days count from Sunday as 0, and 1 January 1970 was a Thursday.
  EXPECT_EQ(At(1970, 1, 1).DayOfWeek(), 4);
}

TEST(DateTest, AddClampsAtTheEndsOfTheCalendar) {
  // The calendar runs from year 1 to year 9999; a sum that passes either end stops at the last or
  // first day.
  EXPECT_EQ(At(9999, 12, 31).AddDays(5).FormatDate(), "9999-12-31");
  EXPECT_EQ(At(1, 1, 1).AddDays(-5).FormatDate(), "0001-01-01");
}

// Runs the system conversion in a fixed zone so the expected local fields are known.
class TimeZoneFixture : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    // Copied, since the pointer from getenv may no longer be valid after setenv. The flag tells a
    // variable that was unset from one that was set but empty.
    if (old != nullptr) m_oldTz = old;
    m_hadTz = old != nullptr;
  }
  // The environment belongs to the whole process, so the old zone must come back before other
  // tests run. The tzset at the end is needed in both branches to make the C library read the
  // variable again.
  void TearDown() override {
    if (m_hadTz) {
      setenv("TZ", m_oldTz.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // The tzset matters: localtime_r isn't required to look at TZ again and could go on with the
  // previous zone.
  static void Use(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  std::string m_oldTz;
  bool m_hadTz = false;
};

TEST_F(TimeZoneFixture, InstantToLocalFieldsAndOffset) {
  // 2026-12-22T19:28:03.1234567Z
  const std::int64_t unixTicks = 1'797'967'683LL * TimeSpan::kTicksPerSecond + 1234567;
  // In POSIX zone strings a positive number lies west of UTC, so CET-1 is one hour ahead and 19:28
  // becomes 20:28. The daylight rules are part of the string, and December falls in standard time.
  Use("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(LocalDateTime::FromUnixTicks(unixTicks).FormatRoundTrip(),
            "2026-12-22T20:28:03.1234567+01:00");
  // Five hours behind UTC, so the same instant reads 14:28.
  Use("EST5EDT,M3.2.0,M11.1.0");
  EXPECT_EQ(LocalDateTime::FromUnixTicks(unixTicks).FormatRoundTrip(),
            "2026-12-22T14:28:03.1234567-05:00");
  Use("UTC0");
  const LocalDateTime utc = LocalDateTime::FromUnixTicks(unixTicks);
  EXPECT_EQ(utc.FormatRoundTrip(), "2026-12-22T19:28:03.1234567+00:00");
  // Before 1970 the fraction still counts forward within its second.
  EXPECT_EQ(LocalDateTime::FromUnixTicks(-1).FormatRoundTrip(),
            "1969-12-31T23:59:59.9999999+00:00");
}

TEST_F(TimeZoneFixture, NowIsTheSystemClockInLocalTime) {
  Use("CET-1CEST,M3.5.0,M10.5.0/3");
  const std::time_t before = std::time(nullptr);
  const LocalDateTime now = LocalDateTime::Now();
  const std::time_t after = std::time(nullptr);
  // UTC ticks count from 1 January of year 1, and 719162 days lie between that date and 1 January
  // 1970. Taking them off gives seconds that can be compared with time().
  const std::int64_t unixSeconds =
      (now.UtcTicks() / TimeSpan::kTicksPerSecond) - 719'162LL * 86'400;
  // time() reads a coarse clock that may still show the previous second.
  EXPECT_GE(unixSeconds, before);
  EXPECT_LE(unixSeconds, after + 1);
  // Both offsets are allowed because the test may run in winter or in summer time.
  EXPECT_TRUE(now.offsetMinutes == 60 || now.offsetMinutes == 120);
}

}  // namespace
