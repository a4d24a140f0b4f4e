#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "PrefStoreFixture.h"
#include "engine/PrefStore.h"
#include "support/EventRecorder.h"
#include "support/FaultVfs.h"

// One transaction of writes with a fault at every step it takes in turn: the Nth write, sync or
// lock fails (once, or from then on), the Nth write is torn, or the disk is full from the Nth
// write on. Whatever happens, the file reopened afterwards holds the state from before the
// transaction or the state after it, never a mix; a loss is always reported; a fault that struck
// once is made good by a retry.

// gtest looks for the printer of an engine type in engine's namespace.
namespace engine {
static void PrintTo(PrefStore::Durability durability, std::ostream* os) {
  *os << (durability == PrefStore::Durability::Full ? "full" : "normal") << " durability";
}
}  // namespace engine

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;
using TroubleKind = PrefStore::Trouble::Kind;

// Enough to fill several pages and overflow pages, so the commit and the checkpoint take many
// steps.
constexpr int kKeys = 150;
constexpr int kMaxRounds = 400;  // far more steps than one round takes
const std::string kBefore(20000, 'b');
const std::string kAfter(20000, 'a');

std::string Key(int i) {
  char key[8];
  std::snprintf(key, sizeof key, "k%03d", i);
  return key;
}

enum class Seen { Before, After, Mixed };

const char* Name(Seen seen) {
  return seen == Seen::Before ? "before" : seen == Seen::After ? "after" : "a mix";
}

Seen Classify(PrefStore& store) {
  int before = 0;
  int after = 0;
  auto count = [&](bool isBefore, bool isAfter) {
    before += isBefore ? 1 : 0;
    after += isAfter ? 1 : 0;
  };
  for (int i = 0; i < kKeys; ++i) {
    const int value = store.GetInt(Key(i), -1);
    count(value == 0, value == i + 1);
  }
  const std::string text = store.GetString("text");
  count(text == "before", text == "after");
  const bool gone = !store.HasKey("gone");
  count(!gone, gone);
  const std::string big = store.GetString("big");
  count(big == kBefore, big == kAfter);
  const int total = kKeys + 3;
  return before == total ? Seen::Before : after == total ? Seen::After : Seen::Mixed;
}

struct FaultCase {
  const char* name;
  void (*arm)(int nth);
  bool once;  // strikes once, so a retry afterwards goes through

  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

const FaultCase kCases[] = {
    {"WriteOnce", [](int n) { FaultVfs::FailAt(FaultVfs::Op::Write, n); }, true},
    {"WriteFromThenOn", [](int n) { FaultVfs::FailAt(FaultVfs::Op::Write, n, true); }, false},
    {"SyncOnce", [](int n) { FaultVfs::FailAt(FaultVfs::Op::Sync, n); }, true},
    {"SyncFromThenOn", [](int n) { FaultVfs::FailAt(FaultVfs::Op::Sync, n, true); }, false},
    {"LockOnce", [](int n) { FaultVfs::FailAt(FaultVfs::Op::Lock, n); }, true},
    {"LockBusyOnce", [](int n) { FaultVfs::FailAt(FaultVfs::Op::Lock, n, false, SQLITE_BUSY); },
     true},
    {"LockFromThenOn", [](int n) { FaultVfs::FailAt(FaultVfs::Op::Lock, n, true); }, false},
    {"TornWrite", [](int n) { FaultVfs::TearAt(n); }, true},
    {"FullFromThenOn", [](int n) { FaultVfs::FullFrom(n); }, false},
};

class PrefStoreFaultLoopTest
    : public PrefStoreFixture,
      public testing::WithParamInterface<std::tuple<FaultCase, PrefStore::Durability>> {
 protected:
  void SetUp() override {
    FaultVfs::Reset();
    // The state before, made once and copied for every round (closed cleanly: no log).
    auto seed = PrefStore::Open(SeedPath());
    for (int i = 0; i < kKeys; ++i)
      ASSERT_TRUE(seed->SetInt(Key(i), 0));
    ASSERT_TRUE(seed->SetString("text", "before"));
    ASSERT_TRUE(seed->SetInt("gone", 1));
    ASSERT_TRUE(seed->SetString("big", kBefore));
  }
  void TearDown() override { FaultVfs::Reset(); }

  std::string SeedPath() const { return PrefStore::PathIn((m_dir / "seed").string()); }
  std::string RoundPath(int round) const {
    const fs::path dir = m_dir / ("round" + std::to_string(round));
    fs::create_directories(dir);
    const std::string path = PrefStore::PathIn(dir.string());
    fs::copy_file(SeedPath(), path);
    return path;
  }
};

TEST_P(PrefStoreFaultLoopTest, TransactionIsWholeOrAbsentAfterAFaultAtEveryStep) {
  const FaultCase& fault = std::get<0>(GetParam());
  const PrefStore::Durability durability = std::get<1>(GetParam());
  int rounds = 0;
  int failures = 0;
  int lost = 0;
  for (int nth = 1; nth <= kMaxRounds; ++nth) {
    const bool failedBefore = HasFailure();
    const std::string path = RoundPath(nth);
    const std::string at = std::string(fault.name) + " at step " + std::to_string(nth);
    FaultVfs::Reset();
    auto store = PrefStore::Open(path, durability, PrefStore::Access::ReadWrite, FaultVfs::kName);
    ASSERT_EQ(store->CurrentTrouble().kind, TroubleKind::None) << at;
    EventRecorder<const PrefStore::Trouble&> troubles(store->TroubleChanged);
    fault.arm(nth);
    {
      PrefStore::Transaction transaction(*store);
      for (int i = 0; i < kKeys; ++i)
        store->SetInt(Key(i), i + 1);
      store->SetString("text", "after");
      store->DeleteKey("gone");
      store->SetString("big", kAfter);
    }
    const bool pending = store->HasPending();
    EXPECT_EQ(pending, store->CurrentTrouble().kind != TroubleKind::None) << at;
    if (pending) {
      EXPECT_GE(troubles.Count(), 1u) << at;
      EXPECT_EQ(Classify(*store), Seen::After) << at << ": the store does not read what it wrote";
      if (fault.once) {
        EXPECT_TRUE(store->RetryPending()) << at;
        EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::None) << at;
        EXPECT_EQ(troubles.Count(), 2u) << at;
      }
    }
    const bool reported = troubles.Count() > 0;
    store.reset();  // the close tries once more, under the same faults
    const bool struck = FaultVfs::Faults() > 0;
    FaultVfs::Reset();

    auto reopened = PrefStore::Open(path);
    const Seen seen = Classify(*reopened);
    EXPECT_NE(seen, Seen::Mixed) << at;
    if (!reported) {
      EXPECT_EQ(seen, Seen::After) << at << ": a loss nobody was told of";
    }
    if (fault.once) {
      EXPECT_EQ(seen, Seen::After) << at << ": the retry did not store it";
    }
    EXPECT_EQ(reopened->CurrentTrouble().kind, TroubleKind::None) << at;
    EXPECT_FALSE(reopened->IsReadOnly()) << at;
    reopened.reset();
    const fs::path dir = fs::path(path).parent_path();
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".damaged-"), std::string::npos) << at << ": " << name;
      EXPECT_EQ(name.find(".stale-"), std::string::npos) << at << ": " << name;
    }
    lost += seen == Seen::Before ? 1 : 0;
    ++rounds;
    if (HasFailure() && !failedBefore) {
      ++failures;
      ADD_FAILURE() << at << ": the file holds " << Name(seen);
    }
    if (!struck) break;  // the fault came after the last step: every step has had its turn
  }
  RecordProperty("rounds", rounds);
  RecordProperty("failures", failures);
  std::printf("[ fault loop ] %s (%s durability): %d rounds, %d failures, %d ended before\n",
              fault.name, durability == PrefStore::Durability::Full ? "full" : "normal", rounds,
              failures, lost);
  EXPECT_GT(rounds, 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, PrefStoreFaultLoopTest,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(PrefStore::Durability::Normal,
                                                          PrefStore::Durability::Full)),
                         [](const testing::TestParamInfo<PrefStoreFaultLoopTest::ParamType>& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) == PrefStore::Durability::Full ? "Full"
                                                                                       : "Normal");
                         });

}  // namespace
