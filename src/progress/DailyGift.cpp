/*
 * Gives out the gifts of a table in turn, one per waiting interval, and starts again after the
 * last. The position and the time of the last claim live in the preference store; the wait is
 * worked out from them on each request. ClaimGift() checks the wait, pays any gems and records the
 * claim, then remembers the amount so that PayDouble() can pay it once more.
 */
#include "progress/DailyGift.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"

namespace {

core::TimeSpan Interval(int32_t seconds) {
  return core::TimeSpan{seconds * core::TimeSpan::kTicksPerSecond};
}

}  // namespace

int32_t DailyGift::IntervalSeconds() const {
  return progress::ReadStoredInt(StoredKeys::DailyGiftInterval).value;
}

std::optional<core::LocalDateTime> DailyGift::LastClaim() {
  auto& prefs = progress::Prefs();
  // No stored time means no claim yet, which Remaining() treats as no wait at all.
  if (!prefs.HasKey(StoredKeys::LastRewardTime)) return std::nullopt;
  const std::string text = prefs.GetString(StoredKeys::LastRewardTime);
  if (auto parsed = core::LocalDateTime::ParseRoundTrip(text)) return parsed;
  // Dating the claim one full interval back makes the wait already over, and storing it replaces
  // the unreadable text for later calls.
  const core::LocalDateTime mended = progress::Now().AddSeconds(-IntervalSeconds());
  engine::Log::Warning("Stored daily gift time " + engine::Log::Quote(text) +
                       " is unreadable; the gift is available");
  prefs.SetString(StoredKeys::LastRewardTime, mended.FormatRoundTrip());
  return mended;
}

core::TimeSpan DailyGift::Remaining() {
  const auto last = LastClaim();
  if (!last) return {};
  const core::TimeSpan interval = Interval(IntervalSeconds());
  // Measured in UTC ticks, so a change of time zone or daylight saving does not lengthen or
  // shorten the wait.
  const core::TimeSpan elapsed{progress::Now().UtcTicks() - last->UtcTicks()};
  if (elapsed.ticks < 0) {
    // The clock was set back past the claim: the wait starts again from now, never longer.
    engine::Log::Warning("Daily gift claimed after the clock's present; the wait restarts now");
    progress::Prefs().SetString(StoredKeys::LastRewardTime, progress::Now().FormatRoundTrip());
    return interval;
  }
  // With an interval of 60 s, 45 s elapsed leaves 15 s; from 60 s on the result is exactly zero,
  // the value IsAvailable() tests for.
  return elapsed >= interval ? core::TimeSpan{} : core::TimeSpan{interval.ticks - elapsed.ticks};
}

bool DailyGift::IsAvailable() {
  // Asking is not purely a read: Remaining() may rewrite the stored claim time.
  return Remaining().ticks == 0;
}

int32_t DailyGift::NextIndex() const {
  const int32_t stored = progress::ReadStoredInt(StoredKeys::LastRewardIndex).value;
  const auto size = static_cast<int32_t>(DesignData::DailyGifts().Size());
  // If the table has shrunk to 5 gifts, a stored index of 6 falls back to the first gift.
  return stored < size ? stored : 0;
}

const DailyGiftRow* DailyGift::NextGift() const {
  const auto& table = DesignData::DailyGifts();
  if (table.Empty()) return nullptr;
  return &(table.begin() + NextIndex())->second;
}

std::optional<DailyGift::Claim> DailyGift::ClaimGift(bool playGemFly) {
  const DailyGiftRow* row = NextGift();
  if (!row) {
    engine::Log::Error("Config/DailyGift: the gift sequence is empty, nothing to claim");
    return std::nullopt;
  }
  if (!IsAvailable()) return std::nullopt;
  // A gift of another type, or a negative count, pays 0 gems but still counts as claimed and moves
  // the sequence on.
  Claim claim{NextIndex(), *row, row->Type == kGemType ? std::max(row->Count, 0) : 0};
  const auto size = static_cast<int32_t>(DesignData::DailyGifts().Size());
  {
    // The payment and the record of the claim reach the file together or not at all.
    engine::PrefStore::Transaction transaction(progress::Prefs());
    if (claim.gems > 0) PlayerProfile::GetInstance().AddGems(claim.gems, playGemFly);
    // The remainder closes the circle: in a table of 7, claiming index 6 stores 0.
    progress::Prefs().SetInt(StoredKeys::LastRewardIndex, (claim.index + 1) % size);
    progress::Prefs().SetString(StoredKeys::LastRewardTime, progress::Now().FormatRoundTrip());
  }
  // Each claim overwrites this amount, so a doubling not taken before the next claim is lost.
  m_doublableGems = claim.gems;
  engine::Log::Info("Daily gift " + std::to_string(claim.index + 1) +
                    " claimed: " + std::to_string(claim.gems) + " gems");
  return claim;
}

int32_t DailyGift::PayDouble(bool playGemFly) {
  const int32_t gems = m_doublableGems;
  if (gems <= 0) return 0;
  // Cleared before paying, so a second call for the same claim returns 0.
  m_doublableGems = 0;
  PlayerProfile::GetInstance().AddGems(gems, playGemFly);
  return gems;
}

std::string DailyGift::FormatCountdown(core::TimeSpan remaining) {
  const int64_t ticks = std::max<int64_t>(remaining.ticks, 0);
  // Rounds up to whole seconds, so the display reaches 00:00:00 only when no ticks remain; a
  // single tick still shows 00:00:01.
  const int64_t seconds =
      (ticks + core::TimeSpan::kTicksPerSecond - 1) / core::TimeSpan::kTicksPerSecond;
  char text[32];
  // Hours are not wrapped into days: 3661 s gives 01:01:01 and 100 hours gives 100:00:00.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

std::string DailyGift::DayLabel(int32_t index) {
  return std::to_string(index == 0 ? 1 : index);
}
