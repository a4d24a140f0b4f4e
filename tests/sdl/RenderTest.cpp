/*
 * Draws small scenes through the node renderer into an offscreen software target and checks the
 * pixels that come out. The fixture owns a world and a half-size target; a test adds nodes, calls
 * Draw to advance one frame and render, then probes further points of the same picture with At.
 * Probes use canvas units with the origin at the centre and y upwards, while the pixel counters
 * use output pixels from the top left. A few tests skip the pixels and compare the renderer's
 * fingerprint or its rich-text parser's results.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/RectMask.h"
#include "engine/Resources.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "sdl/NodeRenderer.h"
#include "sdl/Offscreen.h"
#include "sdl/Painter.h"
#include "sdl/SpriteCache.h"
#include "support/QuietLog.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// A fresh world drawn into a half-size (540 x 960) software target.
class RenderTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  void SetUp() override {
    // The hint comes before SDL starts, so that no real display is needed by whatever uses video
    // later.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(0);
    target = std::make_unique<sdl::Offscreen>(540, 960, world.GetResources().AssetsDir());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use target
    // without checking it.
    ASSERT_TRUE(target->IsOk());
    background = target->Renderer().background;
  }
  void TearDown() override {
    // The target has to go while SDL is still up. Left to the fixture's destructor, it would be
    // released after SDL_Quit.
    target.reset();
    SDL_Quit();
  }

  // Position is relative to the parent and, with the default pivot, marks the image's centre.
  // Calls made later give later siblings, which are drawn on top unless something overrides the
  // order.
  engine::Image* AddImage(Node* parent, const std::string& sprite, Vec2 position, Vec2 size,
                          Color colour) {
    Node* node = world.CreateNode("image", parent);
    node->SetLocalPosition(Vec3(position));
    node->SetSizeDelta(size);
    auto* image = node->AddComponent<engine::Image>(sprite);
    image->SetColor(colour);
    return image;
  }
  engine::Text* AddText(Vec2 position, Vec2 size, const std::string& text, int fontSize) {
    Node* node = world.CreateNode("label");
    node->SetLocalPosition(Vec3(position));
    node->SetSizeDelta(size);
    auto* label = node->AddComponent<engine::Text>(text);
    label->SetFontSize(fontSize);
    label->SetColor(Color::White());
    return label;
  }
  // The world's frame runs before the render, so changes made since the last call are in the
  // picture. Each call also moves time on by 1/60 s, which matters to tests with animation; use At
  // to look at more points without that.
  Color Draw(Vec2 canvasPoint) {
    world.Frame(1.0 / 60);
    target->Render(world);
    return target->CanvasPixel(canvasPoint);
  }
  Color At(Vec2 canvasPoint) const { return target->CanvasPixel(canvasPoint); }

  static bool Near(Color a, Color b, float tolerance = 3.0f / 255) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }
  // Pixels in an output rectangle (x, y top-left) brighter than the background by a margin.
  int BrightPixels(int x0, int y0, int x1, int y1) const {
    // The right and bottom bounds are exclusive, and the rectangle is clamped to the 540 x 960
    // target, so one partly or wholly outside is allowed. Brightness is judged by the red channel
    // alone, which suits white text.
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, 960); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, 540); ++x) {
        if (target->PixelAt(x, y).r > 0.6f) ++count;
      }
    }
    return count;
  }

  // Declared before target, and so destroyed after it.
  engine::World world;
  std::unique_ptr<sdl::Offscreen> target;
  Color background;
};

::testing::AssertionResult SameColour(Color actual, Color expected) {
  // The tolerance lets a channel be off by three steps of 255 (0.0118) but not four (0.0157),
  // enough for rounding in blending. Alpha is not compared.
  if (std::abs(actual.r - expected.r) <= 0.015f && std::abs(actual.g - expected.g) <= 0.015f &&
      std::abs(actual.b - expected.b) <= 0.015f) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255
         << ") expected (" << expected.r * 255 << ", " << expected.g * 255 << ", "
         << expected.b * 255 << ")";
}

struct ShapeCase {
  const char* sprite;
  Vec2 position;
  Vec2 size;
};

// The outer probes lie 6 canvas units past the right and top edges, which is 3 output pixels. For
// the first tile, 100 units wide at the origin, that is (56, 0) and (0, 56). The shapes must stay
// far enough apart that no probe lands on a neighbour.
TEST_F(RenderTest, ShapesShowTheirColourAtTheCentreAndNothingBeyondTheEdge) {
  const ShapeCase cases[] = {
      {"tile", {0, 0}, {100, 100}},         {"", {-300, 500}, {120, 60}},
      {"circle", {300, 500}, {80, 80}},     {"panel", {0, -500}, {600, 300}},
      {"button", {-300, -800}, {200, 100}}, {"pill", {300, -800}, {200, 80}},
  };
  const Color colour = Color::FromRgb(0xef5350);
  for (const ShapeCase& c : cases) {
    AddImage(nullptr, c.sprite, c.position, c.size, colour);
  }
  Draw({0, 0});
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.sprite);
    EXPECT_TRUE(SameColour(At(c.position), colour));
    EXPECT_TRUE(SameColour(At({c.position.x + c.size.x * 0.5f + 6, c.position.y}), background));
    EXPECT_TRUE(SameColour(At({c.position.x, c.position.y + c.size.y * 0.5f + 6}), background));
  }
}

TEST_F(RenderTest, ArtIsFoundByItsIdWithOrWithoutAFolderAndUnknownIdsStillDraw) {
  sdl::SpriteCache& sprites = target->Renderer().GetPainter().Sprites();
  for (const char* id : {"gem", "icon/gem", "coin", "crown", "finger", "hammer", "arrow", "egg",
                         "gift", "star", "confetti", "tile", "circle"}) {
    EXPECT_TRUE(sprites.Knows(id)) << id;
  }
  EXPECT_FALSE(sprites.Knows("no_such_art"));
  EXPECT_FALSE(sprites.Knows("../../etc/passwd"));
  // The gem is blue art drawn untinted; an unknown id falls back to a visible card.
  AddImage(nullptr, "icon/gem", {-200, 0}, {200, 200}, Color::White());
  AddImage(nullptr, "no_such_art", {200, 0}, {200, 200}, Color::FromRgb(0x43a047));
  Draw({0, 0});
  // The probe is a little below the centre of the art. The white tint leaves the colours as they
  // are, so blue has to lead red by a clear margin.
  Color gem = At({-200, -20});
  EXPECT_GT(gem.b, gem.r + 0.2f);
  // The fallback card keeps the tint the image asked for.
  EXPECT_TRUE(SameColour(At({200, 0}), Color::FromRgb(0x43a047)));
}

TEST_F(RenderTest, RoundedCornersAreCutAndCircleCornersStayEmpty) {
  AddImage(nullptr, "tile", {0, 0}, {200, 200}, Color::White());
  AddImage(nullptr, "circle", {0, 400}, {200, 200}, Color::White());
  Draw({0, 0});
  // The tile spans -100 to 100, so this point is 2 units, one output pixel, in from both edges;
  // only rounding of the corner can leave it empty.
  EXPECT_TRUE(SameColour(At({-98, 98}), background));     // tile corner
  EXPECT_TRUE(SameColour(At({-98, 0}), Color::White()));  // tile edge middle
  // The point is 90 units from the circle's centre along both axes, about 127 in a straight line,
  // and the radius is 100.
  EXPECT_TRUE(SameColour(At({-90, 490}), background));    // circle's bounding-box corner
}

// Three ways to hide are drawn together: an inactive parent, a fading group at alpha 0 and a
// disabled component. Each has its own place, so a failure tells which one broke.
TEST_F(RenderTest, ANodeHiddenByItsParentDrawsNothing) {
  Node* parent = world.CreateNode("parent");
  AddImage(parent, "tile", {0, 0}, {100, 100}, Color::FromRgb(0x43a047));
  Node* group = world.CreateNode("group");
  group->AddComponent<engine::FadingGroup>()->SetAlpha(0);
  AddImage(group, "tile", {200, 0}, {100, 100}, Color::FromRgb(0x43a047));
  engine::Image* disabled =
      AddImage(nullptr, "tile", {-200, 0}, {100, 100}, Color::FromRgb(0x43a047));
  disabled->SetEnabled(false);
  parent->SetActive(false);
  Draw({0, 0});
  EXPECT_TRUE(SameColour(At({0, 0}), background));
  EXPECT_TRUE(SameColour(At({200, 0}), background));
  EXPECT_TRUE(SameColour(At({-200, 0}), background));

  // Switching the parent back on is enough for the child to show again; nothing is recreated.
  parent->SetActive(true);
  EXPECT_TRUE(SameColour(Draw({0, 0}), Color::FromRgb(0x43a047)));
}

// The mask spans x from -100 to 100 and the bar below it from -300 to 300. The probes at 140 and
// -140 are thus on the bar but outside the mask, and 80 is inside both. The second bar has the
// same size and no mask, and its probe at 250 proves the clip does not leak to other nodes.
TEST_F(RenderTest, ARectMaskClipsWhatIsBelowIt) {
  const Color red = Color::FromRgb(0xff0000);
  Node* view = world.CreateNode("view");
  view->SetLocalPosition({0, 300, 0});
  view->SetSizeDelta({200, 200});
  view->AddComponent<engine::RectMask>();
  AddImage(view, "", {0, 0}, {600, 100}, red);
  AddImage(nullptr, "", {0, -300}, {600, 100}, red);  // outside the mask: whole
  Draw({0, 0});
  EXPECT_TRUE(SameColour(At({80, 300}), red));
  EXPECT_TRUE(SameColour(At({140, 300}), background));
  EXPECT_TRUE(SameColour(At({-140, 300}), background));
  EXPECT_TRUE(SameColour(At({250, -300}), red));
}

TEST_F(RenderTest, FadingGroupsMultiplyIntoTheColour) {
  Node* outer = world.CreateNode("outer");
  outer->AddComponent<engine::FadingGroup>()->SetAlpha(0.5f);
  Node* inner = world.CreateNode("inner", outer);
  inner->AddComponent<engine::FadingGroup>()->SetAlpha(0.5f);
  AddImage(outer, "", {-200, 0}, {100, 100}, Color::White());
  AddImage(inner, "tile", {200, 0}, {100, 100}, Color::White());
  Draw({0, 0});
  // The expected result of white drawn at opacity a over the background. The nested groups give
  // 0.5 * 0.5 = 0.25, the outer one alone 0.5.
  auto blend = [&](float a) {
    return Color{background.r + (1 - background.r) * a, background.g + (1 - background.g) * a,
                 background.b + (1 - background.b) * a, 1};
  };
  EXPECT_TRUE(SameColour(At({-200, 0}), blend(0.5f)));
  EXPECT_TRUE(SameColour(At({200, 0}), blend(0.25f)));
}

// The red square covers x from -100 to 100 and the later blue one from -50 to 150. At 20 both are
// present and the override brings red to the front; at 130 there is only blue.
TEST_F(RenderTest, SortingOverrideDrawsAboveLaterSiblings) {
  engine::Image* lifted = AddImage(nullptr, "", {0, 0}, {200, 200}, Color::FromRgb(0xff0000));
  lifted->GetNode()->AddComponent<engine::SortingOverride>(5);
  AddImage(nullptr, "", {50, 0}, {200, 200}, Color::FromRgb(0x0000ff));
  AddImage(nullptr, "", {-300, 0}, {100, 100}, Color::FromRgb(0x00ff00));
  AddImage(nullptr, "", {-300, 0}, {100, 100}, Color::FromRgb(0x0000ff));
  Draw({0, 0});
  EXPECT_TRUE(SameColour(At({20, 0}), Color::FromRgb(0xff0000)));
  EXPECT_TRUE(SameColour(At({130, 0}), Color::FromRgb(0x0000ff)));
  EXPECT_TRUE(SameColour(At({-300, 0}), Color::FromRgb(0x0000ff)));  // tree order otherwise
}

// Each probe would give the other answer if its transform were ignored. The turned bar covers y
// from 250 to 550 and is 20 wide, so (0, 520) is on it and (120, 400) no longer is. The scaled
// square reaches 75 units from its centre instead of 25. With its pivot at the lower left, the
// last square covers -400 to -300 by -600 to -500; a centred pivot would have covered (-420,
// -620).
TEST_F(RenderTest, TransformsPlaceRotatedScaledAndPivotedRectangles) {
  const Color red = Color::FromRgb(0xff0000);
  Node* holder = world.CreateNode("holder");
  holder->SetLocalPosition({0, 400, 0});
  holder->SetLocalRotation(90);  // a wide bar becomes a tall one
  AddImage(holder, "", {0, 0}, {300, 20}, red);
  engine::Image* scaled = AddImage(nullptr, "", {0, -200}, {50, 50}, red);
  scaled->GetNode()->SetLocalScale(3);
  engine::Image* pivoted = AddImage(nullptr, "", {-400, -600}, {100, 100}, red);
  pivoted->GetNode()->SetPivot({0, 0});
  Draw({0, 0});
  EXPECT_TRUE(SameColour(At({0, 520}), red));
  EXPECT_TRUE(SameColour(At({120, 400}), background));
  EXPECT_TRUE(SameColour(At({70, -200}), red));    // beyond the unscaled 25
  EXPECT_TRUE(SameColour(At({-350, -550}), red));  // up and right of the pivot
  EXPECT_TRUE(SameColour(At({-420, -620}), background));
}

TEST_F(RenderTest, FillAmountsCutTheImage) {
  const Color green = Color::FromRgb(0x43a047);
  engine::Image* bar = AddImage(nullptr, "", {0, 400}, {400, 60}, green);
  bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
  // The bar runs from -200 to 200, so a quarter filled from the left ends at -100: -150 is inside
  // and 0 is not.
  bar->SetFillAmount(0.25f);
  engine::Image* pie = AddImage(nullptr, "circle", {0, -200}, {300, 300}, green);
  pie->SetFillMethod(engine::Image::FillMethod::Radial360);
  pie->SetFillAmount(0.25f);  // clockwise from the top: the upper-right quarter
  engine::Image* column = AddImage(nullptr, "tile", {300, 0}, {100, 300}, green);
  column->SetFillMethod(engine::Image::FillMethod::Vertical);
  // Filled from the bottom: of the span -150 to 150, the half up to 0 is drawn.
  column->SetFillAmount(0.5f);
  Draw({0, 0});
  EXPECT_TRUE(SameColour(At({-150, 400}), green));
  EXPECT_TRUE(SameColour(At({0, 400}), background));
  EXPECT_TRUE(SameColour(At({60, -140}), green));
  EXPECT_TRUE(SameColour(At({-60, -140}), background));
  EXPECT_TRUE(SameColour(At({60, -260}), background));
  EXPECT_TRUE(SameColour(At({300, -80}), green));
  EXPECT_TRUE(SameColour(At({300, 80}), background));
}

struct TextCase {
  const char* language;
  const char* text;
};

TEST_F(RenderTest, TextPixelsAppearInsideTheLabelRectangleOnly) {
  const TextCase cases[] = {
      {"English", "Play again"},         {"Chinese", "再玩一次"},
      {"Japanese", "もう一度プレイ"},    {"Russian", "Играть снова"},
      {"Portuguese", "Jogar novamente"}, {"Number", "1.024K"},
  };
  int i = 0;
  for (const TextCase& c : cases) {
    // Centres step down by 260 for labels 160 high, which leaves 100 canvas units, or 50 output
    // pixels, between neighbours for the spill check. The loop below has to use the same formula
    // to find them again.
    AddText({0, 700.0f - 260.0f * i}, {800, 160}, c.text, 72);
    ++i;
  }
  Draw({0, 0});
  engine::CanvasFit fit = target->Fit();
  i = 0;
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.language);
    // For the first label the corners (-400, 780) and (400, 620) become (70, 90) and (470, 170) in
    // the output. The canvas y grows upwards and the output y downwards, so the top left takes the
    // larger canvas y.
    Vec2 topLeft = fit.CanvasToWindow({-400, 700.0f - 260.0f * i + 80});
    Vec2 bottomRight = fit.CanvasToWindow({400, 700.0f - 260.0f * i - 80});
    int x0 = static_cast<int>(topLeft.x);
    int y0 = static_cast<int>(topLeft.y);
    int x1 = static_cast<int>(bottomRight.x);
    int y1 = static_cast<int>(bottomRight.y);
    EXPECT_GT(BrightPixels(x0, y0, x1, y1), 150);
    // Centred: about as much ink left and right of the middle.
    int mid = (x0 + x1) / 2;
    int left = BrightPixels(x0, y0, mid, y1);
    int right = BrightPixels(mid, y0, x1, y1);
    // Fails once one half holds about twice the ink of the other: 400 against 200 differs by 200,
    // which is not below 600 / 3.
    EXPECT_LT(std::abs(left - right), (left + right) / 3);
    // Nothing spills into the band between labels.
    EXPECT_EQ(BrightPixels(0, y1 + 2, 540, y1 + 20), 0);
    ++i;
  }
}

TEST_F(RenderTest, BestFitShrinksALongNumberIntoItsTile) {
  for (bool bestFit : {true, false}) {
    SCOPED_TRACE(bestFit ? "best fit" : "plain");
    engine::Text* label = AddText({0, bestFit ? 300.0f : -300.0f}, {90, 60}, "1048576", 40);
    label->SetBestFit(bestFit);
    // Wrapping is off so that a number too long for the box runs out sideways instead of breaking
    // into lines.
    label->SetWrap(false);
  }
  Draw({0, 0});
  engine::CanvasFit fit = target->Fit();
  for (bool bestFit : {true, false}) {
    SCOPED_TRACE(bestFit ? "best fit" : "plain");
    float y = bestFit ? 300.0f : -300.0f;
    Vec2 left = fit.CanvasToWindow({-45, y + 30});
    Vec2 right = fit.CanvasToWindow({45, y - 30});
    // The box's right edge falls at 292.5 and is cut to 292; since the bound is exclusive, the
    // added 1 keeps that half-covered column in the count.
    int inside = BrightPixels(static_cast<int>(left.x), static_cast<int>(left.y),
                              static_cast<int>(right.x) + 1, static_cast<int>(right.y));
    Vec2 bandTop = fit.CanvasToWindow({0, y + 60});
    Vec2 bandBottom = fit.CanvasToWindow({0, y - 60});
    // The band spans the full width and contains the box, so equal counts mean that no ink lies
    // outside it.
    int band = BrightPixels(0, static_cast<int>(bandTop.y), 540, static_cast<int>(bandBottom.y));
    EXPECT_GT(inside, 30);
    if (bestFit) {
      EXPECT_EQ(inside, band);
    } else {
      EXPECT_GT(band, inside) << "without best fit the number spills over";
    }
  }
}

TEST_F(RenderTest, AStillFrameKeepsItsFingerprintAndAChangeAltersIt) {
  engine::Image* tile = AddImage(nullptr, "tile", {0, 0}, {100, 100}, Color::White());
  AddText({0, 200}, {300, 100}, "2048", 48);
  world.Frame(1.0 / 60);
  // Prepare gives a fingerprint of what would be drawn, without the test having to compare pixels.
  std::uint64_t first = target->Renderer().Prepare(world, target->Fit());
  world.Frame(1.0 / 60);
  // World time has moved on by a frame, so equality also shows that the passing of time alone does
  // not alter the fingerprint.
  EXPECT_EQ(target->Renderer().Prepare(world, target->Fit()), first);
  tile->SetColor(Color::FromRgb(0x123456));
  world.Frame(1.0 / 60);
  EXPECT_NE(target->Renderer().Prepare(world, target->Fit()), first);
}

TEST_F(RenderTest, ParticlesAreDrawnWhereTheyAreAndFadeAway) {
  Node* node = world.CreateNode("burst");
  node->SetLocalPosition({200, -300, 0});
  engine::ParticleBurst::Settings settings;
  settings.count = 12;
  // Equal minimum and maximum leave nothing to vary, which makes the position and size of the
  // particles predictable.
  settings.speedMin = settings.speedMax = 0;  // they stay at the origin
  settings.gravity = 0;
  settings.sizeMin = settings.sizeMax = 60;
  settings.lifetime = 0.5f;
  settings.color = settings.colorVariant = Color::FromRgb(0xff0000);
  auto* burst = node->AddComponent<engine::ParticleBurst>(settings);
  burst->Play();
  EXPECT_TRUE(SameColour(Draw({200, -300}), Color::FromRgb(0xff0000)));
  // Particles of size 60 reach 30 units from the origin, so 80 below it must be empty.
  EXPECT_TRUE(SameColour(At({200, -380}), background));
  // Forty frames are about 0.67 s, past the 0.5 s lifetime.
  for (int i = 0; i < 40; ++i)
    world.Frame(1.0 / 60);
  EXPECT_TRUE(SameColour(Draw({200, -300}), background));
}

struct RichCase {
  const char* input;
  const char* text;
  // True when one colour mark encloses the entire text and its colour is handed back through the
  // second argument.
  bool coloured;
};

TEST(RichText, MarksAreRemovedAndAWholeTextColourIsKept) {
  const RichCase cases[] = {
      {"<color=green>CHANGING MAP PREF</color>", "CHANGING MAP PREF", true},
      {"plain", "plain", false},
      {"a <color=#ff0000>red</color> word", "a red word", false},
      {"<b>bold</b> 3 < 4", "bold 3 < 4", false},
      {"<color=green>unclosed", "unclosed", false},
  };
  for (const RichCase& c : cases) {
    SCOPED_TRACE(c.input);
    // White is the value for "no colour given": the parser leaves it alone in that case, so a case
    // that marks its text white could not be told apart.
    Color colour = Color::White();
    EXPECT_EQ(sdl::NodeRenderer::StripRichText(c.input, &colour), c.text);
    EXPECT_EQ(!(colour == Color::White()), c.coloured);
  }
}

// The outer red mark is cut in two by the blue one inside it. Offsets count in the stripped text,
// with the end exclusive: "ab" is 1 to 3, "cd" 3 to 5 and "ef" 5 to 7. As x and y lie outside the
// marks, the whole-text colour stays white.
TEST(RichText, InnerMarksGiveNonOverlappingSpans) {
  std::vector<sdl::TextStyle::Span> spans;
  Color whole = Color::White();
  std::string plain = sdl::NodeRenderer::StripRichText(
      "x<color=red>ab<color=blue>cd</color>ef</color>y", &whole, &spans);
  EXPECT_EQ(plain, "xabcdefy");
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].begin, 1u);
  EXPECT_EQ(spans[0].end, 3u);
  EXPECT_EQ(spans[1].begin, 3u);
  EXPECT_EQ(spans[1].end, 5u);
  EXPECT_GT(spans[1].color.b, 0.5f);
  EXPECT_EQ(spans[2].begin, 5u);
  EXPECT_EQ(spans[2].end, 7u);
  EXPECT_GT(spans[2].color.r, 0.5f);
  EXPECT_TRUE(whole == Color::White());
}

TEST_F(RenderTest, AColourMarkInsideATextColoursOnlyItsWords) {
  AddText({0, 0}, {900, 120}, "white <color=#ff0000>RED RED</color> white", 72);
  Draw({0, 0});
  engine::CanvasFit fit = target->Fit();
  Vec2 topLeft = fit.CanvasToWindow({-450, 60});
  Vec2 bottomRight = fit.CanvasToWindow({450, -60});
  int red = 0;
  int white = 0;
  // The starting extremes lie beyond any pixel, so the first red one sets both. With no red at all
  // they stay, and the comparisons with the middle fail.
  float redLeft = 1e9f;
  float redRight = -1e9f;
  for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y) {
    for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x) {
      Color c = target->PixelAt(x, y);
      // The strict limits pass over the blended pixels at glyph edges, which count as neither
      // colour.
      if (c.r > 0.8f && c.g < 0.25f && c.b < 0.25f) {
        ++red;
        redLeft = std::min(redLeft, static_cast<float>(x));
        redRight = std::max(redRight, static_cast<float>(x));
      } else if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) {
        ++white;
      }
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(white, 100);
  // The red words sit in the middle of the line, not at either end.
  float mid = (topLeft.x + bottomRight.x) * 0.5f;
  EXPECT_LT(redLeft, mid);
  EXPECT_GT(redRight, mid);
  // The label covers output x from 45 to 495, so the red words must lie between 105 and 435.
  EXPECT_GT(redLeft, topLeft.x + 60);
  EXPECT_LT(redRight, bottomRight.x - 60);
}

}  // namespace

namespace {

// The leftmost and rightmost bright columns and the top and bottom bright rows of an output
// rectangle; all -1 when it holds no ink.
struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
  // Both end columns count, so ink one pixel wide gives 1.
  int Width() const { return left < 0 ? 0 : right - left + 1; }
  int Height() const { return top < 0 ? 0 : bottom - top + 1; }
};

// Rows are scanned downwards, so the first row with ink is the top and each later one moves the
// bottom. Columns start over in every row and need a real minimum and maximum. It uses the same
// 0.6 limit on red as BrightPixels.
Ink InkIn(const sdl::Offscreen& target, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = std::max(y0, 0); y < std::min(y1, 960); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, 540); ++x) {
      if (target.PixelAt(x, y).r <= 0.6f) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  }
  return ink;
}

// With the world's text scale at 1.25 every label is drawn larger; one that would then overflow
// its rectangle shrinks to fit it, but never below the size it has without the scale; the next
// frame shows the change.
TEST_F(RenderTest, LargerTextGrowsEveryLabelWithinItsRectangle) {
  struct Case {
    const char* text;
    Vec2 position;
    Vec2 size;
    bool bestFit;
    // Such a label has no room to grow in width, so its height is checked instead of its growth.
    bool fillsItsBox;  // at its own size the text already fills the rectangle's width
  };
  // The positions keep the measured bands apart: each reaches 40 units above and below its box,
  // for example 480 to 720 for the first and 130 to 370 for the second.
  const Case cases[] = {
      {"Play", {0, 600}, {800, 160}, false, false},
      {"Settings", {0, 250}, {800, 160}, true, false},
      {"Highest Score", {0, -100}, {430, 110}, false, true},
      {"Achievements", {0, -450}, {380, 110}, true, true},
  };
  std::vector<engine::Text*> labels;
  for (const Case& c : cases) {
    engine::Text* label = AddText(c.position, c.size, c.text, 64);
    label->SetBestFit(c.bestFit);
    label->SetWrap(false);
    labels.push_back(label);
  }
  engine::CanvasFit fit = target->Fit();
  auto measure = [&](const Case& c) {
    // The rectangle and a band around it: ink outside the rectangle is a spill.
    Vec2 bandTopLeft = fit.CanvasToWindow({-540, c.position.y + c.size.y * 0.5f + 40});
    Vec2 bandBottomRight = fit.CanvasToWindow({540, c.position.y - c.size.y * 0.5f - 40});
    return InkIn(*target, static_cast<int>(bandTopLeft.x), static_cast<int>(bandTopLeft.y),
                 static_cast<int>(bandBottomRight.x), static_cast<int>(bandBottomRight.y));
  };
  world.Frame(1.0 / 60);
  // Taken before the scale changes, as the reference for the later comparison.
  const std::uint64_t plainPrint = target->Renderer().Prepare(world, fit);
  Draw({0, 0});
  std::vector<Ink> plain;
  for (const Case& c : cases)
    plain.push_back(measure(c));

  world.Instance<engine::TextScale>().factor = 1.25f;
  world.Frame(1.0 / 60);
  EXPECT_NE(target->Renderer().Prepare(world, fit), plainPrint) << "the change is drawn at once";
  Draw({0, 0});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.text);
    const Ink large = measure(c);
    ASSERT_GT(plain[i].Width(), 0);
    Vec2 boxLeft = fit.CanvasToWindow({c.position.x - c.size.x * 0.5f, 0});
    Vec2 boxRight = fit.CanvasToWindow({c.position.x + c.size.x * 0.5f, 0});
    // One pixel of slack covers the cut to whole numbers. The 430-wide box runs from 162.5 to
    // 377.5, so ink may lie between 161 and 378.
    EXPECT_GE(large.left, static_cast<int>(boxLeft.x) - 1) << "stays in its rectangle";
    EXPECT_LE(large.right, static_cast<int>(boxRight.x) + 1) << "stays in its rectangle";
    if (c.fillsItsBox) {
      EXPECT_GE(large.Height(), plain[i].Height()) << "never smaller than without the scale";
    } else {
      // Widths are measured in whole pixels, so the ratio may lie anywhere from 1.17 to 1.33.
      EXPECT_NEAR(static_cast<float>(large.Width()) / static_cast<float>(plain[i].Width()), 1.25f,
                  0.08f);
      EXPECT_GT(large.Height(), plain[i].Height());
    }
  }
  const std::vector<sdl::PaintItem>& items = target->Renderer().Items();
  ASSERT_FALSE(items.empty());
  // The scale enters the paint item (64 * 1.25 = 80) and is not written back to the component,
  // which still reports 64. Otherwise the size could grow again with each frame.
  EXPECT_FLOAT_EQ(items.front().fontSize, 64 * 1.25f) << "the label keeps its own size";
  EXPECT_EQ(labels.front()->GetFontSize(), 64);

  world.Instance<engine::TextScale>().factor = 1.0f;
  Draw({0, 0});
  EXPECT_EQ(measure(cases[0]).Width(), plain[0].Width()) << "and back";
}

}  // namespace
