/*
 * Keeps the challenge dot in step with the stored result and the wall clock by polling. Refresh
 * also stores the day it worked with, and a press opens the card for that stored day.
 */
#include "shell/DailyEntryButton.h"

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "progress/DailyChallenge.h"
#include "shell/DailyResultPopup.h"

void DailyEntryButton::Start() {
  Refresh();
}

void DailyEntryButton::Update(float) {
  // Unscaled time keeps the check running when game time is slowed or stopped.
  m_sinceCheck += static_cast<float>(GetWorld().GetClock().UnscaledDeltaTime());
  if (m_sinceCheck < kCheckSeconds) return;
  m_sinceCheck = 0;
  Refresh();
}

void DailyEntryButton::Refresh() {
  m_today = DailyChallenge::DayOf(GetWorld().GetClock().Now());
  if (notification) notification->SetActive(DailyChallenge::IsOpen(GetWorld().Prefs(), m_today));
}

void DailyEntryButton::OnClick() {
  DailyResultPopup::Show(DailyResultPopup::Attempt::Today(GetWorld().Prefs(), m_today));
}
