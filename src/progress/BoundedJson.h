#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace progress {

// What ParseBoundedJson made of a text.
enum class JsonReading { Read, NotJson, TooDeep };

// Parses text as JSON in which no value lies inside more than maxDepth arrays or objects (1: a
// flat object or array). Deeper text is refused while it is read, before anything that deep is
// built: a value's copies and its destruction recurse, so stored or downloaded text could
// otherwise exhaust the stack. Text that is not read comes back as a discarded value, with why in
// reading.
template <typename Json = nlohmann::json>
Json ParseBoundedJson(std::string_view text, int maxDepth, JsonReading* reading = nullptr) {
  bool tooDeep = false;
  const typename Json::parser_callback_t limit =
      [&tooDeep, maxDepth](int depth, typename Json::parse_event_t, Json&) {
        tooDeep = tooDeep || depth > maxDepth;
        return !tooDeep;
      };
  Json value = Json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false);
  if (tooDeep) value = Json(Json::value_t::discarded);
  if (reading != nullptr) {
    *reading = tooDeep                ? JsonReading::TooDeep
               : value.is_discarded() ? JsonReading::NotJson
                                      : JsonReading::Read;
  }
  return value;
}

}  // namespace progress
