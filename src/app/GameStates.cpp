#include "app/GameStates.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/AdBreakController.h"
#include "ads/AdBreakPanel.h"
#include "ads/AdManager.h"
#include "ads/AdSimulatorPopup.h"
#include "ads/ConsentPopup.h"
#include "ads/RemoteValues.h"
#include "app/GameSetup.h"
#include "app/PopupAnswers.h"
#include "board/BoardModel.h"
#include "core/BigNum.h"
#include "core/CommaSeparated.h"
#include "engine/Button.h"
#include "engine/FocusNavigator.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/World.h"
#include "progress/DailyChallenge.h"
#include "progress/DailyGift.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/GameSummaries.h"
#include "progress/GameTypes.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressEnv.h"
#include "progress/SavedGameKeys.h"
#include "progress/StoredKeys.h"
#include "screen/ContinueDialog.h"
#include "screen/GameScreen.h"
#include "screen/LaunchInput.h"
#include "screen/PowerUpMode.h"
#include "screen/ScreenDriver.h"
#include "screen/ValuePeek.h"
#include "shell/ActivityDialog.h"
#include "shell/DailyGiftPanel.h"
#include "shell/DailyResultPopup.h"
#include "shell/DialogStack.h"
#include "shell/GameListPage.h"
#include "shell/GameStartButton.h"
#include "shell/HomePages.h"
#include "shell/HomeScreen.h"
#include "shell/LoginCalendarPopup.h"
#include "shell/NoInternetPanel.h"
#include "shell/Popups.h"
#include "shell/RatePrompt.h"
#include "shell/SettingsPopup.h"
#include "shell/ShellEvents.h"
#include "shell/SkinPage.h"
#ifdef UPMERGE_DEVELOPER_PANEL
#include "app/DeveloperActions.h"
#include "engine/Log.h"
#include "progress/AdService.h"
#include "shell/DeveloperPanel.h"
#endif

namespace app {
namespace {

constexpr int kRows = BoardModel::CONSTANT_MAP_ROW;
constexpr int kCols = BoardModel::CONSTANT_MAP_COL;

using Cells = std::vector<double>;  // 40 values, row 0 (by the launcher) first

int Cell(int row, int col) {
  return BoardModel::GetIndex(row, col);
}

// A full board from fromRow up without two equal neighbours.
Cells Checkered(int fromRow) {
  Cells cells(BoardModel::kCellCount, 0);
  for (int r = fromRow; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c)
      cells[static_cast<size_t>(Cell(r, c))] = std::pow(2.0, 1 + (r + 2 * c) % 10);
  }
  return cells;
}

// Writes a saved game that the screen resumes when it starts, with the score its moves made and
// the best score of earlier games.
void SaveGame(engine::PrefStore& prefs, const Cells& cells, double current, double next,
              double score, double best) {
  std::string map;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) map += ',';
    map += BigNum(cells[i]).ToStorageString();
  }
  prefs.SetInt(StoredKeys::GameId, BoardModel::kGameId);
  prefs.SetString(StoredKeys::OldGame, map);
  prefs.SetString(StoredKeys::OldLife, "0,0," + BigNum(current).ToStorageString() + "," +
                                           BigNum(next).ToStorageString() + ",0");
  // The score records hold one piece per game; this game's is the second.
  prefs.SetString(StoredKeys::OldScore, "0," + BigNum(score).ToString() + ",0");
  prefs.SetString(StoredKeys::RecordScore, "0," + BigNum(std::max(score, best)).ToString() + ",0");
}

// A chain of six merges: the 2 meets the 2, then the 4, 8, 16, 32 and 64 beside it in turn.
Cells ChainBoard() {
  Cells cells(BoardModel::kCellCount, 0);
  const double top[kCols] = {4, 2, 8, 16, 32};
  for (int c = 0; c < kCols; ++c)
    cells[static_cast<size_t>(Cell(7, c))] = top[c];
  cells[static_cast<size_t>(Cell(6, 4))] = 64;
  cells[static_cast<size_t>(Cell(6, 0))] = 256;
  cells[static_cast<size_t>(Cell(5, 0))] = 128;
  cells[static_cast<size_t>(Cell(6, 3))] = 2048;
  return cells;
}

// --- what each state writes before the game starts

void PrepareMerge(engine::PrefStore& prefs) {
  SaveGame(prefs, ChainBoard(), 2, 4, 6844, 21380);
}

// Rows 1-7 full, row 1 but for column 2, where the 2 lands and nothing can follow the 8: the end
// of a long game, with the score such a board takes.
void PrepareFullBoard(engine::PrefStore& prefs) {
  Cells cells = Checkered(1);
  cells[static_cast<size_t>(Cell(1, 2))] = 0;
  SaveGame(prefs, cells, 2, 8, 48716, 152064);
}

// 512 meets 512: a new highest past the elimination threshold.
void PrepareNewHighest(engine::PrefStore& prefs) {
  Cells cells(BoardModel::kCellCount, 0);
  cells[static_cast<size_t>(Cell(7, 0))] = 512;
  cells[static_cast<size_t>(Cell(7, 1))] = 64;
  cells[static_cast<size_t>(Cell(6, 1))] = 8;
  cells[static_cast<size_t>(Cell(7, 2))] = 128;
  prefs.SetString(StoredKeys::HighestNumber, BigNum(512).ToStorageString());
  prefs.SetInt(StoredKeys::EliminateCount, 2);
  SaveGame(prefs, cells, 512, 4, 5932, 21380);
}

void PrepareBusyBoard(engine::PrefStore& prefs) {
  Cells cells(BoardModel::kCellCount, 0);
  const double rows[4][kCols] = {
      {64, 8, 256, 32, 4}, {16, 128, 4, 8, 2}, {2, 32, 16, 0, 8}, {0, 4, 2, 0, 0}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < kCols; ++c)
      cells[static_cast<size_t>(Cell(7 - r, c))] = rows[r][c];
  }
  SaveGame(prefs, cells, 8, 2, 3476, 21380);
}

// --- what the player does once the scene shows

void OpenMerge(ScreenDriver& game) {
  game.Launch().DropIntoColumn(kChainColumn);
}

void OpenContinue(ScreenDriver& game) {
  game.TapColumn(2);
}

void OpenGameOver(ScreenDriver& game) {
  game.TapColumn(2);
  game.Run(1.0);
  if (TopIs<ContinueDialog>()) DeclinePopup();
  game.Run(1.0);
}

void OpenNewHighest(ScreenDriver& game) {
  game.TapColumn(0);
}

void OpenSwap(ScreenDriver& game) {
  // Power-ups wait for the game's first move.
  game.TapColumn(0);
  game.PowerUps().TogglePowerUp(static_cast<int>(PowerUps::Swap));
}

// --- the settings and common popups of the home scene

// The settings as the home screen's gear opens them.
SettingsPopup* ShowSettings() {
  SettingsPopup* popup = Popup::Create<SettingsPopup>();
  if (popup) popup->OpenOnStack(Popups::kPopupSound);
  return popup;
}

void OpenSettings(ScreenDriver&) {
  ShowSettings();
}

void OpenLanguage(ScreenDriver& game) {
  if (SettingsPopup* settings = ShowSettings()) {
    game.Run(0.5);
    settings->OnClickLanguage();
  }
}

void OpenRate(ScreenDriver&) {
  RatePrompt::Show();
}

// Remote values applied in an earlier run asked for the connection check.
void PrepareOffline(engine::PrefStore& prefs) {
  prefs.SetString(StoredKeys::RemoteConfigActive, R"({"NoInternet": "1"})");
  prefs.SetInt(StoredKeys::RemoteConfigApplied, 1);
}

// The device goes offline.
void OpenNoInternet(ScreenDriver&) {
  engine::World& world = engine::World::Current();
  if (engine::HeadlessSystem* system = world.GetPlatform().HeadlessSystemOrNull())
    system->SetReachability(engine::Reachability::NotReachable);
}

// --- skins

// The skin page, reached from the home screen as the player reaches it.
void OpenSkinPage(ScreenDriver&) {
  ShellEvents::EmitGoHome();
  ShellEvents::RequestPage(HomePage::Skins);
}

// Skin 2's unlock popup over the skin page.
void OpenSkinUnlock(ScreenDriver& game) {
  OpenSkinPage(game);
  if (SkinPage* page = SkinPage::GetInstance()) page->OpenUnlock(2);
}

// --- the ad layer's states: the simulated network started as the window starts it, with a short
// latency so that the picture comes after a few frames.
constexpr const char* kStateAds = "latency=0.5";

// A player who has answered the consent before, on a busy board.
void PrepareAdGame(engine::PrefStore& prefs) {
  prefs.SetInt(StoredKeys::AdConsent, 1);
  PrepareBusyBoard(prefs);
}

// Runs frames until done() or the seconds are up.
template <class Done>
void RunUntil(ScreenDriver& game, double seconds, Done done) {
  for (double t = 0; t < seconds && !done(); t += ScreenDriver::kFrame)
    game.Frame();
}

void OpenConsent(ScreenDriver& game) {
  std::string error;
  StartAdNetwork(kStateAds, error);
  RunUntil(game, 3, [] { return ConsentPopup::GetInstance() != nullptr; });
}

// The rewarded ad of the game screen's free gems, once the network has loaded one.
void OpenAdSimulator(ScreenDriver& game) {
  std::string error;
  StartAdNetwork(kStateAds, error);
  RunUntil(game, 5, [] { return AdService::Get().RewardedReady(); });
  game.Screen().WatchRewardedAd();
  game.Run(1.6);
}

// A remote interval of 3 seconds, taken at the next fresh start of the countdown.
void OpenAdBreak(ScreenDriver& game) {
  std::string error;
  StartAdNetwork(kStateAds, error);
  RunUntil(game, 5, [] { return AdManager::GetInstance().IsInterstitialAvailable(); });
  AdBreakController* breaks = AdBreakController::GetInstance();
  RemoteValues::Get().adBreakTimer = 3;
  breaks->StopAdBreak();
  breaks->StartAdBreak();
  RunUntil(game, 6, [breaks] {
    AdBreakPanel* view = breaks->Panel();
    return view && view->panel && view->panel->IsActiveSelf();
  });
}

// --- home-screen states: a player some way into the game (a level, experience, a record, a
// best score, an achievement step waiting to be collected), on the home screen.

void PrepareProgressedPlayer(engine::PrefStore& prefs) {
  prefs.SetInt(StoredKeys::Lv, 7);
  prefs.SetInt(StoredKeys::Exp, 40);
  prefs.SetInt(StoredKeys::FirstGame, 1);
  prefs.SetString(StoredKeys::RecordScore, "0," + BigNum(48256).ToStorageString() + ",0");
  // The block-in-one-game chain at 2048, its step reached and waiting to be collected.
  prefs.SetString(StoredKeys::AchievementPrefix + std::string("6"),
                  "6," + BigNum(2048).ToStorageString() + ",604,-2");
  SaveGame(prefs, Checkered(5), 8, 2, 2860, 48256);
  prefs.SetString(StoredKeys::HighestNuminMap, BigNum(1024).ToStorageString());
}

void OpenShop(ScreenDriver&) {
  if (HomeScreen* home = HomeScreen::GetInstance()) home->OpenPage(HomePage::Shop);
}

// The experience that completes the current level.
void OpenLevelUp(ScreenDriver&) {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  const LevelRow* row = DesignData::Levels().Find(gm.lv);
  gm.AddExp(row ? row->Exp - gm.exp + 1 : 1);
}

#ifdef UPMERGE_DEVELOPER_PANEL
// --- the developer panel of development builds, open over the home screen with lines of each
// level, unlocked so its controls show.
void OpenDeveloperPanel(ScreenDriver& game) {
  DeveloperPanel* panel = DeveloperPanel::Create(engine::World::Current());
  AddDeveloperActions(*panel);
  panel->Open();
  panel->Unlock();
  engine::Log::Info("Home screen shown");
  engine::Log::Warning("Remote values missing: the registered defaults hold");
  engine::Log::Info("Rewarded ad loaded");
  engine::Log::Error("NO INTERNET");
  engine::Log::Warning("Stored time \"yesterday\" unreadable: the gift is available");
  engine::Log::Info("Rewarded ad loaded");
  engine::Log::Info(
      "Remote values fetched: NoInternet=0, Interval=45, BannerOn=1, "
      "RewardedCap=12, InterstitialFirst=120, AdBreakTimer=90");
  engine::Log::Error("Purchase failed: the store is not reachable");
  PlayerProfile::GetInstance().AddGems(0, false);  // the gem line, in its colour marks
  // New categories start hidden; the picture shows them all.
  panel->ShowAll();
  game.Run(0.2);
}

// The same panel locked: faded over the game, only its unlock button taking presses.
void OpenDeveloperPanelLocked(ScreenDriver& game) {
  OpenDeveloperPanel(game);
  DeveloperPanel::GetInstance()->Lock();
}
// ---
#endif
// --- the task and achievement pages: a player with a task under way, one to collect, one
// collected, and an achievement step waiting.

void PrepareTaskProgress(engine::PrefStore& prefs) {
  PrepareProgressedPlayer(prefs);
  prefs.SetString(StoredKeys::TaskKey(100101), "-1," + BigNum(64).ToStorageString() + ",100101,-1");
  prefs.SetString(StoredKeys::TaskKey(100102),
                  "-1," + BigNum(100).ToStorageString() + ",100102,-2");
  prefs.SetString(StoredKeys::TaskKey(100104),
                  "-1," + BigNum(4096).ToStorageString() + ",100104,-3");
  prefs.SetString(StoredKeys::AchievementPrefix + std::string("2"),
                  "2," + BigNum(80).ToStorageString() + ",203,-1");
}

void OpenTasks(ScreenDriver&) {
  if (HomeScreen* home = HomeScreen::GetInstance()) home->OpenPage(HomePage::Tasks);
}

void OpenAchievements(ScreenDriver&) {
  if (HomeScreen* home = HomeScreen::GetInstance()) home->OpenPage(HomePage::Achievements);
}

// --- the daily gift: the egg ready, the egg opened with its coins, and the countdown of a
// two-day interval with 27 hours left (the fourth gift next).

void OpenDailyGift(ScreenDriver&) {
  DailyGiftPanel::Show();
}

void OpenDailyGiftOpened(ScreenDriver& game) {
  DailyGiftPanel* panel = DailyGiftPanel::Show();
  game.Run(0.6);
  if (panel) panel->OnClickClaim();
  game.Run(1.35);  // the coins in flight
}

void PrepareDailyGiftWaiting(engine::PrefStore& prefs) {
  constexpr int32_t interval = 2 * 86400;
  constexpr int32_t left = 27 * 3600 + 3 * 60 + 10;
  prefs.SetInt(StoredKeys::DailyGiftInterval, interval);
  prefs.SetInt(StoredKeys::LastRewardIndex, 3);
  prefs.SetString(StoredKeys::LastRewardTime,
                  progress::Now().AddSeconds(left - interval).FormatRoundTrip());
}

// --- the login calendar: a player who installed a month ago and claimed days 1 and 2 on the
// days before, so the start-up makes day 3 claimable and the home screen offers the calendar.

void PrepareLoginDay(engine::PrefStore& prefs) {
  const core::LocalDateTime today = progress::Now();
  prefs.SetString(StoredKeys::InitTime, today.AddDays(-30).FormatDate());
  prefs.SetInt(StoredKeys::SerialLogin, 2);
  prefs.SetString(StoredKeys::LastLogin, today.AddDays(-1).FormatDate());
  prefs.SetString(StoredKeys::SignData, "2,2,0,0,0,0,0");
}

// Day 3 claimed, pictured as its gems burst out of the box.
void OpenLoginClaimed(ScreenDriver& game) {
  game.Run(0.5);
  engine::Node* top = DialogStack::GetInstance()->Top();
  if (auto* popup = top ? top->GetComponent<LoginCalendarPopup>() : nullptr) popup->OnClickClaim();
  // The state's own frames follow: the picture comes half a second into the burst.
  game.Run(LoginCalendarPopup::kBoxSeconds + LoginCalendarPopup::kConfettiSeconds - 0.5);
}

// Day 3 claimed today: nothing is offered at the start, and the home screen's calendar button
// opens the week.
void PrepareLoginWeek(engine::PrefStore& prefs) {
  PrepareLoginDay(prefs);
  prefs.SetInt(StoredKeys::SerialLogin, 3);
  prefs.SetString(StoredKeys::LastLogin, progress::Now().FormatDate());
  prefs.SetString(StoredKeys::SignData, "2,2,2,0,0,0,0");
}

void OpenLoginWeek(ScreenDriver& game) {
  game.Run(0.5);
  engine::Node* button = engine::World::Current().FindNode("loginCalendarButton");
  if (auto* press = button ? button->GetComponent<engine::Button>() : nullptr) press->Click();
}

// The notice of one day's reward, as a change of day on the home screen brings day 4.
void OpenLoginDayNotice(ScreenDriver& game) {
  ActivityDialog::Show(4);
  game.Run(0.6);
}

// --- keyboard, controller and mouse: the column cursor moved one column right of the middle,
// the settings popup with its second button focused, the home screen's Play under the mouse.

void OpenColumnCursor(ScreenDriver& game) {
  engine::Input& input = engine::World::Current().GetInput();
  input.KeyDown(engine::Key::Right);  // the first key shows the cursor where it is
  input.KeyDown(engine::Key::Right);
  game.Run(0.2);
}

void OpenSettingsFocus(ScreenDriver& game) {
  ShowSettings();
  game.Run(0.6);
  engine::Input& input = engine::World::Current().GetInput();
  input.KeyDown(engine::Key::Down);
  input.KeyDown(engine::Key::Down);
  game.Run(0.1);
}

void OpenGameOverFocus(ScreenDriver& game) {
  OpenGameOver(game);
  engine::World::Current().GetInput().KeyDown(engine::Key::Next);
  game.Run(0.1);
}

void OpenPlayHover(ScreenDriver& game) {
  engine::World& world = engine::World::Current();
  for (GameStartButton* start : world.FindComponents<GameStartButton>()) {
    engine::Node* node = start->GetNode();
    if (!node->GetComponent<engine::Button>()) continue;
    const engine::Rect r = node->GetRect();
    const engine::Vec2 centre = node->TransformPoint(r.Center());
    if (std::abs(centre.x) > 540) continue;  // a page beside the one shown
    world.GetInput().PointerHover(centre);
    break;
  }
  game.Run(0.1);
}

// --- the value peek: a late game whose blocks have long passed the named magnitudes, the player
// holding a press on 2^100 (1.267e); the notation key opened from that peek.

constexpr int kPeekRow = 6;
constexpr int kPeekColumn = 2;

void PrepareLetterMagnitudes(engine::PrefStore& prefs) {
  Cells cells(BoardModel::kCellCount, 0);
  const int exponents[3][kCols] = {{96, 99, 97, 98, 95}, {92, 94, 100, 93, 91}, {0, 88, 90, 89, 0}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < kCols; ++c) {
      if (exponents[r][c] > 0)
        cells[static_cast<size_t>(Cell(7 - r, c))] = std::ldexp(1.0, exponents[r][c]);
    }
  }
  SaveGame(prefs, cells, std::ldexp(1.0, 88), std::ldexp(1.0, 89), 8.4e31, 9.6e31);
}

void OpenValuePeek(ScreenDriver& game) {
  const engine::Vec2 at = game.CellPoint(kPeekRow, kPeekColumn);
  game.World().GetInput().PointerDown(at);
  game.Run(ValuePeek::kHoldSeconds + 0.1);
  game.World().GetInput().PointerUp(at);
}

void OpenNotationKey(ScreenDriver& game) {
  OpenValuePeek(game);
  if (ValuePeek* peek = ValuePeek::GetInstance()) peek->OpenNotationKey();
}

// --- the day's challenge and the statistics: a player of many games, ten of them days' games
// over the last two weeks, today's among them unless the state leaves it open.

// A made-up game's figures: scores that climb with wobbles, its highest block a power of two.
GameSummary SampleGame(int n, const std::string& date, bool daily) {
  GameSummary game;
  game.game = "sample-" + std::to_string(n);
  const int blockPower = 7 + (n * 7 % 6) + n / 12;
  game.highest = BigNum(std::pow(2.0, blockPower));
  game.score = BigNum(std::pow(2.0, blockPower) * (6 + (n * 5 % 9)));
  game.moves = 60 + (n * 37 % 140);
  game.merges = game.moves * 2 / 3;
  game.longestChain = 2 + (n * 3 % 7);
  game.date = date;
  game.daily = daily;
  return game;
}

void PrepareGamesPlayed(engine::PrefStore& prefs, bool todayPlayed) {
  PrepareProgressedPlayer(prefs);
  const core::LocalDateTime now = progress::Now();
  constexpr int kGames = 56;
  for (int n = 0; n < kGames; ++n) {
    const int daysAgo = (kGames - 1 - n) / 4;
    const bool daily = n % 5 == 0 && (daysAgo > 0 || todayPlayed);
    const std::string date = now.AddDays(-daysAgo).FormatDate();
    const GameSummary game = SampleGame(n, date, daily);
    GameSummaries::Add(prefs, game);
    if (daily)
      DailyChallenge::RecordFinished(prefs, date,
                                     DailyResult{game.score, game.highest, game.moves, game.game});
  }
}

void PrepareDailyOpen(engine::PrefStore& prefs) {
  PrepareGamesPlayed(prefs, false);
}

void PrepareDailyPlayed(engine::PrefStore& prefs) {
  PrepareGamesPlayed(prefs, true);
}

void OpenDailyResult(ScreenDriver&) {
  engine::PrefStore& prefs = engine::World::Current().Prefs();
  DailyResultPopup::Attempt attempt =
      DailyResultPopup::Attempt::Today(prefs, DailyChallenge::DayOf(progress::Now()));
  // The day's final board: full from row 3 up, its highest block among them.
  Cells cells = Checkered(3);
  if (attempt.result) cells[static_cast<size_t>(Cell(7, 2))] = attempt.result->highest.ToDouble();
  std::vector<std::string> stored;
  for (double cell : cells)
    stored.push_back(BigNum(cell).ToStorageString());
  attempt.board = core::JoinCommas(stored);
  DailyResultPopup::Show(attempt);
}

void OpenStatistics(ScreenDriver&) {
  ShellEvents::RequestPage(HomePage::Statistics);
}

// --- the second chance: the progressed player's game was kept when a new one began, which has
// had one drop.

void PrepareSecondChance(engine::PrefStore& prefs) {
  PrepareProgressedPlayer(prefs);
  prefs.SetString(StoredKeys::SecondChanceGame,
                  SavedGameKeys::Capture(prefs, SavedGameKeys::Keys()).dump());
  prefs.SetInt(StoredKeys::SecondChanceMoves, 1);
  std::vector<double> fresh(BoardModel::kCellCount, 0);
  fresh[0] = 2;
  SaveGame(prefs, fresh, 4, 2, 0, 48256);
}

// The resume entry pressed: its confirmation.
void OpenSecondChanceConfirm(ScreenDriver& game) {
  game.Run(0.5);
  std::vector<GameListPage*> pages = engine::World::Current().FindComponents<GameListPage>();
  if (!pages.empty()) pages.back()->OnClickResume();
}

// The one table of states: name, scene, what is stored first, what opens it, frames, picture.
const std::vector<GameState> kStates = {
    {"midgame", StateScene::Game, PrepareBusyBoard, nullptr, 60, "a busy board"},
    {"merge", StateScene::Game, PrepareMerge, OpenMerge, 100, "a long chain, pictured in motion"},
    {"continue", StateScene::Game, PrepareFullBoard, OpenContinue, 60, "the continue dialog"},
    {"gameover", StateScene::Game, PrepareFullBoard, OpenGameOver, 60, "the game-over dialog"},
    {"newhighest", StateScene::Game, PrepareNewHighest, OpenNewHighest, 60,
     "the new-highest popup"},
    {"swap", StateScene::Game, PrepareBusyBoard, OpenSwap, 60,
     "the power-up overlay with Swap selected"},
    {"home", StateScene::Home, PrepareProgressedPlayer, nullptr, 60,
     "the home screen on its game list"},
    {"shop", StateScene::Home, PrepareProgressedPlayer, OpenShop, 60, "the shop page"},
    {"tasks", StateScene::Home, PrepareTaskProgress, OpenTasks, 60,
     "the daily task page with a task to collect"},
    {"achievements", StateScene::Home, PrepareTaskProgress, OpenAchievements, 60,
     "the achievement page with a step to collect"},
    {"levelup", StateScene::Home, PrepareProgressedPlayer, OpenLevelUp, 60,
     "the level-up popup over the home screen"},
    {"settings", StateScene::Home, nullptr, OpenSettings, 60, "the settings popup"},
    {"language", StateScene::Home, nullptr, OpenLanguage, 60,
     "the language popup over the settings"},
    {"rate", StateScene::Home, nullptr, OpenRate, 60, "the rating prompt"},
    {"nointernet", StateScene::Home, PrepareOffline, OpenNoInternet, 60,
     "the no-internet panel of an offline device once remote values asked for a connection"},
    {"skins", StateScene::Home, nullptr, OpenSkinPage, 60, "the home screen's skin page"},
    {"skinbuy", StateScene::Home, nullptr, OpenSkinUnlock, 60,
     "skin 2's unlock popup on the skin page"},
    {"consent", StateScene::Home, nullptr, OpenConsent, 60, "the consent popup of a first start"},
    {"adsim", StateScene::Game, PrepareAdGame, OpenAdSimulator, 60,
     "a rewarded simulated ad over the game"},
    {"adbreak", StateScene::Game, PrepareAdGame, OpenAdBreak, 60,
     "the ad-break panel during a game"},
#ifdef UPMERGE_DEVELOPER_PANEL
    {"debug", StateScene::Home, nullptr, OpenDeveloperPanel, 30,
     "the developer panel with lines of each level (development builds)"},
    {"debuglocked", StateScene::Home, nullptr, OpenDeveloperPanelLocked, 30,
     "the developer panel locked over the home screen (development builds)"},
#endif
    {"dailygift", StateScene::Home, nullptr, OpenDailyGift, 60, "the daily gift's egg, ready"},
    {"dailygiftopen", StateScene::Home, nullptr, OpenDailyGiftOpened, 10,
     "the daily gift opened, its coins bursting out"},
    {"dailygiftwait", StateScene::Home, PrepareDailyGiftWaiting, OpenDailyGift, 60,
     "the daily gift's countdown with 27 hours left"},
    {"login", StateScene::Home, PrepareLoginDay, nullptr, 60,
     "the login calendar offered at the home screen's start, day 3 claimable"},
    {"loginclaimed", StateScene::Home, PrepareLoginDay, OpenLoginClaimed, 60,
     "the login calendar's reward as day 3 is claimed"},
    {"loginweek", StateScene::Home, PrepareLoginWeek, OpenLoginWeek, 60,
     "the login calendar opened from its home button, today's day already claimed"},
    {"loginnotice", StateScene::Home, PrepareLoginWeek, OpenLoginDayNotice, 60,
     "the notice of a new login day's reward, day 4"},
    {"cursor", StateScene::Game, PrepareBusyBoard, OpenColumnCursor, 60,
     "the keyboard and controller's column cursor over column 4"},
    {"focus", StateScene::Home, nullptr, OpenSettingsFocus, 60,
     "the settings popup with a button focused by the keys"},
    {"gameoverfocus", StateScene::Game, PrepareFullBoard, OpenGameOverFocus, 60,
     "the game-over dialog with its first button focused"},
    {"hover", StateScene::Home, PrepareProgressedPlayer, OpenPlayHover, 60,
     "the home screen with the mouse over Play"},
    {"valuepeek", StateScene::Game, PrepareLetterMagnitudes, OpenValuePeek, 30,
     "the value peek of a block at a letter magnitude, 2^100, held"},
    {"notation", StateScene::Game, PrepareLetterMagnitudes, OpenNotationKey, 60,
     "the notation key opened from a value peek, the block's name marked"},
    {"daily", StateScene::Home, PrepareDailyOpen, nullptr, 60,
     "the home screen with the day's challenge unplayed: its entry's dot"},
    {"dailyresult", StateScene::Home, PrepareDailyPlayed, OpenDailyResult, 60,
     "the day's challenge card: today's board, figures and streak, share and home"},
    {"stats", StateScene::Home, PrepareDailyPlayed, OpenStatistics, 60,
     "the statistics page of a player of many games"},
    {"secondchance", StateScene::Home, PrepareSecondChance, nullptr, 60,
     "the game list offering to resume the game left for a new one"},
    {"secondchanceask", StateScene::Home, PrepareSecondChance, OpenSecondChanceConfirm, 60,
     "the confirmation of the resume"},
};

}  // namespace

const std::vector<GameState>& GameStates() {
  return kStates;
}

const GameState* FindGameState(const std::string& name) {
  for (const GameState& state : kStates) {
    if (name == state.name) return &state;
  }
  return nullptr;
}

void PrepareSkin(engine::PrefStore& prefs, int skin) {
  prefs.SetInt(StoredKeys::SkinID, skin);
  // A skin worn is a skin owned.
  if (skin == 2) prefs.SetString(StoredKeys::SkinData, "0,0");
}

std::vector<std::string> GameStateNames() {
  std::vector<std::string> names;
  for (const GameState& state : kStates)
    names.emplace_back(state.name);
  return names;
}

std::string DescribeGameStates() {
  std::string out;
  for (const GameState& state : kStates) {
    if (!out.empty()) out += ", ";
    out += std::string(state.name) + " (" + state.shows + ")";
  }
  return out;
}

// The store before the game starts: the guide done, gems to spend, and the state's own data.
void PrepareState(engine::PrefStore& prefs, const std::string& state) {
  prefs.SetInt(StoredKeys::GuideGame02, 1);
  prefs.SetInt(StoredKeys::Gems, 1000);
  if (const GameState* row = FindGameState(state); row && row->prepare) row->prepare(prefs);
}

void PlayState(ScreenDriver& game, const std::string& state) {
  if (const GameState* row = FindGameState(state); row && row->open) row->open(game);
}

std::unique_ptr<ScreenDriver> StartInState(engine::World& world, const std::string& state) {
  const GameState* row = FindGameState(state);
  auto game = row && row->scene == StateScene::Home ? StartHome(world) : StartGame(world);
  PlayState(*game, state);
  return game;
}

}  // namespace app
