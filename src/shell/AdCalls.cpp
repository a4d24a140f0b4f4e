#include "shell/AdCalls.h"

#include "engine/World.h"
#include "shell/ToastManager.h"

AdCalls& AdCalls::Get() {
  return engine::World::Current().Instance<AdCalls>();
}

void AdCalls::ShowInterstitial(const std::string& placement) const {
  if (showInterstitial) showInterstitial(placement);
}

void AdCalls::PlayRewarded(int adType, int awardValue, std::function<void()> finish,
                           std::function<void()> cancel) const {
  if (playRewarded) {
    playRewarded(adType, awardValue, std::move(finish), std::move(cancel));
    return;
  }
  // No ad layer: the same answer as an ad network without a loaded video.
  ToastManager::GetInstance()->Show("TXT_NO_50014", true);
}

void AdCalls::StartAdBreak() const {
  if (startAdBreak) startAdBreak();
}

void AdCalls::StartAdFromPause() const {
  if (startAdFromPause) startAdFromPause();
}

void AdCalls::StopAdBreak() const {
  if (stopAdBreak) stopAdBreak();
}

void AdCalls::ShowRateUs() const {
  if (showRateUs) showRateUs();
}
