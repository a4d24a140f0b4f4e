#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "sdl/NodeRenderer.h"
#include "sdl/Offscreen.h"
#include "sdl/ScaledGroups.h"
#include "support/QuietLog.h"

namespace {

using engine::Color;
using engine::Node;

// The largest difference of a colour channel between two targets, over every pixel.
int LargestDifference(const sdl::Offscreen& a, const sdl::Offscreen& b) {
  int largest = 0;
  for (int y = 0; y < a.Surface()->h; ++y) {
    const auto* ra = reinterpret_cast<const Uint32*>(
        static_cast<const Uint8*>(a.Surface()->pixels) + y * a.Surface()->pitch);
    const auto* rb = reinterpret_cast<const Uint32*>(
        static_cast<const Uint8*>(b.Surface()->pixels) + y * b.Surface()->pitch);
    for (int x = 0; x < a.Surface()->w; ++x)
      for (int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(static_cast<int>((ra[x] >> shift) & 0xff) -
                                             static_cast<int>((rb[x] >> shift) & 0xff)));
  }
  return largest;
}

// A popup's card with a see-through glow, a button and a label, growing in over a backdrop.
class ScaledGroupsTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(0);
    const std::string assets = world.GetResources().AssetsDir();
    window = std::make_unique<sdl::Offscreen>(270, 480, assets);
    fresh = std::make_unique<sdl::Offscreen>(270, 480, assets);
    Node* backdrop = world.CreateNode("backdrop");
    backdrop->SetSizeDelta({1080, 1920});
    backdrop->AddComponent<engine::Image>("")->SetColor(Color::FromRgb(0x2a3550));
    card = world.CreateNode("card");
    card->SetSizeDelta({800, 900});
    card->AddComponent<engine::Image>("panel")->SetColor(Color::FromRgb(0xfdf6ec));
    Node* glow = world.CreateNode("glow", card);
    glow->SetSizeDelta({400, 400});
    glow->AddComponent<engine::Image>("circle")->SetColor({1.0f, 0.8f, 0.2f, 0.35f});
    Node* button = world.CreateNode("button", card);
    button->SetSizeDelta({400, 130});
    button->SetAnchoredPosition({0, -300});
    button->AddComponent<engine::Image>("button")->SetColor(Color::FromRgb(0x43b05c));
    Node* label = world.CreateNode("label", button);
    label->SetSizeDelta({300, 100});
    label->AddComponent<engine::Text>("Play")->SetFontSize(56);
  }
  void TearDown() override {
    window.reset();
    fresh.reset();
    SDL_Quit();
  }
  void Frame(float scale) {
    card->SetLocalScale(scale);
    world.Frame(1.0 / 60);
    window->RenderChanges(world);
  }
  int Groups() { return window->Renderer().Groups().GroupsDrawn(); }

  engine::World world;
  Node* card = nullptr;
  std::unique_ptr<sdl::Offscreen> window;
  std::unique_ptr<sdl::Offscreen> fresh;  // every frame drawn as a first one
};

// While the card grows it is one picture, drawn through its scale; at its resting scale the
// picture looks as the card drawn piece by piece does, glow and label included; once the scale
// has held still the card is drawn piece by piece again, the same pixels as a first frame.
TEST_F(ScaledGroupsTest, AGrowingCardIsOnePictureThatLooksAsItsDrawings) {
  Frame(0.2f);
  EXPECT_EQ(Groups(), 0) << "a first sight is not a movement yet";
  for (float scale : {0.4f, 0.7f, 0.95f}) {
    Frame(scale);
    EXPECT_EQ(Groups(), 1) << scale;
  }
  Frame(1.0f);
  ASSERT_EQ(Groups(), 1);
  fresh->Render(world);
  EXPECT_LE(LargestDifference(*window, *fresh), 3);

  for (int i = 0; i < 40; ++i)
    Frame(1.0f);
  EXPECT_EQ(Groups(), 0);
  fresh->Render(world);
  EXPECT_EQ(LargestDifference(*window, *fresh), 0);
}

// A drawing that moves on its own inside the group (a pulse) is drawn as it is, between pictures
// of the rest, which are not made again for its sake.
TEST_F(ScaledGroupsTest, ADrawingPulsingInsideTheGroupLeavesTheRestAPicture) {
  Node* glow = card->Find("glow");
  ASSERT_NE(glow, nullptr);
  Frame(0.2f);
  for (int i = 1; i <= 45; ++i) {
    glow->SetLocalScale(1.0f + 0.005f * static_cast<float>(i));
    Frame(0.2f + 0.015f * static_cast<float>(i));
  }
  EXPECT_EQ(Groups(), 2) << "the panel under it, the button above it";
}

}  // namespace
