#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/BigNum.h"
#include "progress/ConfigTable.h"

// Records of the design-data tables; fields are filled from JSON members of the same name, and a
// member that is absent (or of the wrong type) keeps the default below.

// One player level; ID equals the level.
struct LevelRow {
  int32_t ID = 0;
  int32_t Lv = 0;
  int32_t Exp = 0;   // experience that completes the level
  int32_t Item = 0;  // gems of the level-up reward
};

// One row of a next-number table.
struct QueueOddsRow {
  int32_t ID = 0;
  BigNum Number;
  int32_t Percent = 0;  // weight in the draw
};

// One achievement step; rows of one Type form a chain linked by Next (0 ends it).
struct AchievementRow {
  int32_t ID = 0;
  int32_t Type = 0;
  int32_t Next = 0;
  BigNum Value;  // counter value that completes the step
  int32_t Item = 0;
  std::string Title;
  std::string Desc;
};

// One daily task.
struct TaskRow {
  int32_t ID = 0;
  BigNum Value;  // progress that completes the task
  int32_t Item = 0;
  std::string Desc;
};

// One day of the login calendar.
struct LoginDayRow {
  int32_t ID = 0;
  int32_t Item = 0;
  std::string Desc;
};

// One entry of the daily gift's sequence; the entries are given in the order they are paid.
// Type: 0 gems (the only kind that pays), 1 to 4 the power-up kinds the gift may show.
struct DailyGiftRow {
  int32_t ID = 0;
  int32_t Type = 0;
  int32_t Count = 0;
};

// One sound: identifier and clip path.
struct SoundRow {
  std::string ID;
  int32_t Type = 0;
  std::string Path;
};

// One interface text in every language column.
struct TextRow {
  std::string ID;
  std::string L_ZH_CN;
  std::string L_ZH_TW;
  std::string L_EN;
  std::string L_ID;
  std::string L_HI;
  std::string L_PT;
  std::string L_JP;
  std::string L_RU;
};

// A top-level JSON array read as one record.
template <class T>
struct Wrapper {
  std::vector<T> Array;
};

// The design-data tables, read from the "Config/..." text resources and kept for the life of the
// world. A resource that is missing or not a JSON array leaves its table empty and logs an error;
// a record that is not an object is skipped, a member of the wrong type keeps its default, each
// with an error in the log, so a damaged file never stops the game.
class DesignData {
 public:
  static ConfigTable<LevelRow>& Levels();
  static ConfigTable<QueueOddsRow>& QueueOdds();
  static ConfigTable<QueueOddsRow>& LiveQueueOdds();
  static ConfigTable<AchievementRow>& Achievements();
  static ConfigTable<TaskRow>& Tasks();
  static ConfigTable<LoginDayRow>& LoginDays();
  static ConfigTable<DailyGiftRow>& DailyGifts();
  static ConfigTable<SoundRow>& Sounds();
  static ConfigTable<TextRow>& Texts();

  static void LoadConfig();
  static void LoadLevels();
  static void LoadQueueOdds();
  static void
  LoadLiveQueueOdds();  // also at each new game: numbers follow the stored lowest number
  static void LoadAchievements();
  static void LoadTasks();
  static void LoadActivity();
  static void LoadDailyGift();
  static void LoadSound();
  static void LoadLanguage();

  // The records of a JSON array text; invalid text gives an empty list (logged under what).
  template <class T>
  static std::vector<T> GetJsonArray(std::string_view json, std::string_view what = "json");
};
