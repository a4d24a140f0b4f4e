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
    n->SetLocalPosition({static_cast<float>(i) * 200, 0, 0});
    n->AddComponent<Image>();
    Node* mark = n->CreateChild("check");
    auto* t = n->AddComponent<Toggle>();
    t->SetCheckmark(mark);
    t->SetGroup(group);
    t->onValueChanged.Add([&changes, i](bool on) { changes.push_back({i, on}); });
    toggles.push_back(t);
  }
  toggles[0]->SetIsOn(true);
  EXPECT_TRUE(toggles[0]->GetCheckmark()->IsActiveSelf());
  EXPECT_FALSE(toggles[1]->GetCheckmark()->IsActiveSelf());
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
  EXPECT_EQ(burst->Particles().size(), 30u);
  EXPECT_FLOAT_EQ(burst->Duration(), 0.5f);
  Step(6);
  EXPECT_EQ(burst->Particles().size(), 30u);
  bool nearGoal = true;
  Step(20);  // just before the end of the shortest life (0.8 x 0.5 s)
  for (const auto& p : burst->Particles())
    nearGoal = nearGoal && (p.position - Vec2{300, 800}).Length() < 250;
  EXPECT_TRUE(nearGoal);
  Step(12);
  EXPECT_TRUE(burst->Particles().empty());
  EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(WidgetTest, ParticleBurstSpreadsEmissionAndStopsWhenDisabled) {
  ParticleBurst::Settings s;
  s.count = 10;
  s.emitDuration = 0.5f;
  s.lifetime = 1;
  auto* burst = world.CreateNode("fx")->AddComponent<ParticleBurst>(s);
  burst->Play();
  EXPECT_TRUE(burst->Particles().empty());
  Step(15);  // half the emission time
  EXPECT_EQ(burst->Particles().size(), 5u);
  burst->GetNode()->SetActive(false);
  EXPECT_TRUE(burst->Particles().empty());
  EXPECT_FALSE(burst->IsPlaying());
}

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
  pager->onPageChanged.Add([&](int p) { changes.push_back(p); });
  pager->SetPage(2, false);
  EXPECT_FLOAT_EQ(content->GetLocalPosition().x, -2000);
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
  button->SetInteractable(false);
  button->Click();
  button->SetInteractable(true);
  image->GetNode()->SetActive(false);
  button->Click();
  image->GetNode()->SetActive(true);
  button->Click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
