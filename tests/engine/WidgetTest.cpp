/*
 * Checks the UI components by feeding them pointer input, stepping frames and reading back their
 * state or the draw list. Pointer and wheel events act at once, so their results are read without
 * a step, whereas glides, particles and automatic layout need frames to pass. Positions are in
 * canvas units with the origin in the middle and y pointing up. ScrollTest adds a ready-made list,
 * shared by the tests for dragging, masking and the wheel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/DrawOrder.h"
#include "engine/Input.h"
#include "engine/Widgets.h"

using namespace engine;

namespace {

class WidgetTest : public EngineFixture {};

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
  Node* panel = world.CreateNode("languages");
  auto* group = panel->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::pair<int, bool>> changes;
  for (int i = 0; i < 3; ++i) {
    Node* n = panel->CreateChild("t" + std::to_string(i));
    n->SetSizeDelta({100, 100});
    // The toggles are 100 wide and 200 apart, so a press at x = 200 falls only on the second one,
    // which covers 150 to 250.
    n->SetLocalPosition({static_cast<float>(i) * 200, 0, 0});
    n->AddComponent<Image>();
    Node* mark = n->CreateChild("check");
    auto* t = n->AddComponent<Toggle>();
    t->SetCheckmark(mark);
    t->SetGroup(group);
    // The index is captured by value because i changes with the loop, and the vector by reference
    // so that the handlers share one log.
    t->onValueChanged.Add([&changes, i](bool on) { changes.push_back({i, on}); });
    toggles.push_back(t);
  }
  toggles[0]->SetIsOn(true);
  EXPECT_TRUE(toggles[0]->GetCheckmark()->IsActiveSelf());
  EXPECT_FALSE(toggles[1]->GetCheckmark()->IsActiveSelf());
  // Forgets what the setup above reported, so the next comparison contains only the click.
  changes.clear();
  // A click on the second switches the first off, then the second on.
  world.GetInput().PointerDown({200, 0});
  world.GetInput().PointerUp({200, 0});
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_FALSE(toggles[0]->IsOn());
  // The one that is on cannot be clicked off while switching off is not allowed.
  changes.clear();
  world.GetInput().PointerDown({200, 0});
  world.GetInput().PointerUp({200, 0});
  EXPECT_TRUE(changes.empty());
  group->SetAllowSwitchOff(true);
  world.GetInput().PointerDown({200, 0});
  world.GetInput().PointerUp({200, 0});
  EXPECT_FALSE(group->AnyTogglesOn());
  toggles[2]->SetIsOnWithoutNotify(true);
  // The single entry comes from the click that switched the second toggle off. Switching the third
  // on without notice adds none.
  EXPECT_EQ(changes.size(), 1u);
  // A destroyed toggle leaves its group.
  toggles[2]->GetNode()->Destroy();
  Step();
  EXPECT_EQ(group->GetToggles().size(), 2u);
}

TEST_F(WidgetTest, ParticleBurstLivesForItsDurationAndHomesOnItsAttractor) {
  Node* fx = world.CreateNode("fx");
  ParticleBurst::Settings s;
  s.count = 30;
  s.lifetime = 0.5f;
  auto* burst = fx->AddComponent<ParticleBurst>(s);
  Node* icon = world.CreateNode("gemIcon");
  icon->SetLocalPosition({300, 800, 0});
  burst->SetAttractor(icon);
  burst->Play();
  // Without an emission time the whole burst is born inside Play, before any frame is stepped.
  EXPECT_EQ(burst->Particles().size(), 30u);
  EXPECT_FLOAT_EQ(burst->Duration(), 0.5f);
  Step(6);
  EXPECT_EQ(burst->Particles().size(), 30u);
  bool nearGoal = true;
  Step(20);  // just before the end of the shortest life (0.8 x 0.5 s)
  // The emitter sits at the origin, about 854 units from the icon, so a living particle within 250
  // of the icon must have been drawn towards it.
  for (const auto& p : burst->Particles())
    nearGoal = nearGoal && (p.position - Vec2{300, 800}).Length() < 250;
  EXPECT_TRUE(nearGoal);
  // 38 frames in all, about 0.63 s, which is beyond the burst's duration of 0.5 s.
  Step(12);
  EXPECT_TRUE(burst->Particles().empty());
  EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(WidgetTest, ParticleBurstSpreadsEmissionAndStopsWhenDisabled) {
  ParticleBurst::Settings s;
  s.count = 10;
  // Ten particles over 0.5 s is one every 0.05 s. Play itself emits none, and after 15 frames
  // (0.25 s) five exist. The lifetime of 1 s makes sure that none has died by then.
  s.emitDuration = 0.5f;
  s.lifetime = 1;
  auto* burst = world.CreateNode("fx")->AddComponent<ParticleBurst>(s);
  burst->Play();
  EXPECT_TRUE(burst->Particles().empty());
  Step(15);  // half the emission time
  EXPECT_EQ(burst->Particles().size(), 5u);
  // Deactivating the node clears the burst immediately; no step lies between this and the checks.
  burst->GetNode()->SetActive(false);
  EXPECT_TRUE(burst->Particles().empty());
  EXPECT_FALSE(burst->IsPlaying());
}

// Items come in tree order within a layer, and a higher layer is drawn later, which moves "a" from
// first to last. "b" is missing because it has only a group and nothing to draw, and "hidden"
// because it is inactive. The node kept across loads follows the others of its layer.
TEST_F(WidgetTest, DrawOrderFollowsTreeLayersAndGroups) {
  Node* a = world.CreateNode("a");
  a->AddComponent<Image>();
  Node* b = world.CreateNode("b");
  auto* group = b->AddComponent<FadingGroup>();
  group->SetAlpha(0.5f);
  auto* bText = b->CreateChild("label")->AddComponent<Text>("x");
  bText->SetAlpha(0.5f);
  Node* c = world.CreateNode("c");
  c->AddComponent<Image>();
  a->AddComponent<SortingOverride>(10);
  Node* hidden = world.CreateNode("hidden");
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  Node* kept = world.CreateNode("kept");
  kept->AddComponent<Image>();
  world.DontDestroyOnLoad(kept);

  const auto items = BuildDrawList(world);
  std::vector<std::string> order;
  for (const auto& item : items)
    order.push_back(item.node->GetName());
  EXPECT_EQ(order, (std::vector<std::string>{"label", "c", "kept", "a"}));
  // The label's own 0.5 is multiplied by the 0.5 of its parent's group.
  EXPECT_FLOAT_EQ(items[0].alpha, 0.25f);
  EXPECT_FLOAT_EQ(bText->EffectiveAlpha(), 0.25f);
  EXPECT_EQ(items[3].layer, 10);
}

TEST_F(WidgetTest, PagerJumpsGlidesAndClampsPages) {
  Node* view = world.CreateNode("view");
  view->SetSizeDelta({1000, 500});
  auto* pager = view->AddComponent<Pager>();
  Node* content = view->CreateChild("content");
  for (int i = 0; i < 3; ++i)
    content->CreateChild("page");
  Step();
  std::vector<int> changes;
  // Subscribed after the first step, so only the page changes made below are recorded.
  pager->onPageChanged.Add([&](int p) { changes.push_back(p); });
  // The second argument turns the glide off. Each page is as wide as the view, so page 2 puts the
  // content at -2 x 1000 at once.
  pager->SetPage(2, false);
  EXPECT_FLOAT_EQ(content->GetLocalPosition().x, -2000);
  // 9 is clamped to the last page, which is already the current one, so no change is reported and
  // the log ends up as {2, 1}.
  pager->SetPage(9);
  EXPECT_EQ(pager->GetCurrentPage(), 2);
  pager->Previous();
  EXPECT_TRUE(pager->IsMoving());
  Step(60);
  EXPECT_FALSE(pager->IsMoving());
  EXPECT_FLOAT_EQ(content->GetLocalPosition().x, -1000);
  EXPECT_EQ(changes, (std::vector<int>{2, 1}));
}

TEST_F(WidgetTest, ImageFillIsClampedAndButtonHonoursInteractable) {
  auto* image = world.CreateNode("bar")->AddComponent<Image>("ui/bar");
  image->SetFillMethod(Image::FillMethod::Horizontal);
  image->SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 1);
  image->SetFillAmount(-1);
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0);

  auto* button = image->GetNode()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  // Three clicks follow, and only the last may count: the first meets a button that is not
  // interactable, the second an inactive node.
  button->SetInteractable(false);
  button->Click();
  button->SetInteractable(true);
  image->GetNode()->SetActive(false);
  button->Click();
  image->GetNode()->SetActive(true);
  button->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, LayoutGroupStacksRowsAndFitsItsContent) {
  Node* list = world.CreateNode("list");
  list->SetSizeDelta({400, 10});
  list->SetPivot({0.5f, 1});
  auto* layout = list->AddComponent<LayoutGroup>(LayoutGroup::Direction::Vertical);
  layout->SetSpacing(10);
  layout->SetPadding({0, 0, 20, 20});
  layout->SetFitContent(true);
  layout->SetAlign(LayoutGroup::Align::Start);
  for (int i = 0; i < 3; ++i)
    list->CreateChild("row")->SetSizeDelta({200, 100});
  // An inactive row takes up neither its height nor a spacing, so the sums below contain two rows
  // and one gap.
  list->GetChild(1)->SetActive(false);
  // Rebuild lays out at once, so the results can be read without stepping a frame.
  layout->Rebuild();
  EXPECT_FLOAT_EQ(list->GetSize().y, 20 + 100 + 10 + 100 + 20);
  // Pivot at the top: the list grows downward from y = 0.
  EXPECT_FLOAT_EQ(list->GetChild(0)->GetLocalPosition().y, -70);
  // Top padding 20, first row 100, gap 10 and half of this row 50 add up to 180 below the top
  // edge.
  EXPECT_FLOAT_EQ(list->GetChild(2)->GetLocalPosition().y, -180);
  // Start alignment puts the row against the left edge at -200, and half its width of 200 brings
  // the centre to -100.
  EXPECT_FLOAT_EQ(list->GetChild(0)->GetLocalPosition().x, -100);

  Node* grid = world.CreateNode("grid");
  grid->SetSizeDelta({300, 300});
  auto* cells = grid->AddComponent<LayoutGroup>(LayoutGroup::Direction::Grid);
  cells->SetColumns(2);
  cells->SetCellSize({100, 50});
  cells->SetSpacing(10);
  for (int i = 0; i < 3; ++i)
    grid->CreateChild("cell");
  Step();  // lays out in LateUpdate
  EXPECT_EQ(grid->GetChild(2)->GetSize(), (Vec2{100, 50}));
  // Two cells of 100 with a gap of 10 are centred in the grid, so their centres lie at -55 and 55.
  EXPECT_FLOAT_EQ(grid->GetChild(1)->GetLocalPosition().x, 55);
  // The third cell opens the second row: from the top edge at 150, half a cell (25) and one cell
  // with its gap (60) down, which is 65.
  EXPECT_FLOAT_EQ(grid->GetChild(2)->GetLocalPosition().y, 150 - 25 - 60);
}

// A viewport of 400 x 500 around the origin, with 15 rows of 100 hanging from its top edge at y =
// 250. Row i therefore has its centre at 200 - 100 x i before scrolling, and its button logs i in
// clicked.
class ScrollTest : public WidgetTest {
 protected:
  ScrollTest() {
    Node* viewport = world.CreateNode("viewport");
    viewport->SetSizeDelta({400, 500});
    viewport->AddComponent<Image>();
    viewport->AddComponent<RectMask>();
    scroll = viewport->AddComponent<ScrollView>();
    content = viewport->CreateChild("content");
    // Anchor and pivot at the top make the content's zero position the start of the list, with the
    // rows placed downwards from there.
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({400, 1500});
    for (int i = 0; i < 15; ++i) {
      Node* row = content->CreateChild("row" + std::to_string(i));
      row->SetSizeDelta({400, 100});
      row->SetLocalPosition({0, -50.0f - 100.0f * static_cast<float>(i), 0});
      row->AddComponent<Image>();
      row->AddComponent<Button>()->onClick.Add([this, i] { clicked.push_back(i); });
    }
  }
  // Moves the pointer in equal parts, one per frame, so that the view sees a steady speed over
  // time. The last move already lies on the release point.
  void Drag(Vec2 from, Vec2 to, int steps) {
    world.GetInput().PointerDown(from);
    for (int i = 1; i <= steps; ++i) {
      world.GetInput().PointerMove(Lerp(from, to, static_cast<float>(i) / steps));
      Step();
    }
    world.GetInput().PointerUp(to);
  }
  ScrollView* scroll = nullptr;
  Node* content = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollTest, DragScrollsKeepsSpeedAndSpringsBackInsideItsRange) {
  // Content height less viewport height: 1500 - 500.
  EXPECT_FLOAT_EQ(scroll->ScrollRange(), 1000);
  Drag({0, -200}, {0, 100}, 10);
  // The press began on a row, but becoming a drag cancels its click.
  EXPECT_TRUE(clicked.empty());
  const float released = scroll->GetNormalizedPosition();
  // Dragging up by 300 units of a range of 1000.
  EXPECT_NEAR(released, 0.3f, 0.01f);
  Step(10);
  EXPECT_GT(scroll->GetNormalizedPosition(), released);  // glides on
  Step(300);
  EXPECT_FALSE(scroll->IsMoving());
  // Dragging far past the start springs back to it.
  Drag({0, 100}, {0, -700}, 5);
  // Five seconds of frames are enough for the spring to settle, and it must end on 0 exactly, not
  // merely close to it.
  Step(300);
  EXPECT_FLOAT_EQ(scroll->GetNormalizedPosition(), 0);
  EXPECT_FALSE(scroll->IsMoving());
}

TEST_F(ScrollTest, MaskClipsHitsToTheViewport) {
  // Row 5 sits below the viewport (at y -300 in canvas space) until scrolled into view.
  world.GetInput().PointerDown({0, -300});
  world.GetInput().PointerUp({0, -300});
  EXPECT_TRUE(clicked.empty());
  // Row 0 is centred here, 50 below the viewport's top edge at 250.
  world.GetInput().PointerDown({0, 200});
  world.GetInput().PointerUp({0, 200});
  EXPECT_EQ(clicked, (std::vector<int>{0}));
  scroll->SetNormalizedPosition(0.5f);  // 500 units down: row 5 at the top
  world.GetInput().PointerDown({0, 200});
  world.GetInput().PointerUp({0, 200});
  EXPECT_EQ(clicked, (std::vector<int>{0, 5}));
  const auto items = BuildDrawList(world);
  ASSERT_FALSE(items.empty());
  // The last item drawn belongs to a row, and it carries the viewport's rectangle as its clip:
  // lower left corner first, then the size.
  EXPECT_TRUE(items.back().clipped);
  EXPECT_EQ(items.back().clip, (Rect{-200, -250, 400, 500}));
}

// The mouse wheel scrolls the list under the pointer a notch at a time, inside its bounds, and
// never one covered by something a press would reach first.
TEST_F(ScrollTest, TheWheelScrollsTheListUnderThePointer) {
  Input& input = world.GetInput();
  EXPECT_TRUE(input.Wheel({0, 100}, -2));  // towards the player: down the list
  // A negative notch moves towards the end. The distance in units is divided by the scroll range
  // of 1000 to get the normalized position.
  EXPECT_FLOAT_EQ(scroll->GetNormalizedPosition(), 2 * Input::kWheelStep / 1000);
  EXPECT_TRUE(input.Wheel({0, 100}, 1));
  EXPECT_FLOAT_EQ(scroll->GetNormalizedPosition(), Input::kWheelStep / 1000);
  // The return value says that a list was under the pointer and took the wheel, even when the
  // movement is cut short at a bound.
  EXPECT_TRUE(input.Wheel({0, 100}, 5));
  EXPECT_FLOAT_EQ(scroll->GetNormalizedPosition(), 0) << "stops at the start";
  EXPECT_TRUE(input.Wheel({0, 100}, -100));
  EXPECT_FLOAT_EQ(scroll->GetNormalizedPosition(), 1) << "stops at the end";
  // The viewport's top edge is at 250, so y = 400 lies above it.
  EXPECT_FALSE(input.Wheel({0, 400}, -1)) << "outside the list";

  Node* cover = world.CreateNode("cover");
  cover->SetSizeDelta({1080, 1920});
  // An Image without a button or a scroll view is enough to block the pointer. The node was
  // created later and so lies above the list, which must stay at its end.
  cover->AddComponent<Image>();
  EXPECT_FALSE(input.Wheel({0, 100}, 3));
  EXPECT_FLOAT_EQ(scroll->GetNormalizedPosition(), 1);
}

}  // namespace
