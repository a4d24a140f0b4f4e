/*
 * Holds the player's gems, level, experience, skin and saved game over the preference store. Gems,
 * level and experience are worked on in the fields and written back, so Init must have loaded them
 * before AddGems, SpendGems or AddExp runs, or the defaults would overwrite the stored values.
 * Install date, skin statuses, trial dates and scores are parsed from the store on each call.
 * Skins and scores are comma-separated lists with id n at position n - 1, padded when too short
 * before they are rewritten. Where a change raises an event, the values it reports are stored
 * first.
 */
#include "progress/PlayerProfile.h"

#include <algorithm>
#include <limits>

#include "core/CommaSeparated.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/ProgressEnv.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"

namespace {

constexpr int32_t kScorePieces = 3;

// Adds in 64 bits and holds the result to the int32_t range: 2147483600 + 100 gives 2147483647
// instead of overflowing. b is 64-bit so that SpendGems can pass a negated amount, even that of
// the smallest int32_t.
int32_t SaturatedAdd(int32_t a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Status a skin has before anything was bought or tried: skin 1 owned, the others locked.
int32_t DefaultSkinStatus(std::size_t index) {
  return index == 0 ? static_cast<int32_t>(SkinStatus::Owned)
                    : static_cast<int32_t>(SkinStatus::Locked);
}

// The score or record pieces ready to be written again: padded to three, and a piece that does
// not read as a stored number (a damaged text, a negative or exponent form) written as 0.
std::vector<std::string> ReadScorePieces(const char* key) {
  const std::string stored = progress::Prefs().GetString(key, "0,0,0");
  const std::vector<std::string_view> pieces = core::SplitCommas(stored);
  // The views point into stored, which ends with this function, so the pieces are copied into
  // strings before they are returned.
  std::vector<std::string> parts(pieces.begin(), pieces.end());
  bool damaged = parts.size() < static_cast<std::size_t>(kScorePieces);
  // Only pads: "5,7" becomes 5, 7, 0, while a list of more than three pieces keeps its length and
  // is cut by the savers.
  if (damaged) parts.resize(kScorePieces, "0");
  for (auto& part : parts) {
    if (progress::ParseStoredNumber(part)) continue;
    part = "0";
    damaged = true;
  }
  if (damaged)
    engine::Log::Warning("Damaged score text " + engine::Log::Quote(stored) + " under " + key);
  return parts;
}

BigNum ParseScorePiece(std::string_view piece, const char* key) {
  if (auto value = progress::ParseStoredNumber(piece)) return *value;
  engine::Log::Warning("Unreadable score piece " + engine::Log::Quote(piece) + " under " + key);
  return BigNum();
}

}  // namespace

PlayerProfile& PlayerProfile::GetInstance() {
  return engine::World::Current().Instance<PlayerProfile>();
}

bool PlayerProfile::Init() {
  SaveInstallTime();
  LoadLocalData();
  return true;
}

void PlayerProfile::LoadLocalData() {
  auto& prefs = progress::Prefs();
  // The profile stores what it repaired, so the next start reads a sound value.
  const auto load = [&prefs](const char* key, int32_t& field, progress::StoredInt read) {
    field = read.value;
    if (read.outOfRange) prefs.SetInt(key, field);
  };
  // The level has to be loaded before the experience is capped below, since the cap comes from the
  // row of lv.
  load(StoredKeys::Gems, gemBalance, progress::ReadStoredInt(StoredKeys::Gems));
  load(StoredKeys::Lv, lv, progress::ReadStoredInt(StoredKeys::Lv));
  load(StoredKeys::Exp, exp, progress::ReadStoredInt(StoredKeys::Exp));
  // Experience never exceeds the bar of its level: more would have been a level-up.
  if (const LevelRow* row = DesignData::Levels().Find(lv))
    load(StoredKeys::Exp, exp, progress::HoldInRange(StoredKeys::Exp, exp, 0, row->Exp));
  m_gameId = GetSavedGameID();
  m_skinID = GetLocalSkinID();
}

int32_t PlayerProfile::AddGems(int32_t value, bool isPlayAni, AnimGemPosition pos) {
  engine::Log::Info("<color=green>" + std::to_string(gemBalance) + " no. of diamonds</color>");
  // Field and store hold the new balance before the event goes out. The event carries the
  // requested value, even if the sum was held at the int32_t maximum.
  gemBalance = SaturatedAdd(gemBalance, value);
  progress::Prefs().SetInt(StoredKeys::Gems, gemBalance);
  EventHub::EmitGemsGained(value, isPlayAni, value, pos);
  return gemBalance;
}

// Does not check the price: one above the balance takes it below zero, so CanAfford has to be
// asked beforehand.
void PlayerProfile::SpendGems(int32_t value) {
  gemBalance = SaturatedAdd(gemBalance, -static_cast<int64_t>(value));
  progress::Prefs().SetInt(StoredKeys::Gems, gemBalance);
  EventHub::EmitGemsSpent(value);
}

bool PlayerProfile::CanAfford(int32_t value) const {
  return gemBalance >= value;
}

// Raises the experience event with false once the gain is stored, and a second time with true when
// levels were gained. A level ends when exp goes above its row's Exp: with a bar of 100, 100 stays
// and 101 becomes 1 on the next level.
bool PlayerProfile::AddExp(int32_t value) {
  auto& prefs = progress::Prefs();
  auto& players = DesignData::Levels();
  exp = SaturatedAdd(exp, value);
  // At the top level the gain is cut to that row's bar, so the comparison below finds no level-up.
  // A level above the top one, left by a climb past the table, is brought back here.
  if (lv >= kMaxLevel) {
    if (lv > kMaxLevel) prefs.SetInt(StoredKeys::Lv, kMaxLevel);
    lv = kMaxLevel;
    if (const LevelRow* top = players.Find(kMaxLevel); top && top->Exp < exp) exp = top->Exp;
  }
  prefs.SetInt(StoredKeys::Exp, exp);
  EventHub::EmitAddExpHandle(false);

  const LevelRow* row = players.Find(lv);
  if (!row || exp <= row->Exp) return false;

  const int32_t before = lv;
  // Takes off one bar per level. With bars of 100 and 150, 270 experience becomes 170 one level up
  // and then 20 two levels up. The row in hand is always that of lv.
  while (true) {
    // A row that needs no experience would climb for ever.
    if (row->Exp <= 0 || exp <= row->Exp) break;
    const LevelRow* next = players.Find(lv + 1);
    if (!next) {
      // Past the table the last row keeps counting, so the rest of the climb is one division
      // (a huge gain on a small row would otherwise take billions of steps); the next addition
      // brings the level back to the top one, whose bar then holds at most its row.
      const int64_t climbs = (static_cast<int64_t>(exp) - 1) / row->Exp;
      // The 1 taken off before dividing leaves a rest of 1 to row->Exp, as the step-by-step climb
      // would: 300 on a bar of 100 gives 299 / 100 = 2 climbs and leaves 100, not 0.
      exp = static_cast<int32_t>(exp - climbs * row->Exp);
      lv =
          static_cast<int32_t>(std::min<int64_t>(lv + climbs, std::numeric_limits<int32_t>::max()));
      AchievementProgress::GetInstance().Add(AchievementProgress::kLevel,
                                             BigNum(static_cast<double>(climbs)), true);
      break;
    }
    exp -= row->Exp;
    ++lv;
    AchievementProgress::GetInstance().Add(AchievementProgress::kLevel, BigNum(1), true);
    row = next;
  }
  // Happens only when the first row needs no experience; the gain itself is already stored above.
  if (lv == before) return false;
  // Replaces the full sum stored before the climb with what is left within the new level.
  prefs.SetInt(StoredKeys::Exp, exp);
  prefs.SetInt(StoredKeys::Lv, lv);
  EventHub::EmitAddExpHandle(true);
  return true;
}

bool PlayerProfile::IsFirstGame() const {
  return progress::Prefs().GetInt(StoredKeys::FirstGame, 0) == 0;
}

void PlayerProfile::SetFristGame() {
  progress::Prefs().SetInt(StoredKeys::FirstGame, 1);
}

// Stays true through the first recorded finish: counts 0 and 1 read as first, 2 and above do not.
bool PlayerProfile::IsFirstFinishGame() const {
  return progress::ReadStoredInt(StoredKeys::IsFirstFinish).value < 2;
}

void PlayerProfile::SetFirstFinishGame() {
  auto& prefs = progress::Prefs();
  const int32_t count = progress::ReadStoredInt(StoredKeys::IsFirstFinish).value;
  // The count stops at 10, well past the 2 that IsFirstFinishGame looks for.
  if (count <= 9) prefs.SetInt(StoredKeys::IsFirstFinish, count + 1);
}

bool PlayerProfile::IsFirstShare() const {
  return progress::Prefs().GetInt(StoredKeys::FirstShare, 0) == 0;
}

// A value of 0 makes IsFirstShare true again; any other value ends it.
void PlayerProfile::ResetFirstShare(int32_t value) {
  progress::Prefs().SetInt(StoredKeys::FirstShare, value);
}

void PlayerProfile::SaveInstallTime() {
  auto& prefs = progress::Prefs();
  const std::string stored = prefs.GetString(StoredKeys::InitTime, "-1");
  // A readable date is never replaced, which keeps the install day fixed over later starts. An
  // unreadable one is overwritten with today, so the player then counts as new for the day.
  if (stored != "-1" && progress::ParseStoredDate(stored)) return;
  if (stored != "-1")
    engine::Log::Warning("Unreadable install date " + engine::Log::Quote(stored) + ", using today");
  prefs.SetString(StoredKeys::InitTime, progress::Now().FormatDate());
}

// Falls back to now without storing it; IsNewUser is therefore true while no readable date exists.
core::LocalDateTime PlayerProfile::GetInstallTime() const {
  const std::string stored = progress::Prefs().GetString(StoredKeys::InitTime, "-1");
  if (stored == "-1") return progress::Now();
  if (auto date = progress::ParseStoredDate(stored)) return *date;
  engine::Log::Warning("Unreadable install date " + engine::Log::Quote(stored));
  return progress::Now();
}

bool PlayerProfile::IsNewUser() const {
  return (progress::Now() - GetInstallTime()).Days() == 0;
}

int32_t PlayerProfile::GetLocalSkinID() const {
  const progress::StoredInt id = progress::ReadStoredInt(StoredKeys::SkinID);
  // A skin that does not exist is worn as the first one, whichever end it is beyond.
  return id.outOfRange ? 1 : id.value;
}

void PlayerProfile::SetLocalSkinID(int32_t id) {
  // Only existing skins are worn; the stored key is held to the same range.
  if (id < 1 || id > kSkinCount) id = 1;
  // Both the field and the store are set before the event, so listeners find the new skin in
  // either. The event is raised even when the same skin is chosen again.
  m_skinID = id;
  progress::Prefs().SetInt(StoredKeys::SkinID, id);
  EventHub::DoTransformSkin().Raise();
}

// Returns at least kSkinCount statuses. Each bad entry is replaced on its own by the default of
// its position, so a damaged second entry becomes Locked and the first is kept. The store is left
// as it is; SetSkinData writes the repaired list.
std::vector<int32_t> PlayerProfile::GetSkinData() const {
  const std::string stored = progress::Prefs().GetString(StoredKeys::SkinData, "0,1");
  auto parts = core::SplitCommas(stored);
  std::vector<int32_t> statuses;
  bool damaged = parts.size() < static_cast<std::size_t>(kSkinCount);
  // The larger of the two sizes, so that a short list is padded and a longer one is not cut here.
  parts.resize(std::max(parts.size(), static_cast<std::size_t>(kSkinCount)));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // A status is one of the three SkinStatus values; anything else is damage.
    auto status = progress::ParseInt(parts[i]);
    if (status && (*status < static_cast<int32_t>(SkinStatus::Owned) ||
                   *status > static_cast<int32_t>(SkinStatus::OnTrial)))
      status.reset();
    if (!status) damaged = true;
    statuses.push_back(status ? *status : DefaultSkinStatus(i));
  }
  if (damaged)
    engine::Log::Warning("Damaged skin list " + engine::Log::Quote(stored) +
                         ", missing entries reset");
  return statuses;
}

// Rewrites the entire list with one status changed; an id outside the list changes nothing. The
// status is not checked, and one that is not a SkinStatus value would be reported as damage on the
// next read.
void PlayerProfile::SetSkinData(int32_t skinID, int32_t status) {
  auto statuses = GetSkinData();
  if (skinID < 1 || static_cast<std::size_t>(skinID) > statuses.size()) return;
  statuses[skinID - 1] = status;
  statuses.resize(kSkinCount);
  const auto text = [](int32_t value) { return std::to_string(value); };
  progress::Prefs().SetString(StoredKeys::SkinData, core::JoinCommas(statuses, text));
}

namespace {

std::vector<core::LocalDateTime> ReadSkinFreeTimes() {
  const std::string stored = progress::Prefs().GetString(StoredKeys::SkinFreeTime, "-1,-1");
  auto parts = core::SplitCommas(stored);
  parts.resize(std::max(parts.size(), static_cast<std::size_t>(PlayerProfile::kSkinCount)), "-1");
  std::vector<core::LocalDateTime> times;
  // Taken once, so every unset or unreadable entry gets the same moment.
  const core::LocalDateTime now = progress::Now();
  for (const auto& part : parts) {
    if (part == "-1") {
      times.push_back(now);
    } else if (auto date = progress::ParseStoredDate(part)) {
      times.push_back(*date);
    } else {
      engine::Log::Warning("Unreadable skin trial date " + engine::Log::Quote(part) +
                           ", using today");
      times.push_back(now);
    }
  }
  return times;
}

}  // namespace

core::LocalDateTime PlayerProfile::GetSkinFreeTime(int32_t skinID) const {
  const auto times = ReadSkinFreeTimes();
  if (skinID < 1 || static_cast<std::size_t>(skinID) > times.size()) return progress::Now();
  return times[skinID - 1];
}

// All entries are written back as dates, so a "-1" of another skin turns into today's date. An id
// outside the list alters no entry, but the list is still rewritten.
void PlayerProfile::SetSkinFreeTime(int32_t skinID, const core::LocalDateTime& time) {
  auto times = ReadSkinFreeTimes();
  if (skinID >= 1 && static_cast<std::size_t>(skinID) <= times.size()) times[skinID - 1] = time;
  progress::Prefs().SetString(StoredKeys::SkinFreeTime,
                              core::JoinCommas(times, &core::LocalDateTime::FormatDate));
}

void PlayerProfile::ResetSkinFreeTime() {
  // A copy of the statuses, so the SetSkinData calls in the loop do not disturb the iteration.
  const auto statuses = GetSkinData();
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    if (statuses[i] != static_cast<int32_t>(SkinStatus::OnTrial)) continue;
    const auto id = static_cast<int32_t>(i + 1);
    const core::LocalDateTime trialEnd = GetSkinFreeTime(id).AddDays(kTrialDays);
    // The trial ends once a whole day has passed since start + 3 days: started on the 10th, it has
    // its end on the 13th, still runs that day and is locked on the 14th.
    if ((progress::Now() - trialEnd).Days() < 1) continue;
    SetSkinData(id, static_cast<int32_t>(SkinStatus::Locked));
    // The skin is locked first and then taken off if worn, so listeners to either event already
    // see it as locked.
    if (GetLocalSkinID() == id) SetLocalSkinID(1);
    EventHub::SkinTrialEnded().Raise(id);
  }
}

// The highest number is cleared in three places: the achievement progress, the store and, through
// the hook, the board. The hook may be empty, hence the test before the call.
void PlayerProfile::ResetToNewGame() {
  AchievementProgress::GetInstance().Add(AchievementProgress::kHighestBlock, BigNum(0), false);
  progress::Prefs().SetString(StoredKeys::HighestNumber, "0");
  if (auto& reset = ProgressHooks::Get().resetBoardHighest) reset();
}

int32_t PlayerProfile::GetSavedGameID() const {
  return progress::Prefs().GetInt(StoredKeys::GameId, 0);
}

bool PlayerProfile::HasSavedGame() const {
  return GetSavedGameID() != 0;
}

void PlayerProfile::SetSavedGameID(int32_t value) {
  m_gameId = value;
  progress::Prefs().SetInt(StoredKeys::GameId, value);
}

std::string PlayerProfile::GetSavedGameMap() const {
  return progress::Prefs().GetString(StoredKeys::OldGame, "");
}

std::string PlayerProfile::GetSavedQueue() const {
  return progress::Prefs().GetString(StoredKeys::OldLife, "");
}

// An empty argument leaves the stored text alone, so map and queue can be saved separately, but
// neither can be cleared through this call.
void PlayerProfile::SaveGame(const std::string& value, const std::string& life) {
  auto& prefs = progress::Prefs();
  if (!value.empty()) prefs.SetString(StoredKeys::OldGame, value);
  if (!life.empty()) prefs.SetString(StoredKeys::OldLife, life);
}

// Overwrites the score whether it is higher or lower, unlike SaveScoreRecord. gameID counts from
// 1; an id beyond the list is ignored.
void PlayerProfile::SaveScore(int32_t gameID, const BigNum& score) {
  if (gameID < 1) return;
  auto parts = ReadScorePieces(StoredKeys::OldScore);
  if (parts.size() < static_cast<std::size_t>(gameID)) return;
  parts[gameID - 1] = score.ToString();
  parts.resize(kScorePieces);
  progress::Prefs().SetString(StoredKeys::OldScore, core::JoinCommas(parts));
}

BigNum PlayerProfile::GetScore(int32_t gameID) const {
  if (gameID < 1) return BigNum();
  const std::string stored = progress::Prefs().GetString(StoredKeys::OldScore, "0,0,0");
  const auto parts = core::SplitCommas(stored);
  // The list is not padded here: a missing piece gives a default BigNum without a warning, and
  // only the requested piece is parsed.
  if (parts.size() < static_cast<std::size_t>(gameID)) return BigNum();
  return ParseScorePiece(parts[gameID - 1], StoredKeys::OldScore);
}

void PlayerProfile::SaveScoreRecord(int32_t gameID, const BigNum& score) {
  if (gameID < 1) return;
  auto parts = ReadScorePieces(StoredKeys::RecordScore);
  if (parts.size() < static_cast<std::size_t>(gameID)) return;
  // Only a strictly higher score goes on; an equal one causes neither a write nor an event. A
  // damaged piece was already turned into "0" by ReadScorePieces, so any score above zero replaces
  // it.
  if (!(score > ParseScorePiece(parts[gameID - 1], StoredKeys::RecordScore))) return;
  parts[gameID - 1] = score.ToString();
  parts.resize(kScorePieces);
  progress::Prefs().SetString(StoredKeys::RecordScore, core::JoinCommas(parts));
  // Listeners receive the records of all three ids as text, not just the one that changed.
  EventHub::EmitRefreshMaxScoreHandle(parts);
}

BigNum PlayerProfile::GetScoreRecord(int32_t gameID) const {
  return ScoreRecordIn(progress::Prefs(), gameID);
}

// Works on the store it is given and needs neither an instance nor a current world; GetScoreRecord
// passes in the world's own store.
BigNum PlayerProfile::ScoreRecordIn(engine::PrefStore& prefs, int32_t gameID) {
  if (gameID < 1) return BigNum();
  const std::string stored = prefs.GetString(StoredKeys::RecordScore, "0,0,0");
  const auto parts = core::SplitCommas(stored);
  if (parts.size() < static_cast<std::size_t>(gameID)) return BigNum();
  return ParseScorePiece(parts[gameID - 1], StoredKeys::RecordScore);
}
