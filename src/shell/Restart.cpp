#include "shell/Restart.h"

#include "board/BoardModel.h"
#include "shell/AdCalls.h"
#include "shell/DialogStack.h"

void Restart::OnClickYes() {
  if (m_closing) return;
  m_closing = true;
  AdCalls::Get().ShowInterstitial("None");
  if (OnClickRestartHandle) OnClickRestartHandle();
  DialogStack::GetInstance()->Close();
  AdCalls::Get().StartAdBreak();
}

bool Restart::OnKeyDown(engine::Key key) {
  if (key == engine::Key::Confirm) {
    OnClickYes();
  } else if (key == engine::Key::Back) {
    OnClickNo();
  } else {
    return false;
  }
  return true;
}

void Restart::OnClickNo() {
  if (m_closing) return;
  m_closing = true;
  DialogStack::GetInstance()->Close();
  if (BoardModel* board = BoardModel::GetInstance()) board->m_isPaused = false;
  AdCalls::Get().StartAdFromPause();
}
