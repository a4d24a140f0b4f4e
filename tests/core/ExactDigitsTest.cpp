#include "core/ExactDigits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/BigNum.h"

namespace {

constexpr std::string_view kSep = core::kDigitGroupSeparator;

// 2^k as the board makes it: 2, doubled k - 1 times.
BigNum Doubled(int k) {
  BigNum value(2);
  for (int i = 1; i < k; ++i)
    value *= 2;
  return value;
}

std::string WithoutSeparators(std::string text) {
  for (std::size_t at = text.find(kSep); at != std::string::npos; at = text.find(kSep, at))
    text.erase(at, kSep.size());
  return text;
}

// Halves a decimal text until it is 1 and counts the halvings; -1 when some step leaves a
// remainder (the number is no power of two).
int HalvingsToOne(std::string digits) {
  int halvings = 0;
  while (digits != "1") {
    std::string half;
    int carry = 0;
    for (char ch : digits) {
      const int d = carry * 10 + (ch - '0');
      half += static_cast<char>('0' + d / 2);
      carry = d % 2;
    }
    if (carry != 0) return -1;
    const std::size_t first = half.find_first_not_of('0');
    digits = half.substr(first == std::string::npos ? half.size() - 1 : first);
    ++halvings;
  }
  return halvings;
}

// Reads plain digits back as coefficient and magnitude from their length and leading digits.
BigNum FromDigits(const std::string& digits) {
  const std::size_t lead = (digits.size() - 1) % 3 + 1;
  const std::string head = digits.substr(0, lead) + "." + digits.substr(lead, 16);
  return BigNum(std::strtod(head.c_str(), nullptr), static_cast<int32_t>((digits.size() - 1) / 3));
}

// Separators only between groups of three, counted from the right.
void ExpectGroupedInThrees(const std::string& grouped) {
  std::vector<std::string> groups;
  std::size_t start = 0;
  for (std::size_t at = grouped.find(kSep); at != std::string::npos;
       at = grouped.find(kSep, start)) {
    groups.push_back(grouped.substr(start, at - start));
    start = at + kSep.size();
  }
  groups.push_back(grouped.substr(start));
  ASSERT_FALSE(groups.empty());
  EXPECT_GE(groups.front().size(), 1u) << grouped;
  EXPECT_LE(groups.front().size(), 3u) << grouped;
  for (std::size_t i = 1; i < groups.size(); ++i)
    EXPECT_EQ(groups[i].size(), 3u) << grouped << " group " << i;
}

struct PowerCase {
  int exponent;
  const char* digits;  // null: checked by halving and reading back only
};

// Powers of two from small ones through the named magnitudes, the first letter magnitudes and
// far beyond them, made by doubling as on the board.
TEST(ExactDigits, PowersOfTwoAreExactGroupedAndReadBack) {
  const PowerCase cases[] = {
      {1, "2"},
      {9, "512"},
      {10, "1024"},
      {20, "1048576"},
      {40, "1099511627776"},
      {50, "1125899906842624"},
      {59, "576460752303423488"},    // the last below the first letter magnitude (Q)
      {60, "1152921504606846976"},   // a
      {64, "18446744073709551616"},  // a, past 64 bits
      {100, "1267650600228229401496703205376"},
      {312, nullptr},  // z
      {320, nullptr},  // aa
      {1000, nullptr},
      {1023, nullptr},  // the largest a double holds
      {3000, nullptr},
      {10000, nullptr},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE("2^" + std::to_string(c.exponent));
    const BigNum value = Doubled(c.exponent);
    const std::string grouped = core::ExactDigits(value);
    const std::string digits = WithoutSeparators(grouped);
    if (c.digits) {
      EXPECT_EQ(digits, c.digits);
    }
    ExpectGroupedInThrees(grouped);
    EXPECT_EQ(HalvingsToOne(digits), c.exponent);

    const BigNum back = FromDigits(digits);
    EXPECT_EQ(back.magnitude, value.magnitude);
    EXPECT_NEAR(back.coefficient / value.coefficient, 1.0, 1e-12);
    if (c.exponent <= 1023) {
      EXPECT_NEAR(std::strtod(digits.c_str(), nullptr) / std::ldexp(1.0, c.exponent), 1.0, 1e-15);
    }

    const std::optional<core::ExactValue> exact = core::ExactValueOf(value);
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->powerOfTwo, static_cast<uint32_t>(c.exponent));
    EXPECT_EQ(exact->integerDigits, digits.size());
  }
}

TEST(ExactDigits, SeparatorIsAThinSpaceBetweenGroups) {
  EXPECT_EQ(core::ExactDigits(BigNum(1024)),
            "1\xE2\x80\x89"
            "024");
  EXPECT_EQ(core::ExactDigits(BigNum(512)), "512");
  EXPECT_EQ(core::ExactDigits(Doubled(20)),
            "1\xE2\x80\x89"
            "048\xE2\x80\x89"
            "576");
}

// Every exponent a long game passes through is recognised, whichever way the value was made.
TEST(ExactDigits, PowerOfTwoExponentFollowsDoublingAndStorage) {
  BigNum value(1);
  for (int k = 0; k <= 4000; ++k, value *= 2) {
    ASSERT_EQ(core::PowerOfTwoExponent(value), static_cast<uint32_t>(k)) << k;
    const std::optional<BigNum> stored = BigNum::Parse(value.ToStorageString());
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(core::PowerOfTwoExponent(*stored), static_cast<uint32_t>(k)) << k;
  }
}

TEST(ExactDigits, ValuesThatAreNoPowerOfTwoShowWhatTheyHold) {
  struct Case {
    BigNum value;
    const char* plain;
  };
  const Case cases[] = {
      {BigNum(0), "0"},
      {BigNum(3), "3"},
      {BigNum(1500), "1500"},
      {*BigNum::Parse("12.345M"), "12345000"},               // a score as the store keeps it
      {*BigNum::Parse("1.048M"), "1048000"},                 // 2^20's display form is not 2^20
      {BigNum(1.5, 10), "1500000000000000000000000000000"},  // no digits beyond the coefficient's
      {BigNum(-2048), "-2048"},                              // negative: never a power of two
      {BigNum(0.5), "0.5"},
      {BigNum(5, -1), "0.005"},
      {BigNum(1024.5), "1024.5"},
  };
  for (const Case& c : cases) {
    const std::optional<core::ExactValue> exact = core::ExactValueOf(c.value);
    ASSERT_TRUE(exact.has_value()) << c.plain;
    EXPECT_EQ(exact->digits, c.plain);
    EXPECT_FALSE(exact->powerOfTwo.has_value()) << c.plain;
  }
  EXPECT_EQ(core::ExactDigits(BigNum(-2048)),
            "-2\xE2\x80\x89"
            "048");
  EXPECT_EQ(core::ExactDigits(BigNum(1024.5)),
            "1\xE2\x80\x89"
            "024.5");
}

TEST(ExactDigits, TooLongToSpellOut) {
  const BigNum huge(2, 40000);  // 120 001 digits
  EXPECT_FALSE(core::ExactValueOf(huge).has_value());
  EXPECT_EQ(core::ExactDigits(huge), "");
  EXPECT_FALSE(core::ExactValueOf(BigNum(1, std::numeric_limits<int32_t>::max())).has_value());
  EXPECT_TRUE(core::ExactValueOf(BigNum(2, 33000)).has_value());
}

TEST(ExactDigits, GroupDigitsKeepsSignAndFraction) {
  EXPECT_EQ(core::GroupDigits("1234567", ","), "1,234,567");
  EXPECT_EQ(core::GroupDigits("-1234567.2500", ","), "-1,234,567.2500");
  EXPECT_EQ(core::GroupDigits("123", ","), "123");
  EXPECT_EQ(core::GroupDigits("0.001", ","), "0.001");
  EXPECT_EQ(core::GroupDigits("", ","), "");
}

TEST(ExactDigits, SuperscriptSpellsEveryDigitAndTheSign) {
  EXPECT_EQ(core::Superscript(18), "\xC2\xB9\xE2\x81\xB8");
  EXPECT_EQ(core::Superscript(0), "\xE2\x81\xB0");
  EXPECT_EQ(core::Superscript(-3), "\xE2\x81\xBB\xC2\xB3");
  EXPECT_EQ(core::Superscript(1234567890),
            "\xC2\xB9\xC2\xB2\xC2\xB3\xE2\x81\xB4\xE2\x81\xB5\xE2\x81\xB6\xE2\x81\xB7"
            "\xE2\x81\xB8\xE2\x81\xB9\xE2\x81\xB0");
}

// The names the notation key lists: the short names, then the first name of each letter count.
TEST(NotationNames, LetterNamesStartWhereBigNumSpellsThem) {
  struct Case {
    int letters;
    int64_t magnitude;
    const char* name;
    const char* before;
  };
  const Case cases[] = {{1, 6, "a", "Q"}, {2, 32, "aa", "z"}, {3, 708, "aaa", "zz"}};
  for (const Case& c : cases) {
    const int64_t m = BigNum::FirstMagnitudeWithLetters(c.letters);
    EXPECT_EQ(m, c.magnitude);
    EXPECT_EQ(BigNum::MagnitudeName(static_cast<int32_t>(m)), c.name);
    EXPECT_EQ(BigNum::MagnitudeName(static_cast<int32_t>(m - 1)), c.before);
  }
  EXPECT_EQ(BigNum::DecimalExponent(BigNum::kNamedMagnitudes), 15);
  EXPECT_EQ(BigNum::MagnitudeName(BigNum::kNamedMagnitudes), "Q");
  // 2^60 is the first power of two with a letter name.
  EXPECT_EQ(Doubled(59).ToString(), "576.460Q");
  EXPECT_EQ(Doubled(60).ToString(), "1.152a");
}

}  // namespace
