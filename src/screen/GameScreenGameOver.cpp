// The game screen's game-over side: the full-board test, the continue and game-over dialogs, the
// continue effect on the board and the pause flow.
#include <string>

#include "board/BoardModel.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefabRegistry.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "screen/BlockView.h"
#include "screen/ContinueDialog.h"
#include "screen/GameHost.h"
#include "screen/GameOverDialog.h"
#include "screen/GameScreen.h"
#include "screen/GemBurst.h"
#include "screen/NumberRemovedNotice.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/HomeScreen.h"
#include "shell/Popup.h"
#include "shell/Popups.h"
#include "shell/RewardedAd.h"
#include "shell/ShellEvents.h"

namespace {

constexpr float kDangerSlack = 0.55f;

}  // namespace

void GameScreen::CheckGameOver() {
  BoardModel& model = Model();
  const BigNum current = model.CurrentNumber();
  for (int index = kCols; index < 2 * kCols; ++index) {
    BlockView* view =
        index < static_cast<int>(blocks.size()) ? blocks[static_cast<size_t>(index)] : nullptr;
    if (view == nullptr || view->number == current) {
      engine::Log::Info("Game goes on: cell " + std::to_string(index) + " can take a number");
      return;
    }
  }
  if (m_playing) {
    // The test ran while a chain was still animating: it is made again once the board is still,
    // or a full board would leave the player with no move and no dialog. Until then the screen
    // counts as busy, so nobody takes the still board for the end of the move.
    ++m_gameOverChecks;
    StartRoutine([this]() -> engine::Routine {
      co_await engine::Until([this] { return !m_playing; });
      --m_gameOverChecks;
      if (BoardModel* board = BoardModel::GetInstance(); board && !board->IsGameOver())
        CheckGameOver();
    });
    return;
  }
  model.RunOutOfMoves();
  GameOver();
}

void GameScreen::GameOver() {
  BoardModel& model = Model();
  if (ContinueDialog::GetInstance() != nullptr || m_playing || !model.IsOutOfMoves()) return;
  if (!model.EnterGameOver()) {
    GameOverDialog::Open(model.Score(), model.MaxScore());
    return;
  }
  if (auto* dialog = Popup::Create<ContinueDialog>()) {
    dialog->Load(BoardModel::kGameId, model.GetMapMaxNumber());
    dialog->OpenOnStack("sound_eff_popup", true);
  }
  AudioManager* audio = AudioManager::GetInstance();
  audio->StopBgMusic();
  audio->PlayEffect("sound_eff_item_bomb");
  AdBreakService::Get().StopAdBreak();
}

void GameScreen::ClearRowsForContinue() {
  BoardModel& model = Model();
  if (m_mask && m_mask->GetLocalPosition().y > 0 && m_objEndPos && !m_playing) {
    const float threshold = m_objEndPos->GetPosition().y + kDangerSlack;
    for (int index = 0; index < static_cast<int>(blocks.size()); ++index) {
      BlockView* first = blocks[static_cast<size_t>(index)];
      if (first == nullptr || first->GetNode()->GetPosition().y > threshold) continue;
      Play(model.ClearRowsFrom(index));
      break;
    }
  }
  PushBoard(BoardPush::Continue);
  // The full board is gone: the overlay's buttons may cancel a power-up again.
  model.ResumeAfterContinue();
  // Game over stopped the music; play goes on, so does the music.
  AudioManager::GetInstance()->PlayBgMusic();
}

void GameScreen::OnClickReturn(GameHost* obj) {
  (void)obj;
  BoardModel& model = Model();
  if (m_playing) return;
  const BigNum keptScore = model.Score();
  model.Pause();
  Popups::ShowPause(
      keptScore,
      [keptScore] {
        PlayerProfile::GetInstance().SaveScore(BoardModel::kGameId, keptScore);
        ShellEvents::EmitGoHome();
        ShellEvents::RequestPage(HomePage::Main);
        if (GameHost* host = GameHost::GetInstance()) host->HideTopBtn();
      },
      [] {
        PlayerProfile& gm = PlayerProfile::GetInstance();
        gm.SaveScore(BoardModel::kGameId, BigNum());
        gm.SetSavedGameID(0);
        gm.ResetToNewGame();
        if (BoardModel* board = BoardModel::GetInstance()) {
          board->ForgetScore();
          board->StartNewGame();
        }
      },
      [] {
        if (BoardModel* board = BoardModel::GetInstance()) board->Resume();
      });
}

NumberRemovedNotice* GameScreen::RemoveOldNumber(const BigNum& number) {
  return NumberRemovedNotice::RemoveOldNumber(number);
}

void GameScreen::WatchRewardedAd() {
  engine::Ref<GameScreen> self(this);
  ShowRewardedAd(RewardedAdKind::InGameGems, [self] {
    if (GameScreen* screen = self.Get())
      screen->OnRewardedGems(RemoteSettings::Get().FreeGemsReward());
  });
}

void GameScreen::OnRewardedGems(int32_t amount) {
  PlayerProfile::GetInstance().AddGems(amount, false, AnimGemPosition::Center);
  screen::PlayGemBurst(gemParticle);
}

void GameScreen::DelayNoThanks() {
  StartRoutine([]() -> engine::Routine {
    if (HomeScreen* home = HomeScreen::GetInstance()) home->SetBlackFade(true);
    co_await engine::Wait(0.3);
    if (ContinueDialog* dialog = ContinueDialog::GetInstance()) {
      if (engine::Node* parent = dialog->GetNode()->GetParent()) parent->SetActive(true);
    }
    co_await engine::Wait(0.2);
    if (HomeScreen* home = HomeScreen::GetInstance()) home->SetBlackFade(false);
  });
}
