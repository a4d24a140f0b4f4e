/*
 * Checks a number type that holds a double coefficient and an integer magnitude, its value being
 * coefficient times 1000 to the power of the magnitude. The tests cover the two text forms,
 * reading back, normalising, ordering and arithmetic. The display form cuts digits for the player,
 * while the storage form must return the same bits, so many tests send a value through
 * ToStorageString and Parse and compare exactly. Where rounding is expected they allow a small
 * tolerance instead.
 */
#include "core/BigNum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct FormCase {
  double value;
  const char* display;
  const char* storage;
};

// Display and storage forms, including every worked example of the number notation.
TEST(BigNumForms, DisplayAndStorage) {
  // The display cuts after three decimals and does not round: 1048576 shows as 1.048M, though
  // 1.049M is nearer. A whole coefficient shows no decimals, so 2000 is 2K but 1500 is 1.500K.
  // Storage keeps the digits the value needs and drops trailing zeros.
  const FormCase cases[] = {
      {0, "0", "0"},
      {1, "1", "1"},
      {2, "2", "2"},
      {512, "512", "512"},
      {1024, "1.024K", "1.024K"},
      {1500, "1.500K", "1.5K"},
      {2000, "2K", "2K"},
      {1048576, "1.048M", "1.048576M"},
      {33554432, "33.554M", "33.554432M"},
      {12345678, "12.345M", "12.345678M"},
      {1234567, "1.234M", "1.234567M"},
      {999999, "999.999K", "999.999K"},
      {1e9, "1B", "1B"},
      {1e12, "1T", "1T"},
      {1e15, "1Q", "1Q"},
      {1e18, "1a", "1a"},
      {2.5e18, "2.500a", "2.5a"},
      {-1024, "-1024", "-1.024K"},
      {-2048000, "-2.048M", "-2.048M"},
      {0.5, "0.5", "0.5"},
      {0.001, "1K\xE1\xB5\x97\xCA\xB0", "1K\xE1\xB5\x97\xCA\xB0"},
  };
  for (const FormCase& c : cases) {
    BigNum n(c.value);
    EXPECT_EQ(n.ToString(), c.display) << c.value;
    EXPECT_EQ(n.ToStorageString(), c.storage) << c.value;
  }
}

// The stored text reads back to the very value written: coefficient bit for bit, magnitude, and so
// the same display text.
void ExpectStorageRoundTrip(const BigNum& n) {
  const std::string stored = n.ToStorageString();
  std::optional<BigNum> back = BigNum::Parse(stored);
  // In a void helper ASSERT_TRUE leaves just the helper, which is enough to avoid reading an empty
  // optional; the caller goes on with its next value.
  ASSERT_TRUE(back.has_value()) << stored;
  EXPECT_EQ(back->coefficient, n.coefficient) << stored;
  EXPECT_EQ(back->magnitude, n.magnitude) << stored;
  EXPECT_EQ(back->ToString(), n.ToString()) << stored;
  // Checked besides the fields because == has a looser rule of its own.
  EXPECT_TRUE(*back == n) << stored;
}

TEST(BigNumForms, StorageReadsBackExactly) {
  // Sums drift a few ulps from the decimal they stand for; the display still shows 4.020K.
  BigNum drifted(4.02, 1);
  // Six steps down leave the coefficient a few 1e-15 under 4.02. A bare cut after three decimals
  // would show 4.019K, so the display must allow for such drift, while storage must keep it.
  for (int ulp = 0; ulp < 6; ++ulp)
    drifted.coefficient = std::nextafter(drifted.coefficient, 0.0);
  ASSERT_EQ(drifted.ToString(), "4.020K");

  BigNum score;
  // From 1000 on, each ten adds 0.01 to the coefficient, which binary doubles cannot hold exactly.
  // The sum is near 12.34K and may carry rounding that has to survive storage.
  for (int i = 0; i < 1234; ++i)
    score += BigNum(10);

  // Besides everyday values these take the edges: coefficients just above 0.01 and just below
  // 1000, a sum such as 0.1 + 0.2 that needs seventeen digits, and magnitudes close to both ends
  // of 32 bits.
  const BigNum cases[] = {
      drifted,
      score,
      BigNum(4020),
      BigNum(1024),
      BigNum(1020),
      BigNum(12345000),
      BigNum(12.345, 2),
      BigNum(33554432),
      BigNum(0.1 + 0.2),
      BigNum(-2048000),
      BigNum(5, -3),
      BigNum(1.2345678901234567, 31),
      BigNum(999.9999999999999, 707),
      BigNum(0.010000000000000002, 1000000),
      BigNum(7.77, std::numeric_limits<int32_t>::max()),
      BigNum(-3.3333333333333335, -std::numeric_limits<int32_t>::max() + 1),
      BigNum(0),
  };
  for (const BigNum& n : cases)
    ExpectStorageRoundTrip(n);

  BigNum power(1);
  // Doubles up to 2^399, about 1.29e120, which is magnitude 40. On the way the coefficient passes
  // 1000 again and again and is scaled down, so rounding from many steps is covered.
  for (int k = 1; k < 400; ++k) {
    power = power * 2;
    ExpectStorageRoundTrip(power);
  }
}

// Saves written with fifteen significant digits keep reading as they always did.
TEST(BigNumForms, FifteenDigitTextsOfOlderSavesStillRead) {
  struct Case {
    const char* text;
    double coefficient;
    int32_t magnitude;
  };
  // The comparison is exact: the text must give the very double its digits stand for. 2^50 is
  // 1125899906842624 and was saved as 1.12589990684262Q; the lost last digit is not guessed back.
  const Case cases[] = {
      {"4.01999999999999K", 4.01999999999999, 1},
      {"1.12589990684262Q", 1.12589990684262, 5},
      {"576.460752303424Q", 576.460752303424, 5},
      {"1.15292150460685a", 1.15292150460685, 6},
  };
  for (const Case& c : cases) {
    std::optional<BigNum> n = BigNum::Parse(c.text);
    ASSERT_TRUE(n.has_value()) << c.text;
    EXPECT_EQ(n->coefficient, c.coefficient) << c.text;
    EXPECT_EQ(n->magnitude, c.magnitude) << c.text;
  }
}

TEST(BigNumNames, MagnitudeNames) {
  // Magnitudes 1 to 5 have fixed letters. From 6 on the name is a numeral with a = 1 to z = 26 and
  // no zero, offset by 5: "z" is 26 + 5 = 31, "aa" is 27 + 5 = 32, "ba" is 2 * 26 + 1 + 5 = 58. A
  // negative magnitude takes the name of its positive twin plus a fixed suffix.
  const std::pair<int32_t, const char*> cases[] = {
      {0, ""},
      {1, "K"},
      {2, "M"},
      {3, "B"},
      {4, "T"},
      {5, "Q"},
      {6, "a"},
      {31, "z"},
      {32, "aa"},
      {57, "az"},
      {58, "ba"},
      {707, "zz"},
      {708, "aaa"},
      {-1, "K\xE1\xB5\x97\xCA\xB0"},
      {-6, "a\xE1\xB5\x97\xCA\xB0"},
  };
  for (const auto& [m, name] : cases)
    EXPECT_EQ(BigNum::MagnitudeName(m), name) << m;
  // The lowest magnitude has no 32-bit negation; its name still comes out whole.
  EXPECT_FALSE(BigNum::MagnitudeName(std::numeric_limits<int32_t>::min()).empty());
}

TEST(BigNumConstruction, Normalisation) {
  struct Case {
    double c;
    int32_t m;
    double wantC;
    int32_t wantM;
  };
  // A coefficient is brought to at least 0.01 and below 1000 in absolute value, with the magnitude
  // adjusted to match: 0.005 becomes 5 at -1, while 0.01 stays. Zero takes magnitude 0, and NaN
  // and both infinities become zero.
  const Case cases[] = {
      {0, 7, 0, 0},        {1, 0, 1, 0},         {1000, 0, 1, 1},
      {0.005, 0, 5, -1},   {0.01, 0, 0.01, 0},   {999.5, 3, 999.5, 3},
      {-2500, 1, -2.5, 2}, {1e9, 0, 1, 3},       {std::nan(""), 2, 0, 0},
      {INFINITY, 0, 0, 0}, {-INFINITY, 4, 0, 0},
  };
  for (const Case& c : cases) {
    BigNum n(c.c, c.m);
    EXPECT_NEAR(n.coefficient, c.wantC, 1e-12) << c.c << "," << c.m;
    EXPECT_EQ(n.magnitude, c.wantM) << c.c << "," << c.m;
  }
  EXPECT_TRUE(BigNum(std::numeric_limits<double>::quiet_NaN()).IsZero());
}

TEST(BigNumConstruction, ConversionToDouble) {
  EXPECT_EQ(BigNum().ToDouble(), 0.0);
  EXPECT_DOUBLE_EQ(BigNum(1024).ToDouble(), 1024.0);
  EXPECT_DOUBLE_EQ(BigNum(3, 5).ToDouble(), 3e15);
  EXPECT_DOUBLE_EQ(BigNum(3, 20).ToDouble(), 3e60);
  EXPECT_DOUBLE_EQ(BigNum(5, -1).ToDouble(), 0.005);
  // 1000 to the power of 200 is 1e600, far past the largest double, so the result is infinity and
  // not some finite limit.
  EXPECT_TRUE(std::isinf(BigNum(1, 200).ToDouble()));
  EXPECT_EQ(BigNum::Power(0), 1.0);
  // Compared exactly: the result has to be the double nearest to 1e45, with no error gathered on
  // the way.
  EXPECT_EQ(BigNum::Power(15), 1e45);
}

TEST(BigNumOrder, Comparison) {
  struct Case {
    BigNum a;
    BigNum b;
    int want;
  };
  // Sign comes before magnitude, and magnitude before coefficient. 999 is less than 1000 although
  // its coefficient is 999 against 1. Among negatives the larger magnitude is the smaller number,
  // and zero lies below 5 at magnitude -3 although its own magnitude is higher.
  const Case cases[] = {
      {BigNum(1), BigNum(2), -1},
      {BigNum(2048), BigNum(1024), 1},
      {BigNum(999), BigNum(1000), -1},
      {BigNum(0), BigNum(-1), 1},
      {BigNum(-1), BigNum(0), -1},
      {BigNum(0), BigNum(5, 3), -1},
      {BigNum(0), BigNum(5, -3), -1},
      {BigNum(-1, 2), BigNum(-1, 1), -1},
      {BigNum(1, 40), BigNum(999, 2), 1},
      {BigNum(1, 2), BigNum(999, 40), -1},
      {BigNum(-1, 40), BigNum(-999, 2), -1},
      {BigNum(0), BigNum(0), 0},
      {BigNum(7, 9), BigNum(7, 9), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BigNum::Compare(c.a, c.b), c.want) << c.a.ToString() << " vs " << c.b.ToString();
  }
  EXPECT_TRUE(BigNum(1) < BigNum(2));
  EXPECT_TRUE(BigNum(2) <= BigNum(2));
  EXPECT_TRUE(BigNum(3) > BigNum(2));
  EXPECT_TRUE(BigNum(2) >= BigNum(2));
}

TEST(BigNumOrder, EqualityRule) {
  struct Case {
    BigNum a;
    BigNum b;
    bool equal;
  };
  // Coefficients are cut after the third decimal, not rounded: 1.0241 and 1.0249 both give 1.024
  // and match. One magnitude apart, the larger is scaled down first: 0.5M is 500K and matches, but
  // 1M is 1000K against 999.999K and does not.
  const Case cases[] = {
      {BigNum(1024), BigNum(1024), true},
      {BigNum(1024), BigNum(2048), false},
      // Ties: digits below the third decimal do not count.
      {BigNum(1.0241, 1), BigNum(1.0249, 1), true},
      {BigNum(1.024, 1), BigNum(1.025, 1), false},
      {BigNum(5.0001), BigNum(5.0009), true},
      // Magnitudes one apart compare at the smaller one.
      {BigNum(0.5, 2), BigNum(500, 1), true},
      {BigNum(999.9999, 1), BigNum(1, 2), false},
      // Two magnitudes apart never match, whatever the coefficients.
      {BigNum(1, 3), BigNum(1, 1), false},
      {BigNum(0), BigNum(0), true},
      {BigNum(0), BigNum(0.0001), false},
      {BigNum(-2), BigNum(-2), true},
      {BigNum(-2), BigNum(2), false},
      {BigNum(2, 1000000), BigNum(2, 1000000), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToStorageString() << " vs " << c.b.ToStorageString();
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
  // Parsed and computed values of the same power of two merge.
  BigNum computed(1);
  // Ten doublings give 1024, crossing 1000 at the last step, so the product has been scaled where
  // the parsed value was not.
  for (int i = 0; i < 10; ++i)
    computed = computed * 2;
  EXPECT_TRUE(computed == *BigNum::Parse("1.024K"));
}

TEST(BigNumArithmetic, Operations) {
  EXPECT_DOUBLE_EQ((BigNum(1000) + BigNum(24)).ToDouble(), 1024.0);
  EXPECT_DOUBLE_EQ((BigNum(24) + BigNum(1000)).ToDouble(), 1024.0);
  EXPECT_DOUBLE_EQ((BigNum(1, 2) + BigNum(5)).ToDouble(), 1000005.0);
  // Too far apart to matter: the larger value comes back unchanged.
  EXPECT_EQ((BigNum(1, 20) + BigNum(1)).coefficient, 1.0);
  EXPECT_EQ((BigNum(1) + BigNum(1, 20)).magnitude, 20);
  EXPECT_DOUBLE_EQ((BigNum(1024) - BigNum(24)).ToDouble(), 1000.0);
  EXPECT_TRUE((BigNum(5) - BigNum(5)).IsZero());
  EXPECT_DOUBLE_EQ((BigNum(10) - 15).ToDouble(), -5.0);
  EXPECT_DOUBLE_EQ((BigNum(512) * 2).ToDouble(), 1024.0);
  EXPECT_DOUBLE_EQ((BigNum(1024) / 2).ToDouble(), 512.0);
  // Division by zero gives zero, not infinity or an error.
  EXPECT_TRUE((BigNum(1024) / 0.0).IsZero());
  EXPECT_DOUBLE_EQ((BigNum(2, 1) * BigNum(3, 2)).ToDouble(), 6e9);
  EXPECT_DOUBLE_EQ((BigNum(6, 3) / BigNum(3, 1)).ToDouble(), 2e6);
  EXPECT_DOUBLE_EQ((BigNum(100) + 2.5).ToDouble(), 102.5);
  EXPECT_DOUBLE_EQ((-BigNum(7)).ToDouble(), -7.0);
  // The product would need twice the largest magnitude, and doubling gives 1998, which would carry
  // one further. Both stay at the limit instead of overflowing to a negative magnitude.
  BigNum huge(999, std::numeric_limits<int32_t>::max());
  EXPECT_EQ((huge * huge).magnitude, std::numeric_limits<int32_t>::max());
  EXPECT_EQ((huge * 2).magnitude, std::numeric_limits<int32_t>::max());
}

// Counters grow by one at a time for ever; each sum is stored and read back before the next, as
// the task and achievement stores do. A whole count stays the whole count.
struct CountCase {
  const char* start;  // the stored value before counting (an older save's drifted text too)
  int adds;
  double step;
  const char* stored;
  const char* shown;
};

TEST(BigNumArithmetic, CountsAddedOneByOneStayExact) {
  // Past 1000 a step of 1 adds 0.001 to the coefficient, which is not exact in binary, so
  // thousands of steps could drift. A start that has already drifted is put right by the next sum:
  // 2.499999999999835K + 1 gives 2.501K. Quarters must stay: 0.5 + 0.25 is 0.75, not a whole
  // number.
  const CountCase cases[] = {
      {"0", 2500, 1, "2.5K", "2.500K"},
      {"0", 10000, 1, "10K", "10K"},
      {"9.999K", 1, 1, "10K", "10K"},
      {"0", 50000, 1, "50K", "50K"},
      {"2.499999999999835K", 1, 1, "2.501K", "2.501K"},
      {"1.999999M", 1, 1, "2M", "2M"},
      {"0", 40, 0.25, "10", "10"},
      {"0.5", 1, 0.25, "0.75", "0.75"},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " + " + std::to_string(c.adds) + " x " +
                 std::to_string(c.step));
    BigNum value = *BigNum::Parse(c.start);
    for (int i = 0; i < c.adds; ++i)
      value = *BigNum::Parse((value + c.step).ToStorageString());
    EXPECT_EQ(value.ToStorageString(), c.stored);
    EXPECT_EQ(value.ToString(), c.shown);
    // A value a hair under 10K could still print as 10K and yet miss a goal of 10K, so the order
    // is checked as well as the texts.
    EXPECT_GE(value, BigNum(*BigNum::Parse(c.stored))) << "a step at the count is reached";
  }
}

TEST(BigNumParse, Texts) {
  struct Case {
    const char* text;
    bool ok;
    double coefficient;
    int32_t magnitude;
  };
  // The suffix is first tried as a fixed capital, then as a lowercase numeral: "k" is 11 + 5 = 16,
  // not a thousand. Letters that fit neither rule, or more than seven of them, are ignored and the
  // number counts as it stands. Seven z's are a valid numeral of about 8.35 billion, too large for
  // 32 bits, so that text is refused.
  const Case cases[] = {
      {"0", true, 0, 0},
      {"2", true, 2, 0},
      {"1.024K", true, 1.024, 1},
      {"12.345M", true, 12.345, 2},
      {"33.554432M", true, 33.554432, 2},
      {"1500", true, 1.5, 1},
      {"3a", true, 3, 6},
      {"3z", true, 3, 31},
      {"3aa", true, 3, 32},
      {"3zz", true, 3, 707},
      {"3aaa", true, 3, 708},
      {"1K\xE1\xB5\x97\xCA\xB0", true, 1, -1},
      {"-2.5B", true, -2.5, 3},
      {"7k", true, 7, 16},  // lowercase k is the base-26 numeral
      {"7X", true, 7, 0},   // letters that fit neither rule
      {"7Km", true, 7, 0},
      {"7aaaaaaaa", true, 7, 0},  // more than seven letters
      {"", false, 0, 0},
      {"K", false, 0, 0},
      {"abc", false, 0, 0},
      {"1.2.3", false, 0, 0},
      {" 5", false, 0, 0},
      {"-", false, 0, 0},
      {"zzzzzzz", false, 0, 0},
      {"9zzzzzzz", false, 0, 0},  // numeral beyond 32 bits
  };
  for (const Case& c : cases) {
    std::optional<BigNum> n = BigNum::Parse(c.text);
    ASSERT_EQ(n.has_value(), c.ok) << c.text;
    // A refused text has no value to look at; reading the empty optional would be undefined.
    if (!c.ok) continue;
    EXPECT_NEAR(n->coefficient, c.coefficient, 1e-12) << c.text;
    EXPECT_EQ(n->magnitude, c.magnitude) << c.text;
  }
  // A display text reads back with the digits it shows.
  EXPECT_DOUBLE_EQ(BigNum::Parse(BigNum(12345678).ToString())->ToDouble(), 12345000.0);
  // A failed TryParse leaves the target as it was, so a caller can put a default in it beforehand.
  BigNum out(9);
  EXPECT_FALSE(BigNum::TryParse("x", out));
  EXPECT_DOUBLE_EQ(out.ToDouble(), 9.0);
  EXPECT_TRUE(BigNum::TryParse("4", out));
  EXPECT_DOUBLE_EQ(out.ToDouble(), 4.0);
}

}  // namespace
