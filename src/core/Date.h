#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A span between two date-times in ticks of 100 ns (the resolution of the stored round-trip form).
struct TimeSpan {
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

  std::int64_t ticks = 0;

  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromDays(int days) { return TimeSpan{days * kTicksPerDay}; }

  double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  // Whole days, truncated toward zero (36 hours is 1 day, -36 hours is -1 day).
  int Days() const { return static_cast<int>(ticks / kTicksPerDay); }

  auto operator<=>(const TimeSpan&) const = default;
};

// A local calendar date-time with its offset from UTC, as the game stores and compares dates. A
// plain value; the engine's clock hands out the current one, so game code never reads the system
// calendar itself. Arithmetic and ordering use the wall-clock fields (the local calendar the
// player sees), equality included; UtcTicks() gives the instant when real elapsed time matters.
struct LocalDateTime {
  int year = 1970;  // 1..9999
  int month = 1;    // 1..12
  int day = 1;      // 1..days in month
  int hour = 0;
  int minute = 0;
  int second = 0;
  int fraction = 0;       // ticks of 100 ns within the second, 0..9'999'999
  int offsetMinutes = 0;  // local time minus UTC, -14:00..+14:00

  // The current local date-time of the system clock and time zone.
  static LocalDateTime Now();
  // The local date-time (system time zone) of an instant in 100 ns ticks since 1970-01-01 UTC.
  static LocalDateTime FromUnixTicks(std::int64_t unixTicks);
  // A validated value; nullopt when any field is out of range.
  static std::optional<LocalDateTime> Make(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0, int fraction = 0,
                                           int offsetMinutes = 0);

  // "yyyy-MM-dd".
  std::string FormatDate() const;
  // Exactly "yyyy-MM-dd" (four, two and two digits); midnight with offset 0.
  static std::optional<LocalDateTime> ParseDate(std::string_view text);
  // Three decimal parts separated by "-" ("2026-12-22", "1970-1-1"); midnight with offset 0.
  static std::optional<LocalDateTime> ParseDateParts(std::string_view text);

  // ISO 8601 round-trip form with seven fractional digits and the offset:
  // "2026-12-22T20:28:03.1234567+01:00".
  std::string FormatRoundTrip() const;
  // Strict inverse of FormatRoundTrip; "Z" is read as offset +00:00.
  static std::optional<LocalDateTime> ParseRoundTrip(std::string_view text);

  // Midnight of the same day, same offset.
  LocalDateTime Date() const;
  LocalDateTime AddDays(int days) const;
  LocalDateTime AddSeconds(double seconds) const;
  LocalDateTime AddTicks(std::int64_t ticks) const;
  // 0 = Sunday .. 6 = Saturday.
  int DayOfWeek() const;
  // Days since 0001-01-01 of the calendar date.
  std::int64_t DayNumber() const;
  // Wall-clock ticks since 0001-01-01T00:00 (offset ignored).
  std::int64_t LocalTicks() const;
  // The instant in ticks since 0001-01-01T00:00 UTC.
  std::int64_t UtcTicks() const;

  // Calendar days from `from`'s date to `to`'s date (times of day ignored).
  static int DaysBetween(const LocalDateTime& from, const LocalDateTime& to);

  friend TimeSpan operator-(const LocalDateTime& a, const LocalDateTime& b) {
    return TimeSpan{a.LocalTicks() - b.LocalTicks()};
  }
  friend LocalDateTime operator+(const LocalDateTime& a, const TimeSpan& span) {
    return a.AddTicks(span.ticks);
  }
  // Equal when the wall clocks agree, whatever the offsets: dates parsed from "yyyy-MM-dd" carry
  // no offset and must still match today's date of the clock.
  friend bool operator==(const LocalDateTime& a, const LocalDateTime& b) {
    return a.LocalTicks() == b.LocalTicks();
  }
  friend std::weak_ordering operator<=>(const LocalDateTime& a, const LocalDateTime& b) {
    return a.LocalTicks() <=> b.LocalTicks();
  }

 private:
  static LocalDateTime FromLocalTicks(std::int64_t ticks, int offsetMinutes);
};

}  // namespace core
