/*
 * Checks the popups that mark a milestone in a game: a new highest number, a number added to or
 * removed from play, the offer to double a block, and a level gained. A test sets up a board
 * through the PopupWorld fixture, opens the popup or plays the move that leads to it, presses a
 * button and runs simulated time on. The outcome is then read from the gem balance, StoredFlags,
 * the board and DialogStack, which the popups share. The waits matter, because paying, closing and
 * opening the next popup take simulated time. The parameterised suites repeat one such check over
 * a table of cases.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include "PopupWorld.h"
#include "engine/DrawOrder.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "progress/DesignData.h"
#include "progress/StoredFlags.h"
#include "screen/DoubleItOffer.h"
#include "screen/LaunchInput.h"
#include "screen/LevelUp.h"
#include "screen/NewHighestPopup.h"
#include "screen/NumberAddedPopup.h"
#include "screen/NumberHalf.h"
#include "screen/NumberRemovedNotice.h"
#include "screen/StepPlayer.h"
#include "shell/ConfirmPopup.h"
#include "shell/DialogStack.h"
#include "shell/Popup.h"
#include "shell/Popups.h"
#include "support/FakeServices.h"
#include "support/ParamNames.h"

namespace {

// A position of the arrow, measured from the centre, and the multiplier expected there. The table
// expects the same multiplier at x and at -x.
struct Band {
  float x;
  int32_t multiplier;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand beside Band;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Band& band, std::ostream* os) {
  *os << "x " << band.x << " shows x" << band.multiplier;
}

}  // namespace

class ArrowBands : public ::testing::TestWithParam<Band> {};

// The table brackets each bound from both sides: 24.2 still gives 5 and 24.3 gives 4, 72.4 gives 4
// and 72.5 gives 3, 120.9 gives 3 and 121 gives 2. A comparison that let the bound fall into the
// inner band would fail at 24.3, 72.5 and 121.
TEST_P(ArrowBands, EachBoundBelongsToTheOuterBand) {
  EXPECT_EQ(NewHighestPopup::MultiplierAt(GetParam().x), GetParam().multiplier);
}

INSTANTIATE_TEST_SUITE_P(Positions, ArrowBands,
                         ::testing::Values(Band{0, 5}, Band{24.2f, 5}, Band{24.3f, 4},
                                           Band{-24.3f, 4}, Band{72.4f, 4}, Band{72.5f, 3},
                                           Band{-72.5f, 3}, Band{120.9f, 3}, Band{121, 2},
                                           Band{-121, 2}, Band{130, 2}, Band{145, 2}),
                         [](const auto& p) {
                           // The stream prints 24.3f as "24.3", where std::to_string would add
                           // float noise. The sign moves into the prefix, because a test name
                           // can't hold a minus and 24.3 and -24.3 must still get different names.
                           std::ostringstream x;
                           x << std::fabs(p.param.x);
                           return (p.param.x < 0 ? "XMinus" : "X") +
                                  testsupport::ParamName(x.str());
                         });

class MilestoneTest : public PopupWorld {
 protected:
  // Gives the popup its number before it goes on the dialog stack, then runs one frame, so the
  // caller gets a popup that has been shown once with its final number.
  NewHighestPopup* OpenNewBlock(double number) {
    // As the screen opens it after a chain that made a new highest number.
    engine::Node* node = world->Prefabs().Instantiate(NewHighestPopup::kPrefab, screen->GetNode());
    auto* popup = node->GetComponent<NewHighestPopup>();
    popup->SetNumber(BigNum(number));
    DialogStack::GetInstance()->Show(node->GetComponent<Popup>(), false, "sound_eff_newNum");
    Frame();
    return popup;
  }
  // Gives null both when no dialog is open and when the top dialog has no T, so one null check in
  // a test covers "nothing opened" and "something else opened".
  template <class T>
  T* Top() {
    DialogStack* dialogs = DialogStack::GetInstance();
    engine::Node* top = dialogs->IsShow() ? dialogs->Top() : nullptr;
    return top ? top->GetComponent<T>() : nullptr;
  }
};

// The button's amount is the base reward times the band under the arrow. With the base of 30, x =
// 0 gives 30 * 5 = 150, 130 gives 30 * 2 = 60, -72.5 gives 30 * 3 = 90 and 24.3 gives 30 * 4 =
// 120.
TEST_F(MilestoneTest, ButtonShowsTheBaseTimesTheArrowsBand) {
  OpenGame({}, 2, 4);
  NewHighestPopup* popup = OpenNewBlock(1024);
  EXPECT_EQ(popup->rewardText->GetText(), "+30");
  EXPECT_EQ(popup->block->number.ToDouble(), 1024);
  Run(0.3);
  EXPECT_TRUE(engine::IsTweening(popup->arrow)) << "the arrow swings by itself";
  // The swing has to be stopped first, or it would move the arrow away from the positions the loop
  // sets.
  engine::KillTweens(popup->arrow);
  for (const auto& [x, text] : std::vector<std::pair<float, std::string>>{
           {0, "+ 150"}, {130, "+ 60"}, {-72.5f, "+ 90"}, {24.3f, "+ 120"}}) {
    popup->arrow->SetLocalPosition({x, popup->arrow->GetLocalPosition().y, 0});
    // The button text is refreshed while frames run, not by the position change itself, so a few
    // frames must pass before it is read.
    Run(0.05);
    EXPECT_EQ(popup->buttonText->GetText(), text) << x;
  }
}

TEST_F(MilestoneTest, FirstPlainClaimPaysTheBaseAndStoresThirtyFive) {
  OpenGame({}, 2, 4);
  // Marks the new number as one to celebrate only, with no change to the numbers in play. The
  // claim must clear the flag again, which is checked once the popup has gone.
  board->SetOnlyCelebrates(true);
  SetGems(0);
  NewHighestPopup* popup = OpenNewBlock(1024);
  popup->OnNoClicked();
  popup->OnNoClicked();  // a second press pays nothing more
  // The next reward, 30 + 5 = 35, is stored at the press itself, before any time has run. Two
  // presses leave it at 35 and not 40, so the second one is ignored here as well as in the
  // payment.
  EXPECT_EQ(StoredFlags::NewBlockCreatedReward(), 35);
  // The gems arrive before the popup closes: the balance is read at 1.2 s, and the popup is
  // expected to be gone at 2.2 s.
  Run(1.2);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 30);
  Run(1.0);
  EXPECT_EQ(NewHighestPopup::GetInstance(), nullptr);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow()) << "no range change: nothing follows";
  EXPECT_FALSE(board->OnlyCelebrates());
  // Read a second time after the close, to show that closing neither pays again nor raises the
  // stored reward again.
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 30);
  EXPECT_EQ(StoredFlags::NewBlockCreatedReward(), 35);
}

// Something opened over a popup while it was on its way out (an ad, the next notice): the popup
// still closes itself and leaves what lies on top of it open.
struct OwnCloseCase {
  // Becomes the test's name in the suite, so it may hold only letters, digits and underscores and
  // must be unique in the table.
  const char* name;
  // Opens the popup and returns its node.
  engine::Node* (*open)(MilestoneTest& test);
  // Presses the button that makes the popup close. It gets only the node, so each case looks up
  // its own component on it.
  void (*close)(engine::Node* popup);
};

void PrintTo(const OwnCloseCase& c, std::ostream* os) {
  *os << c.name;
}

// MilestoneTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class OwnClose : public MilestoneTest, public ::testing::WithParamInterface<OwnCloseCase> {
 public:
  // OpenNewBlock is protected, and the lambdas in the case table stand outside the class, so they
  // need this public way in.
  NewHighestPopup* OpenNewBlockForTable(double number) { return OpenNewBlock(number); }
};

// The order is what is tested: open the popup, put a confirm popup over it, then press the lower
// popup's button. Code that closed whatever is on top of the stack would remove the confirm popup
// and leave the lower one, and both expectations would fail.
TEST_P(OwnClose, ClosesThePopupItselfNotTheOneOnTop) {
  OpenGame({}, 2, 4);
  board->SetOnlyCelebrates(true);
  SetGems(500);
  engine::Node* popup = GetParam().open(*this);
  ASSERT_NE(popup, nullptr);
  Run(0.5);
  ConfirmPopup* above = Popups::ShowConfirm(nullptr, "above", false);
  ASSERT_NE(above, nullptr);
  // Taken before the press, because the node is due to be destroyed and the raw pointer must not
  // be used after that. The Ref gives null once the node is gone.
  engine::Ref<engine::Node> popupRef(popup);
  GetParam().close(popup);
  // Long enough for the slowest case, the new-highest popup, which waits for its gems; the plain
  // claim test above finds it closed 2.2 s after the press.
  Run(2.5);
  EXPECT_EQ(popupRef.Get(), nullptr) << "the popup is still there";
  DialogStack* dialogs = DialogStack::GetInstance();
  ASSERT_TRUE(dialogs->IsShow());
  EXPECT_EQ(dialogs->Top(), above->GetNode()) << "the popup on top was closed in its place";
}

INSTANTIATE_TEST_SUITE_P(
    Popups, OwnClose,
    ::testing::Values(
        OwnCloseCase{
            "NewHighestAfterItsGemWait",
            [](MilestoneTest& test) {
              // The cast holds because this table is used by the OwnClose suite alone, which
              // passes itself as the test.
              return static_cast<OwnClose&>(test).OpenNewBlockForTable(1024)->GetNode();
            },
            [](engine::Node* popup) { popup->GetComponent<NewHighestPopup>()->OnNoClicked(); }},
        OwnCloseCase{"LevelUp",
                     [](MilestoneTest&) {
                       engine::Node* node =
                           engine::World::Current().Prefabs().Instantiate(LevelUp::kPrefab);
                       DialogStack::GetInstance()->Show(node->GetComponent<Popup>(), false,
                                                        "sound_eff_popup");
                       return node;
                     },
                     [](engine::Node* popup) { popup->GetComponent<LevelUp>()->OnClickOK(); }},
        OwnCloseCase{"DoubleItDeclined",
                     [](MilestoneTest&) {
                       DoubleItOffer* offer = DoubleItOffer::Open(BigNum(1024), 36);
                       // A failed open is passed on as null, so the test stops at its null
                       // assertion instead of crashing in the table.
                       return offer ? offer->GetNode() : nullptr;
                     },
                     [](engine::Node* popup) { popup->GetComponent<DoubleItOffer>()->NoThanks(); }},
        OwnCloseCase{
            "ConfirmAnswered",
            [](MilestoneTest&) {
              ConfirmPopup* confirm = Popups::ShowConfirm(nullptr, "below", false);
              return confirm ? confirm->GetNode() : nullptr;
            },
            [](engine::Node* popup) { popup->GetComponent<ConfirmPopup>()->OnClickOk(); }}),
    [](const ::testing::TestParamInfo<OwnCloseCase>& c) { return c.param.name; });

// A claim by video that can't be shown must change nothing: no reward stored, no popup closed, and
// the arrow goes on swinging so that the player can still choose.
TEST_F(MilestoneTest, FailedAdLeavesThePopupOpenAndTheArrowSwinging) {
  OpenGame({}, 2, 4);
  NewHighestPopup* popup = OpenNewBlock(2048);
  popup->OnAdClicked();
  Run(2.0);
  EXPECT_EQ(NewHighestPopup::GetInstance(), popup);
  // If this stayed set, the popup would be left open while counting as already claimed.
  EXPECT_FALSE(popup->clicked);
  EXPECT_TRUE(engine::IsTweening(popup->arrow));
  // Still the starting 30; a completed claim would have stored 35.
  EXPECT_EQ(StoredFlags::NewBlockCreatedReward(), 30);
  EXPECT_EQ(ToastTexts().back(), "No video available. Please try again later.");
}

TEST_F(MilestoneTest, ClaimAfterARangeChangeLeadsToBothNumberNotices) {
  OpenGame({}, 2, 4);
  // The opposite of the celebrating case: the numbers in play have changed, so closing the claim
  // must lead on to the notices about them.
  board->SetOnlyCelebrates(false);
  NewHighestPopup* popup = OpenNewBlock(1024);
  popup->OnNoClicked();
  // Covers the gem wait and the close of the first popup as well as the opening of the next, which
  // Top() then has to find.
  Run(2.0);
  NumberAddedPopup* added = Top<NumberAddedPopup>();
  ASSERT_NE(added, nullptr);
  added->Continue();
  Run(1.0);
  // Searched for in the whole world and not through Top(), so the check doesn't depend on the
  // notice being on the dialog stack.
  NumberRemovedNotice* removed = nullptr;
  for (auto* notice : world->FindComponents<NumberRemovedNotice>())
    removed = notice;
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->testNumber.ToDouble(), NumberAddedPopup::LowestNumber().ToDouble());
  // The parent is remembered before Continue, since the notice can't be asked for it afterwards.
  // It has to go together with the notice, and either an empty Ref or a node marked destroyed
  // counts as gone.
  engine::Ref<engine::Node> mask = removed->GetNode()->GetParent();
  removed->Continue();
  Run(0.5);
  EXPECT_TRUE(!mask || mask->IsDestroyed());
}

// The half is always filled in, but compared only when it is shown; for 64 the 32 serves just the
// printed case.
struct AddedCase {
  double number;
  bool halfShown;
  double half;
};

void PrintTo(const AddedCase& c, std::ostream* os) {
  *os << static_cast<long long>(c.number) << " added, half " << static_cast<long long>(c.half)
      << (c.halfShown ? " shown" : " hidden");
}

class NumberAdded : public MilestoneTest, public ::testing::WithParamInterface<AddedCase> {};

TEST_P(NumberAdded, HidesTheHalfBelow128) {
  OpenGame({}, 2, 4);
  // Finds the row with the highest ID and overwrites its number, so that the popup opened next
  // announces the case's number. The map's own order isn't relied on. The write has to come before
  // Open.
  QueueOddsRow* last = nullptr;
  for (auto& [key, entry] : DesignData::LiveQueueOdds())
    if (!last || entry.ID > last->ID) last = &entry;
  ASSERT_NE(last, nullptr);
  last->Number = BigNum(GetParam().number);
  NumberAddedPopup* popup = NumberAddedPopup::Open(board->GetNode());
  ASSERT_NE(popup, nullptr);
  Frame();
  // The popup shows the new number between its neighbours: for 2048 the next is 4096 and the
  // previous 1024. For 64 the previous block is switched off.
  EXPECT_EQ(popup->currentAdded->number.ToDouble(), GetParam().number);
  EXPECT_EQ(popup->nextAdded->number.ToDouble(), GetParam().number * 2);
  EXPECT_EQ(popup->prevAdded->GetNode()->IsActiveSelf(), GetParam().halfShown);
  if (GetParam().halfShown) {
    EXPECT_EQ(popup->prevAdded->number.ToDouble(), GetParam().half);
  }
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberAdded,
                         ::testing::Values(AddedCase{64, false, 32}, AddedCase{128, true, 64},
                                           AddedCase{2048, true, 1024},
                                           AddedCase{1048576, true, 524288}),
                         [](const auto& p) {
                           // Goes through an integer because std::to_string(64.0) gives
                           // "64.000000", and a dot isn't allowed in a test name.
                           return "Number" + std::to_string(static_cast<long long>(p.param.number));
                         });

// Halving 1024 gives 512 and halving 1048576 gives 524288, so the result drops below a thousand or
// a million. The other values stay within their magnitude, and the value must survive in both
// situations.
TEST(Halving, KeepsTheValueAcrossAMagnitude) {
  for (double n : {2.0, 1024.0, 2048.0, 1048576.0, 4294967296.0}) {
    const BigNum half = screen::Half(BigNum(n));
    EXPECT_DOUBLE_EQ(half.ToDouble(), n / 2) << n;
  }
}

struct RemovedCase {
  double lowest;   // the new lowest number dealt
  double removed;  // the number that left play
  bool halfShown;
};

void PrintTo(const RemovedCase& c, std::ostream* os) {
  *os << "lowest " << static_cast<long long>(c.lowest) << " removes "
      << static_cast<long long>(c.removed) << ", half" << (c.halfShown ? " shown" : " hidden");
}

class NumberRemoved : public MilestoneTest, public ::testing::WithParamInterface<RemovedCase> {};

// The notice is given the new lowest number and works out the one that left, which is half of it:
// lowest 8 removes 4 and shows 8 as the next. For lowest 4 the removed number is 2, and its half,
// 1, is no block of the game, so that block is hidden.
TEST_P(NumberRemoved, HidesTheHalfOfTwo) {
  OpenGame({}, 2, 4);
  NumberRemovedNotice* notice = NumberRemovedNotice::RemoveOldNumber(BigNum(GetParam().lowest));
  ASSERT_NE(notice, nullptr);
  Frame();
  EXPECT_EQ(notice->currentRemoved->number.ToDouble(), GetParam().removed);
  EXPECT_EQ(notice->nextRemoved->number.ToDouble(), GetParam().removed * 2);
  EXPECT_EQ(notice->prevRemoved->GetNode()->IsActiveSelf(), GetParam().halfShown);
  // The notice hangs below a node of its own, the one that the claim test above expects to vanish
  // with it.
  EXPECT_EQ(notice->GetNode()->GetParent()->GetName(), "mask");
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberRemoved,
                         ::testing::Values(RemovedCase{4, 2, false}, RemovedCase{8, 4, true},
                                           RemovedCase{2048, 1024, true}),
                         [](const auto& p) {
                           return "Lowest" + std::to_string(static_cast<long long>(p.param.lowest));
                         });

// The whole effect of a paid doubling: the balance falls by 150, the stored price rises from 150
// to 155, and the 2048 becomes 4096 both in the board model and in the block on screen. The 16
// beside it equals neither value, so no merge can disturb the result.
TEST_F(MilestoneTest, DoublingPaysRaisesThePriceAndDoublesTheCell) {
  std::vector<double> cells(BoardModel::kCellCount, 0);
  cells[static_cast<size_t>(Cell(7, 0))] = 2048;
  cells[static_cast<size_t>(Cell(7, 1))] = 16;
  OpenGame(cells, 2, 4);
  // Exactly the price, so this is also the lowest balance that must be enough.
  SetGems(150);
  DoubleItOffer* offer = DoubleItOffer::Open(BigNum(2048), Cell(7, 0));
  ASSERT_NE(offer, nullptr);
  Frame();
  EXPECT_EQ(offer->price->GetText(), "x150");
  engine::Ref<engine::Node> node = offer->GetNode();
  offer->DoubleIt();
  Run(0.5);
  EXPECT_EQ(board->GetNumber(7, 0).ToDouble(), 4096);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 0);
  EXPECT_EQ(StoredFlags::DoubleHighestBlockPrice(), 155);
  EXPECT_TRUE(!node || node->IsDestroyed());
  ASSERT_NE(screen->blocks[static_cast<size_t>(Cell(7, 0))], nullptr);
  EXPECT_EQ(screen->blocks[static_cast<size_t>(Cell(7, 0))]->number.ToDouble(), 4096);
}

TEST_F(MilestoneTest, AMoveMatchingTheHighestNumberOffersToDoubleIt) {
  // Written before the game is opened, so that 2048 is already the highest number on record when
  // the move reaches it. Otherwise the move would make a new highest number and not match an old
  // one.
  world->Prefs().SetString(StoredKeys::HighestNumber, "2.048K");
  std::vector<double> cells(BoardModel::kCellCount, 0);
  cells[static_cast<size_t>(Cell(7, 0))] = 1024;
  cells[static_cast<size_t>(Cell(7, 1))] = 8;
  GameScreen& game = OpenGame(cells, 1024, 4);
  // The 1024 lands at (6, 0) under the 1024 at (7, 0). They merge at the landing cell, and the
  // 2048 then rises to (7, 0), so the offer's index names a cell the block has already left.
  game.GetComponent<LaunchInput>()->DropIntoColumn(0);
  Run(3.0);
  ASSERT_EQ(board->GetNumber(7, 0).ToDouble(), 2048);
  std::vector<DoubleItOffer*> offers = world->FindComponents<DoubleItOffer>();
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0]->indexInMap, Cell(6, 0)) << "the cell where the 2048 was made";
  EXPECT_EQ(offers[0]->valueToDouble.ToDouble(), 2048);
  EXPECT_EQ(offers[0]->block->number.ToDouble(), 2048);
  // Only one offer per highest number.
  game.GetComponent<LaunchInput>()->DropIntoColumn(3);
  Run(2.0);
  EXPECT_EQ(world->FindComponents<DoubleItOffer>().size(), 1u);
  // The 2048 rose to the top after its merge: that is the block that doubles.
  SetGems(150);
  offers[0]->DoubleIt();
  Run(1.0);
  EXPECT_EQ(board->GetNumber(7, 0).ToDouble(), 4096);
  // Together these show that the block was replaced, not copied, and doubled just once: no 2048 is
  // left, nothing exceeds 4096, and a single 4096 exists.
  const std::vector<double> values = Values();
  for (double value : values) {
    EXPECT_NE(value, 2048);
    EXPECT_LE(value, 4096);
  }
  EXPECT_EQ(std::count(values.begin(), values.end(), 4096.0), 1);
}

// The block the offer names can be gone by the time it is answered (an elimination, a hammer):
// then there is nothing to double and nothing is paid.
TEST_F(MilestoneTest, DoublingABlockThatIsGoneTakesNoGems) {
  std::vector<double> cells(BoardModel::kCellCount, 0);
  // The offer will name a 2048 in this cell, but the cell holds 1024, which stands for a block
  // that has gone in the meantime.
  cells[static_cast<size_t>(Cell(7, 0))] = 1024;
  OpenGame(cells, 2, 4);
  // Enough to pay, so an unchanged balance can't be explained by a lack of gems.
  SetGems(150);
  DoubleItOffer* offer = DoubleItOffer::Open(BigNum(2048), Cell(7, 0));
  ASSERT_NE(offer, nullptr);
  Frame();
  const BoardModel::MapData before = board->Map();
  offer->DoubleIt();
  Run(0.5);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 150);
  EXPECT_EQ(StoredFlags::DoubleHighestBlockPrice(), 150);
  EXPECT_EQ(board->Map(), before);
  EXPECT_EQ(world->FindComponents<DoubleItOffer>().size(), 0u) << "the offer closes";
}

// The offer is a popup like the others: on the dialog stack, with its two sounds.
TEST_F(MilestoneTest, OfferOpensOnTheDialogStackWithItsSounds) {
  OpenGame({}, 2, 4);
  engine::HeadlessAudio* audio = world->GetPlatform().HeadlessAudioOrNull();
  ASSERT_NE(audio, nullptr);
  auto shots = [&](const char* id) {
    const SoundRow* row = DesignData::Sounds().Find(id);
    // Counts how often the sound's clip has been played so far. An unknown id gives 0, which makes
    // the comparison below fail instead of reading a null row.
    return row ? std::count_if(audio->Shots().begin(), audio->Shots().end(),
                               [&](const auto& shot) { return shot.clip == row->Path; })
               : 0;
  };
  // Counted before the offer opens, so that sounds already played by opening the game don't enter
  // the result.
  const auto popups = shots("sound_eff_popup");
  const auto newNumbers = shots("sound_eff_newNum");
  DoubleItOffer* offer = DoubleItOffer::Open(BigNum(2048), Cell(7, 0));
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(DialogStack::GetInstance()->Top(), offer->GetNode());
  EXPECT_EQ(shots("sound_eff_popup"), popups + 1);
  EXPECT_EQ(shots("sound_eff_newNum"), newNumbers + 1);
  offer->NoThanks();
  Run(0.5);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
}

TEST_F(MilestoneTest, DoublingWithoutTheGemsKeepsTheOfferOpen) {
  std::vector<double> cells(BoardModel::kCellCount, 0);
  cells[static_cast<size_t>(Cell(7, 0))] = 2048;
  OpenGame(cells, 2, 4);
  // One gem short of the price of 150. The press must cost nothing, change nothing and leave the
  // offer open, so the player can still decline it.
  SetGems(149);
  DoubleItOffer* offer = DoubleItOffer::Open(BigNum(2048), Cell(7, 0));
  Frame();
  offer->DoubleIt();
  Run(0.5);
  EXPECT_EQ(ToastTexts().back(), "Not enough gems!");
  EXPECT_EQ(board->GetNumber(7, 0).ToDouble(), 2048);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 149);
  EXPECT_EQ(StoredFlags::DoubleHighestBlockPrice(), 150);
  EXPECT_FALSE(offer->GetNode()->IsDestroyed());
  offer->NoThanks();
  Run(0.5);
  EXPECT_EQ(world->FindComponents<DoubleItOffer>().size(), 0u);
}

TEST_F(MilestoneTest, LevelUpShowsTheLevelAndPaysItsRow) {
  OpenGame({}, 2, 4);
  PlayerProfile& gm = PlayerProfile::GetInstance();
  // Stays null when no row exists for the current level; then the award text isn't checked and no
  // gems are expected.
  const LevelRow* row = nullptr;
  for (const auto& [key, entry] : DesignData::Levels())
    if (entry.Lv == gm.lv) row = &entry;
  SetGems(0);
  // Paused before the popup opens, so that the last check can tell whether confirming lets the
  // board run again.
  board->Pause();
  gm.m_gameId = BoardModel::kGameId;
  engine::Node* node = world->Prefabs().Instantiate(LevelUp::kPrefab);
  DialogStack::GetInstance()->Show(node->GetComponent<Popup>(), false, "sound_eff_popup");
  Frame();
  auto* popup = node->GetComponent<LevelUp>();
  EXPECT_EQ(popup->m_txt_lv_value->GetText(), "Level " + std::to_string(gm.lv));
  if (row) {
    EXPECT_EQ(popup->m_txt_awards->GetText(), "+" + std::to_string(row->Item));
  }
  popup->OnClickOK();
  Run(2.0);
  EXPECT_EQ(gm.gemBalance, row ? row->Item : 0);
  EXPECT_FALSE(board->IsPaused());
}

namespace {

// Tapped at any moment of the arrow's swing, the ad claim pays the amount its button showed.
TEST_F(MilestoneTest, TheAdClaimPaysTheAmountItsButtonShowedAtTheTap) {
  OpenGame({}, 2, 4);
  board->SetOnlyCelebrates(true);
  FakeAdService ads;
  // Rewards at once and reports that the video was shown, like a video watched to its end; the
  // second callback is never used.
  ads.showRewarded = [](RewardedAdKind, std::function<void()> onReward, std::function<void()>) {
    onReward();
    return true;
  };
  // Tries 14 moments, from 1 to 40 frames in steps of 3, so that the tap meets the arrow at
  // different points of its swing.
  for (int frames = 1; frames <= 40; frames += 3) {
    // Back to zero in each round, so the balance after the claim is exactly what this claim paid.
    SetGems(0);
    NewHighestPopup* popup = OpenNewBlock(1024);
    Run(0.5);  // the popup has scaled in
    for (int i = 0; i < frames; ++i)
      Frame();
    // Read with no frame between it and the tap, so the arrow can't move on in between. It is
    // compared as text and not with a fixed amount, because a claim can raise the base for the
    // next round.
    const std::string shown = popup->buttonText->GetText();
    const engine::Vec2 at = popup->GetNode()->Find("panel/btn_ads")->GetPosition().XY();
    world->GetInput().PointerDown(at);
    world->GetInput().PointerUp(at);
    Run(2.5);
    EXPECT_EQ("+ " + std::to_string(PlayerProfile::GetInstance().gemBalance), shown)
        << "after " << frames << " frames";
    // The next round opens a popup of its own, so the old one must be gone; going on with two
    // would mix up their results.
    ASSERT_EQ(NewHighestPopup::GetInstance(), nullptr);
  }
}

// The confetti of a new highest number falls behind the popup: both claim buttons draw over every
// piece of paper.
TEST_F(MilestoneTest, TheConfettiFallsBehindTheClaimButtons) {
  OpenGame({}, 2, 4);
  // Goes through the step that plays a new number, since that starts the confetti and opens the
  // popup together.
  screen->GetComponent<StepPlayer>()->PlayNewNumber(BigNum(2048));
  Run(0.8);
  NewHighestPopup* popup = NewHighestPopup::GetInstance();
  ASSERT_NE(popup, nullptr);
  const std::vector<engine::DrawItem> items = engine::BuildDrawList(*world);
  // The draw list runs from back to front, so a higher index is drawn over a lower one. The test
  // needs the last piece of paper and the first button: if even these are in the right order, so
  // is every other pair.
  std::size_t lastPaper = 0;
  std::size_t firstButton = items.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].particles && items[i].node->GetName().rfind("confetti", 0) == 0) lastPaper = i;
    if (items[i].node->IsChildOf(popup->GetNode()) &&
        items[i].node->GetName().rfind("btn_", 0) == 0)
      firstButton = std::min(firstButton, i);
  }
  // Both start values mean "not found". Without these two checks, a scene with no confetti or no
  // buttons would pass.
  ASSERT_GT(lastPaper, 0u) << "the confetti flies";
  ASSERT_LT(firstButton, items.size());
  EXPECT_LT(lastPaper, firstButton);
}

}  // namespace
