/*
 * Exercises a pool of block views in a bare world: views are created on a board node, freed, and
 * asked for again, while a counter in the registered prefab tells a reused view from a newly built
 * one. Freed views come back oldest first with a new number, cell and parent, stop animating while
 * they wait, and are passed over if destroyed meanwhile.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/BigNum.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "screen/BlockPool.h"
#include "screen/BlockView.h"
#include "screen/ScreenPrefabs.h"
#include "screen/ScreenTemplates.h"
#include "support/QuietLog.h"

namespace {

// A bare world whose block template is the game's own, counted each time it builds a view.
class BlockPoolTest : public ::testing::Test {
 protected:
  QuietLog quietLog;
  BlockPoolTest() {
    world = std::make_unique<engine::World>();
    RegisterScreenPrefabs(templates);
    // The world's entry under this name counts the call, then builds the view from the separate
    // registry that holds the real template. It captures the fixture, so the world must not
    // outlive it.
    world->Prefabs().Register(BlockView::kPrefab, [this](engine::Node* parent) {
      ++built;
      return templates.Instantiate(BlockView::kPrefab, parent);
    });
    board = world->CreateNode("map");
  }
  // This body runs before any member is destroyed, so the nodes go while the pool still exists.
  // Left to member order, the pool would go first, being declared after the world.
  ~BlockPoolTest() override { world.reset(); }

  static BlockView* ViewOf(engine::Node* node) {
    return node ? node->GetComponent<BlockView>() : nullptr;
  }

  engine::PrefabRegistry templates;
  std::unique_ptr<engine::World> world;
  engine::Node* board = nullptr;
  BlockPool pool;
  int built = 0;
};

TEST_F(BlockPoolTest, ReusesFreedViewsFirstInFirstOut) {
  engine::Node* a = pool.Create(BigNum(2), 7, board);
  engine::Node* b = pool.Create(BigNum(4), 8, board);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(built, 2) << "an empty pool makes new views";
  EXPECT_EQ(a->GetParent(), board);
  EXPECT_EQ(ViewOf(a)->index, 7);
  EXPECT_DOUBLE_EQ(ViewOf(a)->number.ToDouble(), 2);
  pool.Free(a);
  pool.Free(a);
  pool.Free(b);
  EXPECT_FALSE(a->IsActiveSelf());
  EXPECT_EQ(pool.Size(), 2u) << "a view already in the pool is not added twice";

  engine::Node* other = world->CreateNode("other");
  // Views were freed in the order a, b, so a comes out first; the double free of a must not put it
  // ahead of b twice.
  EXPECT_EQ(pool.Create(BigNum(1024), 3, other), a);
  EXPECT_EQ(pool.Create(BigNum(8), 4, other), b);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(pool.Size(), 0u);
  EXPECT_TRUE(a->IsActiveSelf());
  EXPECT_EQ(a->GetParent(), other);
  // A reused view shows its new number in its new cell.
  EXPECT_EQ(ViewOf(a)->index, 3);
  EXPECT_DOUBLE_EQ(ViewOf(a)->number.ToDouble(), 1024);
  const engine::Vec3 at = a->GetLocalPosition();
  EXPECT_NEAR(at.x, BlockView::GetToPosition(3).x, 0.01);
  EXPECT_NEAR(at.y, BlockView::GetToPosition(3).y, 0.01);
  EXPECT_EQ(ViewOf(b)->index, 4);
  EXPECT_DOUBLE_EQ(ViewOf(b)->number.ToDouble(), 8);
}

TEST_F(BlockPoolTest, FreedViewStopsMoving) {
  engine::Node* node = pool.Create(BigNum(2), 7, board);
  ASSERT_NE(node, nullptr);
  bool completed = false;
  engine::DoLocalMove(node, BlockView::GetToPosition(37), 0.2f).OnComplete([&] {
    completed = true;
  });
  // Frees the view 0.05 s into a 0.2 s move; the 0.5 s run afterwards would be ample for a
  // surviving tween to finish.
  world->RunFor(0.05);
  pool.Free(node);
  const engine::Vec3 stopped = node->GetLocalPosition();
  world->RunFor(0.5);
  EXPECT_FALSE(completed) << "a pooled view's tween never calls back";
  EXPECT_FLOAT_EQ(node->GetLocalPosition().y, stopped.y);
}

TEST_F(BlockPoolTest, DestroyedViewInThePoolIsSkipped) {
  engine::Node* gone = pool.Create(BigNum(2), 7, board);
  engine::Node* kept = pool.Create(BigNum(4), 8, board);
  pool.Free(gone);
  pool.Free(kept);
  gone->Destroy();
  world->Frame(0.02);
  EXPECT_EQ(pool.Create(BigNum(8), 9, board), kept);
  engine::Node* fresh = pool.Create(BigNum(16), 10, board);
  ASSERT_NE(fresh, nullptr);
  // Two views built at the start plus the fresh one: the destroyed view was neither handed out nor
  // left to block the live one behind it.
  EXPECT_EQ(built, 3);
  EXPECT_EQ(ViewOf(fresh)->index, 10);
  pool.Free(nullptr);
  EXPECT_EQ(pool.Size(), 0u);
}

TEST_F(BlockPoolTest, FirstActiveChild) {
  engine::Node* slot = world->CreateNode("slot");
  EXPECT_EQ(BlockPool::FindActiveChild(nullptr), nullptr);
  EXPECT_EQ(BlockPool::FindActiveChild(slot), nullptr);
  engine::Node* hidden = world->CreateNode("hidden", slot);
  engine::Node* shown = world->CreateNode("shown", slot);
  hidden->SetActive(false);
  EXPECT_EQ(BlockPool::FindActiveChild(slot), shown);
}

}  // namespace
