#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/Date.h"

// The seven-day login calendar, kept entirely in the preference store ("LocalData_SerialLogin",
// "LocalData_LastLogin", "LocalData_SignData"): playing on consecutive days makes the next day
// claimable, a gap of two days or more starts again at day 1, and after day 7 the calendar starts
// over. Started by the home scene's start-up after the tasks; it advances at start-up (not on the
// install day) and at every change of day through the timer's login slot. One per world.
class LoginData {
 public:
  static constexpr int32_t kDays = 7;
  using DayStates = std::array<int32_t, kDays>;

  // Day states.
  static constexpr int32_t kAhead = 0;
  static constexpr int32_t kClaimable = 1;
  static constexpr int32_t kClaimed = 2;

  static LoginData& GetInstance();

  // Start-up: fills the timer's login slot and, unless today is the install day, advances the
  // calendar.
  static void Initialize();

  // Advances the calendar by one step: nothing when already stepped today or while a reached day
  // waits to be claimed (today counts as played); the next day (day 1 after day 7) after one day;
  // day 1 after a gap or a clock set back. Damaged stored states or date restart the calendar at
  // day 1 with a log.
  void RunSerialDay();

  // 1 when the calendar has not begun or the last step was yesterday; 0 when it was today; -1
  // after a gap of two days or more or a clock set back. nullopt when the stored date is damaged.
  std::optional<int32_t> GetSerialStatus() const;

  int32_t GetSerialLoginCount() const;
  void SetSerialLoginCount(int32_t value);

  // The seven day states; nullopt (logged) when the stored text is damaged: fewer or more than
  // seven parts, or a part that is not 0, 1 or 2.
  std::optional<DayStates> ReadSignInData() const;
  // The seven day states, seven "still ahead" when the stored text is damaged.
  DayStates GetSignInData() const;
  // Sets day id (1-based) to value; a day outside 1..7 is ignored.
  void SetSignInData(int32_t id, int32_t value);
  void ResetSignData();

  // The date of the last calendar step; now for "-1", nullopt when damaged.
  std::optional<core::LocalDateTime> GetLastLoginTime() const;
  // Stores today's date, or the new-user marker "1970-1-1".
  void SaveLastLoginTime(bool newUser);
  void Save(int32_t count, bool newUser);

  // The first claimable day (1-based), or 0 when none.
  int32_t ClaimableDay() const;
  // Whether the calendar should be offered now: not on the install day, and a day is claimable.
  bool ShouldOffer() const;

  // Claims day id for its row's gems times multiplier: the day's state and the gems are stored
  // in one transaction. Returns the gems paid; 0 when the day is not claimable or has no row.
  int32_t Claim(int32_t id, int32_t multiplier);

 private:
  void StoreSignData(const DayStates& states);
  void RestartAtDayOne();
};
