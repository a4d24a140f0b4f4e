/*
 * Converts between the JSON text of a remote configuration and a map of keys to texts. Parse
 * checks the limits from the outside in and returns a set only when every entry passes, and ToText
 * writes a set in the form Parse accepts.
 */
#include "ads/RemoteDocument.h"

#include <nlohmann/json.hpp>

namespace RemoteDocument {

std::optional<Values> Parse(std::string_view text, std::string& why) {
  // Checked before parsing, so an oversized text costs no parsing work.
  if (text.size() > kMaxBytes) {
    why = "the document is larger than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    why = "the document is not JSON";
    return std::nullopt;
  }
  if (!document.is_object()) {
    why = "the document is not a JSON object";
    return std::nullopt;
  }
  // Repeated keys have already merged into one here, so they count once.
  if (document.size() > kMaxKeys) {
    why = "the document has more than " + std::to_string(kMaxKeys) + " keys";
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, value] : document.items()) {
    if (key.empty() || key.size() > kMaxKeyLength) {
      why = "a key is empty or longer than " + std::to_string(kMaxKeyLength) + " bytes";
      return std::nullopt;
    }
    if (!value.is_string()) {
      why = "the value of " + key + " is not a text";
      return std::nullopt;
    }
    const std::string& textValue = value.get_ref<const std::string&>();
    if (textValue.size() > kMaxValueLength) {
      why = "the value of " + key + " is longer than " + std::to_string(kMaxValueLength) + " bytes";
      return std::nullopt;
    }
    values[key] = textValue;
  }
  return values;
}

std::string ToText(const Values& values) {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values)
    document[key] = value;
  // Bytes that are not valid UTF-8 are replaced; by default dump would throw on them.
  return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace RemoteDocument
