#pragma once

#include <cstdint>
#include <functional>

// What a video ad of the gate is played for. The rewarded kinds pay their caller; the others are
// interstitials whose end lets the caller go on.
enum class VideoAdKind : int32_t {
  FreeVideo = 0,  // the free gems every 10 minutes
  GoToMainPage = 1,
  GetTask = 2,
  GetAchievement = 3,
  ResetLife = 4,
  MultiAwards = 5,
  UsePowerUp = 6,
  Refresh = 7,
  Continue = 8,
  Finish = 9,
  TimedInterstitial = 10,
  Skin = 11,
  ResetLife2 = 12,
};

// The reward-video gate: the free video may be watched 600 seconds after the last one (the time
// is stored, and a stored time in the future counts as now), video kinds are played through the
// ad manager, and a timed interstitial comes at most every 300 seconds once two games are done.
// One per world (GetInstance); Initialize at start-up, stepped every frame by the day-change
// timer's ads step.
class VideoAdGate {
 public:
  static constexpr int64_t kFreeVideoSeconds = 600;
  static constexpr int64_t kTimedInterstitialSeconds = 300;

  VideoAdGate();
  ~VideoAdGate();
  VideoAdGate(const VideoAdGate&) = delete;
  VideoAdGate& operator=(const VideoAdGate&) = delete;

  static VideoAdGate& GetInstance();
  // Reads the last free video and starts the timed interstitial's wait.
  static void Initialize();

  // The per-frame step: opens the free video when its cooldown has ended.
  void Update();
  // Plays a video of kind. A rewarded kind calls finish once it paid, cancel when the player
  // backed out, unLoad when no video was ready (the player has been told). An interstitial kind
  // calls finish when it ended, or at once when none was ready. The free video pays awardValue
  // gems itself and calls neither finish nor cancel.
  void Play(VideoAdKind kind, std::function<void()> finish, std::function<void()> cancel,
            int32_t awardValue, std::function<void()> unLoad);
  // The timed interstitial, when its time has come.
  void PlayTimedInterstitial();
  // Recomputes the seconds since the last free video.
  void RefreshRewardTime();

  bool IsWatch() const { return m_isWatch; }
  bool IsPlayingVideo() const { return m_isPlayVedioAds; }
  // Seconds until the free video opens (0 when it is open).
  int64_t SecondsLeft() const;
  int64_t LastFreeVideoTime() const { return m_preVedioTime; }

  // Unix seconds of the engine's wall clock.
  static int64_t NowSeconds();

 private:
  void ReadStoredTimes();
  void PlayFreeVideo(int32_t awardValue, std::function<void()> unLoad);

  double m_stimulateTimer = 0;
  int64_t m_preVedioTime = 0;
  bool m_isWatch = false;
  bool m_isPlayVedioAds = false;
};
