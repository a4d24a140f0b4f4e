/*
 * Steps a seven-day calendar and pays out its days, with no state of its own: the step count, the
 * date of the last step and the day states are read from the preference store on each call.
 * RunSerialDay reads all three, restarts at day 1 on damage or a gap, and otherwise makes the next
 * day claimable. Claim turns that day into a claimed one and pays through PlayerProfile; until
 * then a further step is held back. The states are one comma-separated text, with day id at
 * position id - 1.
 */
#include "progress/LoginData.h"

#include <string>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"

namespace {

// The default read for both text keys: the day states then count as seven days ahead and the last
// date as now.
constexpr const char* kUnset = "-1";
constexpr const char* kNewUserDate = "1970-1-1";

const LoginDayRow* RowOfDay(int32_t id) {
  return DesignData::LoginDays().Find(id);
}

}  // namespace

LoginData& LoginData::GetInstance() {
  return engine::World::Current().Instance<LoginData>();
}

void LoginData::Initialize() {
  // The slot is filled before the install-day test, so a change of day during the first session
  // still steps the calendar. The lambda looks up the instance when it runs, not when it is
  // stored.
  ProgressHooks::Get().runSerialDay = [] { GetInstance().RunSerialDay(); };
  if (!PlayerProfile::GetInstance().IsNewUser()) GetInstance().RunSerialDay();
}

void LoginData::RunSerialDay() {
  const std::optional<DayStates> states = ReadSignInData();
  const std::optional<int32_t> status = GetSerialStatus();
  const int32_t count = GetSerialLoginCount();
  if (!states || !status || count > kDays) {
    engine::Log::Warning("Damaged login calendar (day " + std::to_string(count) +
                         "), restarting at day 1");
    RestartAtDayOne();
    return;
  }
  if (*status == 0) return;
  // Tested before the states, so a gap also discards a day still waiting to be claimed.
  if (*status == -1) {
    RestartAtDayOne();
    return;
  }
  for (const int32_t state : *states) {
    // The reached day waits until it is claimed; the calendar does not move, its date neither.
    if (state == kClaimable) return;
  }
  int32_t next = count + 1;
  // A count of 7 gives 8, which clears all seven states and starts again at 1; below that the
  // earlier claimed marks stay.
  if (next > kDays) {
    ResetSignData();
    next = 1;
  }
  engine::PrefStore::Transaction transaction(progress::Prefs());
  Save(next, false);
  SetSignInData(next, kClaimable);
}

void LoginData::RestartAtDayOne() {
  engine::PrefStore::Transaction transaction(progress::Prefs());
  // The reset comes first because SetSignInData changes one entry of the stored list and keeps the
  // other six.
  ResetSignData();
  Save(1, false);
  SetSignInData(1, kClaimable);
}

std::optional<int32_t> LoginData::GetSerialStatus() const {
  const std::optional<core::LocalDateTime> last = GetLastLoginTime();
  if (!last) return std::nullopt;
  // Must precede the day arithmetic: an unset date reads as now, which would give 0 days and keep
  // a new calendar from ever taking its first step.
  if (GetSerialLoginCount() == 0) return 1;
  const int days = (progress::Now() - *last).Days();
  if (days == 0) return 0;
  if (days == 1) return 1;
  return -1;
}

int32_t LoginData::GetSerialLoginCount() const {
  return progress::ReadStoredInt(StoredKeys::SerialLogin).value;
}

void LoginData::SetSerialLoginCount(int32_t value) {
  progress::Prefs().SetInt(StoredKeys::SerialLogin, value);
}

std::optional<LoginData::DayStates> LoginData::ReadSignInData() const {
  const std::string stored = progress::Prefs().GetString(StoredKeys::SignData, kUnset);
  DayStates states{};
  if (stored == kUnset) return states;
  size_t start = 0;
  int32_t parts = 0;
  // Runs while start <= size so that the empty part after a trailing comma is seen too: seven
  // states followed by a comma make an eighth part and are rejected. The parts == kDays test also
  // keeps the write below inside the array.
  while (start <= stored.size()) {
    const size_t comma = std::min(stored.find(',', start), stored.size());
    const std::optional<int32_t> state =
        progress::ParseInt(std::string_view(stored).substr(start, comma - start));
    if (parts == kDays || !state || *state < kAhead || *state > kClaimed) {
      engine::Log::Warning("Unreadable login day states " + engine::Log::Quote(stored));
      return std::nullopt;
    }
    states[static_cast<size_t>(parts++)] = *state;
    start = comma + 1;
  }
  if (parts != kDays) {
    engine::Log::Warning("Login day states with " + std::to_string(parts) + " of " +
                         std::to_string(kDays) + " days " + engine::Log::Quote(stored));
    return std::nullopt;
  }
  return states;
}

LoginData::DayStates LoginData::GetSignInData() const {
  return ReadSignInData().value_or(DayStates{});
}

void LoginData::SetSignInData(int32_t id, int32_t value) {
  if (id < 1 || id > kDays) return;
  DayStates states = GetSignInData();
  states[static_cast<size_t>(id - 1)] = value;
  StoreSignData(states);
}

void LoginData::ResetSignData() {
  StoreSignData(DayStates{});
}

void LoginData::StoreSignData(const DayStates& states) {
  std::string text;
  for (const int32_t state : states) {
    if (!text.empty()) text += ',';
    text += std::to_string(state);
  }
  progress::Prefs().SetString(StoredKeys::SignData, text);
}

std::optional<core::LocalDateTime> LoginData::GetLastLoginTime() const {
  const std::string stored = progress::Prefs().GetString(StoredKeys::LastLogin, kUnset);
  if (stored == kUnset) return progress::Now();
  std::optional<core::LocalDateTime> date = progress::ParseStoredDate(stored);
  if (!date) engine::Log::Warning("Unreadable last login date " + engine::Log::Quote(stored));
  return date;
}

void LoginData::SaveLastLoginTime(bool newUser) {
  progress::Prefs().SetString(StoredKeys::LastLogin,
                              newUser ? std::string(kNewUserDate) : progress::Now().FormatDate());
}

void LoginData::Save(int32_t count, bool newUser) {
  SetSerialLoginCount(count);
  SaveLastLoginTime(newUser);
}

int32_t LoginData::ClaimableDay() const {
  const DayStates states = GetSignInData();
  for (int32_t i = 0; i < kDays; ++i)
    if (states[static_cast<size_t>(i)] == kClaimable) return i + 1;
  return 0;
}

bool LoginData::ShouldOffer() const {
  return !PlayerProfile::GetInstance().IsNewUser() && ClaimableDay() != 0;
}

int32_t LoginData::Claim(int32_t id, int32_t multiplier) {
  if (id < 1 || id > kDays) return 0;
  if (GetSignInData()[static_cast<size_t>(id - 1)] != kClaimable) return 0;
  const LoginDayRow* row = RowOfDay(id);
  // Checked before anything is stored, so a day without a row stays claimable.
  if (!row) return 0;
  const int32_t gems = row->Item * multiplier;
  engine::PrefStore::Transaction transaction(progress::Prefs());
  SetSignInData(id, kClaimed);
  PlayerProfile::GetInstance().AddGems(gems);
  return gems;
}
