#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ServiceToken.h"
#include "shell/AdBreakService.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class AdBreakPanel;

// The ad-break countdown: while a game runs it counts down one second at a time (holding while
// offline, while a popup is open and while the game is paused) and, at zero, shows the break
// panel and an interstitial when one is ready, pays 5 gems and counts down again. The game screen
// and its popups start, pause and stop it around the moments that must not be interrupted; a stop
// always stops, and each fresh start reads the interval anew so a remote value takes effect. One
// per world on a persistent node (GetInstance makes it when the start-up has not), with its panel
// and countdown pill (AdBreakPanel); it is the game's AdBreakService while it lives.
class AdBreakController : public engine::Component, public AdBreakService {
 public:
  static constexpr int32_t kBreakGems = 5;
  // "NEXT REWARD IN {0}"
  static constexpr const char* kTimerTextId = "TXT_NO_50307";

  static AdBreakController* GetInstance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // A fresh countdown of rewardTime seconds (nothing while one runs).
  void StartAdBreak() override;
  // Resumes from the seconds left (nothing while one runs).
  void StartAdFromPause() override;
  void StopAdInPause();
  void StopAdBreak() override;
  void ShowAd();
  void ResetAd();
  bool IsRewardAvailable() const { return lastRewardTime <= 0; }
  bool IsTimerRunning() const { return isTimerRunning; }
  // The countdown is holding: offline, a popup open or the game paused.
  bool IsHolding() const;
  AdBreakPanel* Panel() const { return m_view.Get(); }

  int32_t lastRewardTime = 200;
  int32_t rewardTime = 200;
  bool isPaused = false;
  engine::Ref<engine::Node> adBreakPanel;
  engine::Ref<engine::Text> timerText;

 private:
  bool Allowed() const;
  void ReadInterval();
  void StartCountdown();
  void Stop();
  engine::Routine Countdown();
  engine::Routine BreakSequence();

  void ShowTimer(bool on);

  engine::Ref<AdBreakPanel> m_view;
  engine::RoutineId m_countdown = 0;
  engine::ServiceToken<AdBreakService> m_registration;
  bool isTimerRunning = false;
};
