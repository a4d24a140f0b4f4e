/*
 * Routes each kind of video to the service that plays it and returns the result through the
 * caller's callbacks. Play sends the free video to FreeVideoGate, and interstitial and rewarded
 * kinds to AdManager. A flag is held while a rewarded video is unanswered, and
 * PlayTimedInterstitial consults it to stay out of the way. The time of the last timed
 * interstitial lives in the preferences, where Initialize resets it to now.
 */
#include "ads/VideoAdGate.h"

#include <cmath>
#include <string>
#include <utility>

#include "ads/AdManager.h"
#include "core/BigNum.h"
#include "core/Date.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/DailyTasks.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredKeys.h"
#include "shell/ToastManager.h"

namespace {

// A stored Unix time; 0 when absent, "nil" or not a number.
int64_t ReadTime(const char* key) {
  const std::string text = engine::World::Current().Prefs().GetString(key, "nil");
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used);
    // Text with anything after the number counts as absent: "12x" uses two of its three characters
    // and gives 0. The default "nil" makes stoll throw and ends in the catch.
    return used == text.size() && value > 0 ? value : 0;
  } catch (...) {
    return 0;
  }
}

void StoreTime(const char* key, int64_t seconds) {
  engine::World::Current().Prefs().SetString(key, std::to_string(seconds));
}

bool Interstitial(VideoAdKind kind) {
  switch (kind) {
    case VideoAdKind::GoToMainPage:
    case VideoAdKind::GetTask:
    case VideoAdKind::GetAchievement:
    case VideoAdKind::Refresh:
    case VideoAdKind::Continue:
    case VideoAdKind::Finish:
    case VideoAdKind::TimedInterstitial:
      return true;
    default:
      return false;
  }
}

// What a rewarded kind is reported for.
RewardedAdKind RewardedKindOf(VideoAdKind kind) {
  switch (kind) {
    case VideoAdKind::ResetLife:
      return RewardedAdKind::Continue;
    case VideoAdKind::ResetLife2:
      return RewardedAdKind::GameOverContinue;
    case VideoAdKind::UsePowerUp:
      return RewardedAdKind::PowerUp;
    case VideoAdKind::Skin:
      return RewardedAdKind::Skin;
    case VideoAdKind::MultiAwards:
      return RewardedAdKind::MultiAwards;
    default:
      return RewardedAdKind::FreeVideo;
  }
}

}  // namespace

VideoAdGate::VideoAdGate() = default;

void VideoAdGate::PlayTaskInterstitial(std::function<void()> finish) {
  Play(VideoAdKind::GetTask, std::move(finish), {}, 0, {});
}

VideoAdGate& VideoAdGate::GetInstance() {
  return engine::World::Current().Instance<VideoAdGate>();
}

int64_t VideoAdGate::NowSeconds() {
  return FreeVideoGate::NowSeconds();
}

void VideoAdGate::Initialize() {
  FreeVideoGate::Get().ClampFutureTime();
  StoreTime(StoredKeys::PreInsertTime, NowSeconds());
}

bool VideoAdGate::IsWatch() const {
  return FreeVideoGate::Get().IsWatch();
}

bool VideoAdGate::IsPlayingVideo() const {
  return m_isPlayingVideoAd || AdManager::GetInstance().PendingKind().has_value();
}

int64_t VideoAdGate::SecondsLeft() const {
  return FreeVideoGate::Get().SecondsLeft();
}

int64_t VideoAdGate::LastFreeVideoTime() const {
  return FreeVideoGate::Get().LastVideoSeconds();
}

void VideoAdGate::Play(VideoAdKind kind, std::function<void()> finish, std::function<void()> cancel,
                       int32_t awardValue, std::function<void()> unLoad) {
  AdManager& ads = AdManager::GetInstance();
  if (kind == VideoAdKind::FreeVideo) {
    FreeVideoGate::Get().Play(awardValue, std::move(unLoad));
    return;
  }
  if (Interstitial(kind)) {
    // finish is copied rather than moved because it is still needed below when nothing was shown.
    const bool shown = ads.ShowInterstitialNow("VideoAdGate", finish);
    if (!shown && finish) finish();
    return;
  }
  // Set before ShowRewarded, since a callback that ran inside that call would clear it; setting it
  // afterwards would leave the gate marked as playing.
  m_isPlayingVideoAd = true;
  const bool multi = kind == VideoAdKind::MultiAwards;
  const bool shown = ads.ShowRewarded(
      RewardedKindOf(kind),
      [this, finish, multi, awardValue] {
        // Cleared before finish runs, because finish may start another rewarded video, whose flag
        // would be wiped by a later clear.
        m_isPlayingVideoAd = false;
        // awardValue is paid here for MultiAwards only; the other rewarded kinds leave it unused
        // and rely on finish.
        if (multi) PlayerProfile::GetInstance().AddGems(awardValue, true, AnimGemPosition::Center);
        if (finish) finish();
      },
      [this, cancel] {
        m_isPlayingVideoAd = false;
        if (cancel) cancel();
      });
  if (!shown) {
    m_isPlayingVideoAd = false;
    if (unLoad) unLoad();
  }
}

void VideoAdGate::PlayTimedInterstitial() {
  if (PlayerProfile::GetInstance().IsFirstFinishGame() || IsPlayingVideo()) return;
  const int64_t now = NowSeconds();
  // With a stored time of 1000, a call at 1299 returns and one at 1300 goes on. A missing time
  // reads as 0, so it does not hold the ad back.
  if (now - ReadTime(StoredKeys::PreInsertTime) < kTimedInterstitialSeconds) return;
  // Stored before playing, so the 300 seconds start again even when no interstitial was ready.
  StoreTime(StoredKeys::PreInsertTime, now);
  Play(VideoAdKind::TimedInterstitial, {}, {}, 5, {});
}
