#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/BigNum.h"

namespace core {

// THIN SPACE (U+2009) between groups of three digits: it reads the same in every language of the
// game, where a comma would read as the decimal mark in Russian, Portuguese and Indonesian.
inline constexpr std::string_view kDigitGroupSeparator = "\xE2\x80\x89";

// Values beyond this many digits are not spelled out (a panel could not show them anyway).
inline constexpr std::size_t kMaxExactDigits = 100000;

// A value written out in full. Block values are powers of two, and a coefficient holds only about
// seventeen significant digits, so their digits come from the exact power of two. Any other value
// (a score, a threshold) is written as exactly what it holds: the shortest decimal of its
// coefficient shifted by its magnitude, so 12.345M is 12345000 and no digit is ever made up.
struct ExactValue {
  std::string digits;  // ungrouped: "-1024", "1267650600228229401496703205376", "0.005"
  std::optional<uint32_t> powerOfTwo;  // k when the value is 2^k
  std::size_t integerDigits = 0;       // digits before the decimal mark, sign not counted
};

// The k with value == 2^k (k >= 0) to the precision the coefficient holds, else nothing.
std::optional<uint32_t> PowerOfTwoExponent(const BigNum& value);

// The exact decimal digits of 2^exponent.
std::string PowerOfTwoDigits(uint32_t exponent);

// The value in full; nothing when it has more than kMaxExactDigits digits.
std::optional<ExactValue> ExactValueOf(const BigNum& value);

// Groups the integer digits of a decimal text in threes from the right ("-1234567.25" ->
// "-1 234 567.25" with the separator); the sign and the fraction stay as they are.
std::string GroupDigits(std::string_view decimal,
                        std::string_view separator = kDigitGroupSeparator);

// The value in full with its digits grouped; empty when it has more than kMaxExactDigits digits.
std::string ExactDigits(const BigNum& value);

// The exponent in superscript digits ("¹⁸", "⁻³"), for powers written as 10¹⁸ and 2¹⁰⁰.
std::string Superscript(int64_t exponent);

}  // namespace core
