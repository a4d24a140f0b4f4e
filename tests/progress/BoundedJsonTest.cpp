// Stored and downloaded JSON is read with a depth limit: deeper text is refused while it is read,
// so a damaged or hostile value can neither exhaust the stack nor pass as a shallower one.

#include <gtest/gtest.h>

#include <string>

#include "progress/BoundedJson.h"

namespace {

using progress::JsonReading;

// A number inside that many arrays.
std::string Nested(int levels) {
  return std::string(static_cast<size_t>(levels), '[') + "0" +
         std::string(static_cast<size_t>(levels), ']');
}

struct Case {
  const char* name;
  std::string text;
  int maxDepth;
  JsonReading reading;
};

TEST(BoundedJson, ReadsWithinTheLimitAndRefusesBeyondIt) {
  const Case cases[] = {
      {"flat object", R"({"a":1,"b":"x"})", 1, JsonReading::Read},
      {"scalar", "42", 1, JsonReading::Read},
      {"object in an object, limit 1", R"({"a":{"b":1}})", 1, JsonReading::TooDeep},
      {"object in an object, limit 2", R"({"a":{"b":1}})", 2, JsonReading::Read},
      {"array deep in a later member", R"({"a":1,"b":[[2]]})", 2, JsonReading::TooDeep},
      {"exactly at the limit", Nested(32), 32, JsonReading::Read},
      {"one past the limit", Nested(33), 32, JsonReading::TooDeep},
      {"far past any stack", Nested(200000), 32, JsonReading::TooDeep},
      {"not JSON", "{\"a\":", 4, JsonReading::NotJson},
      {"empty", "", 4, JsonReading::NotJson},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JsonReading reading = JsonReading::Read;
    const nlohmann::json value = progress::ParseBoundedJson(c.text, c.maxDepth, &reading);
    EXPECT_EQ(reading, c.reading);
    EXPECT_EQ(value.is_discarded(), c.reading != JsonReading::Read);
  }
}

}  // namespace
