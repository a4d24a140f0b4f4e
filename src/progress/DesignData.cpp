/*
 * Turns JSON text resources into typed tables held by the current world. Each loader passes its
 * table and path to LoadTable, which empties the table, has GetJsonArray build the records and
 * files each one under its ID. FieldReader matches JSON members to record fields, so a bad member
 * costs only that field. LoadLiveQueueOdds goes one step further and recomputes its numbers from
 * the preference store, which must therefore be usable before LoadConfig runs.
 */
#include "progress/DesignData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"

using nlohmann::json;

namespace {

// The eight tables, one set per world.
struct ConfigStore {
  ConfigTable<LevelRow> players;
  ConfigTable<QueueOddsRow> lifes;
  ConfigTable<QueueOddsRow> lifes2;
  ConfigTable<AchievementRow> achievements;
  ConfigTable<TaskRow> tasks;
  ConfigTable<LoginDayRow> activitys;
  ConfigTable<DailyGiftRow> dailyGifts;
  ConfigTable<SoundRow> sounds;
  ConfigTable<TextRow> languages;
};

// The table accessors return references into this object, so they follow the current world and
// must not be kept beyond it.
ConfigStore& Store() {
  return engine::World::Current().Instance<ConfigStore>();
}

// A JSON number that is a whole value within 64 bits (3 and 3.0 alike).
std::optional<int64_t> Integer(const json& value) {
  // The library counts unsigned numbers as integers too, so this test has to come first. Read as
  // signed, 18446744073709551615 would turn into -1 instead of being refused.
  if (value.is_number_unsigned()) {
    const auto u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The truncation test refuses 3.5. The limits stay just inside the 64-bit range, about
    // 9.22e18, because converting a double outside that range is undefined.
    if (std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18) return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

// Magnitudes of design data stay far inside 32 bits; anything larger is a typing error.
constexpr int64_t kMaxMagnitude = 1'000'000;

// Fills record fields from the members of one JSON object, logging each member it cannot use.
class FieldReader {
 public:
  FieldReader(const json& object, std::string_view what, std::size_t index)
      : m_object(object), m_what(what), m_index(index) {}

  void Read(const char* name, int32_t& out) const {
    const json* member = Member(name);
    if (!member) return;
    const auto value = Integer(*member);
    // The range is checked on the 64-bit value before narrowing, so 3000000000 is reported and the
    // field keeps its default rather than wrapping to a negative number.
    if (value && *value >= std::numeric_limits<int32_t>::min() &&
        *value <= std::numeric_limits<int32_t>::max()) {
      out = static_cast<int32_t>(*value);
      return;
    }
    Bad(name, "a 32-bit integer");
  }

  void Read(const char* name, std::string& out) const {
    const json* member = Member(name);
    if (!member) return;
    if (member->is_string()) {
      out = member->get<std::string>();
      return;
    }
    Bad(name, "a text");
  }

  // A large number is {"coefficient": c, "magnitude": m}; a plain number or a number text
  // ("1.024K") is read too.
  void Read(const char* name, BigNum& out) const {
    const json* member = Member(name);
    if (!member) return;
    if (member->is_object()) {
      const auto c = member->find("coefficient");
      const auto m = member->find("magnitude");
      // An absent magnitude counts as 0, so a lone coefficient of 5 is read as BigNum(5, 0). A
      // magnitude that is present but not whole, such as 1.5, empties this optional and sends the
      // member to Bad.
      std::optional<int64_t> magnitude = 0;
      if (m != member->end()) magnitude = Integer(*m);
      if (c != member->end() && c->is_number() && magnitude && *magnitude >= -kMaxMagnitude &&
          *magnitude <= kMaxMagnitude) {
        // The magnitude limit checked above also makes this narrowing to 32 bits lossless.
        out = BigNum(c->get<double>(), static_cast<int32_t>(*magnitude));
        return;
      }
    } else if (member->is_number()) {
      out = BigNum(member->get<double>());
      return;
    } else if (member->is_string()) {
      if (auto value = BigNum::Parse(member->get<std::string>())) {
        out = *value;
        return;
      }
    }
    Bad(name, "a large number {\"coefficient\", \"magnitude\"}");
  }

 private:
  const json* Member(const char* name) const {
    const auto it = m_object.find(name);
    // An explicit null is treated like an absent member: the default stays and nothing is logged.
    // Only a value of the wrong kind reaches Bad.
    if (it == m_object.end() || it->is_null()) return nullptr;
    return &*it;
  }

  // The record number logged is the zero-based position in the JSON array, not the record's ID,
  // since the ID itself may be the unreadable member.
  void Bad(const char* name, const char* expected) const {
    engine::Log::Error(std::string(m_what) + ": record " + std::to_string(m_index) + " member \"" +
                       name + "\" is not " + expected + "; it keeps its default");
  }

  // The object is held by reference and the name as a view, so a reader must not outlive the
  // parsed document or the path text. GetJsonArray uses each one only for a single Fill call.
  const json& m_object;
  std::string_view m_what;
  std::size_t m_index;
};

// GetJsonArray picks the Fill overload by record type, and each Read picks its conversion by the
// field's type. A field added to a row struct keeps its default until it is also read here, and a
// new row type needs its own overload.
void Fill(const FieldReader& r, LevelRow& t) {
  r.Read("ID", t.ID);
  r.Read("Lv", t.Lv);
  r.Read("Exp", t.Exp);
  r.Read("Item", t.Item);
}
void Fill(const FieldReader& r, QueueOddsRow& t) {
  r.Read("ID", t.ID);
  r.Read("Number", t.Number);
  r.Read("Percent", t.Percent);
}
void Fill(const FieldReader& r, AchievementRow& t) {
  r.Read("ID", t.ID);
  r.Read("Type", t.Type);
  r.Read("Next", t.Next);
  r.Read("Value", t.Value);
  r.Read("Item", t.Item);
  r.Read("Title", t.Title);
  r.Read("Desc", t.Desc);
}
void Fill(const FieldReader& r, TaskRow& t) {
  r.Read("ID", t.ID);
  r.Read("Value", t.Value);
  r.Read("Item", t.Item);
  r.Read("Desc", t.Desc);
}
void Fill(const FieldReader& r, LoginDayRow& t) {
  r.Read("ID", t.ID);
  r.Read("Item", t.Item);
  r.Read("Desc", t.Desc);
}
void Fill(const FieldReader& r, DailyGiftRow& t) {
  r.Read("ID", t.ID);
  r.Read("Type", t.Type);
  r.Read("Count", t.Count);
}
void Fill(const FieldReader& r, SoundRow& t) {
  r.Read("ID", t.ID);
  r.Read("Type", t.Type);
  r.Read("Path", t.Path);
}
void Fill(const FieldReader& r, TextRow& t) {
  r.Read("ID", t.ID);
  r.Read("L_ZH_CN", t.L_ZH_CN);
  r.Read("L_ZH_TW", t.L_ZH_TW);
  r.Read("L_EN", t.L_EN);
  r.Read("L_ID", t.L_ID);
  r.Read("L_HI", t.L_HI);
  r.Read("L_PT", t.L_PT);
  r.Read("L_JP", t.L_JP);
  r.Read("L_RU", t.L_RU);
}

// The two overloads let LoadTable file rows with numeric and text IDs alike; the number 100101
// becomes the key "100101".
std::string KeyOf(int32_t id) {
  return std::to_string(id);
}
const std::string& KeyOf(const std::string& id) {
  return id;
}

template <class T>
void LoadTable(ConfigTable<T>& table, std::string_view path) {
  // Clearing comes before the resource is read, so a failed reload leaves an empty table, not the
  // rows of the previous load.
  table.Clear();
  const auto text = progress::LoadText(path);
  if (!text) {
    engine::Log::Error(std::string(path) + ": resource missing, the table stays empty");
    return;
  }
  for (T& record : DesignData::GetJsonArray<T>(*text, path)) {
    // For text IDs KeyOf returns a reference into the record, so the key must be a copy to survive
    // the move. A numeric ID that was absent or unreadable is still 0, which files the row under
    // "0".
    std::string key = KeyOf(record.ID);  // before the record is moved away
    table.Set(key, std::move(record));
  }
}

}  // namespace

// Problems shrink the result instead of ending the load: invalid text or a document of another
// shape gives no records, while an element that is not an object is left out. The remaining
// records keep their order in the array.
template <class T>
std::vector<T> DesignData::GetJsonArray(std::string_view text, std::string_view what) {
  // Text editors on some systems save a byte-order mark in front of the array.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // With exceptions off, malformed text comes back as a discarded value, which has to be tested
  // before the document is used.
  json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    engine::Log::Error(std::string(what) + ": not valid JSON, the table stays empty");
    return {};
  }
  // The array itself, or an object holding it under "Array".
  if (document.is_object() && document.contains("Array")) document = document["Array"];
  if (!document.is_array()) {
    engine::Log::Error(std::string(what) + ": not a JSON array, the table stays empty");
    return {};
  }
  Wrapper<T> wrapper;
  for (std::size_t i = 0; i < document.size(); ++i) {
    const json& element = document[i];
    if (!element.is_object()) {
      engine::Log::Error(std::string(what) + ": record " + std::to_string(i) +
                         " is not an object; skipped");
      continue;
    }
    T record;
    Fill(FieldReader(element, what, i), record);
    wrapper.Array.push_back(std::move(record));
  }
  // A member of a local object is not moved on return by itself; without std::move the whole
  // vector would be copied.
  return std::move(wrapper.Array);
}

// The template's body is in this source file, so other source files can link only to the record
// types instantiated here. A new row type needs a line in this list.
template std::vector<LevelRow> DesignData::GetJsonArray<LevelRow>(std::string_view,
                                                                  std::string_view);
template std::vector<QueueOddsRow> DesignData::GetJsonArray<QueueOddsRow>(std::string_view,
                                                                          std::string_view);
template std::vector<AchievementRow> DesignData::GetJsonArray<AchievementRow>(std::string_view,
                                                                              std::string_view);
template std::vector<TaskRow> DesignData::GetJsonArray<TaskRow>(std::string_view, std::string_view);
template std::vector<LoginDayRow> DesignData::GetJsonArray<LoginDayRow>(std::string_view,
                                                                        std::string_view);
template std::vector<DailyGiftRow> DesignData::GetJsonArray<DailyGiftRow>(std::string_view,
                                                                          std::string_view);
template std::vector<SoundRow> DesignData::GetJsonArray<SoundRow>(std::string_view,
                                                                  std::string_view);
template std::vector<TextRow> DesignData::GetJsonArray<TextRow>(std::string_view, std::string_view);

ConfigTable<LevelRow>& DesignData::Levels() {
  return Store().players;
}
// These rows keep the numbers of their resource, unlike those of LiveQueueOdds, whose numbers are
// recomputed after each load.
ConfigTable<QueueOddsRow>& DesignData::QueueOdds() {
  return Store().lifes;
}
ConfigTable<QueueOddsRow>& DesignData::LiveQueueOdds() {
  return Store().lifes2;
}
ConfigTable<AchievementRow>& DesignData::Achievements() {
  return Store().achievements;
}
ConfigTable<TaskRow>& DesignData::Tasks() {
  return Store().tasks;
}
ConfigTable<LoginDayRow>& DesignData::LoginDays() {
  return Store().activitys;
}
ConfigTable<DailyGiftRow>& DesignData::DailyGifts() {
  return Store().dailyGifts;
}
ConfigTable<SoundRow>& DesignData::Sounds() {
  return Store().sounds;
}
ConfigTable<TextRow>& DesignData::Texts() {
  return Store().languages;
}

// No loader reads another loader's table, so the order is free. Calling this again rebuilds every
// table from its resource.
void DesignData::LoadConfig() {
  LoadLevels();
  LoadQueueOdds();
  LoadLiveQueueOdds();
  LoadAchievements();
  LoadTasks();
  LoadActivity();
  LoadDailyGift();
  LoadSound();
  LoadLanguage();
}

void DesignData::LoadLevels() {
  LoadTable(Levels(), "Config/Player");
}
void DesignData::LoadQueueOdds() {
  LoadTable(QueueOdds(), "Config/Life");
}
void DesignData::LoadAchievements() {
  LoadTable(Achievements(), "Config/Achive");
}
void DesignData::LoadTasks() {
  LoadTable(Tasks(), "Config/Task");
}
void DesignData::LoadActivity() {
  LoadTable(LoginDays(), "Config/Activity");
}
void DesignData::LoadDailyGift() {
  LoadTable(DailyGifts(), "Config/DailyGift");
}
void DesignData::LoadSound() {
  LoadTable(Sounds(), "Config/Sound");
}
void DesignData::LoadLanguage() {
  LoadTable(Texts(), "Config/Language");
}

// Reloads the rows, then replaces each Number while Percent stays as read. Calling it after the
// stored lowest number has changed moves the whole table to the new range.
void DesignData::LoadLiveQueueOdds() {
  auto& table = LiveQueueOdds();
  LoadTable(table, "Config/Life2");

  // The table follows the lowest number the queue generates; a stored value that is unreadable or
  // not positive would stall the draw, so it counts as the starting 2.
  const std::string stored = progress::Prefs().GetString(StoredKeys::LowestNumber, "2");
  // Stays 2 unless the stored text parses to a value above zero; zero, negative and unreadable
  // texts take the warning branch.
  BigNum lowest(2);
  if (auto value = BigNum::Parse(stored); value && *value > BigNum(0)) {
    lowest = *value;
  } else {
    engine::Log::Warning("Stored lowest number " + engine::Log::Quote(stored) +
                         " is unusable, using 2");
  }
  const std::size_t rows = table.Size();
  for (std::size_t i = 1; i <= rows; ++i) {
    // Rows are found by ID, not by position in the resource. With IDs 1, 2 and 4 the size is 3, so
    // ID 3 is logged as absent and row 4 is not visited, keeping the number it was loaded with.
    QueueOddsRow* row = table.Find(static_cast<int>(i));
    if (!row) {
      engine::Log::Error("Config/Life2: no row " + std::to_string(i) +
                         " (rows must be numbered 1 to the row count)");
      continue;
    }
    // Each row doubles the one before it, and row 1 gets the lowest number itself: a lowest of 2
    // gives 2, 4, 8, and a lowest of 8 gives 8, 16, 32. The ID sets the exponent, which is why the
    // numbering must start at 1 without gaps.
    row->Number = lowest * std::pow(2.0, static_cast<double>(i - 1));
  }
}
