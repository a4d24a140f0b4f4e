#include "core/BigNum.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace core {
namespace {

constexpr std::array<double, BigNum::kPowerCount> kPowers = {
    1e0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45};

constexpr std::string_view kNegativeSuffix = "\xE1\xB5\x97\xCA\xB0";  // "ᵗʰ"
constexpr std::string_view kShortNames[] = {"", "K", "M", "B", "T", "Q"};
// The index of a short name is its magnitude. A new name shifts the letter names after it ("a" is
// 6 now), which changes what texts already written mean.
static_assert(std::size(kShortNames) == BigNum::kNamedMagnitudes + 1);

// Binary fractions sit a few ulps off the decimal they stand for (1.024 may be 1.02399…);
// truncating to thousandths must not drop a digit for that.
double TruncNudged(double x) {
  // The nudge is relative, about 1.8e-15 of x, so it works at any size and for both signs:
  // 1023.9999999999999 becomes 1024, while 1023.9999 still gives 1023.
  return std::trunc(x * (1.0 + 8 * std::numeric_limits<double>::epsilon()));
}

std::string PlainDouble(double value) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

bool IsAsciiLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// Letters of a magnitude name (without the negative suffix) -> magnitude, or nothing when the
// numeral does not fit 32 bits.
std::optional<int64_t> MagnitudeFromLetters(std::string_view letters) {
  for (int i = 1; i <= BigNum::kNamedMagnitudes; ++i) {
    if (letters == kShortNames[i]) return i;
  }
  // An empty name is magnitude 0. Seven letters reach past the largest 32-bit magnitude, and a
  // numeral of that length cannot overflow the 64-bit value.
  if (letters.empty() || letters.size() > 7) return 0;
  int64_t value = 0;
  for (char ch : letters) {
    if (ch < 'a' || ch > 'z') return 0;
    // Bijective base 26 has no zero digit, a is 1 and z is 26: "aa" gives 1 * 26 + 1 = 27, plus
    // the five short names makes magnitude 32.
    value = value * 26 + (ch - 'a' + 1);
  }
  value += BigNum::kNamedMagnitudes;
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return value;
}

// Doubles hold every integer below 2^53 exactly.
constexpr double kExactWholeLimit = 9007199254740992.0;
// How far (relative) a stored coefficient may sit off the whole number it stands for: the
// rounding of one conversion, or the drift that counters saved by older builds gathered.
constexpr double kWholeTolerance = 1e-9;

// The whole number a value stands for, when it is one that a double holds exactly; counts
// (merges, drops, gems, experience, score) are added as such, so they never drift.
std::optional<double> ExactWhole(const BigNum& value) {
  if (value.magnitude < 0 || value.magnitude > 5) return std::nullopt;
  const double plain = value.ToDouble();
  const double whole = std::nearbyint(plain);
  if (whole == 0.0 || !(std::fabs(whole) < kExactWholeLimit)) return std::nullopt;
  if (std::fabs(plain - whole) > std::fabs(whole) * kWholeTolerance) return std::nullopt;
  return whole;
}

}  // namespace

BigNum::BigNum(double value) : coefficient(value) {
  if (value == 0.0 || !std::isfinite(value)) {
    coefficient = 0.0;
    return;
  }
  Normalise();
}

// Zero and non-finite input also reset the magnitude, so that zero has a single form; equality
// would otherwise tell two zeros of distant magnitudes apart.
BigNum::BigNum(double c, int32_t m) : coefficient(c), magnitude(m) {
  if (c == 0.0 || !std::isfinite(c)) {
    coefficient = 0.0;
    magnitude = 0;
    return;
  }
  Normalise();
}

void BigNum::Normalise() {
  if (coefficient == 0.0) return;
  int64_t m = magnitude;
  while (std::fabs(coefficient) < 0.01) {
    coefficient *= 1000.0;
    --m;
  }
  while (std::fabs(coefficient) >= 1000.0) {
    // A division rounds once, to the double nearest the thousandth (0.001 itself is inexact).
    coefficient /= 1000.0;
    ++m;
  }
  if (m > std::numeric_limits<int32_t>::max()) {
    m = std::numeric_limits<int32_t>::max();
  } else if (m < -std::numeric_limits<int32_t>::max()) {
    // Below anything whose name reads back; the range is kept symmetric.
    coefficient = 0.0;
    m = 0;
  }
  magnitude = static_cast<int32_t>(m);
}

// k must lie in 0 to 15; the index is not checked.
double BigNum::Power(int k) {
  return kPowers[static_cast<size_t>(k)];
}

double BigNum::ToDouble() const {
  if (magnitude == 0) return coefficient;
  // Beyond the table pow can return infinity, and zero times infinity would be NaN.
  if (coefficient == 0.0) return 0.0;
  if (magnitude > 0 && magnitude < kPowerCount) return coefficient * kPowers[magnitude];
  return coefficient * std::pow(1000.0, magnitude);
}

int64_t BigNum::ToWholeNumber() const {
  // Works on the absolute value and restores the sign at the end: -2.5 gives 2, then -2.
  const double whole = TruncNudged(std::fabs(ToDouble()));
  // 2^63 is exactly representable; anything at or above it does not fit.
  if (!(whole < 9223372036854775808.0)) {
    return coefficient < 0 ? std::numeric_limits<int64_t>::min()
                           : std::numeric_limits<int64_t>::max();
  }
  const auto magnitudeOfWhole = static_cast<int64_t>(whole);
  return coefficient < 0 ? -magnitudeOfWhole : magnitudeOfWhole;
}

int BigNum::Compare(const BigNum& a, const BigNum& b) {
  // Operands of different sign are settled here, so the scaling below only has to order values of
  // the same sign or zero.
  if (b.coefficient <= 0 && a.coefficient > 0) return 1;
  if (b.coefficient >= 0 && a.coefficient < 0) return -1;
  double ac = a.coefficient;
  double bc = b.coefficient;
  int64_t d = static_cast<int64_t>(a.magnitude) - b.magnitude;
  // For gaps past the table the largest double stands in for the true power. It outweighs any
  // normalised coefficient on the other side, and unlike infinity it keeps a zero coefficient at
  // zero.
  double scale = std::llabs(d) >= kPowerCount ? std::numeric_limits<double>::max()
                                              : kPowers[static_cast<size_t>(std::llabs(d))];
  // The operand with the larger magnitude is scaled down to the other's unit: 0.5K against 600
  // compares 0.5 * 1000 = 500 with 600 and gives -1.
  if (d > 0) {
    ac *= scale;
  } else if (d < 0) {
    bc *= scale;
  }
  if (ac < bc) return -1;
  if (ac > bc) return 1;
  return 0;
}

// Coarser than Compare: 1.0001 and 1.0002 are equal here, yet the first is also less than the
// second.
bool operator==(const BigNum& a, const BigNum& b) {
  int64_t d = static_cast<int64_t>(a.magnitude) - b.magnitude;
  if (d > 1 || d < -1) return false;
  // Both sides become thousandths of the smaller unit: 0.5K and 500 each give 500000.
  double ac = a.coefficient * 1000.0;
  double bc = b.coefficient * 1000.0;
  if (d > 0) ac *= 1000.0;
  if (d < 0) bc *= 1000.0;
  // Coefficients stay below 1000, so both fit 32 bits at the smaller magnitude.
  return static_cast<int32_t>(TruncNudged(ac)) == static_cast<int32_t>(TruncNudged(bc));
}

BigNum operator+(const BigNum& a, const BigNum& b) {
  if (b.IsZero()) return a;
  if (a.IsZero()) return b;
  if (const auto wa = ExactWhole(a)) {
    if (const auto wb = ExactWhole(b)) {
      const double sum = *wa + *wb;
      if (std::fabs(sum) < kExactWholeLimit) return BigNum(sum);
    }
  }
  int64_t d = static_cast<int64_t>(a.magnitude) - b.magnitude;
  if (d == 0) return BigNum(a.coefficient + b.coefficient, a.magnitude);
  if (d > 0) {
    if (d >= BigNum::kPowerCount) return a;
    return BigNum(a.coefficient + b.coefficient / kPowers[static_cast<size_t>(d)], a.magnitude);
  }
  if (-d >= BigNum::kPowerCount) return b;
  return BigNum(b.coefficient + a.coefficient / kPowers[static_cast<size_t>(-d)], b.magnitude);
}

BigNum operator-(const BigNum& a, const BigNum& b) {
  BigNum negated = b;
  // Only the coefficient changes sign. After a subtraction that nearly cancels, the constructor
  // rescales: 1K - 995 leaves about 0.005K, which becomes about 5 at magnitude 0.
  negated.coefficient = -b.coefficient;
  return a + negated;
}

namespace {
// Magnitude sums beyond 32 bits saturate: the value is out of any range the game can reach.
int32_t SaturatedMagnitude(int64_t m) {
  if (m > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (m < -std::numeric_limits<int32_t>::max()) return -std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(m);
}
}  // namespace

// Coefficients multiply and magnitudes add: 500 * 4K gives 2000 at magnitude 1, normalised to 2M.
BigNum operator*(const BigNum& a, const BigNum& b) {
  return BigNum(a.coefficient * b.coefficient,
                SaturatedMagnitude(static_cast<int64_t>(a.magnitude) + b.magnitude));
}

// Dividing by zero yields zero, because the constructor replaces the infinite or NaN quotient.
BigNum operator/(const BigNum& a, const BigNum& b) {
  return BigNum(a.coefficient / b.coefficient,
                SaturatedMagnitude(static_cast<int64_t>(a.magnitude) - b.magnitude));
}

BigNum operator*(const BigNum& a, double x) {
  return BigNum(a.coefficient * x, a.magnitude);
}

BigNum operator/(const BigNum& a, double x) {
  return BigNum(a.coefficient / x, a.magnitude);
}

namespace {
// m must not be negative; MagnitudeName strips the sign first.
std::string NameOf(int64_t m) {
  if (m <= BigNum::kNamedMagnitudes) return std::string(kShortNames[m]);
  std::string name;
  for (int64_t k = m - BigNum::kNamedMagnitudes; k > 0; k /= 26) {
    // Taking one off before each digit makes up for the missing zero digit. Magnitude 31 leaves 26
    // and gives "z"; 32 leaves 27 and gives "aa". The last letter comes out first, hence the
    // insertion at the front.
    --k;
    name.insert(name.begin(), static_cast<char>('a' + k % 26));
  }
  return name;
}
}  // namespace

int64_t BigNum::FirstMagnitudeWithLetters(int letters) {
  // The smallest bijective base-26 numeral of n letters is 26^0 + 26^1 + ... + 26^(n-1).
  if (letters <= 0) return 1;
  int64_t numeral = 0;
  int64_t place = 1;
  // Stopping once the numeral passes 32 bits keeps place from overflowing. One letter gives 1 + 5
  // = 6, two give 27 + 5 = 32, and eight or more all give the same value.
  for (int i = 0; i < letters && numeral < std::numeric_limits<int32_t>::max(); ++i) {
    numeral += place;
    place *= 26;
  }
  return numeral + kNamedMagnitudes;
}

std::string BigNum::MagnitudeName(int32_t m) {
  // Built from 64 bits: the negation of the lowest 32-bit magnitude does not fit 32 bits.
  if (m < 0) return NameOf(-static_cast<int64_t>(m)) + std::string(kNegativeSuffix);
  return NameOf(m);
}

std::string BigNum::ToString() const {
  if ((magnitude == 1 || magnitude == -1) && coefficient < 1) {
    return PlainDouble(coefficient * 1000.0);
  }
  if (magnitude == 0) return PlainDouble(coefficient);
  std::string text;
  if (coefficient < 0) text += '-';
  // Integer part and three truncated decimals in one integer, so 1.9999999 cannot show "1.1000".
  auto thousandths = static_cast<int64_t>(TruncNudged(std::fabs(coefficient) * 1000.0));
  text += std::to_string(thousandths / 1000);
  int64_t decimals = thousandths % 1000;
  // Each digit is placed by itself so that leading zeros survive: 1.024 leaves 24 here and is
  // written ".024". A whole coefficient gets no decimal point.
  if (decimals != 0) {
    char buf[8];
    buf[0] = '.';
    buf[1] = static_cast<char>('0' + decimals / 100);
    buf[2] = static_cast<char>('0' + decimals / 10 % 10);
    buf[3] = static_cast<char>('0' + decimals % 10);
    text.append(buf, 4);
  }
  text += MagnitudeName(magnitude);
  return text;
}

std::string BigNum::ToStorageString() const {
  // The shortest decimal that reads back to this very coefficient. Fifteen digits are not enough:
  // a coefficient a few ulps under 4.02 shows 4.020K, but its fifteen-digit text reads 4.019K.
  char buf[64];
  // Fixed notation keeps an exponent's "e" out of the text, which Parse would take for the start
  // of the magnitude name.
  auto result = std::to_chars(buf, buf + sizeof buf, coefficient, std::chars_format::fixed);
  std::string text(buf, result.ptr);
  if (coefficient != 0.0) text += MagnitudeName(magnitude);
  return text;
}

std::optional<BigNum> BigNum::Parse(std::string_view text) {
  if (text.empty() || IsAsciiLetter(text.front())) return std::nullopt;
  size_t split = 0;
  // The number ends at the first ASCII letter: "33.554432M" splits into 33.554432 and "M",
  // magnitude 2.
  while (split < text.size() && !IsAsciiLetter(text[split]))
    ++split;
  std::string_view numberPart = text.substr(0, split);
  std::string_view letters = text.substr(split);

  double coefficient = 0.0;
  auto result = std::from_chars(numberPart.data(), numberPart.data() + numberPart.size(),
                                coefficient, std::chars_format::fixed);
  // The number part must be consumed to its end, so stray characters before the name reject the
  // text.
  if (result.ec != std::errc() || result.ptr != numberPart.data() + numberPart.size()) {
    return std::nullopt;
  }

  bool negative = false;
  if (letters.size() >= kNegativeSuffix.size() &&
      letters.substr(letters.size() - kNegativeSuffix.size()) == kNegativeSuffix) {
    negative = true;
    letters.remove_suffix(kNegativeSuffix.size());
  }
  std::optional<int64_t> magnitude = MagnitudeFromLetters(letters);
  if (!magnitude) return std::nullopt;
  int64_t m = negative ? -*magnitude : *magnitude;
  // The constructor normalises, so "1500K" reads as 1.5M.
  return BigNum(coefficient, static_cast<int32_t>(m));
}

// On failure out keeps its old value.
bool BigNum::TryParse(std::string_view text, BigNum& out) {
  std::optional<BigNum> parsed = Parse(text);
  if (!parsed) return false;
  out = *parsed;
  return true;
}

}  // namespace core
