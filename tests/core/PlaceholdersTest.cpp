// Numbered placeholders filled by value, as the texts and ad lines use them.

#include "core/Placeholders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Placeholders, EachValueFillsTheFirstPlaceholderOfItsNumber) {
  struct Case {
    std::string text;
    std::string filled;
  };
  const Case cases[] = {
      {"Ad break in {0}", "Ad break in 3"},     {"{1} then {0}", "USD then 3"},
      {"no placeholder", "no placeholder"},     {"{0} and {0}", "3 and {0}"},
      {"{2} has no value", "{2} has no value"}, {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(core::FillPlaceholders(c.text, {"3", "USD"}), c.filled) << c.text;
}

}  // namespace
