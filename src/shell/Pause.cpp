/*
 * Handles the pause popup's ways out. Home and Continue request an interstitial, call the owner's
 * handler if set, then close; Restart closes and opens a confirmation instead. All three share
 * m_closing, so a second press, on whichever button, does nothing.
 */
#include "shell/Pause.h"

#include "board/BoardModel.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/Restart.h"
#include "shell/RollingCounter.h"

void Pause::SetScore(const BigNum& score) {
  if (m_lb_score_value) m_lb_score_value->SetText(RollingCounter::ScoreText(score));
}

void Pause::SetTitle(const std::string& id) {
  if (!m_lb_score) return;
  if (auto* language = m_lb_score->GetComponent<LanguageComponent>()) {
    language->SetText(id);
  } else {
    // With no language component to do it, the text and the font that fits the language are set by
    // hand.
    m_lb_score->SetText(Language::GetText(id));
    m_lb_score->SetFont(Language::GetFont());
  }
}

void Pause::OnClickHome() {
  if (m_closing) return;
  m_closing = true;
  PlayerProfile::GetInstance().isMenu = true;
  AdService::Get().ShowInterstitial("PauseToHome");
  if (OnClickHomeHandle) OnClickHomeHandle();
  Close();
  // The rating prompt needs a board whose highest block has reached the remote threshold; equal
  // counts.
  BoardModel* board = BoardModel::GetInstance();
  if (board && board->HighestReached() >= BigNum(RemoteSettings::Get().StartEliminationFrom()))
    AdService::Get().ShowRateUs();
}

void Pause::OnClickContinue() {
  if (m_closing) return;
  m_closing = true;
  AdService::Get().ShowInterstitial("PauseToGame");
  if (OnClickContinueHandle) OnClickContinueHandle();
  Close();
  AdBreakService::Get().StartAdFromPause();
}

// Both confirming and declining resume the game, so neither can leave or restart it by accident.
bool Pause::Confirm() {
  OnClickContinue();
  return true;
}

bool Pause::Decline() {
  OnClickContinue();
  return true;
}

void Pause::OnClickRestart() {
  if (m_closing) return;
  m_closing = true;
  // The confirmation brings its own dimming: this popup's mask fades out with it.
  if (auto* dim = GetNode()->GetComponentInParent<engine::Image>()) dim->SetEnabled(false);
  Close();
  auto* restart = Create<Restart>();
  if (!restart) return;
  // The owner's refresh handler is passed on, not called: closing this popup alone restarts
  // nothing.
  restart->OnClickRestartHandle = OnClickRefreshHandle;
  restart->OpenOnStack("sound_eff_popup");
}
