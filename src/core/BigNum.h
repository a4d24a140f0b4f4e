#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The value of every block, queue slot, score and table number: coefficient × 1000^magnitude,
// always normalised so that 0.01 ≤ |coefficient| < 1000 (or zero). Values grow without bound, so
// the magnitude is spelled with letters (K, M, B, T, Q, then a, b, … aa, …). A plain value type,
// copied freely; owned by whoever holds it.
class BigNum {
 public:
  double coefficient = 0.0;
  int32_t magnitude = 0;

  BigNum() = default;
  // Implicit on purpose: table numbers, scores and thresholds are written as plain numbers.
  BigNum(double value);  // NOLINT(google-explicit-constructor)
  BigNum(double coefficient, int32_t magnitude);

  static constexpr int kPowerCount = 16;
  // 1000^k for k = 0..15.
  static double Power(int k);

  double ToDouble() const;
  // The value truncated toward zero, forgiving the few ulps a binary fraction sits under its
  // decimal as the display form does; saturates beyond 64 bits.
  int64_t ToWholeNumber() const;
  bool IsZero() const { return coefficient == 0.0; }

  // -1, 0 or 1 by the ordering rule (magnitudes aligned through the power table).
  static int Compare(const BigNum& a, const BigNum& b);

  // "", "K", "M", "B", "T", "Q", then bijective base 26 in a..z; negative magnitudes end in "ᵗʰ".
  static std::string MagnitudeName(int32_t magnitude);
  // Magnitudes 1..kNamedMagnitudes have the short names K..Q; the letter names follow them.
  static constexpr int32_t kNamedMagnitudes = 5;
  // The first magnitude whose name has `letters` letters (a, aa, aaa, ...); 1 for K when 0.
  static int64_t FirstMagnitudeWithLetters(int letters);
  // The power of ten a magnitude stands for: 1000^m = 10^(3m).
  static constexpr int64_t DecimalExponent(int32_t magnitude) {
    return 3 * static_cast<int64_t>(magnitude);
  }

  // What the player sees: 1.024K, 1.500K, 2K, 512.
  std::string ToString() const;
  // What the save store keeps: the shortest decimal that reads back to exactly this value,
  // 33.554432M.
  std::string ToStorageString() const;

  // Reads both the display and the storage form; nothing for an empty text, a text that begins
  // with a letter, a malformed number or a magnitude beyond 32 bits.
  static std::optional<BigNum> Parse(std::string_view text);
  static bool TryParse(std::string_view text, BigNum& out);

  BigNum operator-() const { return BigNum(-coefficient, magnitude); }

  friend BigNum operator+(const BigNum& a, const BigNum& b);
  friend BigNum operator-(const BigNum& a, const BigNum& b);
  friend BigNum operator*(const BigNum& a, const BigNum& b);
  friend BigNum operator/(const BigNum& a, const BigNum& b);
  friend BigNum operator*(const BigNum& a, double x);
  friend BigNum operator/(const BigNum& a, double x);
  friend BigNum operator+(const BigNum& a, double x) { return a + BigNum(x); }
  friend BigNum operator-(const BigNum& a, double x) { return a - BigNum(x); }
  friend BigNum operator*(double x, const BigNum& a) { return a * x; }

  BigNum& operator+=(const BigNum& b) { return *this = *this + b; }
  BigNum& operator-=(const BigNum& b) { return *this = *this - b; }
  BigNum& operator*=(double x) { return *this = *this * x; }
  BigNum& operator/=(double x) { return *this = *this / x; }

  // Equality is its own rule: both coefficients expressed at the smaller magnitude must agree in
  // the integer part and the first three decimals. Magnitudes further apart than 1 never match.
  friend bool operator==(const BigNum& a, const BigNum& b);
  friend bool operator!=(const BigNum& a, const BigNum& b) { return !(a == b); }
  friend bool operator<(const BigNum& a, const BigNum& b) { return Compare(a, b) < 0; }
  friend bool operator<=(const BigNum& a, const BigNum& b) { return Compare(a, b) <= 0; }
  friend bool operator>(const BigNum& a, const BigNum& b) { return Compare(a, b) > 0; }
  friend bool operator>=(const BigNum& a, const BigNum& b) { return Compare(a, b) >= 0; }

 private:
  void Normalise();
};

}  // namespace core

using BigNum = core::BigNum;
