// The states of the value peek and the notation key come about as a player reaches them: a held
// press on 2^100 that drops nothing, then the key opened from that peek with the block's name
// marked.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StartedStateFixture.h"
#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "board/BoardModel.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "screen/ScreenDriver.h"
#include "screen/ValuePeek.h"
#include "sdl/GameWindow.h"
#include "shell/DialogStack.h"
#include "shell/NotationKeyPopup.h"
#include "support/DummyVideo.h"
#include "support/PowerOfTwo.h"

namespace {

using ValueStates = StartedStateTest;

TEST_F(ValueStates, ValuePeekHoldsTheLetterMagnitudeBlockAndDropsNothing) {
  Start("valuepeek");
  ValuePeek* peek = ValuePeek::GetInstance();
  ASSERT_NE(peek, nullptr);
  ASSERT_TRUE(peek->IsOpen());
  EXPECT_TRUE(peek->Value() == PowerOfTwo(100));
  EXPECT_EQ(peek->Value().ToString(), "1.267e");
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  // The board as prepared: the hold launched nothing into the peeked column.
  EXPECT_TRUE(game->Board().GetNumber(5, 2) == PowerOfTwo(90));
  EXPECT_TRUE(game->Board().GetNumber(4, 2).IsZero());
}

TEST_F(ValueStates, NotationOpensTheKeyOverThePeekWithTheBlocksNameMarked) {
  Start("notation");
  engine::Node* top = DialogStack::GetInstance()->Top();
  ASSERT_NE(top, nullptr);
  auto* key = top->GetComponent<NotationKeyPopup>();
  ASSERT_NE(key, nullptr);
  ASSERT_NE(key->MarkedRow(), nullptr);
  EXPECT_EQ(key->MarkedRow()->GetName(), "row_e");
  EXPECT_TRUE(ValuePeek::GetInstance()->IsOpen());
}

// The window's right mouse button reaches the peek; it starts no press, so nothing drops.
TEST_F(ValueStates, TheWindowsRightButtonPeeksAtTheBlockUnderIt) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  const DummyVideo video(SDL_INIT_EVENTS);
  ASSERT_TRUE(video.Started()) << SDL_GetError();
  {
    world = app::MakeGameWorld(":memory:", 1);
    app::PrepareState(world->Prefs(), "valuepeek");
    game = std::make_unique<ScreenDriver>(*world);
    sdl::GameWindow::Options options;
    options.width = 540;
    options.height = 960;
    options.software = true;
    options.vsync = false;
    sdl::GameWindow window(*world, world->GetResources().AssetsDir(), options);
    ASSERT_TRUE(window.Open());
    const BoardModel::MapData before = game->Board().Map();

    // The canvas fills the 540 x 960 window: half the reference size, y down.
    const engine::Vec2 cell = game->CellPoint(6, 2);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = static_cast<int>(270 + cell.x * 0.5f);
    e.button.y = static_cast<int>(480 - cell.y * 0.5f);
    window.HandleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    window.HandleEvent(e);
    EXPECT_FALSE(world->GetInput().IsPointerDown());
    game->Run(1.0);

    ValuePeek* peek = ValuePeek::GetInstance();
    ASSERT_NE(peek, nullptr);
    EXPECT_TRUE(peek->IsOpen());
    EXPECT_TRUE(peek->Value() == PowerOfTwo(100));
    EXPECT_TRUE(game->Board().Map() == before);
    game.reset();
  }
  world.reset();
}

}  // namespace
