// The board model's ad-break stop and remote values while they still go through BoardHooks.
#include "ShellFixture.h"
#include "board/BoardHooks.h"
#include "shell/AdCalls.h"
#include "shell/BoardAdBridge.h"

using BoardAdBridgeTest = ShellWorld;

TEST_F(BoardAdBridgeTest, TheBoardReachesTheAdCallsAndTheirDefaultsWithoutAnAdLayer) {
  BoardAdBridge::Connect();
  const BoardHooks& hooks = BoardHooks::Get();
  EXPECT_EQ(hooks.PowerUpPrice(PowerUps::Undo), 100);
  EXPECT_EQ(hooks.StartEliminationFrom(), 1024);
  ASSERT_TRUE(hooks.stopAdBreak);
  hooks.stopAdBreak();  // nothing to stop yet

  AdRecorder ads;
  AdCalls& calls = AdCalls::Get();
  calls.powerUpPrice = [](PowerUps powerUp) { return 10 * static_cast<int32_t>(powerUp); };
  calls.startEliminationFrom = [] { return 4096; };
  hooks.stopAdBreak();
  EXPECT_EQ(ads.stopAdBreak, 1);
  EXPECT_EQ(hooks.PowerUpPrice(PowerUps::Undo), 30);
  EXPECT_EQ(hooks.StartEliminationFrom(), 4096);
}
