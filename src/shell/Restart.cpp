#include "shell/Restart.h"

#include "board/BoardModel.h"
#include "progress/AdService.h"
#include "progress/PlayerProfile.h"
#include "progress/SecondChance.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"

void Restart::OnClickYes() {
  if (m_closing) return;
  m_closing = true;
  AdService::Get().ShowInterstitial("None");
  // The game left unfinished is kept for the game list's second chance (an empty board is
  // nothing to go back to).
  BoardModel* board = BoardModel::GetInstance();
  if (board && !board->DayRules() && !board->IsGameOver() &&
      PlayerProfile::GetInstance().HasSavedGame() && !board->IsBoardEmpty())
    SecondChance::NewGameOverUnfinished();
  if (OnClickRestartHandle) OnClickRestartHandle();
  Close();
  AdBreakService::Get().StartAdBreak();
}

bool Restart::Confirm() {
  OnClickYes();
  return true;
}

bool Restart::Decline() {
  OnClickNo();
  return true;
}

void Restart::OnClickNo() {
  if (m_closing) return;
  m_closing = true;
  Close();
  if (BoardModel* board = BoardModel::GetInstance()) board->Resume();
  AdBreakService::Get().StartAdFromPause();
}
