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
#include "shell/AdCalls.h"
#include "shell/ToastManager.h"

namespace {

constexpr int64_t kUnixEpochDay = 719'162;  // 1970-01-01 counted from 0001-01-01

// A stored Unix time; 0 when absent, "nil" or not a number.
int64_t ReadTime(const char* key) {
  const std::string text = engine::World::Current().Prefs().GetString(key, "nil");
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used);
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

VideoAdGate::VideoAdGate() {
  ProgressHooks::Get().adsUpdate = [this] { Update(); };
}

VideoAdGate::~VideoAdGate() {
  engine::World* world = engine::World::TryCurrent();
  if (!world) return;
  if (ProgressHooks* hooks = world->FindInstance<ProgressHooks>()) hooks->adsUpdate = nullptr;
}

VideoAdGate& VideoAdGate::GetInstance() {
  return engine::World::Current().Instance<VideoAdGate>();
}

int64_t VideoAdGate::NowSeconds() {
  const int64_t utc = engine::World::Current().GetClock().Now().UtcTicks();
  return (utc - kUnixEpochDay * core::TimeSpan::kTicksPerDay) / core::TimeSpan::kTicksPerSecond;
}

void VideoAdGate::Initialize() {
  VideoAdGate& gate = GetInstance();
  gate.ReadStoredTimes();
  StoreTime(StoredKeys::PreInsertTime, NowSeconds());
}

void VideoAdGate::ReadStoredTimes() {
  m_preVedioTime = ReadTime(StoredKeys::PreviousVideoTime);
  const int64_t now = NowSeconds();
  if (m_preVedioTime > now) {
    // A clock set back (or a save from another device) would lock the video for that long.
    engine::Log::Warning("The last free video lies in the future; counting from now");
    m_preVedioTime = now;
    StoreTime(StoredKeys::PreviousVideoTime, now);
  }
  m_isWatch = false;
  RefreshRewardTime();
}

void VideoAdGate::RefreshRewardTime() {
  const int64_t now = NowSeconds();
  if (m_preVedioTime > now) m_preVedioTime = now;
  m_stimulateTimer = static_cast<double>(now - m_preVedioTime);
}

int64_t VideoAdGate::SecondsLeft() const {
  if (m_isWatch) return 0;
  const int64_t left = kFreeVideoSeconds - static_cast<int64_t>(m_stimulateTimer);
  return left > 0 ? left : 0;
}

void VideoAdGate::Update() {
  if (m_isWatch) return;
  RefreshRewardTime();
  const double remaining = std::ceil(static_cast<double>(kFreeVideoSeconds) - m_stimulateTimer);
  if (remaining <= 0) {
    m_isWatch = true;
    m_stimulateTimer = 0;
  }
}

void VideoAdGate::Play(VideoAdKind kind, std::function<void()> finish, std::function<void()> cancel,
                       int32_t awardValue, std::function<void()> unLoad) {
  AdManager& ads = AdManager::GetInstance();
  if (kind == VideoAdKind::FreeVideo) {
    PlayFreeVideo(awardValue, std::move(unLoad));
    return;
  }
  if (Interstitial(kind)) {
    const bool shown = ads.ShowInterstitialNow("VideoAdGate", finish);
    if (!shown && finish) finish();
    return;
  }
  m_isPlayVedioAds = true;
  const bool multi = kind == VideoAdKind::MultiAwards;
  const bool shown = ads.ShowRewarded(
      RewardedKindOf(kind),
      [this, finish, multi, awardValue] {
        m_isPlayVedioAds = false;
        if (multi) PlayerProfile::GetInstance().AddGems(awardValue, true, AnimGemPosition::Center);
        if (finish) finish();
      },
      [this, cancel] {
        m_isPlayVedioAds = false;
        if (cancel) cancel();
      });
  if (!shown) {
    m_isPlayVedioAds = false;
    if (unLoad) unLoad();
  }
}

void VideoAdGate::PlayFreeVideo(int32_t awardValue, std::function<void()> unLoad) {
  if (!m_isWatch) {
    ToastManager::GetInstance()->Show("TXT_NO_50013", true);
    return;
  }
  m_isPlayVedioAds = true;
  const bool shown = AdManager::GetInstance().ShowRewarded(
      RewardedAdKind::FreeVideo,
      [this, awardValue] {
        m_isWatch = false;
        m_isPlayVedioAds = false;
        m_preVedioTime = NowSeconds();
        m_stimulateTimer = 0;
        StoreTime(StoredKeys::PreviousVideoTime, m_preVedioTime);
        PlayerProfile::GetInstance().AddGems(awardValue, true, AnimGemPosition::Center);
        // The video task; it counts once the task table has its row.
        DailyTasks::GetInstance().Add(DailyTasks::kWatchVideos, BigNum(1), true);
      },
      [this] { m_isPlayVedioAds = false; });
  if (!shown) {
    m_isPlayVedioAds = false;
    if (unLoad) unLoad();
  }
}

void VideoAdGate::PlayTimedInterstitial() {
  if (PlayerProfile::GetInstance().IsFirstFinishGame() || m_isPlayVedioAds) return;
  const int64_t now = NowSeconds();
  if (now - ReadTime(StoredKeys::PreInsertTime) < kTimedInterstitialSeconds) return;
  StoreTime(StoredKeys::PreInsertTime, now);
  Play(VideoAdKind::TimedInterstitial, {}, {}, 5, {});
}
