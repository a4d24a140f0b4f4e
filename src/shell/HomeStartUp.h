#pragma once

#include <string_view>

#include "engine/Component.h"

// The home scene's start-up: when the scene is built it makes the game's single instances in
// their fixed order (application settings, design tables, profile, achievements, tasks, the
// login calendar, the change-of-day timer, the reward-video gate) and then the services beside them
// (language, sound, the save-trouble banner); when the scene starts it asks for the adaptive
// banner, and every frame it drives the timer, which in turn drives the ad layer's frame work. It
// lives on the first node of the home scene, so a reload of the scene repeats the start-up on the
// stored data. Made by the home scene's builder.
class HomeStartUp : public engine::Component {
 public:
  static constexpr int kFrameRate = 60;

  // Names of the ordered steps as the log reports them ("Start-up: profile").
  static constexpr std::string_view kTables = "tables";
  static constexpr std::string_view kProfile = "profile";
  static constexpr std::string_view kAchievements = "achievements";
  static constexpr std::string_view kTasks = "tasks";
  static constexpr std::string_view kLogin = "login calendar";
  static constexpr std::string_view kTimer = "timer";
  static constexpr std::string_view kRewardVideoGate = "reward-video gate";

  void Awake() override;
  // Asks for the adaptive banner and offers a claimable login day.
  void Start() override;
  void Update(float dt) override;
};
