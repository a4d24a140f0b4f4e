// The cached "active in hierarchy" flag against a walk to the root, after every kind of change
// that affects it, including changes made from OnEnable / OnDisable while one propagates.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Component.h"
#include "engine/Node.h"

using namespace engine;

namespace {

bool ActiveByWalk(const Node* node) {
  for (const Node* n = node; n != nullptr; n = n->GetParent())
    if (!n->IsActiveSelf()) return false;
  return true;
}

// Runs an action from its OnEnable or OnDisable, as game code does (a popup hiding its mask).
class Reactor : public Component {
 public:
  std::function<void()> onEnable;
  std::function<void()> onDisable;
  int enables = 0;
  int disables = 0;
  void OnEnable() override {
    ++enables;
    if (onEnable) onEnable();
  }
  void OnDisable() override {
    ++disables;
    if (onDisable) onDisable();
  }
};

// a/b/c/d under the scene root, x (inactive) beside them, e beside b under a.
struct Tree {
  std::map<std::string, Ref<Node>> nodes;  // a destroyed one reads as null
  Reactor* onC = nullptr;
  explicit Tree(World& world) {
    Node* a = world.CreateNode("a");
    Node* b = a->CreateChild("b");
    Node* c = b->CreateChild("c");
    Node* d = c->CreateChild("d");
    Node* e = a->CreateChild("e");
    Node* x = world.CreateNode("x");
    x->SetActive(false);
    nodes = {{"a", a}, {"b", b}, {"c", c}, {"d", d}, {"e", e}, {"x", x}};
    onC = c->AddComponent<Reactor>();
  }
  Node* operator[](const std::string& name) const { return nodes.at(name).Get(); }
};

struct ActiveCase {
  const char* name;
  std::function<void(World&, Tree&)> change;
  std::vector<std::string> inactive;  // the nodes inactive in hierarchy afterwards (of a..x)

  friend void PrintTo(const ActiveCase& c, std::ostream* os) { *os << c.name; }
};

class ActiveFlagTest : public EngineFixture, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(ActiveFlagTest, CachedFlagMatchesTheWalk) {
  Tree tree(world);
  Step();
  GetParam().change(world, tree);
  Step();
  for (const auto& [name, ref] : tree.nodes) {
    Node* node = ref.Get();
    if (node == nullptr) continue;
    const bool expectInactive = std::find(GetParam().inactive.begin(), GetParam().inactive.end(),
                                          name) != GetParam().inactive.end();
    EXPECT_EQ(node->IsActiveInHierarchy(), ActiveByWalk(node)) << name;
    EXPECT_EQ(node->IsActiveInHierarchy(), !expectInactive) << name;
  }
  tree.onC->onEnable = tree.onC->onDisable = nullptr;  // the world outlives the tree
}

const ActiveCase kActiveCases[] = {
    {"NothingChanged", [](World&, Tree&) {}, {"x"}},
    {"ParentHidden",
     [](World&, Tree& t) { t["a"]->SetActive(false); },
     {"a", "b", "c", "d", "e", "x"}},
    {"HiddenThenShownAgain",
     [](World&, Tree& t) {
       t["a"]->SetActive(false);
       t["a"]->SetActive(true);
     },
     {"x"}},
    {"ChildStaysHiddenUnderAShownParent",
     [](World&, Tree& t) {
       t["c"]->SetActive(false);
       t["a"]->SetActive(false);
       t["a"]->SetActive(true);
     },
     {"c", "d", "x"}},
    {"MovedUnderAnInactiveParent",
     [](World&, Tree& t) { t["c"]->SetParent(t["x"]); },
     {"c", "d", "x"}},
    {"MovedUnderAnInactiveParentKeepingLocal",
     [](World&, Tree& t) { t["c"]->SetParent(t["x"], false); },
     {"c", "d", "x"}},
    {"MovedOutOfAnInactiveParent",
     [](World&, Tree& t) {
       t["c"]->SetParent(t["x"]);
       t["c"]->SetParent(t["e"]);
     },
     {"x"}},
    {"MovedToTheSceneRoot",
     [](World&, Tree& t) {
       t["a"]->SetActive(false);
       t["c"]->SetParent(nullptr);
     },
     {"a", "b", "e", "x"}},
    {"KeptOverSceneLoads",
     [](World& w, Tree& t) {
       t["x"]->CreateChild("y");
       w.DontDestroyOnLoad(t["x"]);
     },
     {"x"}},
    {"ReorderedUnderAnInactiveParent",
     [](World&, Tree& t) {
       t["a"]->SetActive(false);
       t["e"]->SetAsFirstSibling();
       t["b"]->SetSiblingIndex(1);
     },
     {"a", "b", "c", "d", "e", "x"}},
    {"CreatedUnderAnInactiveParent",
     [](World&, Tree& t) { t.nodes["y"] = t["x"]->CreateChild("y"); },
     {"x", "y"}},
    {"SiblingDestroyedWhileHidden",
     [](World&, Tree& t) {
       t["a"]->SetActive(false);
       t["e"]->Destroy();
       t["a"]->SetActive(true);
     },
     {"x"}},
    {"DisableShowsAnotherNode",
     [](World&, Tree& t) {
       t.onC->onDisable = [&t] { t["x"]->SetActive(true); };
       t["b"]->SetActive(false);
     },
     {"b", "c", "d"}},
    {"DisableHidesItsOwnChild",
     [](World&, Tree& t) {
       t.onC->onDisable = [&t] { t["d"]->SetActive(false); };
       t["a"]->SetActive(false);
       t["a"]->SetActive(true);
     },
     {"d", "x"}},
    {"EnableMovesItselfUnderAnInactiveParent",
     [](World&, Tree& t) {
       t["b"]->SetActive(false);
       t.onC->onEnable = [&t] { t["c"]->SetParent(t["x"]); };
       t["b"]->SetActive(true);
     },
     {"c", "d", "x"}},
};

INSTANTIATE_TEST_SUITE_P(Changes, ActiveFlagTest, ::testing::ValuesIn(kActiveCases),
                         [](const ::testing::TestParamInfo<ActiveCase>& param) {
                           return std::string(param.param.name);
                         });

// Components hear enable and disable once per real change, with the flag already settled.
class ActiveCallbackTest : public EngineFixture {};

TEST_F(ActiveCallbackTest, EnableAndDisableSeeTheSettledFlag) {
  Tree tree(world);
  Step();
  std::vector<bool> seen;
  tree.onC->onEnable = [&] { seen.push_back(tree["d"]->IsActiveInHierarchy()); };
  tree.onC->onDisable = [&] { seen.push_back(tree["d"]->IsActiveInHierarchy()); };
  tree["a"]->SetActive(false);
  tree["b"]->SetActive(false);  // already hidden: no second disable
  tree["a"]->SetActive(true);   // b still hides c
  tree["b"]->SetActive(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(tree.onC->disables, 1);
  EXPECT_EQ(tree.onC->enables, 2);  // the first when it was added
  tree.onC->onEnable = tree.onC->onDisable = nullptr;
}

// FindComponents answers from a cache; every change that alters the answer must reach it.
TEST_F(ActiveCallbackTest, FoundComponentsFollowEveryChange) {
  Tree tree(world);
  Step();
  auto found = [&](bool includeInactive = false) {
    return world.FindComponents<Reactor>(includeInactive).size();
  };
  EXPECT_EQ(found(), 1u);
  tree["e"]->AddComponent<Reactor>();
  EXPECT_EQ(found(), 2u);
  tree["b"]->SetActive(false);  // hides c's
  EXPECT_EQ(found(), 1u);
  EXPECT_EQ(found(true), 2u);
  tree["b"]->SetActive(true);
  EXPECT_EQ(found(), 2u);
  tree["c"]->SetParent(tree["x"]);  // under the inactive x
  EXPECT_EQ(found(), 1u);
  tree["c"]->SetParent(tree["a"]);
  EXPECT_EQ(found(), 2u);
  Reactor* onE = tree["e"]->GetComponent<Reactor>();
  onE->Destroy();  // gone at once for the finders, freed at the end of the frame
  EXPECT_EQ(found(), 1u);
  Step();
  EXPECT_EQ(found(true), 1u);
  tree["c"]->Destroy();
  Step();
  EXPECT_EQ(found(true), 0u);
}

}  // namespace
