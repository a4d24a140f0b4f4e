#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Date.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "support/QuietLog.h"

// Records what was logged while it lives.
class LogRecorder {
 public:
  LogRecorder() {
    m_id = engine::Log::AddListener([this](engine::Log::Level level, std::string_view line) {
      if (level == engine::Log::Level::Error) errors.emplace_back(line);
      if (level == engine::Log::Level::Warning) warnings.emplace_back(line);
    });
  }
  ~LogRecorder() { engine::Log::RemoveListener(m_id); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  bool ErrorMentions(const std::string& text) const {
    for (const auto& line : errors)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> errors;
  std::vector<std::string> warnings;

 private:
  engine::Log::ListenerId m_id = 0;
};

inline core::LocalDateTime At(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0) {
  return *core::LocalDateTime::Make(year, month, day, hour, minute, second);
}

// A fresh world with an in-memory store and a fake wall clock standing at 2026-03-10 15:00.
// The progress managers are not started: each test starts what it needs (Start() does all of it
// in the order of the game's start-up).
class ProgressWorld : public ::testing::Test {
 protected:
  QuietLog quietLog;
  explicit ProgressWorld(std::string assetsDir = {}) {
    engine::WorldOptions options;
    options.assetsDir = std::move(assetsDir);
    world = std::make_unique<engine::World>(std::move(options));
    clock.Install(world->GetClock());
  }
  ~ProgressWorld() override { world.reset(); }

  // Configuration tables, profile, stores and timer, as the game starts them.
  void Start();

  engine::PrefStore& Prefs() { return world->Prefs(); }

  engine::FakeWallClock clock{At(2026, 3, 10, 15, 0)};
  std::unique_ptr<engine::World> world;
};
