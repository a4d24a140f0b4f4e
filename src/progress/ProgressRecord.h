#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/BigNum.h"

// Where a daily task or an achievement step stands; the stored number is the value. 0 is a record
// never stored.
enum class ProgressStatus : int32_t { InProgress = -1, Completed = -2, Collected = -3 };

// Progress record of one daily task or one achievement chain, as kept by DailyTasks and
// AchievementProgress and written to the store as "type,value,key,status". type 0 marks a record
// never stored.
struct ProgressRecord {
  int32_t type = 0;  // -1 for tasks, the chain's Type for achievements
  BigNum value;      // progress so far
  int32_t key = 0;   // task ID, or the ID of the chain's current step
  ProgressStatus status{};

  ProgressRecord() = default;
  ProgressRecord(int32_t type_, BigNum value_, int32_t key_, ProgressStatus status_)
      : type(type_), value(value_), key(key_), status(status_) {}

  // The stored text: the four fields joined by ",", value in its storage form.
  std::string ToText() const;

  // Reads a stored text; nullopt when it is not four well-formed fields (a damaged record).
  static std::optional<ProgressRecord> Parse(std::string_view text);

  // What a stored text means to its store: "nil" or a damaged text read as the empty record.
  static ProgressRecord FromStored(std::string_view text);
};
