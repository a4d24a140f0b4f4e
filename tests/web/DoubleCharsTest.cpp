/*
 * Runs web::ShortestToChars, web::FixedToChars and web::DoubleFromChars beside the standard
 * library on the same inputs. Writing goes through two helpers that differ only in the
 * implementation they call, over one table of doubles. Reading compares the error, the stopping
 * point and the parsed value.
 */
#include "web/DoubleChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The page's own floating-point <charconv> forms must write and read exactly what the desktop's
// library does: stored scores and remote values cross between them.
namespace {

// The last entry is 2^53 + 1, which no double holds, so it is stored as 9007199254740992.
const std::vector<double> kValues = {
    0.1,
    0.3,
    1.5,
    2.0 / 3,
    4.02,
    std::nextafter(4.02, 0.0),
    100,
    1234.5,
    1e15,
    1e16,
    1e21,
    1e22,
    123456789012345680.0,
    1e-5,
    1e-7,
    0.000123,
    5e-324,
    2.2250738585072014e-308,
    1.7976931348623157e308,
    -2.5,
    -0.001,
    999.999,
    0.5,
    12345678.9,
    9007199254740993.0,
};

std::string Std(double value, bool fixed) {
  // Room for the longest fixed text here: 5e-324 takes 326 characters, "0." and 324 decimals.
  char buffer[400];
  const auto result =
      fixed ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
            : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Web(double value, bool fixed) {
  char buffer[400];
  const auto result = fixed ? web::FixedToChars(buffer, buffer + sizeof buffer, value)
                            : web::ShortestToChars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

TEST(DoubleCharsTest, WritesWhatTheLibraryWrites) {
  for (double value : kValues) {
    EXPECT_EQ(Web(value, false), Std(value, false)) << value;
    EXPECT_EQ(Web(value, true), Std(value, true)) << value;
  }
  EXPECT_EQ(Web(0.0, false), "0");
  EXPECT_EQ(Web(-0.0, true), "-0");
  EXPECT_EQ(Web(std::numeric_limits<double>::infinity(), false), "inf");
}

TEST(DoubleCharsTest, RefusesATooSmallBuffer) {
  // 1234.5 needs six characters, so three cannot hold it.
  char buffer[3];
  const auto result = web::ShortestToChars(buffer, buffer + sizeof buffer, 1234.5);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
}

TEST(DoubleCharsTest, ReadsWhatTheLibraryReads) {
  const std::vector<std::string_view> texts = {
      "4.02",      "-0.5", "12",    ".5",     "5.",       "1e5", "1E-3",      "1e",
      "1e+",       "+1",   "",      "-",      ".",        "abc", "00012.50x", "inf",
      "-Infinity", "nan",  "1e400", "1e-400", "0.000123", "12K", " 1",
  };
  for (bool fixed : {false, true}) {
    const auto format = fixed ? std::chars_format::fixed : std::chars_format::general;
    for (std::string_view text : texts) {
      // None of the texts reads as 7, so a parse that reports success without storing a value
      // shows up.
      double expected = 7, actual = 7;
      const auto want = std::from_chars(text.data(), text.data() + text.size(), expected, format);
      const auto got = web::DoubleFromChars(text.data(), text.data() + text.size(), actual, fixed);
      SCOPED_TRACE(std::string(text) + (fixed ? " fixed" : " general"));
      EXPECT_EQ(got.ec, want.ec);
      // Partial reads must stop at the same place: "12K" after two characters, and "1e5" after one
      // in fixed format, which takes no exponent.
      EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data());
      // NaN never equals itself, so for "nan" only the error and stopping point are compared.
      if (want.ec == std::errc() && !std::isnan(expected)) {
        EXPECT_EQ(actual, expected);
      }
    }
  }
}

}  // namespace
