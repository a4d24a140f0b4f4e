/*
 * Describes the stored keys in one compile-time table: the kind of each value, its default, its
 * allowed range and whether the key is a prefix for numbered records. Small builder functions fill
 * in the entries, All hands out the table as a view, and Find looks a key up in it. TaskKey and
 * AchievementKey build the numbered keys that Find then traces back to their prefix entries.
 */
#include "progress/StoredKeys.h"

#include <array>

#include "progress/PlayerProfile.h"

namespace StoredKeys {
namespace {

constexpr int32_t kMost = std::numeric_limits<int32_t>::max();

// Leaves out the range, so the entry keeps the full int32_t limits that Info starts with and no
// stored integer falls outside it.
constexpr Info Int(std::string_view key, int32_t def) {
  return Info{key, Kind::Int, DefaultRule::Fixed, def, {}, false};
}
// An integer that is only meaningful within [lowest, highest]: a balance, a level, a price, a
// counter.
constexpr Info Int(std::string_view key, int32_t def, int32_t lowest, int32_t highest) {
  return Info{key, Kind::Int, DefaultRule::Fixed, def, {}, false, lowest, highest};
}
// Text entries have no range; their integer default is a filler 0. With prefix true, the default
// belongs to every numbered key under the prefix.
constexpr Info Text(std::string_view key, std::string_view def, bool prefix = false) {
  return Info{key, Kind::Text, DefaultRule::Fixed, 0, def, prefix};
}

// The array takes its length from the entries, so a new key needs only a new line. The ranges
// protect later arithmetic: the new-block reward stops at 2147483647 / 5 = 429496729, and five
// times that is 2147483645, which still fits an int32_t.
constexpr std::array kTable{
    Int(Gems, 500, 0, kMost),
    Int(Lv, 1, 1, PlayerProfile::kMaxLevel),
    Int(Exp, 0, 0, kMost),
    Text(InitTime, "-1"),
    Int(FirstGame, 0),
    Int(IsFirstFinish, 0, 0, kMost),
    Int(FirstShare, 0),
    Int(SkinID, 1, 1, PlayerProfile::kSkinCount),
    Text(SkinData, "0,1"),
    Text(SkinFreeTime, "-1,-1"),
    Int(GameId, 0),
    Text(OldGame, ""),
    Text(OldLife, ""),
    Text(OldScore, "0,0,0"),
    Text(RecordScore, "0,0,0"),
    Text(HighestNumber, "0"),
    Text(HighestNuminMap, "2"),
    Text(LowestNumber, "2"),
    Int(EliminateCount, 0, 0, kMost),
    Int(IsNumberEliminated, 0),
    Int(ShowCreatedAgain, 0),
    Int(DoubleCount, 0, 0, kMost),
    // Paid up to five times over by the new-highest popup's wheel.
    Int(NewBlockCreatedReward, 30, 0, kMost / 5),
    Int(DoubleHighestBlockPrice, 150, 0, kMost),
    Int(GuideGame02, 0),
    Int(GuideGame01, 0),
    Text(Timer, "-1"),
    Text(TaskPrefix, "nil", true),
    Text(AchievementPrefix, "nil", true),
    Info{LastRewardTime, Kind::Text, DefaultRule::Absent, 0, {}, false},
    Int(LastRewardIndex, 0, 0, kMost),
    Int(DailyGiftInterval, 86400, 1, 30 * 86400),
    Text(LastLogin, "-1"),
    Int(SerialLogin, 0, 0, kMost),
    Text(SignData, "-1"),
    Info{LanguageId, Kind::Int, DefaultRule::FromDevice, 0, {}, false},
    Int(Music, 1),
    Int(Effect, 1),
    Int(Vibration, 1),
    Int(AnimationSpeed, 1, 1, 4),
    Int(InstantChains, 0, 0, 1),
    Int(InputBuffer, 1, 0, 1),
    Int(ReducedMotion, 0, 0, 1),
    Int(BlockMarks, 0, 0, 1),
    Int(LargeText, 0, 0, 1),
    Int(RefusedColumnTold, 0, 0, 1),
    Text(PreInsertTime, "nil"),
    Text(PreviousVideoTime, "nil"),
    Int(GdprAcept, 0),
    Int(AdConsent, 0, 0, 2),
    Int(NointernetStop, 0),
    Int(RateUsCount, 0, 0, kMost),
    Int(RateUsDone, 0),
    Int(IsRateUsClicked, 0),
    // Marked by the loading screen's start; kept for the ad layer, which reads nothing of it yet.
    Int(SplashToHomeAd, 0),
    // remote configuration and analytics
    Text(RemoteConfigActive, "{}"),
    Int(RemoteConfigApplied, 0, 0, 1),
    Text(RemoteConfigAddress, ""),
    Text(AnalyticsUploadAddress, ""),
    // the desktop window
    Info{WindowRect, Kind::Text, DefaultRule::Absent, 0, {}, false},
    Int(WindowFullscreen, 0, 0, 1),
    // the saved game's random source, coin and replay; the second chance
    Text(OldRandom, ""),
    Int(OldCoin, -1, -1, 39),
    Text(ReplayName, ""),
    Int(ReplayCommands, -1, -1, kMost),
    Text(ReplayRecords, ""),
    Text(SecondChanceGame, ""),
    Int(SecondChanceMoves, 0, 0, kMost),
    // the statistics and the day's challenge
    Int(GameSummaries, 0, 0, kMost),
    Text(GameSummaryPrefix, "", true),
    Int(GameSummariesRebuilt, 0, 0, 1),
    Text(DailyResults, "{}"),
    Text(DailyDate, ""),
    Text(DailyMainGame, ""),
    Text(DailyGame, ""),
};

}  // namespace

std::span<const Info> All() {
  // A view of the static table, valid for the whole run; nothing is copied.
  return kTable;
}

// Walks the table in order and returns the first match, as a pointer into the static table that
// the caller must not free.
const Info* Find(std::string_view key) {
  for (const Info& info : kTable) {
    // "LocalData_Task_12" matches the "LocalData_Task_" entry, as does the bare prefix. A fixed
    // key that began with one of the prefixes would be taken by the prefix entry if it stood after
    // it.
    if (info.prefix ? key.starts_with(info.key) : key == info.key) return &info;
  }
  return nullptr;
}

// Id 7 gives "LocalData_Task_7".
std::string TaskKey(int32_t id) {
  return std::string(TaskPrefix) + std::to_string(id);
}
std::string AchievementKey(int32_t type) {
  return std::string(AchievementPrefix) + std::to_string(type);
}

}  // namespace StoredKeys
