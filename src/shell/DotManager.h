#pragma once

#include <array>
#include <cstdint>

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class Node;
}

// The red attention dots of the home screen's bottom bar: the task button's while a daily task
// waits to be collected, the achievement button's while an achievement does, the shop button's
// while the free video is ready, and the login calendar's while a day waits to be claimed. One per
// home screen (GetInstance(), the live one); the home layout builds it with its dots. It checks
// when it starts, on every task and achievement change, at the change of day and when the free
// video's cooldown ends or restarts; the free video and the calendar are also looked at twice a
// second, which covers a claim and midnight.
class DotManager : public engine::Component {
 public:
  static constexpr std::array<int32_t, 6> kAchievements{1, 2, 3, 4, 5, 6};
  static constexpr std::array<int32_t, 5> kTasks{100101, 100102, 100103, 100104, 100105};
  // How often the free video's cooldown and the calendar are looked at.
  static constexpr float kVideoCheckSeconds = 0.5f;

  static DotManager* GetInstance();

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // Every dot.
  void Check();
  void CheckAchiev();
  void CheckTask();
  void CheckVideo();
  void CheckLogin();

  engine::Node* m_achievDot = nullptr;
  engine::Node* m_taskDot = nullptr;
  engine::Node* m_videoDot = nullptr;
  engine::Node* m_loginDot = nullptr;

 private:
  core::Subscription m_tasksChanged;
  core::Subscription m_achievementsChanged;
  core::Subscription m_videoWatched;
  float m_sinceVideoCheck = 0;
};
