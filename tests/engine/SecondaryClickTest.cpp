/*
 * Checks the path of a right click through overlapping nodes. Input offers it to the topmost node
 * hit or to a handler among that node's parents; a handler that returns false passes it on to the
 * target below. The recorder keeps each offered position, so a test can tell an offered click from
 * a taken one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PointerHandler.h"

using namespace engine;

namespace {

// Takes secondary clicks when `takes` is set and records every one offered to it.
class SecondaryRecorder : public Component, public PointerHandler {
 public:
  bool OnSecondaryClick(const PointerEvent& e) override {
    offered.push_back(e.position);
    return takes;
  }
  bool takes = true;
  std::vector<Vec2> offered;
};

class SecondaryClickTest : public EngineFixture {
 protected:
  Node* MakeTarget(const std::string& name, Vec2 at, Node* parent = nullptr) {
    Node* n = world.CreateNode(name, parent);
    // The 200 by 200 size makes targets at the origin overlap, so their stacking decides which is
    // hit first.
    n->SetSizeDelta({200, 200});
    n->SetLocalPosition(Vec3(at));
    n->AddComponent<Image>();
    return n;
  }
  Input& input() { return world.GetInput(); }
};

TEST_F(SecondaryClickTest, BubblesToTheHandlerAboveTheHitAndPressesNoButton) {
  Node* board = MakeTarget("board", {0, 0});
  auto* recorder = board->AddComponent<SecondaryRecorder>();
  Node* block = MakeTarget("block", {0, 0}, board);
  int clicks = 0;
  block->AddComponent<Button>()->onClick.Add([&clicks] { ++clicks; });

  // block is hit first but has no secondary handler, so its parent board gets the click.
  EXPECT_TRUE(input().SecondaryClick({20, 10}));
  ASSERT_EQ(recorder->offered.size(), 1u);
  EXPECT_FLOAT_EQ(recorder->offered[0].x, 20);
  EXPECT_EQ(clicks, 0) << "a right click is no click of the button under it";
  EXPECT_FALSE(input().IsPointerDown());
}

TEST_F(SecondaryClickTest, DeclinedClickGoesToTheTargetBelowButAModalImageStopsIt) {
  auto* below = MakeTarget("below", {0, 0})->AddComponent<SecondaryRecorder>();
  Node* top = MakeTarget("top", {0, 0});
  auto* declining = top->AddComponent<SecondaryRecorder>();
  declining->takes = false;

  EXPECT_TRUE(input().SecondaryClick({0, 0}));
  EXPECT_EQ(declining->offered.size(), 1u);
  EXPECT_EQ(below->offered.size(), 1u);

  MakeTarget("mask", {0, 0});  // a plain image over both: a popup's dimming
  // The mask has no handler to decline the click, yet it stops it: neither recorder is offered a
  // second one.
  EXPECT_FALSE(input().SecondaryClick({0, 0}));
  EXPECT_EQ(below->offered.size(), 1u);
  EXPECT_EQ(declining->offered.size(), 1u);
}

TEST_F(SecondaryClickTest, IgnoredWhileAPressIsDown) {
  auto* recorder = MakeTarget("board", {0, 0})->AddComponent<SecondaryRecorder>();
  input().PointerDown({0, 0});
  EXPECT_FALSE(input().SecondaryClick({0, 0}));
  input().PointerUp({0, 0});
  EXPECT_TRUE(input().SecondaryClick({0, 0}));
  // The click during the press was not even offered; the single entry comes from the one after the
  // release.
  EXPECT_EQ(recorder->offered.size(), 1u);
}

}  // namespace
