#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/BigNum.h"
#include "core/Date.h"
#include "progress/GameTypes.h"

namespace engine {
class PrefStore;
}

// The game manager: the player's profile (gems, level and experience, skin, first-time flags,
// install date) and the saved game and score texts. One per world, reached through GetInstance();
// every change is written through to the world's preference store at once.
class PlayerProfile {
 public:
  static PlayerProfile& GetInstance();

  // Lifecycle: stores the install date when missing, then loads the profile from the store.
  bool Init();
  void LoadLocalData();

  // Gems.
  int32_t AddGems(int32_t value, bool isPlayAni = false,
                  AnimGemPosition pos = AnimGemPosition::Center);
  void SpendGems(int32_t value);
  // Whether the balance covers a price of value gems.
  bool CanAfford(int32_t value) const;

  // Experience and level; true when at least one level was gained.
  bool AddExp(int32_t value);

  // First-time flags and counters.
  bool IsFirstGame() const;
  void SetFristGame();
  bool IsFirstFinishGame() const;
  void SetFirstFinishGame();
  bool IsFirstShare() const;
  void ResetFirstShare(int32_t value);

  // Install date ("yyyy-MM-dd", "-1" until stored).
  void SaveInstallTime();
  core::LocalDateTime GetInstallTime() const;
  bool IsNewUser() const;

  // Skins: in use, status per skin (SkinStatus), trial start dates.
  int32_t GetLocalSkinID() const;
  void SetLocalSkinID(int32_t id);
  std::vector<int32_t> GetSkinData() const;
  void SetSkinData(int32_t skinID, int32_t status);
  core::LocalDateTime GetSkinFreeTime(int32_t skinID) const;
  void SetSkinFreeTime(int32_t skinID, const core::LocalDateTime& time);
  void ResetSkinFreeTime();

  // A new game replaces the current one: the highest number of the game starts again.
  void ResetToNewGame();

  // Saved game and score records; gameID 2 is the board.
  int32_t GetSavedGameID() const;
  bool HasSavedGame() const;
  void SetSavedGameID(int32_t value);
  std::string GetSavedGameMap() const;
  std::string GetSavedQueue() const;
  void SaveGame(const std::string& value, const std::string& life);
  void SaveScore(int32_t gameID, const BigNum& score);
  BigNum GetScore(int32_t gameID) const;
  void SaveScoreRecord(int32_t gameID, const BigNum& score);
  BigNum GetScoreRecord(int32_t gameID) const;
  // The same, from a store that no world holds (the statistics command).
  static BigNum ScoreRecordIn(engine::PrefStore& prefs, int32_t gameID);

  int32_t gemBalance = 0;  // gem balance
  int32_t lv = 1;          // player level, 1..120
  int32_t exp = 0;         // experience within the level
  int32_t m_gameId = 0;    // game in progress, 0 = none
  int32_t m_skinID = 1;    // skin in use

  // On the home screen side of the game (not in a game); drives the home page-in animation.
  // Held per world rather than per process so that every fresh world starts on the menu.
  bool isMenu = true;

  static constexpr int32_t kMaxLevel = 120;
  static constexpr int32_t kSkinCount = 2;
  static constexpr int32_t kTrialDays = 3;
};
