/*
 * Starts the game in an engine world, feeds it drops and steps the clock in fixed frames until
 * each move ends. m_live is the world in use, whether the driver made it (then m_world owns it) or
 * the caller lent it. The accessors for the game screen, its components and the board dereference
 * without a check, so a game must have been opened first. Moves by tap or press all go through
 * Play, which notes what LaunchInput recorded and then waits in Settle; Autoplay repeats greedy
 * moves on top of that.
 */
#include "screen/ScreenDriver.h"

#include <utility>

#include "board/BoardModel.h"
#include "board/BoardRules.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/StoredKeys.h"
#include "screen/FirstGameGuide.h"
#include "screen/GameOverFlow.h"
#include "screen/GameScenes.h"
#include "screen/GameScreen.h"
#include "screen/LaunchInput.h"
#include "screen/PowerUpMode.h"
#include "screen/StepPlayer.h"
#include "shell/DialogStack.h"
#include "shell/GameStartButton.h"
#include "shell/HomeScreen.h"
#include "shell/SceneNames.h"

namespace {

// More than the page-in of the content area takes (0.4 s).
constexpr int kPageInFrames = 60;
// The game page of this puzzle (the home screen's table maps it to the board's game).
constexpr int kThisGamesPage = 0;

}  // namespace

// Options has member initializers that a default argument inside the class could not use yet, so
// the defaults come through this delegating constructor.
ScreenDriver::ScreenDriver() : ScreenDriver(Options{}) {}

ScreenDriver::ScreenDriver(Options options) {
  engine::WorldOptions worldOptions;
  worldOptions.prefsPath = options.prefsPath;
  m_world = std::make_unique<engine::World>(std::move(worldOptions));
  m_live = m_world.get();
  // The seed and the guide's stored flag must be set before Open, which loads the scenes and may
  // start a game.
  if (options.seed) m_world->GetRandom().Seed(*options.seed);
  if (options.finishGuide) m_world->Prefs().SetInt(StoredKeys::GuideGame02, 1);
  Open(options.opening);
}

// m_world stays null here, so the caller keeps ownership and its world must outlive the driver.
ScreenDriver::ScreenDriver(engine::World& world, Opening opening) : m_live(&world) {
  Open(opening);
}

// Defined in this file because the header only forward-declares engine::World, and unique_ptr
// needs the complete type to delete it.
ScreenDriver::~ScreenDriver() {
  m_world.reset();
}

// AsStarted leaves the world untouched, without even installing the scenes. Failures to load or to
// open a game are not reported here; InGame() tells afterwards.
void ScreenDriver::Open(Opening opening) {
  if (opening == Opening::AsStarted) return;
  Install(*m_live);
  LoadHome(*m_live);
  if (opening == Opening::Game) PressPlay(*m_live);
}

void ScreenDriver::Install(engine::World& world) {
  InstallGameScenes(world);
}

HomeScreen* ScreenDriver::LoadHome(engine::World& world) {
  if (!world.Scenes().LoadScene(shell::kHomeScene)) return nullptr;
  world.Frame(kFrame);
  return HomeScreen::GetInstance();
}

GameScreen* ScreenDriver::PressPlay(engine::World& world) {
  HomeScreen* home = HomeScreen::GetInstance();
  if (!home || !home->gamelist) return nullptr;
  // The start of this puzzle's page, among those of every game page shown.
  engine::Button* button = nullptr;
  for (GameStartButton* start : home->gamelist->GetComponentsInChildren<GameStartButton>()) {
    if (start->page == kThisGamesPage) button = start->GetNode()->GetComponent<engine::Button>();
  }
  if (!button) return nullptr;
  button->Click();
  // The game screen starts on the next frame; the page-in scales the content area meanwhile, and
  // the player plays on the board at rest.
  world.Frame(kFrame);
  // A page-in of 0.4 s is about 24 frames, so the wait normally ends with the tween and the cap of
  // 60 only bounds it.
  for (int i = 0; i < kPageInFrames && home->content && engine::IsTweening(home->content); ++i)
    world.Frame(kFrame);
  return GameScreen::GetInstance();
}

GameScreen* ScreenDriver::BuildGameScene(engine::World& world) {
  Install(world);
  if (!LoadHome(world)) return nullptr;
  return PressPlay(world);
}

void ScreenDriver::OpenGame() {
  PressPlay(*m_live);
}

// The instance alone is not enough: a game screen can exist while its node or a parent is
// inactive.
bool ScreenDriver::InGame() {
  GameScreen* screen = GameScreen::GetInstance();
  return screen && screen->GetNode()->IsActiveInHierarchy();
}

GameScreen& ScreenDriver::Screen() {
  return *GameScreen::GetInstance();
}

LaunchInput& ScreenDriver::Launch() {
  return *Screen().GetNode()->GetComponent<LaunchInput>();
}

PowerUpMode& ScreenDriver::PowerUps() {
  return *Screen().GetNode()->GetComponent<PowerUpMode>();
}

StepPlayer& ScreenDriver::Steps() {
  return *Screen().GetNode()->GetComponent<StepPlayer>();
}

GameOverFlow& ScreenDriver::Ends() {
  return *Screen().GetNode()->GetComponent<GameOverFlow>();
}

FirstGameGuide& ScreenDriver::Guide() {
  return *Screen().GetNode()->GetComponent<FirstGameGuide>();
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

// Without a game screen nothing can be busy, so Settle returns at once on the home screen.
bool ScreenDriver::IsSettled() {
  GameScreen* screen = GameScreen::GetInstance();
  return !screen || !screen->IsBusy();
}

bool ScreenDriver::Settle(double maxSeconds) {
  // The extra frame makes up for the truncation: 0.02 s is 1.2 frames, cut to 1, so 2 are allowed.
  const int limit = static_cast<int>(maxSeconds / kFrame) + 1;
  for (int i = 0; i < limit; ++i) {
    if (DialogOpen() || IsSettled()) return true;
    Frame();
  }
  // The loop checks before each frame, so the result of the last one is looked at here.
  return DialogOpen() || IsSettled();
}

template <class Fn>
ScreenDriver::Move ScreenDriver::Play(Fn&& drop) {
  Move move;
  // Clears the previous drop's record, so a refused drop does not report the old column and row.
  Launch().ForgetLastDrop();
  drop();
  // These are read before any frame is stepped, so the drop must have been recorded by the time
  // the callable returns.
  move.col = Launch().LastColumn();
  move.row = Launch().LastRow();
  move.merges = Launch().LastMerges();
  // Frames, not game time: at another animation speed a frame holds more game time.
  const long long start = m_live->GetClock().FrameCount();
  // The launch starts on the next frame; a drop that was taken is busy from here on.
  move.settled = Settle();
  // Settle also returns true when a dialog cut the wait short, so this flag tells that case apart.
  move.dialog = DialogOpen();
  move.frames = static_cast<int>(m_live->GetClock().FrameCount() - start);
  return move;
}

ScreenDriver::Move ScreenDriver::TapColumn(int col) {
  return Play([this, col] { Launch().DropIntoColumn(col); });
}

// No frame passes between press and release, so this is a tap and not a hold or a drag. The row
// only sets the height of the press, since the board reads the column from x.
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
    // Set by PredictMergedCells; a value still below 0 means the column cannot take the number.
    int row = -1;
    const int merged = BoardRules::PredictMergedCells(board.Map(), board.CurrentNumber(), col, row);
    if (row < 0) continue;
    // Starting from -1 lets a column that merges nothing still be chosen. For merged and row pairs
    // (2,3), (4,5), (4,2), (4,2) the pick moves from column 0 to 1 to 2 and stays there, since a
    // full tie does not replace the leftmost.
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
    // Counted before the settled check, so a move that got stuck is included in the result.
    ++played;
    if (!move.settled) break;
  }
  return played;
}

// CellPosition is local to the map node, so the point goes through the map's transform to follow
// wherever the board currently is.
engine::Vec2 ScreenDriver::CellPoint(int row, int col) {
  return Screen().m_map->TransformPoint(GameScreen::CellPosition(row, col).XY());
}

engine::Vec2 ScreenDriver::CurrentPoint() {
  return Screen().launcherSlots[GameScreen::kCurrentSlot]->GetPosition().XY();
}
