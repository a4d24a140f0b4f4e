#include <string>

#include "BoardFixture.h"
#include "ads/AdManager.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredFlags.h"
#include "screen/BlockView.h"
#include "screen/ScreenPrefabs.h"
#include "shell/ShellPrefabs.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"

namespace {

std::string LastToast() {
  const auto& toasts = ToastManager::GetInstance()->Toasts();
  if (toasts.empty() || !toasts.back().Get() || !toasts.back()->text) return "";
  return toasts.back()->text->GetText();
}

}  // namespace

// The model's side of the power-ups with bare block views and no game screen.
class PowerUpModelTest : public BoardWorld {
 protected:
  PowerUpModelTest() {
    RegisterShellPrefabs(world->Prefabs());
    RegisterScreenPrefabs(world->Prefabs());
    FinishGuide();
    OpenBoard();
  }
  BlockView* View(const char* number, int index) {
    engine::Node* node = board->CreateBlock(N(number), index, board->GetNode());
    BlockView* view = node ? node->GetComponent<BlockView>() : nullptr;
    if (view) view->Init(N(number), index);  // no game screen fills the pool's views
    return view;
  }
  static bool Marked(BlockView* view) { return view->SelectMark()->IsActiveSelf(); }
};

TEST_F(PowerUpModelTest, SelectingTheSameBlockTwiceDeselectsEverything) {
  BlockView* a = View("4", 35);
  BlockView* b = View("8", 36);
  ASSERT_NE(a, nullptr);
  board->GetBlocksToSwap(a);
  EXPECT_TRUE(Marked(a));
  board->GetBlocksToSwap(a);
  EXPECT_TRUE(board->blocksToSwap.empty());
  EXPECT_FALSE(Marked(a));
  EXPECT_FALSE(Marked(b));
}

TEST_F(PowerUpModelTest, EqualNumbersAreRefusedWithTheToast) {
  SetRows(*board, {"16 . 16 . ."});
  BlockView* a = View("16", 35);
  BlockView* b = View("16", 37);
  board->GetBlocksToSwap(a);
  board->GetBlocksToSwap(b);
  EXPECT_EQ(LastToast(), "No need to swap same numbers");
  EXPECT_TRUE(board->blocksToSwap.empty());
  EXPECT_FALSE(Marked(a));
  EXPECT_FALSE(Marked(b));
  EXPECT_FALSE(board->isPlaying);
}

TEST_F(PowerUpModelTest, DifferentNumbersSwapAfterTheirFlightAndPay) {
  SetRows(*board, {"4 8 . . ."});
  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.SpendGems(gm.diamond);
  gm.AddGems(300);
  board->currentPowerUp = PowerUps::Swap;
  board->m_curPropId = 1;
  BlockView* a = View("4", 35);
  BlockView* b = View("8", 36);
  board->GetBlocksToSwap(a);
  board->GetBlocksToSwap(b);
  EXPECT_TRUE(board->isPlaying);
  EXPECT_EQ(board->GetNumber(35).ToDouble(), 4) << "the cells change once the views arrived";
  world->RunFor(0.2, 1.0 / 60);
  EXPECT_EQ(board->GetNumber(35).ToDouble(), 4);
  world->RunFor(0.2, 1.0 / 60);
  EXPECT_EQ(board->GetNumber(35).ToDouble(), 8);
  EXPECT_EQ(board->GetNumber(36).ToDouble(), 4);
  EXPECT_EQ(PlayerProfile::GetInstance().diamond, 0);
  EXPECT_TRUE(board->blocksToSwap.empty());
  EXPECT_FALSE(board->isPlaying);
  EXPECT_FALSE(board->isUsingPowerUp);
}

TEST_F(PowerUpModelTest, RewardedGemsArePaidOnlyWhenTheAdPays) {
  AdManager& ads = AdManager::GetInstance();
  const int32_t before = PlayerProfile::GetInstance().diamond;
  board->WatchRewardedAd();
  EXPECT_EQ(PlayerProfile::GetInstance().diamond, before);
  EXPECT_EQ(LastToast(), "No video available. Please try again later.");
  EXPECT_EQ(StoredFlags::rewardAdType(), RewardAdType::None);

  // An ad network that shows the ad and pays when it closes.
  ads.showRewarded = [&ads] {
    ads.RewardAmount();
    return true;
  };
  engine::Node* particle = world->CreateNode("gemParticle", board->GetNode());
  particle->AddComponent<engine::ParticleBurst>();
  particle->SetActive(false);
  board->gemParticle = particle;
  board->WatchRewardedAd();
  EXPECT_EQ(PlayerProfile::GetInstance().diamond, before + ads.rewardAmount);
  EXPECT_TRUE(particle->IsActiveSelf());
  EXPECT_EQ(StoredFlags::rewardAdType(), RewardAdType::None);
  ads.RewardAmount();  // a late second call pays nobody
  EXPECT_EQ(PlayerProfile::GetInstance().diamond, before + ads.rewardAmount);
}
