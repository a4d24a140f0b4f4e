// Starting the progress managers on whatever the save store holds: the input is split at newlines
// into the stored texts of the daily tasks, the achievement chains, the skin list, the skin trial
// dates, the current and the best scores, the install date and the date of the last change of day,
// then a free date text and a byte of flags. Start-up must never crash or hang, every record must
// read back from the store well formed and equal to the one in memory, and every write of a list
// must leave a list the next start reads without repair.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CommaSeparated.h"
#include "core/Date.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/GameTypes.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/ProgressRecord.h"
#include "progress/StoredKeys.h"

namespace {

constexpr std::size_t kFieldCount = 10;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::vector<std::string> Fields(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (fields.size() < kFieldCount) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      fields.emplace_back(text.substr(start));
      break;
    }
    fields.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  fields.resize(kFieldCount);
  return fields;
}

bool SameRecord(const ProgressRecord& a, const ProgressRecord& b) {
  return a.type == b.type && a.key == b.key && a.status == b.status &&
         a.value.coefficient == b.value.coefficient && a.value.magnitude == b.value.magnitude;
}

bool SameDateTime(const core::LocalDateTime& a, const core::LocalDateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second && a.fraction == b.fraction &&
         a.offsetMinutes == b.offsetMinutes;
}

// A record's text reads back as the same record, and writing it again gives the same text.
void CheckRecordText(std::string_view text) {
  const std::optional<ProgressRecord> record = ProgressRecord::Parse(text);
  if (!record) return;
  const std::string written = record->ToText();
  const std::optional<ProgressRecord> back = ProgressRecord::Parse(written);
  Check(back.has_value() && SameRecord(*back, *record) && back->ToText() == written);
}

// What the store holds under the record's key is a well-formed record equal to memory.
void CheckStored(engine::PrefStore& prefs, const std::string& key, const ProgressRecord& memory,
                 bool typeToo) {
  const std::optional<ProgressRecord> stored = ProgressRecord::Parse(prefs.GetString(key, "nil"));
  Check(stored.has_value());
  ProgressRecord expected = memory;
  if (!typeToo) expected.type = stored->type;
  Check(SameRecord(*stored, expected));
}

void CheckRecords(engine::PrefStore& prefs, bool typesToo) {
  for (const auto& [id, record] : DailyTasks::GetInstance().tasks)
    CheckStored(prefs, StoredKeys::TaskKey(std::stoi(id)), record, typesToo);
  for (const auto& [type, record] : AchievementProgress::GetInstance().achievements) {
    Check(record.type == std::stoi(type));
    CheckStored(prefs, StoredKeys::AchievementKey(record.type), record, typesToo);
  }
}

// A stored list of exactly `count` pieces, each of which `reads` accepts.
template <class Reads>
void CheckList(engine::PrefStore& prefs, const char* key, std::size_t count, Reads reads) {
  const std::string stored = prefs.GetString(key, "");
  const std::vector<std::string_view> pieces = core::SplitCommas(stored);
  Check(pieces.size() == count);
  for (std::string_view piece : pieces)
    Check(reads(piece));
}

void CheckDates(std::string_view text) {
  if (auto date = core::LocalDateTime::ParseDate(text)) Check(date->FormatDate() == text);
  if (auto date = core::LocalDateTime::ParseDateParts(text)) {
    const auto strict = core::LocalDateTime::ParseDate(date->FormatDate());
    Check(strict.has_value() && SameDateTime(*strict, *date));
    Check(date->DayOfWeek() >= 0 && date->DayOfWeek() < 7);
  }
  if (auto time = core::LocalDateTime::ParseRoundTrip(text)) {
    const auto back = core::LocalDateTime::ParseRoundTrip(time->FormatRoundTrip());
    Check(back.has_value() && SameDateTime(*back, *time));
    Check(back->FormatRoundTrip() == time->FormatRoundTrip());
  }
}

struct Fixture {
  Fixture() {
    engine::Log::SetPrintLevel(engine::Log::Level::Error);
    engine::WorldOptions options;
    options.seed = 1;
    world = std::make_unique<engine::World>(std::move(options));
    clock.Install(world->GetClock());
    DesignData::LoadConfig();
  }

  engine::FakeWallClock clock{*core::LocalDateTime::Make(2026, 3, 10, 15, 0)};
  std::unique_ptr<engine::World> world;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  engine::World& world = *fixture.world;
  engine::PrefStore& prefs = world.Prefs();
  prefs.DeleteAll();
  const std::vector<std::string> f =
      Fields(std::string_view(reinterpret_cast<const char*>(data), size));
  const int flags = f[9].empty() ? 0 : static_cast<unsigned char>(f[9][0]);
  fixture.clock.Set(*core::LocalDateTime::Make(2026, 3, 10, 15, 0));

  CheckRecordText(f[0]);
  CheckRecordText(f[1]);
  CheckDates(f[8]);
  for (const auto& [key, row] : DesignData::Tasks())
    prefs.SetString(StoredKeys::TaskKey(row.ID), f[0]);
  for (const auto& [key, row] : DesignData::Achievements())
    prefs.SetString(StoredKeys::AchievementKey(row.Type), f[1]);
  prefs.SetString(StoredKeys::SkinData, f[2]);
  prefs.SetString(StoredKeys::SkinFreeTime, f[3]);
  prefs.SetString(StoredKeys::OldScore, f[4]);
  prefs.SetString(StoredKeys::RecordScore, f[5]);
  prefs.SetString(StoredKeys::InitTime, f[6]);
  prefs.SetString(StoredKeys::Timer, f[7]);
  prefs.SetInt(StoredKeys::SkinID, (flags & 3) + 1);

  PlayerProfile& profile = PlayerProfile::GetInstance();
  profile.Init();
  Check(progress::ParseStoredDate(prefs.GetString(StoredKeys::InitTime)).has_value());
  (void)profile.IsNewUser();
  AchievementProgress::Initialize();
  DailyTasks::Initialize();
  // A change of day may restart the tasks and end the skin trials before anything reads them.
  if ((flags & 4) != 0) fixture.clock.AdvanceDays(1 + (flags >> 4));
  DayChangeTimer::Initialize();
  Check(prefs.GetString(StoredKeys::Timer) == progress::Now().FormatDate());
  CheckRecords(prefs, false);

  // A stored record whose text reads is kept exactly as it was (bar the type of a chain, which
  // follows the table, and a negative value, which reads as 0).
  if (const auto given = ProgressRecord::Parse(f[1]); given && given->type != 0) {
    for (const auto& [type, record] : AchievementProgress::GetInstance().achievements) {
      ProgressRecord expected = *given;
      expected.type = record.type;
      if (expected.value < BigNum()) expected.value = BigNum();
      Check(SameRecord(record, expected));
    }
  }

  // Every chain and task moved on a little: what is saved is what memory holds.
  for (const auto& [key, row] : DesignData::Achievements()) {
    AchievementProgress::GetInstance().Add(row.Type, BigNum(3), true);
    AchievementProgress::GetInstance().Collect(row.Type);
  }
  for (const auto& [key, row] : DesignData::Tasks()) {
    DailyTasks::GetInstance().Add(row.ID, BigNum(1, 5), (flags & 8) != 0);
    DailyTasks::GetInstance().Collect(row.ID);
  }
  CheckRecords(prefs, true);

  // Skins: the list written back has one status per skin, each a number.
  (void)profile.GetSkinData();
  for (int32_t id = 0; id <= PlayerProfile::kSkinCount + 1; ++id)
    (void)profile.GetSkinFreeTime(id);
  profile.ResetSkinFreeTime();
  const int32_t skin = 1 + (flags >> 6) % PlayerProfile::kSkinCount;
  profile.SetSkinData(skin, static_cast<int32_t>(SkinStatus::OnTrial));
  CheckList(prefs, StoredKeys::SkinData, PlayerProfile::kSkinCount,
            [](std::string_view piece) { return progress::ParseInt(piece).has_value(); });
  Check(profile.GetSkinData()[skin - 1] == static_cast<int32_t>(SkinStatus::OnTrial));
  profile.SetSkinFreeTime(skin, progress::Now());
  Check(profile.GetSkinFreeTime(skin) == progress::Now().Date());
  const std::string times = prefs.GetString(StoredKeys::SkinFreeTime);
  for (std::string_view piece : core::SplitCommas(times))
    Check(progress::ParseStoredDate(piece).has_value());
  Check(profile.GetLocalSkinID() >= 1 && profile.GetLocalSkinID() <= PlayerProfile::kSkinCount);

  // Scores: a write leaves three readable pieces.
  for (int32_t game = 0; game <= 4; ++game) {
    (void)profile.GetScore(game);
    (void)profile.GetScoreRecord(game);
  }
  const auto readable = [](std::string_view piece) { return BigNum::Parse(piece).has_value(); };
  profile.SaveScore(2, BigNum(1.5, 2));
  CheckList(prefs, StoredKeys::OldScore, 3, readable);
  const std::string record = prefs.GetString(StoredKeys::RecordScore, "0,0,0");
  profile.SaveScoreRecord(2, BigNum(1, 900));
  if (prefs.GetString(StoredKeys::RecordScore, "0,0,0") != record)
    CheckList(prefs, StoredKeys::RecordScore, 3, readable);
  return 0;
}
