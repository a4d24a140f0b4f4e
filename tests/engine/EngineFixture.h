#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

// A fresh world per test, stepped in exact frames, with the log lines it produced at hand.
class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  EngineFixture() {
    m_listener = engine::Log::AddListener([this](engine::Log::Level level, std::string_view text) {
      (level == engine::Log::Level::Error ? errors : lines).emplace_back(text);
    });
  }
  ~EngineFixture() override { engine::Log::RemoveListener(m_listener); }

  void Step(int frames = 1, double dt = kFrame) { world.Run(frames, dt); }

  engine::World world;
  std::vector<std::string> errors;
  std::vector<std::string> lines;

 private:
  engine::Log::ListenerId m_listener = 0;
};
