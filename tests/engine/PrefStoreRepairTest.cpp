#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "PrefStoreFixture.h"
#include "engine/PrefStore.h"

// A store damaged on the disk: the open finds what the full check finds, keeps what can still be
// read and says that it repaired.

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;

const std::vector<std::string> kKeys = {
    "EliminateCount",         "GdprAcept",    "HighestNumber",     "LocalData_Diamond",
    "LocalData_Exp",          "LocalData_Lv", "LocalData_OldGame", "LocalData_OldScore",
    "LocalData_Record_Score", "LowestNumber",
};

void Seed(const std::string& path) {
  auto store = PrefStore::Open(path);
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    ASSERT_TRUE(store->SetInt(kKeys[i], static_cast<int>(i) * 100 + 7));
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;
  std::vector<std::string> lost;  // keys whose values the damage takes
};

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class PrefStoreRepairTest : public PrefStoreFixture, public testing::WithParamInterface<Damage> {};

TEST_P(PrefStoreRepairTest, KeepsWhatCanBeReadAndSaysItRepaired) {
  Seed(StorePath());
  std::string bytes = Bytes(StorePath());
  GetParam().apply(bytes);
  WriteBytes(StorePath(), bytes);

  auto store = PrefStore::Open(StorePath());
  ASSERT_FALSE(store->IsInMemory());
  EXPECT_TRUE(store->LastRepair().happened);
  ASSERT_EQ(DamagedCopies().size(), 1u);
  EXPECT_EQ(store->LastRepair().damagedCopy, DamagedCopies()[0].string());
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const bool lost = std::find(GetParam().lost.begin(), GetParam().lost.end(), kKeys[i]) !=
                      GetParam().lost.end();
    EXPECT_EQ(store->GetInt(kKeys[i], -1), lost ? -1 : static_cast<int>(i) * 100 + 7) << kKeys[i];
  }
  EXPECT_EQ(store->CurrentTrouble().kind, PrefStore::Trouble::Kind::None);
  EXPECT_TRUE(store->SetInt("LocalData_Lv", 3));
  store.reset();

  // The rebuilt store is sound: the next open repairs nothing.
  auto reopened = PrefStore::Open(StorePath());
  EXPECT_FALSE(reopened->LastRepair().happened);
  EXPECT_EQ(reopened->GetInt("LocalData_Lv"), 3);
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, PrefStoreRepairTest,
    testing::Values(
        // "LocalData_Lv" becomes "LocalData_Av", out of order among its neighbours: a lookup
        // misses rows that are there, which only the full check sees.
        Damage{"AKeyByteFlippedOutOfOrder",
               [](std::string& bytes) {
                 const std::size_t at = bytes.find("LocalData_Lv");
                 ASSERT_NE(at, std::string::npos);
                 bytes[at + 10] = 'A';
               },
               {"LocalData_Lv"}},
        Damage{"AHeaderThatIsNotADatabase",
               [](std::string& bytes) { bytes.replace(0, 6, "NOTSQL"); }, kKeys}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefStoreFixture, ASoundStoreIsNotRepaired) {
  Seed(StorePath());
  auto store = PrefStore::Open(StorePath());
  EXPECT_FALSE(store->LastRepair().happened);
  EXPECT_TRUE(DamagedCopies().empty());
}

}  // namespace
