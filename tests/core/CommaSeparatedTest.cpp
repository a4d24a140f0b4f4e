/*
 * Checks that splitting a text at commas and joining the pieces undo each other, and that joining
 * also takes strings, or other items together with a function that writes them.
 */
#include "core/CommaSeparated.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/BigNum.h"

namespace {

using Pieces = std::vector<std::string_view>;

TEST(CommaSeparated, SplitKeepsEveryPieceAndJoinRebuildsTheText) {
  struct Case {
    std::string_view text;
    Pieces pieces;
  };
  // A text with n commas gives n + 1 pieces, empty ones included. Dropping the empty piece after
  // "a," would lose the comma when joining.
  const Case cases[] = {
      {"", {""}},
      {"0", {"0"}},
      {"-1,1.024K,100104,-1", {"-1", "1.024K", "100104", "-1"}},
      {"0,0,0", {"0", "0", "0"}},
      {",", {"", ""}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {",a", {"", "a"}},
      {"2026-03-10,-1", {"2026-03-10", "-1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::SplitCommas(c.text), c.pieces) << '"' << c.text << '"';
    EXPECT_EQ(core::JoinCommas(c.pieces), c.text) << '"' << c.text << '"';
  }
}

TEST(CommaSeparated, JoinTakesTextsOrItemsWithTheirWriter) {
  const std::vector<std::string> texts = {"4", "16", "0"};
  EXPECT_EQ(core::JoinCommas(texts), "4,16,0");
  // A list of one empty piece joins to this same text, which is why splitting it gives one piece
  // and not none.
  EXPECT_EQ(core::JoinCommas(std::vector<std::string>{}), "");
  EXPECT_EQ(core::JoinCommas({std::to_string(-1), std::string("2K"), std::string_view("7")}),
            "-1,2K,7");

  const std::vector<BigNum> values = {BigNum(0), BigNum(1024), BigNum(33554432)};
  EXPECT_EQ(core::JoinCommas(values, &BigNum::ToStorageString), "0,1.024K,33.554432M");
  const std::vector<int> numbers = {3, -2};
  EXPECT_EQ(core::JoinCommas(numbers, [](int n) { return std::to_string(n); }), "3,-2");
}

}  // namespace
