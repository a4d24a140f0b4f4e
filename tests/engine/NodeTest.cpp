/*
 * Checks how nodes place themselves in a tree and how the tree is searched and changed. Tests
 * build small hierarchies in the fixture's world, then compare local and world positions, anchored
 * sizes, sibling order and component lookups with values worked out by hand. Forbidden moves are
 * expected to leave the tree as it was and to add to the fixture's errors.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"

using namespace engine;

namespace {

class NodeTest : public EngineFixture {};

// Compares with a tolerance because rotation and scaling in floating point need not give exact
// results.
void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST_F(NodeTest, WorldAndLocalThroughMovedScaledRotatedParents) {
  Node* parent = world.CreateNode("parent");
  parent->SetLocalPosition({100, 50, 0});
  parent->SetLocalScale(Vec3{2, 3, 1});
  parent->SetLocalRotation(90);
  Node* child = parent->CreateChild("child");
  child->SetLocalPosition({10, 5, 0});
  // (10, 5) scaled to (20, 15), turned by 90 degrees to (-15, 20), moved by (100, 50).
  ExpectNear(child->GetPosition().XY(), {85, 70});
  // The way back undoes the steps in reverse: (85, 70) less (100, 50) is (-15, 20), turned by -90
  // degrees (20, 15), divided by the scale (10, 5).
  ExpectNear(parent->InverseTransformPoint({85, 70}), {10, 5});
  EXPECT_FLOAT_EQ(child->GetRotation(), 90);
  child->SetPosition({0, 0, 0});
  ExpectNear(child->GetPosition().XY(), {0, 0});
  ExpectNear(parent->TransformPoint(child->GetLocalPosition().XY()), {0, 0});
}

TEST_F(NodeTest, SetParentKeepsWorldOrLocalPlacement) {
  Node* a = world.CreateNode("a");
  a->SetLocalPosition({200, 0, 0});
  a->SetLocalScale(2.0f);
  Node* b = world.CreateNode("b");
  b->SetLocalPosition({-100, 100, 0});
  Node* n = a->CreateChild("n");
  n->SetLocalPosition({10, 10, 0});
  // With true the world place is kept: 200 + 2 * 10 = 220 and 2 * 10 = 20, which seen from b at
  // (-100, 100) is (320, -80). The scale of 2 that came from a moves into n's own scale.
  n->SetParent(b, true);
  ExpectNear(n->GetPosition().XY(), {220, 20});
  ExpectNear(n->GetLocalPosition().XY(), {320, -80});
  EXPECT_FLOAT_EQ(n->GetLocalScale().x, 2);
  n->SetParent(a, false);
  ExpectNear(n->GetLocalPosition().XY(), {320, -80});
  EXPECT_EQ(n->GetParent(), a);
  // A node cannot move under its own subtree.
  a->SetParent(n);
  EXPECT_EQ(a->GetParent(), world.SceneRoot());
  EXPECT_FALSE(errors.empty());
}

TEST_F(NodeTest, AnchorsPivotAndRect) {
  Node* panel = world.CreateNode("panel");
  panel->SetSizeDelta({400, 200});
  Node* fill = panel->CreateChild("fill");
  fill->SetAnchors({0, 0}, {1, 1});
  fill->SetSizeDelta({-20, -20});
  // Anchors at opposite corners stretch the node, so its size is the parent's plus the delta: 400
  // - 20 by 200 - 20.
  EXPECT_EQ(fill->GetSize(), (Vec2{380, 180}));
  Node* corner = panel->CreateChild("corner");
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetSizeDelta({50, 50});
  corner->SetAnchoredPosition({-10, -10});
  // The panel's top right corner lies at (200, 100) from its centre, and the offset of -10 is
  // added to that.
  ExpectNear(corner->GetLocalPosition().XY(), {190, 90});
  corner->SetPivot({0, 0});
  EXPECT_EQ(corner->GetRect(), (Rect{0, 0, 50, 50}));
  // Growing the parent moves anchored children with it.
  panel->SetSizeDelta({600, 200});
  ExpectNear(corner->GetLocalPosition().XY(), {290, 90});
  EXPECT_EQ(fill->GetSize(), (Vec2{580, 180}));
  fill->SetSize({100, 100});
  EXPECT_EQ(fill->GetSize(), (Vec2{100, 100}));
}

TEST_F(NodeTest, HierarchyFindSiblingsAndComponents) {
  Node* root = world.CreateNode("root");
  Node* list = root->CreateChild("list");
  Node* view = list->CreateChild("view");
  Node* second = root->CreateChild("second");
  EXPECT_EQ(root->Find("list/view"), view);
  EXPECT_EQ(root->Find("list/nothing"), nullptr);
  EXPECT_EQ(root->FindDeep("view"), view);
  EXPECT_EQ(second->GetSiblingIndex(), 1);
  second->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), second);
  EXPECT_EQ(list->GetSiblingIndex(), 1);
  // An index past the end is clamped, so second becomes the last of the two children.
  second->SetSiblingIndex(99);
  EXPECT_EQ(root->GetChild(1), second);

  auto* text = view->AddComponent<Text>("hello");
  auto* image = view->AddComponent<Image>();
  EXPECT_EQ(root->GetComponentInChildren<Text>(), text);
  EXPECT_EQ(view->GetComponent<Graphic>(), text);
  EXPECT_EQ(view->GetComponents<Graphic>().size(), 2u);
  EXPECT_EQ(image->GetComponent<Text>(), text);
  EXPECT_EQ(view->GetComponentInParent<Text>(), text);
  // Switching off list hides view without touching view's own flag; the searches skip inactive
  // nodes unless passed true.
  list->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Text>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Text>(true), text);
  EXPECT_EQ(root->GetComponentsInChildren<Graphic>(true).size(), 2u);
  EXPECT_FALSE(view->IsActiveInHierarchy());
  EXPECT_TRUE(view->IsActiveSelf());
}

TEST_F(NodeTest, RootsCannotBeDestroyedOrMoved) {
  world.SceneRoot()->Destroy();
  world.SceneRoot()->SetParent(world.PersistentRoot());
  // The step runs before the checks so that a destruction put off until then would show as well.
  Step();
  EXPECT_NE(world.SceneRoot(), nullptr);
  EXPECT_EQ(world.SceneRoot()->GetParent(), nullptr);
  EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
