// Repainting only what changed: the rectangles found between two frames, and pixels of frames
// repainted piecewise against the same frames painted whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/GameStates.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "screen/GameScreen.h"
#include "screen/LaunchInput.h"
#include "screen/ScreenDriver.h"
#include "sdl/NodeRenderer.h"
#include "sdl/Offscreen.h"
#include "sdl/PaintItem.h"
#include "sdl/Painter.h"
#include "support/QuietLog.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// How two equally sized targets differ: the pixels that differ, and by how much at most in
// any channel.
struct PixelDifference {
  int pixels = 0;
  int largest = 0;
};
PixelDifference Compare(const sdl::Offscreen& a, const sdl::Offscreen& b) {
  const SDL_Surface* sa = a.Surface();
  const SDL_Surface* sb = b.Surface();
  PixelDifference difference;
  for (int y = 0; y < sa->h; ++y) {
    const auto* ra =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sa->pixels) + y * sa->pitch);
    const auto* rb =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sb->pixels) + y * sb->pitch);
    for (int x = 0; x < sa->w; ++x) {
      if ((ra[x] & 0xffffff) == (rb[x] & 0xffffff)) continue;
      ++difference.pixels;
      for (int shift : {0, 8, 16}) {
        const int da = static_cast<int>((ra[x] >> shift) & 0xff);
        const int db = static_cast<int>((rb[x] >> shift) & 0xff);
        difference.largest = std::max(difference.largest, std::abs(da - db));
      }
    }
  }
  return difference;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The output rectangle of a canvas rectangle given by its centre and size.
SDL_Rect OutputRect(const engine::CanvasFit& fit, Vec2 centre, Vec2 size) {
  const Vec2 a = fit.CanvasToWindow({centre.x - size.x / 2, centre.y + size.y / 2});
  const Vec2 b = fit.CanvasToWindow({centre.x + size.x / 2, centre.y - size.y / 2});
  return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
          static_cast<int>(b.y - a.y)};
}

class ChangedRegionTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  void SetUp() override {
    SDL_Init(0);
    target = std::make_unique<sdl::Offscreen>(540, 960, world.GetResources().AssetsDir());
    ASSERT_TRUE(target->IsOk());
  }
  void TearDown() override {
    target.reset();
    SDL_Quit();
  }
  engine::Image* AddTile(Vec2 position, Color colour) {
    Node* node = world.CreateNode("tile");
    node->SetLocalPosition(Vec3(position));
    node->SetSizeDelta({100, 100});
    auto* image = node->AddComponent<engine::Image>("tile");
    image->SetColor(colour);
    return image;
  }
  // A frame of the world, painted; then the rectangles the next frame would repaint.
  const std::vector<SDL_Rect>& NextChanges() {
    world.Frame(1.0 / 60);
    target->Renderer().Prepare(world, target->Fit());
    return target->Renderer().DirtyRects();
  }
  void Paint() {
    world.Frame(1.0 / 60);
    target->RenderChanges(world);
  }

  engine::World world;
  std::unique_ptr<sdl::Offscreen> target;
};

TEST_F(ChangedRegionTest, FirstFrameIsWholeAndAStillFrameRepaintsNothing) {
  AddTile({0, 0}, Color::FromRgb(0x3d8fe0));
  AddTile({220, 0}, Color::FromRgb(0xe05a3d));
  const std::vector<SDL_Rect> first = NextChanges();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].w, 540);
  EXPECT_EQ(first[0].h, 960);
  target->Renderer().RenderChanges();
  EXPECT_TRUE(NextChanges().empty());
  target->Renderer().Invalidate();
  EXPECT_EQ(target->Renderer().RenderChanges().size(), 1u);
}

// Each change marks the tile's own rectangle (and where it was), never the whole screen.
TEST_F(ChangedRegionTest, AChangedNodeRepaintsItsOwnRectangle) {
  struct Case {
    const char* name;
    void (*change)(engine::Image* tile);
    Vec2 movedTo;  // where the tile is afterwards
  };
  const Case cases[] = {
      {"recoloured", [](engine::Image* t) { t->SetColor(Color::FromRgb(0x43b05c)); }, {0, 0}},
      {"faded", [](engine::Image* t) { t->SetAlpha(0.5f); }, {0, 0}},
      {"moved",
       [](engine::Image* t) {
         t->GetNode()->SetLocalPosition({0, 300, 0});
       },
       {0, 300}},
      {"scaled", [](engine::Image* t) { t->GetNode()->SetLocalScale(1.1f); }, {0, 0}},
      {"hidden", [](engine::Image* t) { t->GetNode()->SetActive(false); }, {0, 0}},
      {"destroyed", [](engine::Image* t) { t->GetNode()->Destroy(); }, {0, 0}},
  };
  engine::Image* other = AddTile({-330, -600}, Color::FromRgb(0xe05a3d));
  (void)other;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Image* tile = AddTile({0, 0}, Color::FromRgb(0x3d8fe0));
    engine::Ref<Node> node(tile->GetNode());  // null once the change destroyed it
    Paint();
    c.change(tile);
    const std::vector<SDL_Rect> dirty = NextChanges();
    ASSERT_FALSE(dirty.empty());
    SDL_Rect all = dirty[0];
    for (const SDL_Rect& r : dirty)
      SDL_UnionRect(&all, &r, &all);
    EXPECT_TRUE(Contains(all, OutputRect(target->Fit(), {0, 0}, {100, 100})));
    EXPECT_TRUE(Contains(all, OutputRect(target->Fit(), c.movedTo, {100, 100})));
    EXPECT_LT(all.w * all.h, 540 * 960 / 4);
    // The other tile is far away and unchanged.
    SDL_Rect otherRect = OutputRect(target->Fit(), {-330, -600}, {100, 100});
    for (const SDL_Rect& r : dirty)
      EXPECT_FALSE(SDL_HasIntersection(&r, &otherRect) == SDL_TRUE);
    target->Renderer().RenderChanges();
    if (node) node->Destroy();
    Paint();
  }
}

// Two overlapping tiles that swap their order change the pixels where they overlap.
TEST_F(ChangedRegionTest, ReorderingOverlappingDrawingsRepaintsThem) {
  engine::Image* below = AddTile({0, 0}, Color::FromRgb(0x3d8fe0));
  AddTile({50, 0}, Color::FromRgb(0xe05a3d));
  Paint();
  below->GetNode()->SetAsLastSibling();
  const std::vector<SDL_Rect> dirty = NextChanges();
  ASSERT_FALSE(dirty.empty());
  SDL_Rect overlap = OutputRect(target->Fit(), {25, 0}, {50, 100});
  bool covered = false;
  for (const SDL_Rect& r : dirty)
    covered = covered || Contains(r, overlap);
  EXPECT_TRUE(covered);
}

// A label that pulses keeps the font size and the lines it has at its own size.
TEST_F(ChangedRegionTest, APulsingLabelKeepsItsLayout) {
  Node* node = world.CreateNode("tip");
  node->SetSizeDelta({300, 90});
  auto* label = node->AddComponent<engine::Text>("Merge equal numbers to make bigger ones");
  label->SetFontSize(44);
  label->SetBestFit(true);
  Paint();
  auto layoutNow = [&] {
    target->Renderer().Prepare(world, target->Fit());
    for (const sdl::PaintItem& item : target->Renderer().Items()) {
      if (item.kind != sdl::PaintItem::Kind::Text) continue;
      auto footprint = target->Renderer().GetPainter().Bounds(item, target->Fit().Scale());
      return footprint ? footprint->variant / 2 : -1;  // the pixel size it is laid out at
    }
    return -1;
  };
  const int ownSize = layoutNow();
  ASSERT_GT(ownSize, 0);
  for (float scale : {1.04f, 1.08f, 1.02f, 0.96f, 0.93f, 1.0f, 1.05f}) {
    SCOPED_TRACE(scale);
    node->SetLocalScale(scale);
    Paint();
    EXPECT_EQ(layoutNow(), ownSize);
  }
}

// The bars beside a letterboxed canvas continue its backdrop, also when a skin recolours it.
TEST(LetterboxBars, ContinueTheBackdrop) {
  const QuietLog quietLog;
  SDL_Init(0);
  {
    engine::World world;
    sdl::Offscreen wide(800, 960, world.GetResources().AssetsDir());  // bars left and right
    auto barPixel = [&] { return wide.PixelAt(10, 480); };
    auto near = [](Color a, Color b) {
      return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f &&
             std::abs(a.b - b.b) < 0.01f;
    };
    world.Frame(1.0 / 60);
    wide.RenderChanges(world);
    EXPECT_TRUE(near(barPixel(), wide.Renderer().background));

    Node* backdrop = world.CreateNode("bg");
    backdrop->SetAnchors({0, 0}, {1, 1});
    backdrop->SetSizeDelta({0, 0});
    auto* fill = backdrop->AddComponent<engine::Image>("");
    fill->SetColor(Color::FromRgb(0x203040));
    world.Frame(1.0 / 60);
    wide.RenderChanges(world);
    EXPECT_TRUE(near(barPixel(), Color::FromRgb(0x203040)));

    fill->SetColor(Color::FromRgb(0x604020));
    world.Frame(1.0 / 60);
    wide.RenderChanges(world);
    EXPECT_TRUE(near(barPixel(), Color::FromRgb(0x604020)));
    EXPECT_TRUE(near(wide.CanvasPixel({0, 0}), Color::FromRgb(0x604020)));
  }
  SDL_Quit();
}

// A whole chain of merges and the pulses after it, repainted piecewise in one target and whole
// in another: every frame has the same pixels, but for rounding where a stretched sprite is cut.
TEST(ChangedRegionPixels, AChainRepaintedPiecewiseMatchesWholeFrames) {
  const QuietLog quietLog;
  SDL_Init(0);
  {
    std::unique_ptr<engine::World> world = app::MakeGameWorld(":memory:", 1);
    app::PrepareState(world->Prefs(), "merge");
    std::unique_ptr<ScreenDriver> game = app::StartGame(*world);
    const std::string assets = world->GetResources().AssetsDir();
    sdl::Offscreen piecewise(270, 480, assets);
    sdl::Offscreen whole(270, 480, assets);
    // Both see the same frames, so both know which labels pulse; the still board settles
    // into the still layer before the chain starts.
    for (int i = 0; i < 40; ++i) {
      game->Frame();
      piecewise.RenderChanges(*world);
      whole.Render(*world);
    }
    EXPECT_GT(piecewise.Renderer().StillDrawings(), 20);
    ASSERT_EQ(Compare(piecewise, whole).pixels, 0);
    game->Launch().DropIntoColumn(app::kChainColumn);
    int frames = 0;
    int settledFrames = 0;
    for (; frames < 60 * 30 && settledFrames < 90; ++frames) {
      game->Frame();
      piecewise.RenderChanges(*world);
      whole.Render(*world);
      // SDL's scaled blits sample a clipped picture a little differently: an edge pixel of a
      // stretched sprite cut by a repainted rectangle may be one level off, nothing more.
      const PixelDifference difference = Compare(piecewise, whole);
      ASSERT_LE(difference.largest, 2) << "frame " << frames;
      ASSERT_LE(difference.pixels, 40) << "frame " << frames;
      if (game->IsSettled() || game->DialogOpen()) ++settledFrames;
    }
    EXPECT_GT(game->Launch().LastMerges(), 2);
    game.reset();
  }
  SDL_Quit();
}

}  // namespace
