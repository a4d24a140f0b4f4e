/*
 * Picks the reward-video gate anew on each Get(), so one registered later takes over from the
 * fallback, which runs finish before returning.
 */
#include "shell/VideoGateService.h"

#include "engine/ServiceToken.h"

namespace {

struct NoVideoGate final : VideoGateService {
  void InitializeRewardVideoGate() override {}
  void PlayTaskInterstitial(std::function<void()> finish) override {
    if (finish) finish();
  }
};

}  // namespace

VideoGateService& VideoGateService::Get() {
  static NoVideoGate none;
  VideoGateService* registered = engine::FindService<VideoGateService>();
  return registered ? *registered : none;
}
