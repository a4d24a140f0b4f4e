#include "shell/Restart.h"

#include "board/M002.h"
#include "shell/AdCalls.h"
#include "shell/DialogManager.h"

void Restart::OnClickYes() {
  if (m_closing) return;
  m_closing = true;
  AdCalls::Get().ShowInterstitial("None");
  if (OnClickRestartHandle) OnClickRestartHandle();
  DialogManager::GetInstance()->Close();
  AdCalls::Get().StartAdBreak();
}

void Restart::OnClickNo() {
  if (m_closing) return;
  m_closing = true;
  DialogManager::GetInstance()->Close();
  if (M002* board = M002::GetInstance()) board->m_isPuase = false;
  AdCalls::Get().StartAdFromPause();
}
