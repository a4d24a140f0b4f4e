// A world on a save store in a temporary folder, printing only errors: the base of the tests that
// run the game on a real store and start it again on the same one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/PrefStore.h"
#include "engine/World.h"
#include "support/QuietLog.h"
#include "support/TempDir.h"

class StoredWorldTest : public ::testing::Test {
 protected:
  ~StoredWorldTest() override { world.reset(); }

  // A run of the game on the store: a new world on it, once the one before has ended.
  engine::World& OpenWorld() {
    world.reset();
    engine::WorldOptions options;
    options.prefsPath = engine::PrefStore::PathIn(dir.String());
    world = std::make_unique<engine::World>(std::move(options));
    return *world;
  }

  QuietLog quietLog;
  TempDir dir;
  std::unique_ptr<engine::World> world;
};
