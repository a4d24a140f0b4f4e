/*
 * Keeps the day label and the dot in step with DailyGift by asking it again at intervals.
 */
#include "shell/DailyGiftButton.h"

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/DailyGiftPanel.h"

void DailyGiftButton::Start() {
  Refresh();
}

void DailyGiftButton::Update(float) {
  // Unscaled time keeps the check running while the game's time scale is slowed or zero.
  m_sinceCheck += static_cast<float>(engine::World::Current().GetClock().UnscaledDeltaTime());
  if (m_sinceCheck < kCheckSeconds) return;
  m_sinceCheck = 0;
  Refresh();
}

void DailyGiftButton::Refresh() {
  if (menuDayText) menuDayText->SetText(DailyGift::DayLabel(m_gift.NextIndex()));
  if (notification) notification->SetActive(m_gift.IsAvailable() && m_gift.NextGift());
}

void DailyGiftButton::OnClick() {
  DailyGiftPanel::Show();
}
