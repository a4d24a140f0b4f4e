/*
 * Checks how pointer presses, drags and keys find their target in the node tree, and how window
 * points map to the canvas. Presses and keys both go from the top-most drawn node downwards until
 * something takes or blocks them, so tree order, sorting layers, fading groups and inactive nodes
 * matter to both. Handlers run inside the input call itself, which lets most tests check a list of
 * names at once. A frame is stepped only for work that waits for one, such as laying out pages,
 * sliding, or ending the back key.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/EventTrigger.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "engine/Node.h"
#include "engine/Pager.h"
#include "engine/SortingOverride.h"

using namespace engine;

namespace {

// Button tests share one list, `clicks`, which holds the names in the order the clicks came, so
// one comparison shows both who was clicked and who was not.
class InputTest : public EngineFixture {
 protected:
  // A 200 x 200 button centred at `at` under parent, recording its clicks by name.
  Button* MakeButton(const std::string& name, Vec2 at, Node* parent = nullptr) {
    Node* n = world.CreateNode(name, parent);
    n->SetSizeDelta({200, 200});
    n->SetLocalPosition(Vec3(at));
    n->AddComponent<Image>();
    auto* b = n->AddComponent<Button>();
    // `name` is copied into the callback because the caller's string may be gone by the time a
    // click comes.
    b->onClick.Add([this, name] { clicks.push_back(name); });
    return b;
  }
  // Press and release at one point with no frame between them, so a click must not depend on a
  // step.
  void Tap(Vec2 at) {
    world.GetInput().PointerDown(at);
    world.GetInput().PointerUp(at);
  }
  Input& input() { return world.GetInput(); }
  std::vector<std::string> clicks;
};

// "below" spans x from -100 to 100 and "above" from -50 to 150. A tap at 40 is inside both and
// goes to the later one, -80 is inside "below" only, and (500, 500) hits neither.
TEST_F(InputTest, TopMostTargetTakesTheClick) {
  MakeButton("below", {0, 0});
  MakeButton("above", {50, 0});
  Tap({40, 0});
  Tap({-80, 0});  // only the lower one is there
  Tap({500, 500});
  EXPECT_EQ(clicks, (std::vector<std::string>{"above", "below"}));
}

TEST_F(InputTest, SortingOverrideLiftsAnEarlierSiblingAbove) {
  Button* early = MakeButton("early", {0, 0});
  MakeButton("late", {0, 0});
  early->GetNode()->AddComponent<SortingOverride>(50);
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"early"}));
  // Removing the layer puts it back in tree order.
  early->GetNode()->GetComponent<SortingOverride>()->Destroy();
  // The removal gets a frame to take effect before the order is tested again.
  Step();
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"early", "late"}));
}

// Three taps give two clicks. The first passes through the group to "below", the second is caught
// by the group's button but does not click, and the third clicks "above". Not blocking and not
// interactable are therefore different: only the first lets the press go on down.
TEST_F(InputTest, FadingGroupThatDoesNotBlockLetsPressesThrough) {
  MakeButton("below", {0, 0});
  Node* overlay = world.CreateNode("overlay");
  auto* group = overlay->AddComponent<FadingGroup>();
  MakeButton("above", {0, 0}, overlay);
  group->SetBlocksInput(false);
  Tap({0, 0});
  group->SetBlocksInput(true);
  group->SetInteractable(false);
  Tap({0, 0});  // reaches the upper button, which may not click
  group->SetInteractable(true);
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"below", "above"}));
}

// An image without any handler still stops a press, which is what makes a dimming mask modal.
// Deactivating the node or clearing its raycast target each opens the way to the button, hence two
// clicks in the end.
TEST_F(InputTest, PlainImageIsModalAndInactiveNodesAreNeverHit) {
  MakeButton("button", {0, 0});
  Node* mask = world.CreateNode("mask");
  mask->SetSizeDelta({1080, 1920});
  mask->AddComponent<Image>();
  Tap({0, 0});
  EXPECT_TRUE(clicks.empty());
  mask->SetActive(false);
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"button"}));
  mask->SetActive(true);
  mask->GetComponent<Image>()->SetRaycastTarget(false);
  Tap({0, 0});
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(InputTest, HandlerThatDeclinesPassesThePressDown) {
  MakeButton("below", {0, 0});
  Node* top = world.CreateNode("top");
  top->SetSizeDelta({200, 200});
  top->AddComponent<Image>();
  top->AddComponent<EventTrigger>();  // nothing listens: it declines
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
}

// Pressing "a" and releasing over "b" clicks neither of them. In the second round the pointer
// moves by 5 and stays on "a", which still counts as a click, so the list holds a single "a".
TEST_F(InputTest, ReleaseOutsideThePressedButtonIsNoClick) {
  MakeButton("a", {0, 0});
  MakeButton("b", {300, 0});
  input().PointerDown({0, 0});
  input().PointerUp({300, 0});
  input().PointerDown({0, 0});
  input().PointerMove({5, 0});
  input().PointerUp({5, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
}

// The parent's transform, a pointer position on the canvas, and the point expected in the target's
// own space. The rotation is in degrees.
struct LocalCase {
  const char* name;
  Vec3 parentPosition;
  Vec3 parentScale;
  float parentRotation;
  Vec2 pointer;
  Vec2 expectedLocal;
};

void PrintTo(const LocalCase& c, std::ostream* os) {
  *os << c.name << ": pointer (" << c.pointer.x << ", " << c.pointer.y << ") lands at ("
      << c.expectedLocal.x << ", " << c.expectedLocal.y << ")";
}

// InputTest already derives from the GoogleTest base class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in that base a second time.
class PointerToLocal : public InputTest, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(PointerToLocal, ConvertsIntoTheTargetsSpace) {
  const LocalCase& c = GetParam();
  Node* board = world.CreateNode("board");
  board->SetLocalPosition(c.parentPosition);
  board->SetLocalScale(c.parentScale);
  board->SetLocalRotation(c.parentRotation);
  Node* target = board->CreateChild("target");
  target->SetSizeDelta({550, 880});
  // This fixed offset is part of every expected value: the target sits at (30, -20) in the board's
  // space, before the board's scale and rotation apply.
  target->SetLocalPosition({30, -20, 0});
  target->AddComponent<Image>();
  // Starts far outside any expected value, so the test fails if the handler never runs.
  Vec2 seen{1e9f, 1e9f};
  // Capturing locals by reference works because the handler runs within PointerDown, while they
  // are still alive.
  target->AddComponent<EventTrigger>()->onDown.Add(
      [&](const PointerEvent& e) { seen = Input::ScreenToLocal(target, e.position); });
  input().PointerDown(c.pointer);
  input().PointerUp(c.pointer);
  EXPECT_NEAR(seen.x, c.expectedLocal.x, 1e-3) << c.name;
  EXPECT_NEAR(seen.y, c.expectedLocal.y, 1e-3) << c.name;
}

// The pointer is the local point (100, 100) plus the offset (30, -20), that is (130, 80), put
// through the parent. For scaledAndMoved, 100 + 2 * 130 = 360 and 200 + 2 * 80 = 360. For
// unevenScale, 0.5 * 130 = 65 and 2 * 80 = 160. Turning (130, 80) by 90 degrees gives (-80, 130).
INSTANTIATE_TEST_SUITE_P(
    Table, PointerToLocal,
    ::testing::Values(LocalCase{"identity", {0, 0, 0}, {1, 1, 1}, 0, {130, 80}, {100, 100}},
                      LocalCase{"moved", {100, -300, 0}, {1, 1, 1}, 0, {230, -220}, {100, 100}},
                      // Parent scaled by 2: a local offset of 100 is 200 on the canvas.
                      LocalCase{
                          "scaledAndMoved", {100, 200, 0}, {2, 2, 1}, 0, {360, 360}, {100, 100}},
                      LocalCase{"unevenScale", {0, 0, 0}, {0.5f, 2, 1}, 0, {65, 160}, {100, 100}},
                      // Turned by 90 degrees: local +x points up on the canvas.
                      LocalCase{"rotated", {0, 0, 0}, {1, 1, 1}, 90, {-80, 130}, {100, 100}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InputTest, HitTestFollowsScaleOfParents) {
  Node* parent = world.CreateNode("parent");
  parent->SetLocalScale(2.0f);
  MakeButton("scaled", {0, 0}, parent);  // 200 x 200 local, 400 x 400 on the canvas
  // The doubled button reaches 200 from its centre, so 190 is inside and 210 is just outside.
  // Without the parent's scale the edge would be at 100 and the first tap would miss.
  Tap({190, 190});
  Tap({210, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"scaled"}));
}

TEST_F(InputTest, DragOnAPagerCancelsTheButtonUnderIt) {
  Node* pagerNode = world.CreateNode("view");
  pagerNode->SetSizeDelta({1080, 1000});
  pagerNode->AddComponent<Image>();
  auto* pager = pagerNode->AddComponent<Pager>();
  Node* content = pagerNode->CreateChild("content");
  // The pages all start at the same place. The pager spreads them one view width apart, 1080,
  // during the next frame.
  for (int i = 0; i < 3; ++i)
    MakeButton("page" + std::to_string(i), {0, 0}, content);
  int drags = 0;
  pager->onDrag.Add([&] { ++drags; });
  std::vector<int> pages;
  pager->onPageChanged.Add([&](int p) { pages.push_back(p); });
  Step();  // lays the pages out
  EXPECT_NEAR(content->GetChild(1)->GetLocalPosition().x, 1080, 1e-3);

  // The press starts on the button of page 0. Once the moves become a drag the pager takes over,
  // so the release must not click that button.
  input().PointerDown({0, 0});
  input().PointerMove({-100, 0});
  input().PointerMove({-400, 0});
  input().PointerUp({-400, 0});
  EXPECT_TRUE(clicks.empty());
  // Two moves belong to one drag, so onDrag is raised once per drag and not once per move.
  EXPECT_EQ(drags, 1);
  EXPECT_EQ(pages, (std::vector<int>{1}));
  // Sixty frames of 1/60 give the slide a full second to settle. Page 1 is in view when the
  // content stands at -1080.
  Step(60);
  EXPECT_NEAR(content->GetLocalPosition().x, -1080, 1e-3);
  // A tap still reaches the button of the page in view.
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"page1"}));
  // A short drag snaps back.
  input().PointerDown({0, 0});
  // 60 units of a 1080 wide page are too few to turn it, so the page stays 1 and the content
  // returns to -1080.
  input().PointerMove({60, 0});
  input().PointerUp({60, 0});
  Step(60);
  EXPECT_EQ(pager->GetCurrentPage(), 1);
  EXPECT_NEAR(content->GetLocalPosition().x, -1080, 1e-3);
}

TEST_F(InputTest, BackKeyIsRaisedAndReadableForOneFrame) {
  int raised = 0;
  input().onBack.Add([&] { ++raised; });
  // The event is raised at once, while the flag stays readable until the next frame has run, so
  // code that polls during a frame can see it too.
  input().Back();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(input().BackPressed());
  Step();
  EXPECT_FALSE(input().BackPressed());
}

// The last argument is the pointer id. Finger 1 presses and releases "b" while finger 0 is still
// down: it gives no click, and it does not cancel the press on "a" either.
TEST_F(InputTest, SecondFingerIsIgnoredWithoutMultiTouch) {
  MakeButton("a", {0, 0});
  MakeButton("b", {300, 0});
  input().PointerDown({0, 0}, 0);
  input().PointerDown({300, 0}, 1);
  input().PointerUp({300, 0}, 1);
  input().PointerUp({0, 0}, 0);
  EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
}

// The canvas is 1080 x 1920 with its origin in the centre and y up, while window y runs down, so
// the window corner (0, 0) becomes (-540, 960) at half scale. A window of 2000 x 1920 is limited
// by its height to scale 1, which leaves bars of (2000 - 1080) / 2 = 460 at the sides.
TEST(CanvasFitTest, LetterboxesTheReferenceCanvas) {
  CanvasFit half{540, 960};
  EXPECT_FLOAT_EQ(half.Scale(), 0.5f);
  EXPECT_EQ(half.WindowToCanvas(270, 480), (Vec2{0, 0}));
  EXPECT_EQ(half.WindowToCanvas(0, 0), (Vec2{-540, 960}));
  CanvasFit wide{2000, 1920};
  EXPECT_FLOAT_EQ(wide.Scale(), 1);
  EXPECT_EQ(wide.Viewport(), (Rect{460, 0, 1080, 1920}));
  EXPECT_EQ(wide.WindowToCanvas(460, 1920), (Vec2{-540, -960}));
  const Vec2 back = wide.CanvasToWindow({100, 200});
  EXPECT_EQ(wide.WindowToCanvas(back.x, back.y), (Vec2{100, 200}));
}

}  // namespace

namespace {

// Records the keys it is offered under its name; takes those it was told to.
class KeyProbe : public Component, public KeyHandler {
 public:
  // The name is logged before the key is judged, so the log shows who was asked and not only who
  // took the key. Returning true ends the walk.
  bool OnKeyDown(Key key) override {
    if (log) log->push_back(name);
    return key == takes || takesAll;
  }
  std::string name;
  // Not owned; it points at the fixture's list. While it is null the probe answers without
  // recording.
  std::vector<std::string>* log = nullptr;
  Key takes = Key::Confirm;
  bool takesAll = false;
};

class KeyRouteTest : public InputTest {
 protected:
  // A drawn 200 x 200 node with a probe that takes `takes`.
  KeyProbe* Probe(const std::string& name, Key takes, Node* parent = nullptr) {
    // No position is set, so probes under the same parent overlap completely and their order comes
    // from the tree or from a sorting layer.
    Node* n = world.CreateNode(name, parent);
    n->SetSizeDelta({200, 200});
    n->AddComponent<Image>();
    auto* probe = n->AddComponent<KeyProbe>();
    probe->name = name;
    probe->log = &asked;
    probe->takes = takes;
    return probe;
  }
  std::vector<std::string> asked;
};

// Covers the three outcomes: taken at the top, so "below" is not asked; declined at the top and
// taken below; and declined by both, where KeyDown returns false after asking each once.
TEST_F(KeyRouteTest, TheTopMostHandlerThatTakesTheKeyEndsTheWalk) {
  Probe("below", Key::Digit1);
  Probe("above", Key::Confirm);
  EXPECT_TRUE(input().KeyDown(Key::Confirm));
  EXPECT_EQ(asked, (std::vector<std::string>{"above"}));
  asked.clear();
  // Declined above, taken below.
  EXPECT_TRUE(input().KeyDown(Key::Digit1));
  EXPECT_EQ(asked, (std::vector<std::string>{"above", "below"}));
  asked.clear();
  EXPECT_FALSE(input().KeyDown(Key::Digit2));
  EXPECT_EQ(asked, (std::vector<std::string>{"above", "below"}));
}

TEST_F(KeyRouteTest, KeysBubbleUpToAncestorsAndAskEachHandlerOnce) {
  KeyProbe* screen = Probe("screen", Key::Digit3);
  // Two drawn children of the screen, one with a handler of its own; the label is top-most.
  Probe("button", Key::Confirm, screen->GetNode());
  Node* label = world.CreateNode("label", screen->GetNode());
  label->AddComponent<Image>();
  EXPECT_FALSE(input().KeyDown(Key::Digit4));
  // The label is top-most but has no handler, so the key climbs to its parent, "screen". The walk
  // then comes to "button", and climbing from there must not ask "screen" again.
  EXPECT_EQ(asked, (std::vector<std::string>{"screen", "button"}));
  asked.clear();
  EXPECT_TRUE(input().KeyDown(Key::Digit3));
  // The parent takes the key on the way up from the label, so "button" is never asked even though
  // it is drawn above its parent.
  EXPECT_EQ(asked, (std::vector<std::string>{"screen"})) << "reached through the label";
}

TEST_F(KeyRouteTest, LayersDecideTheOrderAsForPresses) {
  KeyProbe* early = Probe("early", Key::Confirm);
  Probe("late", Key::Confirm);
  // The layer lifts the earlier sibling over the later one. Both would take Confirm, so the single
  // entry in the log shows which was asked first.
  early->GetNode()->AddComponent<SortingOverride>(50);
  input().KeyDown(Key::Confirm);
  EXPECT_EQ(asked, (std::vector<std::string>{"early"}));
}

TEST_F(KeyRouteTest, AModalHandlerKeepsEveryKeyFromTheHandlersBelow) {
  Probe("screen", Key::Digit1);
  KeyProbe* mask = Probe("mask", Key::Back);
  mask->takesAll = true;
  // Digit1 is the key "screen" would take, so it would show up in the log if the mask let it pass.
  for (Key key : {Key::Digit1, Key::Confirm, Key::Back})
    EXPECT_TRUE(input().KeyDown(key));
  EXPECT_EQ(asked, (std::vector<std::string>{"mask", "mask", "mask"}));
}

// Where a press could never reach a node, neither does a key.
struct UnreachableCase {
  const char* name;
  void (*hide)(Node* node, KeyProbe* probe);
};

void PrintTo(const UnreachableCase& c, std::ostream* os) {
  *os << c.name;
}

class UnreachableHandler : public KeyRouteTest,
                           public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableHandler, IsNeverAsked) {
  Probe("below", Key::Confirm);
  // The overlay is a node of its own, so a case can hide the parent and leave the probe itself
  // unchanged.
  Node* overlay = world.CreateNode("overlay");
  KeyProbe* above = Probe("above", Key::Confirm, overlay);
  GetParam().hide(overlay, above);
  // Both probes take Confirm and "above" would be asked first, so the log holds "below" alone only
  // if hiding worked and did not stop the key altogether.
  EXPECT_TRUE(input().KeyDown(Key::Confirm));
  EXPECT_EQ(asked, (std::vector<std::string>{"below"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreachableHandler,
    ::testing::Values(
        UnreachableCase{"inactive", [](Node* overlay, KeyProbe*) { overlay->SetActive(false); }},
        UnreachableCase{"disabled", [](Node*, KeyProbe* probe) { probe->SetEnabled(false); }},
        UnreachableCase{"groupBlocksNoInput",
                        [](Node* overlay, KeyProbe*) {
                          // The same setting lets pointer presses through to the nodes underneath.
                          overlay->AddComponent<FadingGroup>()->SetBlocksInput(false);
                        }},
        UnreachableCase{"drawsNothing",
                        [](Node*, KeyProbe* probe) {
                          // The probe stays enabled, but the walk starts from drawn nodes, and
                          // neither this one nor a child of it draws anything now.
                          probe->GetNode()->GetComponent<Image>()->SetEnabled(false);
                        }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(KeyRouteTest, BackReachesTheScreenOnlyWhenNoHandlerTookIt) {
  int raised = 0;
  input().onBack.Add([&] { ++raised; });
  KeyProbe* popup = Probe("popup", Key::Back);
  // The popup takes the key, so onBack stays silent, while BackPressed still reports it. Code that
  // polls the flag must not read it as a key nobody handled.
  input().Back();
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(input().BackPressed()) << "a taken back key is still a back key";
  popup->GetNode()->SetActive(false);
  // With the popup inactive nobody takes the key and onBack is raised, which also shows that
  // KeyDown with the back key does the same as Back().
  input().KeyDown(Key::Back);
  EXPECT_EQ(raised, 1);
  // An untaken key other than back must not raise onBack, so the count stays at 1.
  input().KeyDown(Key::Confirm);
  EXPECT_EQ(raised, 1);
}

}  // namespace
