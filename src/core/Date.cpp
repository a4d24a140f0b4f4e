/*
 * Converts between calendar fields with a UTC offset, counts of 100-nanosecond ticks, and text.
 * Arithmetic turns the fields into local ticks, adds, and rebuilds the fields through
 * FromLocalTicks, carrying the offset along unchanged. The parsers only check the shape of a text
 * and leave the ranges to Make. Now and FromUnixTicks take the local time and offset from the
 * system's time zone instead. Ticks since 1970 are only the input of FromUnixTicks; the other tick
 * counts start at 0001-01-01.
 */
#include "core/Date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace core {
namespace {

constexpr std::int64_t kTicksPerMinute = 60 * TimeSpan::kTicksPerSecond;
constexpr std::int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDay = 719'162;
constexpr int kMaxOffsetMinutes = 14 * 60;

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, since it indexes the table; Make checks it before calling.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 0001-01-01 of a proleptic Gregorian date (Hinnant's days_from_civil, shifted).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at its very end.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day within the March-based year, from 0: 1 March gives 0 and 1 April gives (153 + 2) / 5 = 31.
  const unsigned doy =
      (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 +
  // 135080 - 719468 + 719162 = 719162, the epoch constant.
  return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468 + kUnixEpochDay;
}

// The inverse of DaysFromCivil. Day 0 gives z = 306, doy = 306 and mp = 10, hence 1 January of
// year 1.
void CivilFromDays(std::int64_t dayNumber, int& y, int& m, int& d) {
  const std::int64_t z = dayNumber - kUnixEpochDay + 719'468;
  const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const auto doe = static_cast<unsigned>(z - era * 146'097);
  // The corrections take out the leap days, so that the last day of a four-year cycle or of an era
  // does not spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
}

// Rounds toward negative infinity, where plain division rounds toward zero. One tick before 1970
// thus becomes second -1 with fraction 9999999, and the fraction never turns negative.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Exactly `count` digits at `pos`; advances pos.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& value) {
  // The length is checked before anything is read. After a failure on a non-digit, pos and value
  // hold partial results, so callers give up on the whole text.
  if (pos + static_cast<std::size_t>(count) > text.size()) return false;
  value = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[pos++];
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// One to nine decimal digits, for the lenient date form.
bool ReadNumber(std::string_view part, int& value) {
  // Nine digits at most keep the value within a 32-bit int.
  if (part.empty() || part.size() > 9) return false;
  value = 0;
  for (char c : part) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// Rounds to the nearest tick; the product must fit 64 bits.
TimeSpan TimeSpan::FromSeconds(double seconds) {
  return TimeSpan{static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond))};
}

// Gives nothing for a field out of range, such as 2023-02-29. The year and month are tested first
// because the day's limit depends on them.
std::optional<LocalDateTime> LocalDateTime::Make(int year, int month, int day, int hour, int minute,
                                                 int second, int fraction, int offsetMinutes) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  if (fraction < 0 || fraction >= TimeSpan::kTicksPerSecond) return std::nullopt;
  if (offsetMinutes < -kMaxOffsetMinutes || offsetMinutes > kMaxOffsetMinutes) return std::nullopt;
  return LocalDateTime{year, month, day, hour, minute, second, fraction, offsetMinutes};
}

LocalDateTime LocalDateTime::FromUnixTicks(std::int64_t unixTicks) {
  const std::int64_t seconds = FloorDiv(unixTicks, TimeSpan::kTicksPerSecond);
  const auto fraction = static_cast<int>(unixTicks - seconds * TimeSpan::kTicksPerSecond);
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  LocalDateTime result{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min,         local.tm_sec,     fraction,      0};
  // A leap second reported as :60 folds into :59 so the value stays valid.
  if (result.second > 59) result.second = 59;
  // tm_gmtoff is in seconds east of UTC and belongs to this very moment, daylight saving included:
  // 7200 becomes 120 minutes.
  result.offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  return result;
}

LocalDateTime LocalDateTime::Now() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
          now)
          .count();
  return FromUnixTicks(ticks);
}

std::int64_t LocalDateTime::DayNumber() const {
  return DaysFromCivil(year, month, day);
}

// Reads the fields as wall-clock time and ignores the offset, so values with different offsets
// should be compared by UtcTicks.
std::int64_t LocalDateTime::LocalTicks() const {
  return DayNumber() * kTicksPerDay +
         ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) *
             TimeSpan::kTicksPerSecond +
         fraction;
}

// Local time is ahead of UTC for a positive offset, so the offset is subtracted: 02:00 at +120
// minutes is 00:00 UTC.
std::int64_t LocalDateTime::UtcTicks() const {
  return LocalTicks() - static_cast<std::int64_t>(offsetMinutes) * kTicksPerMinute;
}

LocalDateTime LocalDateTime::FromLocalTicks(std::int64_t ticks, int offset) {
  // Clamp to the representable years rather than wrapping into nonsense.
  const std::int64_t minTicks = 0;
  // The last tick of 9999-12-31.
  const std::int64_t maxTicks = DaysFromCivil(9999, 12, 31) * kTicksPerDay + kTicksPerDay - 1;
  if (ticks < minTicks) ticks = minTicks;
  if (ticks > maxTicks) ticks = maxTicks;
  const std::int64_t dayNumber = ticks / kTicksPerDay;
  // What remains of the day is peeled from the smallest unit up: fraction, seconds, minutes, and
  // the hours are left, below 24.
  std::int64_t rest = ticks - dayNumber * kTicksPerDay;
  LocalDateTime result;
  CivilFromDays(dayNumber, result.year, result.month, result.day);
  result.fraction = static_cast<int>(rest % TimeSpan::kTicksPerSecond);
  rest /= TimeSpan::kTicksPerSecond;
  result.second = static_cast<int>(rest % 60);
  rest /= 60;
  result.minute = static_cast<int>(rest % 60);
  result.hour = static_cast<int>(rest / 60);
  result.offsetMinutes = offset;
  return result;
}

LocalDateTime LocalDateTime::Date() const {
  return LocalDateTime{year, month, day, 0, 0, 0, 0, offsetMinutes};
}

// Moves the wall clock at a fixed offset. No time zone rule is consulted, so crossing a daylight
// saving change does not alter the offset. Results outside years 1 to 9999 are clamped.
LocalDateTime LocalDateTime::AddTicks(std::int64_t ticks) const {
  return FromLocalTicks(LocalTicks() + ticks, offsetMinutes);
}

LocalDateTime LocalDateTime::AddDays(int days) const {
  return AddTicks(static_cast<std::int64_t>(days) * kTicksPerDay);
}

LocalDateTime LocalDateTime::AddSeconds(double seconds) const {
  return AddTicks(TimeSpan::FromSeconds(seconds).ticks);
}

// Sunday is 0 and Saturday 6. 1970-01-01 is day 719162, and 719163 % 7 = 4, a Thursday.
int LocalDateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<int>((DayNumber() + 1) % 7);
}

// Counts calendar dates, not full days: 23:59 to 00:01 the next day is 1. It is negative when to
// is earlier, and both offsets are ignored.
int LocalDateTime::DaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
  return static_cast<int>(to.DayNumber() - from.DayNumber());
}

std::string LocalDateTime::FormatDate() const {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return buffer;
}

// Strict form with padded fields and nothing after them: "2024-01-05" is read, "2024-1-5" is not.
std::optional<LocalDateTime> LocalDateTime::ParseDate(std::string_view text) {
  std::size_t pos = 0;
  int y = 0, m = 0, d = 0;
  if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, m) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d) || pos != text.size()) {
    return std::nullopt;
  }
  return Make(y, m, d);
}

// Lenient form: the text is cut at its first two hyphens, so "2024-1-5" is read as well. A third
// hyphen lands in the day part and fails the digit test.
std::optional<LocalDateTime> LocalDateTime::ParseDateParts(std::string_view text) {
  const std::size_t first = text.find('-');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find('-', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  int y = 0, m = 0, d = 0;
  if (!ReadNumber(text.substr(0, first), y) ||
      !ReadNumber(text.substr(first + 1, second - first - 1), m) ||
      !ReadNumber(text.substr(second + 1), d)) {
    return std::nullopt;
  }
  return Make(y, m, d);
}

std::string LocalDateTime::FormatRoundTrip() const {
  // The sign is written separately, so hours and minutes come from the absolute value: -90 gives
  // "-01:30".
  const int absOffset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07d%c%02d:%02d", year, month,
                day, hour, minute, second, fraction, offsetMinutes < 0 ? '-' : '+', absOffset / 60,
                absOffset % 60);
  return buffer;
}

// Reads back what FormatRoundTrip writes, and also accepts "Z" for offset 0. The fraction must
// have exactly seven digits, because it is taken directly as ticks.
std::optional<LocalDateTime> LocalDateTime::ParseRoundTrip(std::string_view text) {
  std::size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, f = 0;
  if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d) || !Expect(text, pos, 'T') ||
      !ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi) ||
      !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, s) || !Expect(text, pos, '.') ||
      !ReadDigits(text, pos, 7, f)) {
    return std::nullopt;
  }
  int offset = 0;
  if (pos < text.size() && text[pos] == 'Z') {
    ++pos;
  } else {
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return std::nullopt;
    const bool negative = text[pos++] == '-';
    int oh = 0, om = 0;
    // Minutes above 59 are refused here because Make sees only the total: "+01:75" would pass
    // there as 135 minutes.
    if (!ReadDigits(text, pos, 2, oh) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, om) ||
        om > 59) {
      return std::nullopt;
    }
    offset = (negative ? -1 : 1) * (oh * 60 + om);
  }
  if (pos != text.size()) return std::nullopt;
  return Make(y, mo, d, h, mi, s, f, offset);
}

}  // namespace core
