// A login claim's day state and gems are stored in one transaction: a commit that fails leaves the
// file with neither, and the retry stores both.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgressFixture.h"
#include "engine/PrefStore.h"
#include "progress/DesignData.h"
#include "progress/LoginData.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "support/FaultVfs.h"
#include "support/TempDir.h"

namespace {

// Claims login day 3 on a store file whose sync fails once, then looks at the file through a
// second connection. The claim is paid in memory although its commit failed, the file still holds
// the old state and gems, and RetryPending writes both together. A final reopening after the world
// is gone confirms what lasted.
TEST(LoginClaimStore, DayStateAndGemsAreCommittedTogether) {
  FaultVfs::Reset();
  TempDir dir("upmerge-login");
  const std::string path = (dir / "prefs.db").string();
  engine::FakeWallClock clock{At(2026, 3, 10, 15, 0)};
  int32_t gemsAfter = 0;
  {
    engine::WorldOptions options;
    options.store = engine::PrefStore::Open(path, engine::PrefStore::Durability::Full,
                                            engine::PrefStore::Access::ReadWrite, FaultVfs::kName);
    engine::World world(std::move(options));
    clock.Install(world.GetClock());
    engine::PrefStore& prefs = world.Prefs();
    prefs.SetString(StoredKeys::InitTime, "2026-01-01");
    prefs.SetInt(StoredKeys::SerialLogin, 2);
    prefs.SetString(StoredKeys::LastLogin, "2026-03-09");
    prefs.SetString(StoredKeys::SignData, "2,2,0,0,0,0,0");
    DesignData::LoadConfig();
    PlayerProfile::GetInstance().Init();
    LoginData::Initialize();
    const int32_t gemsBefore = PlayerProfile::GetInstance().gemBalance;
    const std::string statesBefore = prefs.GetString(StoredKeys::SignData);

    // Armed only after the preparing writes, so that the first sync counted belongs to the claim.
    FaultVfs::FailAt(FaultVfs::Op::Sync, 1);  // the claim's commit
    const int32_t paid = LoginData::GetInstance().Claim(3, 1);
    EXPECT_EQ(paid, DesignData::LoginDays().Find(3)->Item);
    gemsAfter = gemsBefore + paid;
    {
      // Opened without the fault layer and read-only, this connection sees committed data alone.
      auto reader = engine::PrefStore::Open(path, engine::PrefStore::Durability::Normal,
                                            engine::PrefStore::Access::ReadOnly);
      EXPECT_EQ(reader->GetString(StoredKeys::SignData), statesBefore);
      // Gems may not have been written yet, so the fallback is 500, the profile's own default.
      EXPECT_EQ(reader->GetInt(StoredKeys::Gems, 500), gemsBefore);
    }
    EXPECT_TRUE(prefs.RetryPending());
  }
  // The block above has closed the world and its connection by now.
  auto reopened = engine::PrefStore::Open(path);
  EXPECT_EQ(reopened->GetString(StoredKeys::SignData), "2,2,2,0,0,0,0");
  EXPECT_EQ(reopened->GetInt(StoredKeys::Gems, 0), gemsAfter);
}

}  // namespace
