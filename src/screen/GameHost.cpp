#include "screen/GameHost.h"

#include "board/BoardModel.h"
#include "engine/Ease.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/AudioManager.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "screen/GameScreen.h"
#include "shell/AdBreakService.h"
#include "shell/HomeScreen.h"
#include "shell/Popups.h"
#include "shell/ShellEvents.h"

namespace {

// Lets callers pass nodes that were never assigned; null is skipped.
void SetActive(engine::Node* node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

GameHost* GameHost::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<GameHost>() : nullptr;
}

GameHost* GameHost::Attach(HomeScreen& home) {
  if (GameHost* live = GetInstance()) return live;
  engine::Node* host = home.panel_content ? home.panel_content : home.GetNode();
  auto* list = host->AddComponent<GameHost>();
  list->gamelist = home.gamelist;
  list->content = home.content;
  list->settingsButton = home.settingButton;
  home.SetGameLoader([](int32_t game, int32_t id, bool isPageIn) {
    if (GameHost* live = GameHost::GetInstance()) live->LoadGame(game, id, isPageIn);
  });
  return list;
}

const char* GameHost::ScreenPrefab(int32_t id) {
  switch (id) {
    case 1:
      return "Prefabs/G001";
    case 2:
      return "Prefabs/G002";
    case 3:
      return "Prefabs/G00301";
    default:
      return "";
  }
}

void GameHost::Awake() {
  GetWorld().SetLive(this);
  m_goHomeHandle = ShellEvents::GoHome().Add([this] { BackToHome(); });
  m_backHandle = GetWorld().GetInput().onBack.Add([this] { OnBack(); });
}

void GameHost::Start() {}

void GameHost::OnDestroy() {
  ShellEvents::GoHome().Remove(m_goHomeHandle);
  GetWorld().GetInput().onBack.Remove(m_backHandle);
  GetWorld().ClearLive(this);
  if (GameScreenHost* host = GameScreenHost::Current()) host->SetGameLoader({});
}

void GameHost::OnClickStartGame(int32_t id) {
  AudioManager::GetInstance()->PlayEffect("sound_eff_button");
  SetActive(gamelist, false);
  // Has to come before LoadGame, which shows or hides the top button by whether content is active.
  SetActive(content, true);
  LoadGame(id, 0, true);
  // LoadGame stores the id too, but returns before that for id 0; this line covers that case.
  PlayerProfile::GetInstance().m_gameId = id;
}

void GameHost::LoadGame(int32_t id, int32_t value, bool isPageIn) {
  (void)value;
  if (content && content->IsActiveSelf()) {
    ShowTopBtn();
  } else {
    HideTopBtn();
  }
  if (id == 0) return;
  for (auto& [gameId, screen] : m_gameDict)
    SetActive(screen.Get(), false);
  PlayerProfile::GetInstance().m_gameId = id;
  auto found = m_gameDict.find(id);
  if (found != m_gameDict.end() && found->second.Get()) {
    found->second->SetActive(true);
    if (id == BoardModel::kGameId) {
      if (BoardModel* board = BoardModel::GetInstance()) board->StartGameContinue();
    }
  } else {
    engine::Node* screen = GetWorld().Prefabs().Instantiate(ScreenPrefab(id), content);
    if (screen == nullptr) return;
    m_gameDict[id] = screen;
  }
  // Whichever start led here, the home menu's buttons must not sit over a game.
  if (GameScreenHost* host = GameScreenHost::Current()) host->HideMenu();
  // Entering a game starts the ad-break countdown (nothing while one runs).
  if (id == BoardModel::kGameId) AdBreakService::Get().StartAdBreak();
  if (isPageIn && content) {
    content->SetLocalScale(0.3f);
    engine::Sequence pageIn = engine::Sequence::Create();
    pageIn.Append(engine::DoScale(content, 1.1f, 0.3f));
    pageIn.Append(engine::DoScale(content, 1.0f, 0.1f));
    pageIn.SetTarget(content);
  }
}

void GameHost::OnClickReturn() {
  const int32_t game = PlayerProfile::GetInstance().m_gameId;
  if (game == 0) {
    HideTopBtn();
    ShellEvents::EmitGoHome();
    ShellEvents::RequestPage(HomePage::Main);
    return;
  }
  BoardModel* board = BoardModel::GetInstance();
  if (game == BoardModel::kGameId && board && GameScreen::GetInstance()) {
    AdService::Get().ShowInterstitial("GameToPause");
    PauseAsked.Raise();
  }
}

void GameHost::OnBack() {
  // A saved game's id is in the profile from the start, before any game shows: what the key
  // does follows the screen the player sees.
  if (content && content->IsActiveSelf() && PlayerProfile::GetInstance().m_gameId != 0) {
    Popups::AndroidBack([this] { OnClickReturn(); });
    return;
  }
  Popups::AndroidBack(
      [] { Popups::ShowConfirmOrCancel([] { Popups::ExitGame(); }, {}, kBackConfirmText, true); });
}

void GameHost::BackToHome() {
  SetActive(gamelist, true);
  SetActive(content, false);
  SetActive(settingsButton, true);
  if (GameScreenHost* host = GameScreenHost::Current()) host->ShowBackground();
  // The home list is showing: the back key now asks to quit instead of pausing a hidden game.
  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.m_gameId = 0;
  // Every way home lands here (the game-over dialog's home button too), and a page closed from
  // here must bring the menu back.
  gm.isMenu = true;
}

void GameHost::ShowTopBtn() {
  SetActive(m_videoTimer, true);
}

void GameHost::HideTopBtn() {
  SetActive(m_videoTimer, false);
}
