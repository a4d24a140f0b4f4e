// The day's challenge at home and the statistics page on the real templates: the entry's dot
// follows the wall clock across midnight, the day's card labels practice and copies its line, and
// the page shows exactly the figures of the statistics model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "progress/DailyChallenge.h"
#include "progress/GameStatistics.h"
#include "progress/GameSummaries.h"
#include "shell/DailyEntryButton.h"
#include "shell/DailyResultPopup.h"
#include "shell/StatisticsPage.h"

namespace {

// A null node counts as not shown, and so does an active node under an inactive parent. An
// EXPECT_FALSE on this would also pass for a node that does not exist.
bool Shown(const engine::Node* node) {
  return node && node->IsActiveInHierarchy();
}

// Wraps plain numbers in BigNum. The game id is what lets a test tell whose result was stored.
DailyResult Result(double score, double highest, int64_t moves, const std::string& game) {
  return DailyResult{BigNum(score), BigNum(highest), moves, game};
}

class DailyEntryTest : public ShellWorld {
 protected:
  // The clock starts ten seconds before midnight, and the base class sets it before the entry is
  // built, so the entry's first day is the 24th.
  DailyEntryTest() : ShellWorld(*core::LocalDateTime::Make(2026, 12, 24, 23, 59, 50)) {
    entry = BuildDailyEntry(world->CreateNode("menu"), {})->GetComponent<DailyEntryButton>();
  }
  bool Dot() const { return Shown(entry->notification); }
  DailyEntryButton* entry = nullptr;
};

TEST_F(DailyEntryTest, DotComesBackAtMidnightAndAYesterdayFinishedLateStaysYesterdays) {
  Frame();
  EXPECT_TRUE(Dot()) << "today unplayed";
  DailyChallenge::RecordFinished(world->Prefs(), "2026-12-24", Result(500, 64, 40, "a"));
  // The dot is not expected to change in the same frame as the store. The run gives the entry time
  // to look again, and the same wait follows each later change.
  Run(0.6);
  EXPECT_FALSE(Dot()) << "today's result is in";

  // Fifteen seconds on from 23:59:50 is 00:00:05 on the 25th. The entry is not rebuilt, so it has
  // to notice the new date by itself.
  wall.AdvanceSeconds(15);  // past midnight, in the running window
  Run(0.6);
  EXPECT_EQ(entry->Today(), "2026-12-25");
  EXPECT_TRUE(Dot()) << "the new day is open";

  // Yesterday's second deal finished after midnight is yesterday's practice.
  EXPECT_EQ(DailyChallenge::RecordFinished(world->Prefs(), "2026-12-24", Result(900, 128, 60, "b")),
            DailyChallenge::Outcome::Practice);
  Run(0.6);
  EXPECT_TRUE(Dot());
  // A result under the new date is what puts the dot out. The one just recorded under the 24th
  // left it on.
  DailyChallenge::RecordFinished(world->Prefs(), "2026-12-25", Result(300, 32, 20, "c"));
  Run(0.6);
  EXPECT_FALSE(Dot());
}

TEST_F(DailyEntryTest, PressOpensTheDaysCardWithItsResultAndStreak) {
  // Two finished days in a row make a streak of 2, and the differing figures show that the card
  // takes the 24th's result and not the 23rd's.
  DailyChallenge::RecordFinished(world->Prefs(), "2026-12-23", Result(100, 16, 9, "x"));
  DailyChallenge::RecordFinished(world->Prefs(), "2026-12-24", Result(1234, 512, 87, "y"));
  Frame();
  Tap(entry->GetNode());
  Run(0.5);
  // The front popup could be of another kind, in which case the cast gives null and the assertion
  // stops the test.
  auto* card = dynamic_cast<DailyResultPopup*>(Popup::Front());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Shown().date, "2026-12-24");
  ASSERT_TRUE(card->Shown().result);
  EXPECT_EQ(card->Shown().result->game, "y");
  EXPECT_EQ(card->score->GetText(), BigNum(1234).ToString());
  EXPECT_EQ(card->moves->GetText(), "87");
  // Looks for the digit alone, so the wording around it may differ by language.
  EXPECT_NE(card->streak->GetText().find('2'), std::string::npos) << card->streak->GetText();
}

class DailyCardTest : public ShellWorld {};

TEST_F(DailyCardTest, PracticeUnplayedAndCountedLookApart) {
  // The practice label follows its own flag, while the figures and the share button follow whether
  // there is a result, and the "not played" text is their opposite.
  struct Case {
    const char* name;
    bool played;
    bool practice;
  };
  for (const Case& c : {Case{"counted", true, false}, Case{"practice", true, true},
                        Case{"unplayed", false, false}}) {
    DailyResultPopup::Attempt attempt;
    attempt.date = "2026-12-24";
    // An attempt counts as unplayed when its result is left empty, so there is no separate flag to
    // set.
    if (c.played) attempt.result = Result(2048, 256, 33, "game");
    attempt.practice = c.practice;
    DailyResultPopup* card = DailyResultPopup::Show(attempt);
    ASSERT_NE(card, nullptr) << c.name;
    Run(0.5);
    EXPECT_EQ(Shown(card->practice->GetNode()), c.practice) << c.name;
    EXPECT_EQ(Shown(card->figures), c.played) << c.name;
    EXPECT_EQ(Shown(card->shareButton), c.played) << c.name;
    EXPECT_EQ(Shown(card->notPlayed->GetNode()), !c.played) << c.name;
    // Each card is closed and given time to go before the next case shows its own.
    card->OnClickHome();
    Run(0.6);
  }
}

TEST_F(DailyCardTest, ShareCopiesTheDaysLineAndNamesTheReplay) {
  DailyResultPopup::Attempt attempt;
  attempt.date = "2026-12-24";
  attempt.result = Result(1234, 512, 87, "20261224-101500-42");
  DailyResultPopup* card = DailyResultPopup::Show(attempt);
  ASSERT_NE(card, nullptr);
  Run(0.5);
  card->OnClickShare();
  // The text is read back from the headless system's clipboard, so this test depends on running on
  // the headless platform.
  const std::string copied = world->GetPlatform().HeadlessSystemOrNull()->ClipboardText();
  // The score goes through BigNum's own formatting, so the expected line stays right if the way
  // numbers are written changes.
  EXPECT_EQ(copied, "Upmerge daily 2026-12-24: score " + BigNum(1234).ToString() +
                        ", highest block 512, 87 moves");
  attempt.practice = true;
  // ShareLine needs no open card: it builds the text from the attempt alone, so changing the flag
  // on the local copy is enough.
  EXPECT_NE(DailyResultPopup::ShareLine(attempt).find("(practice)"), std::string::npos);
}

TEST_F(DailyCardTest, BoardShowsTheStoredBoardsBlocks) {
  DailyResultPopup::Attempt attempt;
  attempt.date = "2026-12-24";
  attempt.result = Result(64, 32, 5, "g");
  // A stored board is 40 values joined by commas, with "0" for an empty cell. Two cells are filled
  // here, so two blocks should show.
  std::vector<std::string> cells(40, "0");
  cells[35] = "32";
  cells[39] = "2";
  for (size_t i = 0; i < cells.size(); ++i)
    attempt.board += (i ? "," : "") + cells[i];
  DailyResultPopup* card = DailyResultPopup::Show(attempt);
  ASSERT_NE(card, nullptr);
  Run(0.5);
  // Hidden children are left out, so the tray may hold more nodes than it has blocks.
  int tiles = 0;
  for (engine::Node* child : card->board->GetChildren())
    tiles += Shown(child) ? 1 : 0;
  EXPECT_EQ(tiles, 2);
  attempt.board = "2,4";  // no board: the tray stays empty
  // The open card is given a new attempt and checked without running a frame, so the tray has to
  // be hidden at once.
  card->SetAttempt(attempt);
  EXPECT_FALSE(Shown(card->board));
}

class StatisticsPageTest : public ShellWorld {
 protected:
  // Games added before this call are on the page when it opens. Later ones appear after the page
  // is made inactive and active again, as the last page test does.
  StatisticsPage* Open() {
    engine::Node* node = world->Prefabs().Instantiate(StatisticsPage::kPrefab, nullptr);
    Run(0.2);
    return node ? node->GetComponent<StatisticsPage>() : nullptr;
  }
  // The number n gives both the id and the date: n = 3 makes "g3" on 2026-12-23. The remainder by
  // 5 keeps the date between the 20th and the 24th.
  void AddGame(int n, double score, double highest, int64_t moves, int64_t merges, int chain,
               bool daily) {
    GameSummary game;
    game.game = "g" + std::to_string(n);
    game.score = BigNum(score);
    game.highest = BigNum(highest);
    game.moves = moves;
    game.merges = merges;
    game.longestChain = chain;
    game.date = "2026-12-2" + std::to_string(n % 5);
    game.daily = daily;
    // A failed assertion leaves this helper but not the test that called it, which would go on
    // with a game too few.
    ASSERT_TRUE(GameSummaries::Add(world->Prefs(), game));
  }
};

TEST_F(StatisticsPageTest, FiguresAndChartsAreTheModelsOfTheStore) {
  AddGame(0, 1200, 128, 50, 30, 3, false);
  AddGame(1, 56000, 4096, 300, 210, 7, false);
  AddGame(2, 980, 128, 40, 25, 2, true);
  AddGame(3, 3100, 256, 90, -1, -1, false);  // merges never worked out
  AddGame(4, 2.5e9, 1048576, 2000, 1500, 11, false);
  DailyChallenge::RecordFinished(world->Prefs(), "2026-12-24", Result(980, 128, 40, "g2"));
  StatisticsPage* page = Open();
  ASSERT_NE(page, nullptr);

  // The expected figures come from the model over the same store, so this checks that the page
  // shows them in the right places, not that the sums are right. The literal count of 5 games
  // below guards against an empty model.
  const nlohmann::ordered_json stats = GameStatistics::Read(world->Prefs(), "2026-12-24").ToJson();
  // The order matters, since entry i is compared with the page's figure i.
  const std::vector<std::string> shown = {
      std::to_string(stats["games"].get<int64_t>()),
      std::to_string(stats["moves"].get<int64_t>()),
      std::to_string(stats["merges"].get<int64_t>()),
      stats["best"].get<std::string>(),
      stats["highest"].get<std::string>(),
      std::to_string(stats["longestChain"].get<int>()),
      stats["recentAverage"].get<std::string>(),
  };
  // Asserted, not just expected, because the loop below indexes both lists by the same i.
  ASSERT_EQ(page->FigureValues().size(), shown.size());
  for (size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(page->FigureValues()[i]->GetText(), shown[i]) << "figure " << i;
  EXPECT_EQ(stats["games"], 5);

  engine::Node* scoreBars = page->scoresChart->Find("bars");
  ASSERT_NE(scoreBars, nullptr);
  int bars = 0;
  std::string bestMark;
  // The node holds bars and labels side by side, so the children are told apart by name.
  for (engine::Node* child : scoreBars->GetChildren()) {
    bars += child->GetName() == "bar";
    if (child->GetName() == "txt_best") bestMark = child->GetComponent<engine::Text>()->GetText();
  }
  EXPECT_EQ(bars, stats["recent"].size());
  // recentBest is an index into the recent scores, not a score.
  EXPECT_EQ(bestMark, stats["recent"][stats["recentBest"].get<size_t>()]);

  engine::Node* blockBars = page->blocksChart->Find("bars");
  std::vector<std::string> blocks;
  for (engine::Node* child : blockBars->GetChildren())
    if (child->GetName() == "txt_block")
      blocks.push_back(child->GetComponent<engine::Text>()->GetText());
  std::vector<std::string> expected;
  for (const auto& bar : stats["highestBlocks"])
    expected.push_back(bar["block"].get<std::string>());
  // Compares whole lists, so the order of the blocks is checked along with their texts.
  EXPECT_EQ(blocks, expected);
  EXPECT_EQ(page->dailyChart->Find("bars")->GetChildCount(), GameStatistics::kDailyDays + 1)
      << "a slot a day and today's mark";
}

TEST_F(StatisticsPageTest, ANewPlayersPageSaysSoAndAGameFinishedSinceShowsOnReturn) {
  StatisticsPage* page = Open();
  ASSERT_NE(page, nullptr);
  // The first figure is the number of games, as in the list of the test above.
  EXPECT_EQ(page->FigureValues()[0]->GetText(), "0");
  EXPECT_NE(page->scoresChart->Find("bars/lb_empty"), nullptr);

  AddGame(1, 700, 64, 20, 12, 2, false);
  // Stands for leaving the page and coming back, which is when it reads the store again.
  page->GetNode()->SetActive(false);
  page->GetNode()->SetActive(true);
  Run(0.1);
  EXPECT_EQ(page->FigureValues()[0]->GetText(), "1");
  EXPECT_EQ(page->scoresChart->Find("bars/lb_empty"), nullptr);
}

// The arguments are a value, the largest value and the full height: 50 of 100 at 200 gives 100.
// Zero gives exactly 0, while 1 beside 1e30 must still come out above it, so a played game can be
// told from none.
TEST(StatisticsBarTest, HeightsKeepAPlayedGameVisibleAndNeverOverflow) {
  EXPECT_EQ(StatisticsPage::BarHeight(BigNum(), BigNum(100), 200), 0);
  EXPECT_GT(StatisticsPage::BarHeight(BigNum(1), BigNum(1e30), 200), 0);
  EXPECT_FLOAT_EQ(StatisticsPage::BarHeight(BigNum(1e30), BigNum(1e30), 200), 200);
  EXPECT_FLOAT_EQ(StatisticsPage::BarHeight(BigNum(50), BigNum(100), 200), 100);
}

}  // namespace
