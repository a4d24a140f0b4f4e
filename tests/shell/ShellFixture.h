#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Date.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ServiceToken.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "shell/AdBreakService.h"
#include "support/QuietLog.h"

namespace engine {
class Button;
class HeadlessAudio;
class Node;
}  // namespace engine
class BoardModel;

// Records every call the shell makes into the ad layer while it lives: a rewarded ad is shown
// and waits for the test to pay it.
struct AdRecorder : AdService, AdBreakService {
  AdRecorder() = default;
  AdRecorder(const AdRecorder&) = delete;
  AdRecorder& operator=(const AdRecorder&) = delete;

  void ShowInterstitial(const std::string& placement) override {
    interstitials.push_back(placement);
  }
  bool ShowRewarded(RewardedAdKind kind, std::function<void()> onReward,
                    std::function<void()>) override {
    rewarded.push_back({kind, std::move(onReward)});
    return true;
  }
  bool RewardedReady() const override { return false; }
  void ShowBanner() override {}
  void ShowRateUs() override { ++rateUs; }
  void StartAdBreak() override { ++startAdBreak; }
  void StartAdFromPause() override { ++startAdFromPause; }
  void StopAdBreak() override { ++stopAdBreak; }

  std::vector<std::string> interstitials;
  struct Rewarded {
    RewardedAdKind kind;
    std::function<void()> onReward;
  };
  std::vector<Rewarded> rewarded;
  int startAdBreak = 0;
  int startAdFromPause = 0;
  int stopAdBreak = 0;
  int rateUs = 0;

  engine::ServiceToken<AdService> adService{*this};
  engine::ServiceToken<AdBreakService> adBreaks{*this};
};

// A fresh world with the design data, the profile and the shell's templates, driven frame by
// frame at 60 frames a second, on a fake wall clock installed before the profile first reads the
// date (its install day is stored on that first read).
class ShellWorld : public ::testing::Test {
 protected:
  QuietLog quietLog;
  static constexpr double kFrame = 1.0 / 60;

  explicit ShellWorld(core::LocalDateTime today = *core::LocalDateTime::Make(2026, 12, 24, 10, 0));
  ~ShellWorld() override;

  void Frame() { world->Frame(kFrame); }
  void Run(double seconds) { world->RunFor(seconds, kFrame); }
  // Presses and releases the pointer at a world position, between frames.
  void Tap(engine::Node* node);
  // A plain popup node (what a screen would instantiate).
  engine::Node* MakePopup(const std::string& name);
  // The board model on a game-screen node, started.
  BoardModel& OpenBoard();

  engine::HeadlessAudio& Audio();
  // Sound ids of the effects heard so far, by their clip path.
  int ShotsOf(const std::string& soundId);

  engine::FakeWallClock wall;
  std::unique_ptr<engine::World> world;
};

// Whether a node is gone or going (destroyed at the end of its frame).
bool Gone(const engine::Ref<engine::Node>& node);
