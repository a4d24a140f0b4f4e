#include "screen/ScreenDriver.h"

#include <utility>

#include "board/BoardModel.h"
#include "board/BoardRules.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/AudioManager.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/LanguageManager.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "screen/GameHost.h"
#include "screen/GameScreen.h"
#include "screen/PopupPrefabs.h"
#include "screen/ScreenPrefabs.h"
#include "shell/DialogStack.h"
#include "shell/HomeScreen.h"
#include "shell/SaveTroubleNotice.h"
#include "shell/ShellPrefabs.h"
#include "shell/SkinTrialNotice.h"

namespace {

// Opens the game screen on the home screen as the game list does, without the page animation.
void OpenGame(HomeScreen& home) {
  GameHost* list = GameHost::Attach(home);
  if (home.gamelist) home.gamelist->SetActive(false);
  if (home.content) home.content->SetActive(true);
  home.MenuOut();
  PlayerProfile::GetInstance().m_gameId = BoardModel::kGameId;
  list->LoadGame(BoardModel::kGameId, 0, false);
}

// Waits until the home screen beside it has started, then opens the game and leaves.
class GameOpener : public engine::Component {
 public:
  void Start() override {
    StartRoutine([this]() -> engine::Routine {
      co_await engine::NextFrame();
      if (HomeScreen* home = HomeScreen::GetInstance()) OpenGame(*home);
      Destroy();
    });
  }
};

}  // namespace

ScreenDriver::ScreenDriver() : ScreenDriver(Options{}) {}

ScreenDriver::ScreenDriver(Options options) {
  engine::WorldOptions worldOptions;
  worldOptions.prefsPath = options.prefsPath;
  m_world = std::make_unique<engine::World>(std::move(worldOptions));
  m_live = m_world.get();
  if (options.seed) m_world->GetRandom().Seed(*options.seed);
  StartUp(*m_world);
  if (options.finishGuide) m_world->Prefs().SetInt(StoredKeys::GuideGame02, 1);
  m_screen = BuildGameScene(*m_world);
}

ScreenDriver::ScreenDriver(engine::World& world) : m_live(&world) {
  StartUp(world);
  m_screen = BuildGameScene(world);
}

ScreenDriver::~ScreenDriver() {
  m_world.reset();
}

void ScreenDriver::StartUp(engine::World& world) {
  DesignData::LoadConfig();
  PlayerProfile::GetInstance().Init();
  AchievementProgress::Initialize();
  DailyTasks::Initialize();
  SkinTrialNotice::Follow();  // before the first change of day
  DayChangeTimer::Initialize();
  DayChangeTimer::StartTicking();
  Language::GetInstance();
  if (AudioManager* audio = AudioManager::GetInstance()) audio->Init();
  RegisterShellPrefabs(world.Prefabs());
  RegisterPopupPrefabs(world.Prefabs());
  RegisterScreenPrefabs(world.Prefabs());
  // A store that cannot save says so on screen for as long as it cannot.
  SaveTroubleNotice::FollowStore(world.Prefs());
}

GameScreen* ScreenDriver::BuildGameScene(engine::World& world) {
  engine::Node* homeNode = world.Prefabs().Instantiate(shell::kHomeScreenPrefab, nullptr);
  HomeScreen* home = homeNode ? homeNode->GetComponent<HomeScreen>() : nullptr;
  if (!home) return nullptr;
  // The home screen starts first, as when the player opens a game from it.
  world.Frame(kFrame);
  OpenGame(*home);
  world.Frame(kFrame);
  return GameScreen::GetInstance();
}

void ScreenDriver::BuildGameSceneIn(engine::Node* sceneRoot) {
  engine::World& world = engine::World::Current();
  engine::Node* homeNode = world.Prefabs().Instantiate(shell::kHomeScreenPrefab, sceneRoot);
  if (!homeNode) return;
  homeNode->AddComponent<GameOpener>();
}

GameScreen& ScreenDriver::Screen() {
  return *m_screen;
}

BoardModel& ScreenDriver::Board() {
  return *BoardModel::GetInstance();
}

HomeScreen* ScreenDriver::Home() {
  return HomeScreen::GetInstance();
}

void ScreenDriver::Frame() {
  m_live->Frame(kFrame);
}

void ScreenDriver::Run(double seconds) {
  m_live->RunFor(seconds, kFrame);
}

bool ScreenDriver::DialogOpen() {
  DialogStack* dialogs = DialogStack::GetInstance();
  return dialogs && dialogs->IsShow();
}

bool ScreenDriver::IsSettled() {
  return !m_screen->IsBusy();
}

bool ScreenDriver::Settle(double maxSeconds) {
  const int limit = static_cast<int>(maxSeconds / kFrame) + 1;
  for (int i = 0; i < limit; ++i) {
    if (DialogOpen() || IsSettled()) return true;
    Frame();
  }
  return DialogOpen() || IsSettled();
}

template <class Fn>
ScreenDriver::Move ScreenDriver::Play(Fn&& drop) {
  Move move;
  m_screen->ForgetLastDrop();
  drop();
  move.col = m_screen->LastColumn();
  move.row = m_screen->LastRow();
  move.merges = m_screen->LastMerges();
  const double start = m_live->GetClock().Time();
  // The launch starts on the next frame; a drop that was taken is busy from here on.
  move.settled = Settle();
  move.dialog = DialogOpen();
  move.frames = static_cast<int>((m_live->GetClock().Time() - start) / kFrame + 0.5);
  return move;
}

ScreenDriver::Move ScreenDriver::TapColumn(int col) {
  return Play([this, col] { m_screen->OnClickBox(col); });
}

ScreenDriver::Move ScreenDriver::PressColumn(int col, int row) {
  const engine::Vec2 at = CellPoint(row, col);
  return Play([this, at] {
    m_live->GetInput().PointerDown(at);
    m_live->GetInput().PointerUp(at);
  });
}

ScreenDriver::Move ScreenDriver::TapCurrent() {
  const engine::Vec2 at = CurrentPoint();
  return Play([this, at] {
    m_live->GetInput().PointerDown(at);
    m_live->GetInput().PointerUp(at);
  });
}

int ScreenDriver::GreedyColumn() {
  const BoardModel& board = Board();
  int best = -1;
  int bestMerged = -1;
  int bestRow = 0;
  for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
    int row = -1;
    const int merged = BoardRules::PredictMergedCells(board.map, board.CurrentNumber(), col, row);
    if (row < 0) continue;
    if (merged > bestMerged || (merged == bestMerged && row < bestRow)) {
      best = col;
      bestMerged = merged;
      bestRow = row;
    }
  }
  return best;
}

int ScreenDriver::Autoplay(int moves) {
  int played = 0;
  while (played < moves && !DialogOpen()) {
    const int col = GreedyColumn();
    if (col < 0) break;
    const Move move = TapColumn(col);
    ++played;
    if (!move.settled) break;
  }
  return played;
}

engine::Vec2 ScreenDriver::CellPoint(int row, int col) {
  return m_screen->m_map->TransformPoint(GameScreen::CellPosition(row, col).XY());
}

engine::Vec2 ScreenDriver::CurrentPoint() {
  return m_screen->launcherSlots[GameScreen::kCurrentSlot]->GetPosition().XY();
}
