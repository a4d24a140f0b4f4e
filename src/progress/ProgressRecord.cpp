/*
 * Turns a progress record into comma-separated text for the store and back. ToText and Parse must
 * agree on the order of the fields, and FromStored replaces unusable text with the empty record.
 */
#include "progress/ProgressRecord.h"

#include <vector>

#include "core/CommaSeparated.h"
#include "engine/Log.h"
#include "progress/ProgressEnv.h"

std::string ProgressRecord::ToText() const {
  return core::JoinCommas({std::to_string(type), value.ToStorageString(), std::to_string(key),
                           std::to_string(static_cast<int32_t>(status))});
}

std::optional<ProgressRecord> ProgressRecord::Parse(std::string_view text) {
  const std::vector<std::string_view> parts = core::SplitCommas(text);
  if (parts.size() != 4) return std::nullopt;
  const auto type = progress::ParseInt(parts[0]);
  const auto value = BigNum::Parse(parts[1]);
  const auto key = progress::ParseInt(parts[2]);
  const auto status = progress::ParseInt(parts[3]);
  // One bad field discards the whole record, so a caller never sees it half filled.
  if (!type || !value || !key || !status) return std::nullopt;
  return ProgressRecord(*type, *value, *key, static_cast<ProgressStatus>(*status));
}

ProgressRecord ProgressRecord::FromStored(std::string_view text) {
  // Tested before Parse, because "nil" is one field instead of four and would otherwise be logged
  // as damaged.
  if (text == "nil") return ProgressRecord();
  if (auto record = Parse(text)) return *record;
  engine::Log::Warning("Damaged progress record " + engine::Log::Quote(text) +
                       ", starting it afresh");
  return ProgressRecord();
}
