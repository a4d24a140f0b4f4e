// The no-internet panel asks for the connection a few times a second rather than every frame,
// and still comes up soon after the device goes offline.

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "progress/AudioManager.h"
#include "progress/StoredKeys.h"
#include "shell/NoInternetPanel.h"
#include "support/FakeServices.h"

namespace {

using NoInternetProbeTest = ShellWorld;

TEST_F(NoInternetProbeTest, AsksAFewTimesASecondAndStillSeesTheDeviceGoOffline) {
  AudioManager::GetInstance();
  NoInternetPanel* panel = NoInternetPanel::AttachTo(world->CreateNode("Home"));
  FakeRemoteSettings remote;
  remote.everApplied = true;
  world->Prefs().SetInt(StoredKeys::NointernetStop, 0);
  engine::HeadlessSystem& system = *world->GetPlatform().HeadlessSystemOrNull();

  const int before = system.ReachabilityAsks();
  Run(5.0);  // 300 frames
  const int asks = system.ReachabilityAsks() - before;
  EXPECT_GE(asks, 10);
  EXPECT_LE(asks, 25);

  system.SetReachability(engine::Reachability::NotReachable);
  Run(0.3);
  EXPECT_TRUE(panel->noInternetPanel->IsActiveInHierarchy());
}

}  // namespace
