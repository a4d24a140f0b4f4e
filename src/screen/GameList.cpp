/*
 * Switches the home screen between the list of games and a loaded game. The home screen's loadGame
 * slot and OnClickStartGame both lead to LoadGame, which keeps the screens it has made in
 * m_gameDict and shows one at a time. OnClickReturn and OnBack choose between leaving, pausing and
 * quitting by the stored m_gameId, where 0 stands for the list. Awake registers the list in a slot
 * of the world and adds its two handlers, and OnDestroy undoes both.
 */
#include "screen/GameList.h"

#include "board/M002.h"
#include "engine/Ease.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/GM.h"
#include "progress/GlobalEventHandle.h"
#include "shell/AdCalls.h"
#include "shell/MainScene.h"
#include "shell/Utils.h"

namespace {

// Lives in the world, so each world has its own list. The Ref reads as null once the list is
// destroyed.
struct GameListSlot {
  engine::Ref<GameList> live;
};

void SetActive(engine::Node* node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

GameList* GameList::instance() {
  // Without a current world there is no list, and callers get null.
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Instance<GameListSlot>().live.Get() : nullptr;
}

// Calling it again returns the live list and changes nothing. The nodes are copied from the home
// screen once, when the list is made.
GameList* GameList::Attach(MainScene& home) {
  if (GameList* live = instance()) return live;
  engine::Node* host = home.panel_cotent ? home.panel_cotent : home.GetNode();
  auto* list = host->AddComponent<GameList>();
  list->gamelist = home.gamelist;
  list->content = home.content;
  list->settingsButton = home.settingButton;
  // Goes through instance() on each call, so the slot holds no pointer that could outlive the
  // list.
  home.loadGame = [](int32_t game, int32_t id, bool isPageIn) {
    if (GameList* live = GameList::instance()) live->LoadGame(game, id, isPageIn);
  };
  return list;
}

const char* GameList::ScreenPrefab(int32_t id) {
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

void GameList::Awake() {
  GetWorld().Instance<GameListSlot>().live = this;
  m_goHomeHandle = GlobalEventHandle::DoGoHome().Add([this] { BackToHome(); });
  m_backHandle = GetWorld().GetInput().onBack.Add([this] { OnBack(); });
}

void GameList::Start() {}

void GameList::OnDestroy() {
  GlobalEventHandle::DoGoHome().Remove(m_goHomeHandle);
  GetWorld().GetInput().onBack.Remove(m_backHandle);
  GameListSlot* slot = GetWorld().FindInstance<GameListSlot>();
  // Cleared just when it still names this list, so the end of an old list does not erase a newer
  // one.
  if (slot && slot->live.Get() == this) slot->live.Reset();
  if (MainScene* home = MainScene::instance()) home->loadGame = nullptr;
}

void GameList::OnClickStartGame(int32_t id) {
  AudioManager::GetInstance()->PlayEffect("sound_eff_button");
  SetActive(gamelist, false);
  // LoadGame reads the active state of content for the top button, so content is switched on
  // first.
  SetActive(content, true);
  LoadGame(id, 0, true);
  GM::GetInstance().m_gameId = id;
}

// For id 0 the top button is updated and nothing else happens, so the stored id keeps its value.
void GameList::LoadGame(int32_t id, int32_t value, bool isPageIn) {
  (void)value;
  if (content && content->IsActiveSelf()) {
    ShowTopBtn();
  } else {
    HideTopBtn();
  }
  if (id == 0) return;
  for (auto& [gameId, screen] : m_gameDict)
    SetActive(screen.Get(), false);
  GM::GetInstance().m_gameId = id;
  auto found = m_gameDict.find(id);
  // A screen destroyed since it was loaded leaves an empty Ref, and the id is then instantiated
  // afresh.
  if (found != m_gameDict.end() && found->second.Get()) {
    found->second->SetActive(true);
    if (id == M002::kGameId) {
      if (M002* board = M002::GetInstance()) board->StartGameContinue();
    }
  } else {
    engine::Node* screen = GetWorld().Prefabs().Instantiate(ScreenPrefab(id), content);
    // A template that cannot be made ends the load here, before the home menu is moved out.
    if (screen == nullptr) return;
    m_gameDict[id] = screen;
  }
  // Whichever start led here, the home menu's buttons must not sit over a game.
  if (MainScene* home = MainScene::instance()) home->MenuOut();
  if (isPageIn && content) {
    // Two steps, 0.3 to 1.1 and back to 1.0, take 0.4 seconds in all.
    content->SetLocalScale(0.3f);
    engine::Sequence pageIn = engine::Sequence::Create();
    pageIn.Append(engine::DoScale(content, 1.1f, 0.3f));
    pageIn.Append(engine::DoScale(content, 1.0f, 0.1f));
    pageIn.SetTarget(content);
  }
}

void GameList::OnClickReturn() {
  const int32_t game = GM::GetInstance().m_gameId;
  if (game == 0) {
    HideTopBtn();
    // BackToHome runs from this event, through the handler added in Awake.
    GlobalEventHandle::EmitDoGoHome();
    GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
    return;
  }
  M002* board = M002::GetInstance();
  // Pausing goes through a callback that the board holds; if none is set, neither the ad nor the
  // pause happens.
  if (game == M002::kGameId && board && board->OnClickReturnHandle) {
    AdCalls::Get().ShowInterstitial("GameToPause");
    board->OnClickReturnHandle(this);
  }
}

// The stored id alone decides: a game leads to the same path as the return button, 0 to the quit
// question.
void GameList::OnBack() {
  if (GM::GetInstance().m_gameId != 0) {
    Utils::AndroidBack([this] { OnClickReturn(); });
    return;
  }
  Utils::AndroidBack(
      [] { Utils::ShowConfirmOrCancel([] { Utils::ExitGame(); }, {}, kBackConfirmText, true); });
}

// Game screens are hidden along with content but stay loaded for the next LoadGame.
void GameList::BackToHome() {
  SetActive(gamelist, true);
  SetActive(content, false);
  SetActive(settingsButton, true);
  if (MainScene* home = MainScene::instance()) SetActive(home->bgImage, true);
  // The home list is showing: the back key now asks to quit instead of pausing a hidden game.
  GM::GetInstance().m_gameId = 0;
}

void GameList::ShowTopBtn() {
  SetActive(m_videoTimer, true);
}

void GameList::HideTopBtn() {
  SetActive(m_videoTimer, false);
}
