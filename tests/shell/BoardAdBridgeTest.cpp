// The board's remote threshold reaches it through the shell.
#include "ShellFixture.h"
#include "board/BoardHooks.h"
#include "shell/AdCalls.h"
#include "shell/BoardAdBridge.h"

using BoardAdBridgeTest = ShellWorld;

TEST_F(BoardAdBridgeTest, TheBoardReachesTheAdCallsAndTheirDefaultsWithoutAnAdLayer) {
  BoardAdBridge::Connect();
  const BoardHooks& hooks = BoardHooks::Get();
  EXPECT_EQ(hooks.StartEliminationFrom(), 1024);
  // The hook asks AdCalls afresh each time, so a function filled in after Connect replaces the
  // default 1024 without connecting again.
  AdCalls::Get().startEliminationFrom = [] { return 4096; };
  EXPECT_EQ(hooks.StartEliminationFrom(), 4096);
}
