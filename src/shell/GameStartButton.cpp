/*
 * Turns a press or the confirm key into a game start, passed on through the onStart callback.
 */
#include "shell/GameStartButton.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "progress/AdService.h"
#include "progress/PlayerProfile.h"
#include "shell/AdBreakService.h"

void GameStartButton::PlayGame(int32_t id) {
  PlayerProfile::GetInstance().isMenu = false;
  engine::Log::Info(kPlayLog);
  // Set before onStart, whose argument of 0 does not name the page.
  pageIndex = id;
  if (onStart) onStart(0);
}

void GameStartButton::HomeToGameAds() {
  AdBreakService::Get().StartAdBreak();
  AdService::Get().ShowInterstitial("HomeToGame");
}

bool GameStartButton::OnKeyDown(engine::Key key) {
  if (key != engine::Key::Confirm) return false;
  PlayGame(page);
  return true;
}
