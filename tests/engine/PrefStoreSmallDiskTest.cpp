#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "PrefStoreFixture.h"
#include "engine/PrefStore.h"
#include "support/FaultVfs.h"

// The store on a disk of a few megabytes: its log must not take the space the saves need.

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;
using TroubleKind = PrefStore::Trouble::Kind;

constexpr long long kMiB = 1024 * 1024;

class PrefStoreSmallDiskTest : public PrefStoreFixture {
 protected:
  void SetUp() override { FaultVfs::Reset(); }
  void TearDown() override { FaultVfs::Reset(); }

  std::unique_ptr<PrefStore> OpenThroughFaults() {
    return PrefStore::Open(StorePath(), PrefStore::Durability::Normal, PrefStore::Access::ReadWrite,
                           FaultVfs::kName);
  }
  std::uintmax_t LogSize() const {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(StorePath() + "-wal", ec);
    return ec ? 0 : size;
  }
  std::uintmax_t UsedBytes() const {
    std::uintmax_t used = 0;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::error_code ec;
      const std::uintmax_t size = fs::file_size(StorePath() + suffix, ec);
      if (!ec) used += size;
    }
    return used;
  }
};

// One move as the game saves it: a board, a queue, a score and a few counters in one commit.
bool SaveMove(PrefStore& store, int move) {
  PrefStore::Transaction transaction(store);
  std::string board;
  for (int cell = 0; cell < 40; ++cell)
    board += (cell > 0 ? "," : "") + std::to_string((move * 7 + cell * 13) % 4096);
  bool ok = store.SetString("LocalData_OldGame", board);
  ok = store.SetString("LocalData_OldLife", "2,4,8," + std::to_string(move % 64) + ",16") && ok;
  ok = store.SetString("LocalData_OldScore", "0," + std::to_string(move * 10) + ",0") && ok;
  ok = store.SetString("OldRandom", "mt64 7 " + std::to_string(move * 3)) && ok;
  ok = store.SetInt("moves", move) && ok;
  return ok;
}

TEST_F(PrefStoreSmallDiskTest, ALongGameOnATwoMegabyteDiskIsStoredMoveByMove) {
  FaultVfs::SetCapacity(2 * kMiB);
  auto store = OpenThroughFaults();
  ASSERT_EQ(store->CurrentTrouble().kind, TroubleKind::None) << store->CurrentTrouble().reason;
  std::uintmax_t largestLog = 0;
  for (int move = 1; move <= 3000; ++move) {
    ASSERT_TRUE(SaveMove(*store, move))
        << "move " << move << ": " << store->CurrentTrouble().reason;
    ASSERT_FALSE(store->HasPending()) << "move " << move;
    largestLog = std::max(largestLog, LogSize());
  }
  // Half the disk at most, whatever the length of the game.
  EXPECT_LT(largestLog, static_cast<std::uintmax_t>(kMiB + kMiB / 4));
  store.reset();
  auto reopened = PrefStore::Open(StorePath());
  EXPECT_EQ(reopened->GetInt("moves"), 3000);
}

// The disk fills while the log holds the space of pages already in the database: the write that
// finds it full gets that space back and goes through.
TEST_F(PrefStoreSmallDiskTest, AWriteThatFindsTheDiskFullIsRetriedAfterTheLogIsCutBack) {
  auto store = OpenThroughFaults();
  for (int move = 1; move <= 60; ++move)
    ASSERT_TRUE(SaveMove(*store, move));
  ASSERT_GT(LogSize(), 64u * 1024) << "the log should hold the last moves";
  FaultVfs::SetCapacity(static_cast<long long>(UsedBytes()));
  EXPECT_TRUE(SaveMove(*store, 61)) << store->CurrentTrouble().reason;
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::None);
  EXPECT_FALSE(store->HasPending());
  EXPECT_TRUE(store->SetInt("after", 1)) << store->CurrentTrouble().reason;
  store.reset();
  auto reopened = PrefStore::Open(StorePath());
  EXPECT_EQ(reopened->GetInt("moves"), 61);
  EXPECT_EQ(reopened->GetInt("after"), 1);
}

// No byte free at the start: the store says the disk is full, not that the file is read-only
// or SQLite's word for the shared memory it could not grow.
TEST_F(PrefStoreSmallDiskTest, NoByteFreeAtTheStartIsNamedAFullDisk) {
  {
    auto seeded = PrefStore::Open(StorePath());
    ASSERT_TRUE(SaveMove(*seeded, 5));
  }
  ASSERT_FALSE(fs::exists(StorePath() + "-shm"));
  FaultVfs::SetCapacity(static_cast<long long>(UsedBytes()));
  auto store = OpenThroughFaults();
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::Full);
  EXPECT_EQ(store->CurrentTrouble().reason.rfind("the disk is full", 0), 0u)
      << store->CurrentTrouble().reason;
  EXPECT_EQ(store->GetInt("moves"), 5);
}

}  // namespace
