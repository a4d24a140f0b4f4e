#pragma once

#include <cstdint>
#include <functional>

#include "engine/ServiceToken.h"
#include "shell/FreeVideoGate.h"
#include "shell/VideoGateService.h"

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

// The reward-video gate: the free video with its 600-second cooldown (FreeVideoGate, whose stored
// time in the future counts as now), video kinds played through the ad manager, and a timed
// interstitial at most every 300 seconds once two games are done.
// One per world (GetInstance), made with the ad layer; it is the game's VideoGateService, whose
// start-up call is Initialize.
class VideoAdGate : public VideoGateService {
 public:
  static constexpr int64_t kFreeVideoSeconds = FreeVideoGate::kCooldownSeconds;
  static constexpr int64_t kTimedInterstitialSeconds = 300;

  VideoAdGate();
  VideoAdGate(const VideoAdGate&) = delete;
  VideoAdGate& operator=(const VideoAdGate&) = delete;

  static VideoAdGate& GetInstance();
  // Clamps the last free video and starts the timed interstitial's wait.
  static void Initialize();

  // VideoGateService
  void InitializeRewardVideoGate() override { Initialize(); }
  // An interstitial of the gate (GetTask).
  void PlayTaskInterstitial(std::function<void()> finish) override;

  // Plays a video of kind. A rewarded kind calls finish once it paid, cancel when the player
  // backed out, unLoad when no video was ready (the player has been told). An interstitial kind
  // calls finish when it ended, or at once when none was ready. The free video pays awardValue
  // gems itself and calls neither finish nor cancel.
  void Play(VideoAdKind kind, std::function<void()> finish, std::function<void()> cancel,
            int32_t awardValue, std::function<void()> unLoad);
  // The timed interstitial, when its time has come.
  void PlayTimedInterstitial();
  bool IsWatch() const;
  // A video of the gate is on screen (a rewarded one until it is answered).
  bool IsPlayingVideo() const;
  // Seconds until the free video opens (0 when it is open).
  int64_t SecondsLeft() const;
  int64_t LastFreeVideoTime() const;

  // Unix seconds of the engine's wall clock.
  static int64_t NowSeconds();

 private:
  bool m_isPlayingVideoAd = false;
  engine::ServiceToken<VideoGateService> m_registration{*this};
};
