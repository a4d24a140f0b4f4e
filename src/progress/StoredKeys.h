#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

// Every key the game keeps in the preference store, with its kind and the default a reader uses
// when the key was never written. Readers and writers use these names so that a key is spelled
// once.
namespace StoredKeys {

inline constexpr const char* Gems = "LocalData_Diamond";
inline constexpr const char* Lv = "LocalData_Lv";
inline constexpr const char* Exp = "LocalData_Exp";
inline constexpr const char* InitTime = "LocalData_InitTime";
inline constexpr const char* FirstGame = "LocalData_FirstGame";
inline constexpr const char* IsFirstFinish = "LocalData_IsFirstFinish";
inline constexpr const char* FirstShare = "LocalData_FirstShare";
inline constexpr const char* SkinID = "LocalData_SkinID";
inline constexpr const char* SkinData = "LocalData_SkinData";
inline constexpr const char* SkinFreeTime = "LocalData_SkinFreeTime";
inline constexpr const char* GameId = "LocalData_GameId";
inline constexpr const char* OldGame = "LocalData_OldGame";
inline constexpr const char* OldLife = "LocalData_OldLife";
inline constexpr const char* OldScore = "LocalData_OldScore";
inline constexpr const char* RecordScore = "LocalData_Record_Score";
inline constexpr const char* HighestNumber = "HighestNumber";
inline constexpr const char* HighestNuminMap = "HighestNuminMap";
inline constexpr const char* LowestNumber = "LowestNumber";
inline constexpr const char* EliminateCount = "EliminateCount";
inline constexpr const char* IsNumberEliminated = "isNumberEliminated";
inline constexpr const char* ShowCreatedAgain = "showCreatedAgain";
inline constexpr const char* DoubleCount = "DoubleCount";
inline constexpr const char* NewBlockCreatedReward = "NewBlockCreatedReward";
inline constexpr const char* DoubleHighestBlockPrice = "DoubleHighestBlockPrice";
inline constexpr const char* GuideGame02 = "LocalData_guide_game02";
inline constexpr const char* GuideGame01 = "LocalData_guide_game01";
inline constexpr const char* Timer = "LocalData_Timer";
inline constexpr const char* TaskPrefix = "LocalData_Task_";           // + task ID
inline constexpr const char* AchievementPrefix = "LocalData_Achive_";  // + chain Type
inline constexpr const char* LastRewardTime = "LastRewardTime";
inline constexpr const char* LastRewardIndex = "LastRewardIndex";
// Seconds between two daily gifts; absent: a day.
inline constexpr const char* DailyGiftInterval = "LocalData_DailyGiftInterval";
inline constexpr const char* LastLogin = "LocalData_LastLogin";
inline constexpr const char* SerialLogin = "LocalData_SerialLogin";
inline constexpr const char* SignData = "LocalData_SignData";
inline constexpr const char* LanguageId = "LocalData_LanguageId";
inline constexpr const char* Music = "LocalData_Music";
inline constexpr const char* Effect = "LocalData_Effect";
inline constexpr const char* Vibration = "LocalData_Vibration";
// The player's options of pace, motion and legibility (PlayOptions).
inline constexpr const char* AnimationSpeed = "LocalData_AnimationSpeed";  // 1, 2 or 4
inline constexpr const char* InstantChains = "LocalData_InstantChains";
inline constexpr const char* InputBuffer = "LocalData_InputBuffer";
inline constexpr const char* ReducedMotion = "LocalData_ReducedMotion";
inline constexpr const char* BlockMarks = "LocalData_BlockMarks";
inline constexpr const char* LargeText = "LocalData_LargeText";
// 1 once the player has been told why a column refused the number.
inline constexpr const char* RefusedColumnTold = "LocalData_RefusedColumnTold";
inline constexpr const char* PreInsertTime = "LocalData_PreInsertTime";
inline constexpr const char* PreviousVideoTime = "LocalData_PreVedioTime";
inline constexpr const char* GdprAcept = "GdprAcept";
// The player's answer to the ad consent: 0 not asked yet, 1 personalised, 2 non-personalised.
inline constexpr const char* AdConsent = "LocalData_AdConsent";
inline constexpr const char* NointernetStop = "NointernetStop";
inline constexpr const char* RateUsCount = "RateUsCount";
inline constexpr const char* RateUsDone = "RateUsDone";
inline constexpr const char* IsRateUsClicked = "IsRateUsClicked";
inline constexpr const char* SplashToHomeAd = "SplashToHomeAd";

// The remote configuration and analytics: the last activated remote set (a JSON object of texts),
// whether a remote value was ever applied, and the two addresses a player or tester may set
// (http or https only; empty: none).
inline constexpr const char* RemoteConfigActive = "RemoteConfig_Active";
inline constexpr const char* RemoteConfigApplied = "RemoteConfig_Applied";
inline constexpr const char* RemoteConfigAddress = "RemoteConfig_Address";
inline constexpr const char* AnalyticsUploadAddress = "Analytics_UploadAddress";

// The desktop window's place ("x,y,width,height" in screen points, while windowed; absent until
// the window first closes) and whether it was fullscreen.
inline constexpr const char* WindowRect = "LocalData_WindowRect";
inline constexpr const char* WindowFullscreen = "LocalData_WindowFullscreen";
// The saved game's random source (core::Random's state text), its coin cell (-1: none), the
// name of its replay file in <data dir>/replays and how many commands of that file it has
// committed (-1: not known, a save of an older version).
inline constexpr const char* OldRandom = "LocalData_OldRandom";
inline constexpr const char* OldCoin = "LocalData_OldCoin";
inline constexpr const char* ReplayName = "LocalData_ReplayName";
inline constexpr const char* ReplayCommands = "LocalData_ReplayCommands";
// The record games whose replays are kept for good, and the highest block of any game so far
// ({"highest": storage form, "games": [replay names]}).
inline constexpr const char* ReplayRecords = "LocalData_ReplayRecords";
// The unfinished game kept when a new one began (a JSON object of its stored keys, empty: none)
// and the drops played in the new game since.
inline constexpr const char* SecondChanceGame = "LocalData_SecondChance_Game";
inline constexpr const char* SecondChanceMoves = "LocalData_SecondChance_Moves";
// The finished games' summaries for the statistics: how many rows, each row (+ its number from
// 1, a JSON object), and 1 once the games played before them were summarised from their replays.
inline constexpr const char* GameSummaries = "LocalData_GameSummaries";
inline constexpr const char* GameSummaryPrefix = "LocalData_GameSummary_";
inline constexpr const char* GameSummariesRebuilt = "LocalData_GameSummariesRebuilt";
// The day's challenge: the results by the day of their deal (a JSON object "yyyy-MM-dd" → result;
// the streaks are worked out from it) and, among a challenge game's own keys, the day its deal
// belongs to.
inline constexpr const char* DailyResults = "LocalData_DailyResults";
inline constexpr const char* DailyDate = "LocalData_DailyDate";
// While the day's challenge is open, the main game's keys set aside (a JSON object of stored keys,
// empty: the challenge is closed); while it is closed, the day's unfinished game kept beside them.
inline constexpr const char* DailyMainGame = "LocalData_DailyMainGame";
inline constexpr const char* DailyGame = "LocalData_DailyGame";

enum class Kind { Int, Text };

// How a key reads when absent: a fixed default, or one that only its owner knows (the device
// language) or none at all (the key is tested for presence).
enum class DefaultRule { Fixed, FromDevice, Absent };

struct Info {
  std::string_view key;  // for the per-record keys: the prefix
  Kind kind;
  DefaultRule rule;
  int32_t intDefault;
  std::string_view textDefault;
  bool prefix;  // key is a prefix followed by an ID
  // The values an integer key may hold; a stored value outside reads as the nearest end.
  int32_t lowest = std::numeric_limits<int32_t>::min();
  int32_t highest = std::numeric_limits<int32_t>::max();
};

// The whole table, in a stable order.
std::span<const Info> All();

// The entry of key (or of its prefix for per-record keys); nullptr for a key the game never uses.
const Info* Find(std::string_view key);

std::string TaskKey(int32_t id);
std::string AchievementKey(int32_t type);

}  // namespace StoredKeys
