#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "sdl/NodeRenderer.h"
#include "sdl/Offscreen.h"
#include "sdl/Painter.h"
#include "sdl/SpriteCache.h"
#include "support/QuietLog.h"

namespace {

using engine::Color;
using engine::Node;

// A world drawn frame by frame into a 540 x 960 target as the window draws it, and the cache of
// sprite textures behind it.
class SpriteReuseTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(0);
    target = std::make_unique<sdl::Offscreen>(540, 960, world.GetResources().AssetsDir());
    ASSERT_TRUE(target->IsOk());
  }
  void TearDown() override {
    target.reset();
    SDL_Quit();
  }
  // A card with a few shapes on it, the way a popup is made.
  Node* AddCard() {
    Node* card = world.CreateNode("card");
    card->SetSizeDelta({800, 900});
    card->AddComponent<engine::Image>("panel")->SetColor(Color::FromRgb(0xfdf6ec));
    const char* shapes[] = {"pill", "circle", "button", "ring"};
    for (int i = 0; i < 4; ++i) {
      Node* node = world.CreateNode(shapes[i], card);
      node->SetSizeDelta({300, 120});
      node->SetAnchoredPosition({0, 300.0f - 200.0f * static_cast<float>(i)});
      node->AddComponent<engine::Image>(shapes[i])->SetColor(Color::FromRgb(0x3d8fe0));
    }
    return card;
  }
  void Frame() {
    world.Frame(1.0 / 60);
    target->RenderChanges(world);
  }
  sdl::SpriteCache& Sprites() { return target->Renderer().GetPainter().Sprites(); }

  engine::World world;
  std::unique_ptr<sdl::Offscreen> target;
};

// A card growing from half its size to its own, as a popup opens, is drawn from the textures of
// its resting size: the growth makes no texture per frame. Once a scale other than its own has
// held still, the card is drawn at that size's own textures.
TEST_F(SpriteReuseTest, AGrowingCardReusesItsRestingTextures) {
  Node* card = AddCard();
  card->SetLocalScale(0.5f);
  Frame();
  const std::uint64_t firstFrame = Sprites().BytesMade();
  card->SetLocalScale(0.52f);
  Frame();  // the scale moves: the resting size's textures are made once
  const std::uint64_t resting = Sprites().BytesMade();
  for (int i = 2; i <= 30; ++i) {
    card->SetLocalScale(0.5f + 0.5f * static_cast<float>(i) / 30.0f);
    Frame();
  }
  EXPECT_EQ(Sprites().BytesMade(), resting) << "nothing made while the card grew";
  EXPECT_GT(resting, firstFrame);

  for (int i = 0; i < 40; ++i)
    Frame();  // at its own size the resting textures are its own
  EXPECT_EQ(Sprites().BytesMade(), resting);

  card->SetLocalScale(0.75f);
  for (int i = 0; i < 40; ++i)
    Frame();
  EXPECT_GT(Sprites().BytesMade(), resting) << "a scale that holds still gets its own textures";
}

// The cache keeps what is on screen whatever it weighs, and drops what has gone unused for a
// few frames once it holds more than its budget.
TEST_F(SpriteReuseTest, TexturesGoneFromTheScreenAreDroppedOverTheBudget) {
  Node* card = AddCard();
  // A new width every few frames: each a texture of about 1.4 MB that would otherwise be kept
  // for a second and a half.
  for (int size = 0; size < 30; ++size) {
    card->SetSizeDelta({700.0f + 20.0f * static_cast<float>(size), 1400});
    for (int i = 0; i < 5; ++i)
      Frame();
  }
  EXPECT_GT(Sprites().BytesMade(), 30u << 20) << "the case must go over the budget";
  EXPECT_LE(Sprites().Bytes(), 8u << 20);
  const std::size_t shown = Sprites().TextureCount();
  card->SetActive(false);
  for (int i = 0; i < 100; ++i)
    Frame();
  EXPECT_LT(Sprites().TextureCount(), shown);
  EXPECT_EQ(Sprites().Bytes(), 0u) << "unused textures go after a while";
}

// A shape drawn for a few frames and then resting, again and again (a pulse between beats), is
// made once more after the budget first dropped it, and then kept: re-rasterising it at every beat
// is work for nothing, as the panel on screen keeps the cache over its budget anyway.
TEST_F(SpriteReuseTest, AShapeDrawnAgainAfterEachRestIsKeptOverTheBudget) {
  sdl::SpriteCache& sprites = Sprites();
  auto frame = [&](bool withRing) {
    sprites.Get("panel", 1000, 1400, 1);  // 5.6 MB on screen: over the budget
    if (withRing) sprites.Get("ring", 380, 380, 1);
    sprites.EndFrame();
  };
  std::uint64_t madeAfterSecondBeat = 0;
  for (int beat = 0; beat < 6; ++beat) {
    for (int i = 0; i < 10; ++i)
      frame(true);
    if (beat == 1) madeAfterSecondBeat = sprites.BytesMade();
    for (int i = 0; i < 20; ++i)
      frame(false);
  }
  EXPECT_EQ(sprites.BytesMade(), madeAfterSecondBeat) << "the ring was made again at a beat";
  for (int i = 0; i < 100; ++i)
    frame(false);
  EXPECT_EQ(sprites.TextureCount(), 1u) << "a ring gone for good is dropped after a while";
}

}  // namespace
