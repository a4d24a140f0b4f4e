// Keyboard and controller focus over the buttons, and the mouse's hover.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/FocusNavigator.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Toggle.h"

using namespace engine;

namespace {

// --- the order, from rectangles alone (canvas space, y up: x, bottom, width, height)

struct OrderCase {
  const char* name;
  std::vector<Rect> rects;
  // Indices into rects in the expected focus order, not positions: {1, 2, 0} means that rects[1]
  // gets the focus first and rects[0] last.
  std::vector<int> order;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the struct's own namespace.
// Without it a failing case would be shown as raw bytes instead of by its name.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class FocusOrderCase : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FocusOrderCase, RowsTopDownThenLeftToRight) {
  EXPECT_EQ(FocusOrder(GetParam().rects), GetParam().order);
}

// The last argument turns each case name into part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FocusOrderCase,
    ::testing::Values(
        OrderCase{"ColumnGivenOutOfOrder",
                  {{0, -300, 400, 100}, {0, 100, 400, 100}, {0, -100, 400, 100}},
                  {1, 2, 0}},
        // Side by side at different heights: one row, by the horizontal centre.
        OrderCase{"RowOfUnevenHeights",
                  {{300, 0, 200, 100}, {-500, -20, 200, 160}, {-100, 10, 200, 80}},
                  {1, 2, 0}},
        OrderCase{
            "Grid",
            {{200, -200, 150, 150}, {0, 0, 150, 150}, {0, -200, 150, 150}, {200, 0, 150, 150}},
            {1, 3, 2, 0}},
        // A close button at the top right comes before the wide button under the title.
        OrderCase{
            "CloseCornerThenWideThenPair",
            {{-300, -400, 250, 100}, {50, -400, 250, 100}, {-300, 0, 600, 120}, {350, 300, 80, 80}},
            {3, 2, 0, 1}},
        OrderCase{"None", {}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

struct MoveCase {
  const char* name;
  // Index into kPopup of the focused rectangle, or -1 when nothing has the focus yet.
  int from;
  Key key;
  // Expected index into kPopup; -1 means that the key moves nothing, which differs from staying on
  // the same button.
  int to;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

// Two buttons side by side on top (0 left, 1 right), one wide button under them (2), and one
// more at the bottom left (3).
const std::vector<Rect> kPopup{
    {-300, 200, 250, 100}, {50, 200, 250, 100}, {-300, 0, 600, 100}, {-300, -200, 200, 100}};

class FocusMoveCase : public ::testing::TestWithParam<MoveCase> {};

// kPopup is already listed in focus order, so Next and Previous are plain steps of one index with
// a wrap at the ends, while Up and Down depend on the geometry.
TEST_P(FocusMoveCase, MovesAndWraps) {
  EXPECT_EQ(NextFocus(kPopup, GetParam().from, GetParam().key), GetParam().to);
}

// Horizontal centres in kPopup are -175, 175, 0 and -200. Up from the wide button (0) is equally
// far from both top buttons, and the earlier one, 0, is expected. Down from the bottom button
// (-200) wraps to the top row and lands on 0, which is 25 away, rather than on 1, which is 375
// away.
INSTANTIATE_TEST_SUITE_P(Keys, FocusMoveCase,
                         ::testing::Values(MoveCase{"NextFromNoneIsFirst", -1, Key::Next, 0},
                                           MoveCase{"DownFromNoneIsFirst", -1, Key::Down, 0},
                                           MoveCase{"PreviousFromNoneIsLast", -1, Key::Previous, 3},
                                           MoveCase{"UpFromNoneIsLast", -1, Key::Up, 3},
                                           MoveCase{"NextWalksTheOrder", 1, Key::Next, 2},
                                           MoveCase{"NextWrapsToFirst", 3, Key::Next, 0},
                                           MoveCase{"PreviousWrapsToLast", 0, Key::Previous, 3},
                                           MoveCase{"RightIsNext", 0, Key::Right, 1},
                                           MoveCase{"LeftIsPrevious", 2, Key::Left, 1},
                                           MoveCase{"DownFromRightGoesToTheWideOne", 1, Key::Down,
                                                    2},
                                           MoveCase{"UpFromWideGoesToTheNearest", 2, Key::Up, 0},
                                           MoveCase{"DownFromBottomWrapsToTop", 3, Key::Down, 0},
                                           MoveCase{"UpFromTopWrapsToBottom", 1, Key::Up, 3},
                                           MoveCase{"DigitMovesNothing", 0, Key::Digit1, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

// With an empty list even Next from no focus must give -1, since index 0 would already lie past
// the end.
TEST(FocusMove, NothingToFocus) {
  EXPECT_EQ(NextFocus({}, -1, Key::Next), -1);
}

// --- the navigator in a world

class FocusTest : public EngineFixture {
 protected:
  // The position is the button's centre, relative to the parent if there is one. Each click
  // appends the button's name to clicks, so a test can check which buttons were pressed and in
  // what order. The handler copies the name because the reference parameter is gone by the time a
  // click comes.
  Button* MakeButton(const std::string& name, Vec2 at, Node* parent = nullptr,
                     Vec2 size = {200, 100}) {
    Node* n = world.CreateNode(name, parent);
    n->SetSizeDelta(size);
    n->SetLocalPosition(Vec3(at));
    n->AddComponent<Image>();
    auto* b = n->AddComponent<Button>();
    b->onClick.Add([this, name] { clicks.push_back(name); });
    return b;
  }
  // A full-canvas dimming mask with a popup of two buttons on it.
  Node* OpenPopup() {
    // The mask has an Image but no Button, so it covers what lies under it without taking the
    // focus itself. Tests call this after making the buttons that it is to cover.
    Node* mask = world.CreateNode("mask");
    mask->SetSizeDelta({1080, 1920});
    mask->AddComponent<Image>();
    MakeButton("yes", {-150, 0}, mask);
    MakeButton("no", {150, 0}, mask);
    return mask;
  }
  // An empty result stands for no focus, so tests can compare names without a null check.
  std::string FocusedName() {
    Component* c = focus().Focused();
    return c ? c->GetNode()->GetName() : "";
  }
  // Runs one frame after the key, so the name returned is the focus after the world has stepped.
  // Tests that need to know whether the key was taken call KeyDown directly, because its result is
  // dropped here.
  std::string Press(Key key) {
    input().KeyDown(key);
    Step();
    return FocusedName();
  }
  Input& input() { return world.GetInput(); }
  FocusNavigator& focus() { return input().Focus(); }
  // Looked up anew at each call. Tests assert that the overlay nodes exist before they first read
  // them through this or Light().
  Node* Ring() { return world.FindNode("FocusOverlay/ring"); }
  Node* Light() { return world.FindNode("FocusOverlay/hover"); }
  std::vector<std::string> clicks;
};

// The first Down only gives the focus to the top button; later ones move it, and the ends wrap
// both ways. KeyDown returns true for Confirm because the focused button used it up.
TEST_F(FocusTest, ArrowsWalkTheButtonsAndConfirmPressesTheFocusedOne) {
  MakeButton("top", {0, 300});
  MakeButton("middle", {0, 0});
  MakeButton("bottom", {0, -300});
  EXPECT_EQ(FocusedName(), "");
  EXPECT_EQ(Press(Key::Down), "top");
  EXPECT_EQ(Press(Key::Down), "middle");
  EXPECT_EQ(Press(Key::Next), "bottom");
  EXPECT_EQ(Press(Key::Down), "top");
  EXPECT_EQ(Press(Key::Up), "bottom");
  EXPECT_TRUE(input().KeyDown(Key::Confirm));
  EXPECT_EQ(clicks, (std::vector<std::string>{"bottom"}));
}

// A button exists, but no navigation key has been pressed, so nothing is focused and the false
// result leaves Confirm to other handlers.
TEST_F(FocusTest, ConfirmWithoutAShownFocusGoesToTheHandlers) {
  MakeButton("only", {0, 0});
  EXPECT_FALSE(input().KeyDown(Key::Confirm));
  EXPECT_TRUE(clicks.empty());
}

// Covers both ways of having no candidate: no buttons at all, then a single one that is not
// interactable.
TEST_F(FocusTest, NavigationKeysAreNotTakenWhenNothingCanBeFocused) {
  EXPECT_FALSE(input().KeyDown(Key::Down));
  Button* off = MakeButton("off", {0, 0});
  off->SetInteractable(false);
  EXPECT_FALSE(input().KeyDown(Key::Next));
  EXPECT_EQ(FocusedName(), "");
}

// The canvas is 1080 wide, so the button at x 2000 lies wholly outside it. The third press coming
// back to "a" shows that the cycle holds two buttons only.
TEST_F(FocusTest, DisabledHiddenAndOffCanvasButtonsAreSkipped) {
  MakeButton("a", {-300, 0});
  MakeButton("disabled", {-100, 0})->SetInteractable(false);
  MakeButton("hidden", {100, 0})->GetNode()->SetActive(false);
  MakeButton("offCanvas", {2000, 0});  // a pager's next page
  MakeButton("b", {300, 0});
  EXPECT_EQ(Press(Key::Right), "a");
  EXPECT_EQ(Press(Key::Right), "b");
  EXPECT_EQ(Press(Key::Right), "a");
}

// Four presses go round the popup twice, so a leak to the covered button at either end would show
// up.
TEST_F(FocusTest, AnOpenPopupConfinesTheFocusToItsOwnButtons) {
  MakeButton("underneath", {0, 300});
  OpenPopup();
  Step();
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i)
    seen.push_back(Press(Key::Next));
  EXPECT_EQ(seen, (std::vector<std::string>{"yes", "no", "yes", "no"}));
  input().KeyDown(Key::Confirm);
  EXPECT_EQ(clicks, (std::vector<std::string>{"no"}));
}

TEST_F(FocusTest, AFocusCoveredByAPopupMovesIntoItAndBackWhenItCloses) {
  MakeButton("left", {-300, 600});
  MakeButton("right", {300, 600});
  EXPECT_EQ(Press(Key::Next), "left");
  EXPECT_EQ(Press(Key::Next), "right");
  Node* popup = OpenPopup();
  // No key is pressed here: the navigator notices the cover by itself in a periodic check. One
  // frame more than the interval makes sure that a check has run.
  Step(static_cast<int>(FocusNavigator::kCheckEveryFrames) + 1);
  EXPECT_EQ(FocusedName(), "yes");
  popup->Destroy();
  Step(2);
  // The focus comes back to the first button in order, not to "right", which had it before the
  // popup opened.
  EXPECT_EQ(FocusedName(), "left");
}

// Down focuses "a" while the tap lands on "b", so a Confirm that still pressed the hidden focus
// would add "a" to clicks.
TEST_F(FocusTest, APointerPressHidesTheFocusRing) {
  MakeButton("a", {0, 0});
  MakeButton("b", {0, -300});
  Press(Key::Down);
  ASSERT_NE(Ring(), nullptr);
  EXPECT_TRUE(Ring()->IsActiveSelf());
  input().PointerDown({0, -300});
  input().PointerUp({0, -300});
  Step();
  EXPECT_FALSE(focus().IsShown());
  EXPECT_FALSE(Ring()->IsActiveSelf());
  // Confirm now presses nothing: the tap did its own click only.
  EXPECT_FALSE(input().KeyDown(Key::Confirm));
  EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
}

// The button's top edge is at 200 + 60 = 260 and its left edge at 100 - 150 = -50. Each bar's
// centre must lie beyond its edge by the gap, less one unit of tolerance.
TEST_F(FocusTest, TheRingSurroundsTheFocusedButton) {
  MakeButton("a", {100, 200}, nullptr, {300, 120});
  Press(Key::Next);
  Node* top = world.FindNode("FocusOverlay/ring/bars/top");
  Node* left = world.FindNode("FocusOverlay/ring/bars/left");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(left, nullptr);
  // Outside the button's edges by the gap, over its whole width.
  EXPECT_GT(top->GetPosition().y, 200 + 60 + FocusNavigator::kRingGap - 1);
  EXPECT_LT(left->GetPosition().x, 100 - 150 - FocusNavigator::kRingGap + 1);
  EXPECT_GE(top->GetSize().x, 300 + 2 * FocusNavigator::kRingGap);
}

// The ring's shape follows the focused button's sprite, and just one of the two variants is active
// at a time. The hover light copies the sprite and size of the button under the mouse, so it has
// to change again when the mouse moves on to the square one.
TEST_F(FocusTest, ARoundButtonGetsARoundRingAndItsOwnShapeLit) {
  Button* round = MakeButton("round", {0, 300}, nullptr, {120, 120});
  round->GetNode()->GetComponent<Image>()->SetSprite("circle");
  MakeButton("square", {0, -300});
  Press(Key::Next);
  EXPECT_TRUE(world.FindNode("FocusOverlay/ring/round")->IsActiveSelf());
  EXPECT_FALSE(world.FindNode("FocusOverlay/ring/bars")->IsActiveSelf());
  Press(Key::Next);
  EXPECT_FALSE(world.FindNode("FocusOverlay/ring/round")->IsActiveSelf());
  EXPECT_TRUE(world.FindNode("FocusOverlay/ring/bars")->IsActiveSelf());
  input().PointerHover({0, 300});
  ASSERT_NE(Light(), nullptr);
  EXPECT_EQ(Light()->GetComponent<Image>()->GetSprite(), "circle");
  EXPECT_NEAR(Light()->GetSize().x, 120, 0.5f);
  input().PointerHover({0, -300});
  EXPECT_EQ(Light()->GetComponent<Image>()->GetSprite(), "");
}

// A disabled button counts as nothing under the mouse: the light goes out rather than staying on
// the last button.
TEST_F(FocusTest, HoverLightsTheButtonUnderTheMouseOnly) {
  MakeButton("a", {0, 0});
  MakeButton("off", {0, 300})->SetInteractable(false);
  input().PointerHover({10, 10});
  ASSERT_NE(focus().Hovered(), nullptr);
  EXPECT_EQ(focus().Hovered()->GetNode()->GetName(), "a");
  ASSERT_NE(Light(), nullptr);
  EXPECT_TRUE(Light()->IsActiveSelf());
  input().PointerHover({0, 300});
  EXPECT_EQ(focus().Hovered(), nullptr);
  EXPECT_FALSE(Light()->IsActiveSelf());
  input().PointerHover({0, 0});
  input().PointerLeft();
  EXPECT_EQ(focus().Hovered(), nullptr);
}

// The mask reaches up to y 960, so it lies over the button at 600 and takes the hover, although it
// is no button itself.
TEST_F(FocusTest, HoverStopsAtAMaskOverTheButton) {
  MakeButton("underneath", {0, 600});
  OpenPopup();
  input().PointerHover({0, 600});
  EXPECT_EQ(focus().Hovered(), nullptr);
  input().PointerHover({150, 0});
  ASSERT_NE(focus().Hovered(), nullptr);
  EXPECT_EQ(focus().Hovered()->GetNode()->GetName(), "no");
}

// A click that opens a popup over the still mouse: the light leaves the covered button at once
// (it was drawn across the popup) and lights what the mouse is over now.
TEST_F(FocusTest, APopupOpenedUnderTheStillMouseTakesTheLightOffTheCoveredButton) {
  MakeButton("buy", {0, 600});
  input().PointerHover({0, 600});
  ASSERT_NE(focus().Hovered(), nullptr);
  OpenPopup();
  // The pointer sends no new event, so only the periodic check can find that the button is now
  // covered.
  Step(static_cast<int>(FocusNavigator::kCheckEveryFrames) + 1);
  EXPECT_EQ(focus().Hovered(), nullptr);
  EXPECT_FALSE(Light()->IsActiveSelf());
}

TEST_F(FocusTest, AButtonDisabledUnderTheMouseLosesItsLight) {
  Button* b = MakeButton("a", {0, 0});
  input().PointerHover({0, 0});
  ASSERT_NE(focus().Hovered(), nullptr);
  b->SetInteractable(false);
  // A single frame is enough here, whereas a button that gets covered may wait for the next
  // periodic check.
  Step();
  EXPECT_EQ(focus().Hovered(), nullptr);
  EXPECT_FALSE(Light()->IsActiveSelf());
}

// The toggle's node has no Button, so the focus must accept toggles in their own right. It starts
// off, and one Confirm turns it on.
TEST_F(FocusTest, TogglesTakeTheFocusAndConfirmFlipsThem) {
  Node* n = world.CreateNode("sound");
  n->SetSizeDelta({200, 100});
  n->AddComponent<Image>();
  auto* toggle = n->AddComponent<Toggle>();
  EXPECT_EQ(Press(Key::Next), "sound");
  input().KeyDown(Key::Confirm);
  EXPECT_TRUE(toggle->IsOn());
}

}  // namespace
