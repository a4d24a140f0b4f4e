/*
 * Decides from one stored timestamp whether the free video may be played, and pays for it. Play
 * asks IsWatch, which asks SecondsLeft, which compares the stored text with the clock afresh; an
 * ad that pays writes the new time, adds the gems and raises Watched.
 */
#include "shell/FreeVideoGate.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/BigNum.h"
#include "core/Date.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/DailyTasks.h"
#include "progress/GameTypes.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "shell/RewardedAd.h"
#include "shell/ToastManager.h"

namespace {

// 1970-01-01T00:00 UTC in ticks since 0001-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

}  // namespace

FreeVideoGate& FreeVideoGate::Get() {
  return engine::World::Current().Instance<FreeVideoGate>();
}

int64_t FreeVideoGate::NowSeconds() {
  const core::LocalDateTime now = engine::World::Current().GetClock().Now();
  return (now.UtcTicks() - kUnixEpochTicks) / core::TimeSpan::kTicksPerSecond;
}

int64_t FreeVideoGate::LastVideoSeconds() const {
  const std::string text =
      engine::World::Current().Prefs().GetString(StoredKeys::PreviousVideoTime, "nil");
  int64_t seconds = 0;
  // The whole text has to be a number: "12x" parses as 12 but stops before the end, so it counts
  // as 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // "nil", an empty or a damaged text: no free video was ever watched.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return seconds;
}

void FreeVideoGate::ClampFutureTime() {
  const int64_t now = NowSeconds();
  if (LastVideoSeconds() <= now) return;
  engine::Log::Warning("The last free video lies in the future; counting from now");
  engine::World::Current().Prefs().SetString(StoredKeys::PreviousVideoTime, std::to_string(now));
}

int32_t FreeVideoGate::SecondsLeft() const {
  const int64_t since = NowSeconds() - LastVideoSeconds();
  if (since < 0) return kCooldownSeconds;
  // Limited to 0 to 600 in 64 bits before narrowing, since a stored 0 makes since larger than a
  // billion. 45 s after a video this gives 555.
  return static_cast<int32_t>(std::max<int64_t>(0, kCooldownSeconds - since));
}

bool FreeVideoGate::IsWatch() const {
  return SecondsLeft() <= 0;
}

std::string FreeVideoGate::FormatTimer(int32_t seconds) {
  seconds = std::max(0, seconds);
  const int32_t rest = seconds % 60;
  // Minutes are not carried into hours: 555 gives "9:15", 65 gives "1:05" and 3600 gives "60:00".
  return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

bool FreeVideoGate::Play(int32_t award, std::function<void()> onUnavailable) {
  if (!IsWatch()) {
    ToastManager::GetInstance()->Show(kNotReadyText, true);
    return false;
  }
  engine::World& world = engine::World::Current();
  const bool shown = ShowRewardedAd(RewardedAdKind::FreeVideo, [this, &world, award] {
    // Two requests made before either paid: only the first pays, the cooldown has started.
    if (!IsWatch()) return;
    // Stored before Watched is raised, because a listener such as DotManager::CheckVideo reads it
    // back through IsWatch.
    world.Prefs().SetString(StoredKeys::PreviousVideoTime, std::to_string(NowSeconds()));
    PlayerProfile::GetInstance().AddGems(award, true, AnimGemPosition::Center);
    // The video task counts in ShowRewardedAd, for every rewarded video that pays.
    Watched.Raise();
  });
  // shown tells whether an ad came up, not whether it paid, so a true result promises no gems.
  if (!shown && onUnavailable) onUnavailable();
  return shown;
}
