#include "core/ExactDigits.h"

#include <gmp.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace core {
namespace {

// A coefficient that came from doubling drifts by about one rounding per magnitude; this is many
// orders of magnitude wider than that drift and far narrower than the gap to the next integer
// that is not a power of two.
constexpr double kPowerTolerance = 1e-9;

const double kLog2Of1000 = std::log2(1000.0);

// The exponent of the largest power of two whose digits are still spelled out.
constexpr uint32_t kMaxExponent =
    static_cast<uint32_t>(static_cast<double>(kMaxExactDigits) / 0.30102999566398120);

class BigInteger {
 public:
  BigInteger() { mpz_init(m_value); }
  ~BigInteger() { mpz_clear(m_value); }
  BigInteger(const BigInteger&) = delete;
  BigInteger& operator=(const BigInteger&) = delete;

  mpz_ptr Get() { return m_value; }

 private:
  mpz_t m_value;
};

// The shortest decimal that reads back to the coefficient, moved by three places per magnitude.
ExactValue ShiftedDecimal(const BigNum& value) {
  ExactValue out;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value.coefficient),
                                    std::chars_format::fixed);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t point = text.find('.');
  std::string all(text.substr(0, point));
  if (point != std::string_view::npos) all += text.substr(point + 1);
  const int64_t integerLength =
      static_cast<int64_t>(point == std::string_view::npos ? text.size() : point) +
      BigNum::DecimalExponent(value.magnitude);
  std::string integer;
  std::string fraction;
  if (integerLength >= static_cast<int64_t>(all.size())) {
    integer = all + std::string(static_cast<std::size_t>(integerLength) - all.size(), '0');
  } else if (integerLength <= 0) {
    integer = "0";
    fraction = std::string(static_cast<std::size_t>(-integerLength), '0') + all;
  } else {
    integer = all.substr(0, static_cast<std::size_t>(integerLength));
    fraction = all.substr(static_cast<std::size_t>(integerLength));
  }
  const std::size_t firstDigit = integer.find_first_not_of('0');
  integer.erase(0, firstDigit == std::string::npos ? integer.size() - 1 : firstDigit);
  while (!fraction.empty() && fraction.back() == '0')
    fraction.pop_back();

  if (value.coefficient < 0) out.digits = "-";
  out.digits += integer;
  if (!fraction.empty()) out.digits += "." + fraction;
  out.integerDigits = integer.size();
  return out;
}

}  // namespace

std::optional<uint32_t> PowerOfTwoExponent(const BigNum& value) {
  if (!(value.coefficient > 0)) return std::nullopt;
  const double magnitudeLog = static_cast<double>(value.magnitude) * kLog2Of1000;
  const double exponent = std::round(std::log2(value.coefficient) + magnitudeLog);
  if (exponent < 0 || exponent > kMaxExponent) return std::nullopt;
  // The coefficient 2^k stands for at this magnitude, against the one the value holds.
  const double expected = std::exp2(exponent - magnitudeLog);
  if (std::fabs(expected / value.coefficient - 1) > kPowerTolerance) return std::nullopt;
  return static_cast<uint32_t>(exponent);
}

std::string PowerOfTwoDigits(uint32_t exponent) {
  BigInteger power;
  mpz_ui_pow_ui(power.Get(), 2, exponent);
  // The size in base 10 may be one too large; the terminator tells.
  std::string digits(mpz_sizeinbase(power.Get(), 10) + 1, '\0');
  mpz_get_str(digits.data(), 10, power.Get());
  digits.resize(std::strlen(digits.c_str()));
  return digits;
}

std::optional<ExactValue> ExactValueOf(const BigNum& value) {
  if (value.IsZero()) return ExactValue{"0", std::nullopt, 1};
  // Coefficients have at most three integer digits.
  if (value.magnitude > 0 &&
      BigNum::DecimalExponent(value.magnitude) + 3 > static_cast<int64_t>(kMaxExactDigits)) {
    return std::nullopt;
  }
  if (value.magnitude < 0 &&
      -BigNum::DecimalExponent(value.magnitude) > static_cast<int64_t>(kMaxExactDigits)) {
    return std::nullopt;
  }
  if (std::optional<uint32_t> exponent = PowerOfTwoExponent(value)) {
    ExactValue out;
    out.digits = PowerOfTwoDigits(*exponent);
    out.powerOfTwo = exponent;
    out.integerDigits = out.digits.size();
    return out;
  }
  return ShiftedDecimal(value);
}

std::string GroupDigits(std::string_view decimal, std::string_view separator) {
  std::size_t begin = !decimal.empty() && (decimal[0] == '-' || decimal[0] == '+') ? 1 : 0;
  std::size_t end = decimal.find('.', begin);
  if (end == std::string_view::npos) end = decimal.size();
  std::string out(decimal.substr(0, begin));
  for (std::size_t i = begin; i < end; ++i) {
    if (i > begin && (end - i) % 3 == 0) out += separator;
    out += decimal[i];
  }
  out += decimal.substr(end);
  return out;
}

std::string ExactDigits(const BigNum& value) {
  std::optional<ExactValue> exact = ExactValueOf(value);
  return exact ? GroupDigits(exact->digits) : std::string();
}

std::string Superscript(int64_t exponent) {
  static constexpr std::string_view kDigits[] = {
      "\xE2\x81\xB0", "\xC2\xB9",     "\xC2\xB2",     "\xC2\xB3",     "\xE2\x81\xB4",
      "\xE2\x81\xB5", "\xE2\x81\xB6", "\xE2\x81\xB7", "\xE2\x81\xB8", "\xE2\x81\xB9"};
  static constexpr std::string_view kMinus = "\xE2\x81\xBB";
  std::string out;
  if (exponent < 0) out += kMinus;
  for (char ch : std::to_string(exponent)) {
    if (ch >= '0' && ch <= '9') out += kDigits[ch - '0'];
  }
  return out;
}

}  // namespace core
