// The shell's services of a test, each registered in the current world while it lives (make it
// once the world is made); unset scripts answer as no ad layer would.
#pragma once

#include <functional>
#include <utility>

#include "engine/ServiceToken.h"
#include "shell/ConsentService.h"
#include "shell/VideoGateService.h"

struct FakeConsent : ConsentService {
  int shown = 0;
  int restarted = 0;

  void ShowConsent() override { ++shown; }
  void RestartConsent() override { ++restarted; }

  engine::ServiceToken<ConsentService> registration{*this};
};

struct FakeVideoGate : VideoGateService {
  std::function<void()> initialize;
  std::function<void(std::function<void()> finish)> taskInterstitial;

  void InitializeRewardVideoGate() override {
    if (initialize) initialize();
  }
  void PlayTaskInterstitial(std::function<void()> finish) override {
    if (taskInterstitial) {
      taskInterstitial(std::move(finish));
    } else if (finish) {
      finish();
    }
  }

  engine::ServiceToken<VideoGateService> registration{*this};
};
