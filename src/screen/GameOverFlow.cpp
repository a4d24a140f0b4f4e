/*
 * Decides when a game has ended and what follows, standing between the board model, the game
 * screen and the dialogs. Each launch reported by StepPlayer leads to a delayed CheckGameOver,
 * which calls GameOver once the board is still and has no place for the current number. GameOver
 * opens the continue dialog or the final one, and a granted continue comes back through
 * ClearRowsForContinue. Every check that has to wait is counted on the screen and must be taken
 * off again, or the screen would stay busy.
 */
#include "screen/GameOverFlow.h"

#include <string>

#include "board/BoardModel.h"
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
#include "screen/StepPlayer.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/Popup.h"
#include "shell/Popups.h"
#include "shell/RewardedAd.h"
#include "shell/ShellEvents.h"

namespace {

constexpr float kDangerSlack = 0.55f;

}  // namespace

void GameOverFlow::Awake() {
  m_screen = GetNode()->GetComponent<GameScreen>();
  if (auto* steps = GetNode()->GetComponent<StepPlayer>())
    m_launched = steps->Launched.Subscribe([this] { ScheduleGameOverCheck(); });
  if (GameHost* host = GameHost::GetInstance())
    m_pauseAsked = host->PauseAsked.Subscribe([this] { ShowPause(); });
}

void GameOverFlow::Start() {
  m_continueGranted =
      Screen().Model().ContinueGranted.Subscribe([this] { ClearRowsForContinue(); });
  // A saved game may already be over.
  CheckGameOver();
}

void GameOverFlow::ScheduleGameOverCheck() {
  Screen().CountGameOverCheck(1);
  engine::DelayedCall(
      kGameOverCheckDelay,
      [this] {
        Screen().CountGameOverCheck(-1);
        CheckGameOver();
      },
      GetNode())
      .BindTo(this);
}

void GameOverFlow::Pause() {
  AdBreakService::Get().StopAdBreak();
  if (GameHost* host = GameHost::GetInstance()) {
    // When the host finds this game running it raises PauseAsked, which arrives at ShowPause
    // through the subscription made in Awake; calling ShowPause here as well would ask for the
    // pause twice.
    host->OnClickReturn();
    return;
  }
  // Without the home list the screen is its own host.
  ShowPause();
}

void GameOverFlow::CheckGameOver() {
  BoardModel& model = Screen().Model();
  const BigNum current = model.CurrentNumber();
  // The second run of kCols cells decides; with 5 columns that is cells 5 to 9. One that is empty
  // or shows the current number can still take it, and the first such cell ends the test. An index
  // past the end of blocks counts as empty.
  for (int index = GameScreen::kCols; index < 2 * GameScreen::kCols; ++index) {
    BlockView* view = index < static_cast<int>(Screen().blocks.size())
                          ? Screen().blocks[static_cast<size_t>(index)]
                          : nullptr;
    if (view == nullptr || view->number == current) {
      engine::Log::Info("Game goes on: cell " + std::to_string(index) + " can take a number");
      return;
    }
  }
  if (Screen().IsPlayingCommand()) {
    // The test ran while a chain was still animating: it is made again once the board is still,
    // or a full board would leave the player with no move and no dialog. Until then the screen
    // counts as busy, so nobody takes the still board for the end of the move.
    Screen().CountGameOverCheck(1);
    StartRoutine([this]() -> engine::Routine {
      co_await engine::Until([this] { return !Screen().IsPlayingCommand(); });
      Screen().CountGameOverCheck(-1);
      // The chain may have freed cells and the game may have changed during the wait, so the board
      // is looked up afresh and the whole test runs again.
      if (BoardModel* board = BoardModel::GetInstance(); board && !board->IsGameOver())
        CheckGameOver();
    });
    return;
  }
  // This has to come first, since GameOver returns at once unless the model says it is out of
  // moves.
  model.RunOutOfMoves();
  GameOver();
}

void GameOverFlow::GameOver() {
  BoardModel& model = Screen().Model();
  if (ContinueDialog::GetInstance() != nullptr || Screen().IsPlayingCommand() ||
      !model.IsOutOfMoves())
    return;
  // When EnterGameOver returns false, the continue dialog is passed over and the final score shows
  // at once.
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

void GameOverFlow::ClearRowsForContinue() {
  BoardModel& model = Screen().Model();
  if (Screen().m_mask && Screen().m_mask->GetLocalPosition().y > 0 && m_objEndPos &&
      !Screen().IsPlayingCommand()) {
    const float threshold = m_objEndPos->GetPosition().y + kDangerSlack;
    // Walks up from index 0, and the first block at or below the threshold gives ClearRowsFrom its
    // starting index. The break keeps it to one clearing per continue.
    for (int index = 0; index < static_cast<int>(Screen().blocks.size()); ++index) {
      BlockView* first = Screen().blocks[static_cast<size_t>(index)];
      if (first == nullptr || first->GetNode()->GetPosition().y > threshold) continue;
      Screen().Play(model.ClearRowsFrom(index));
      break;
    }
  }
  Screen().PushBoard(GameScreen::BoardPush::Continue);
  // The full board is gone: the overlay's buttons may cancel a power-up again.
  model.ResumeAfterContinue();
  // Game over stopped the music; play goes on, so does the music.
  AudioManager::GetInstance()->PlayBgMusic();
}

void GameOverFlow::ShowPause() {
  BoardModel& model = Screen().Model();
  if (Screen().IsPlayingCommand()) return;
  // Copied before the pause and captured by value, because the home callback saves it later, when
  // the player answers.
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
        // Starting over drops the score from both profile and board, unlike going home, which
        // saves it.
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
