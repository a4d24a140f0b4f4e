// The common popups: toasts stacking and fading, the confirmation types and their callbacks,
// the video offer, and the pause popup with its restart confirmation.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "shell/ConfirmPopup.h"
#include "shell/DialogStack.h"
#include "shell/Pause.h"
#include "shell/Popup.h"
#include "shell/Popups.h"
#include "shell/Restart.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"
#include "support/FakeServices.h"

namespace {

using engine::Node;
using engine::Ref;

// The null test comes first, so a popup without such a button counts as not showing it instead of
// crashing the test.
bool Shown(engine::Button* button) {
  return button && button->GetNode()->IsActiveSelf();
}

// --- toasts

class ToastTest : public ShellWorld {};

// Each toast is given its own frame, so the three enter the manager one after another. The list
// keeps them in the order they were shown, and index 0 must end up at the smallest y.
TEST_F(ToastTest, ThreeToastsStackAtOneTwoAndThreeHeights) {
  ToastManager* toasts = ToastManager::GetInstance();
  // With false the text is shown as given. The next test passes true with a text id and expects
  // the string that Language returns for it.
  toasts->Show("first", false);
  Frame();
  toasts->Show("second", false);
  Frame();
  toasts->Show("third", false);
  // Long enough for the toasts to settle at their heights, yet short enough that none has begun to
  // go: the next test finds a toast still almost opaque after 0.45 seconds.
  Run(0.25);
  const auto& list = toasts->Toasts();
  ASSERT_EQ(list.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    Toast* toast = list[static_cast<std::size_t>(i)].Get();
    // The step is the toast's own height plus a gap of 10. A toast 60 high would give a step of
    // 70, putting the three at y 70, 140 and 210.
    const float step = toast->Height() + 10.0f;
    EXPECT_NEAR(toast->GetNode()->GetLocalPosition().y, step * static_cast<float>(i + 1), 0.01f)
        << "toast " << i;
  }
  EXPECT_EQ(list[0]->text->GetText(), "first");
  EXPECT_EQ(list[2]->text->GetText(), "third");
}

// Walks along one toast's life by adding up the runs: still opaque at 0.45 seconds, partly faded
// at 1.45, and out of the manager's list by 2.65. Changing the hold or fade time means choosing
// these points again.
TEST_F(ToastTest, AToastHoldsThenFadesAndRemovesItself) {
  ToastManager* toasts = ToastManager::GetInstance();
  toasts->Show("TXT_NO_50001", true);
  // Held by Ref because the toast is destroyed before the test ends. The Ref then turns false,
  // where a plain pointer would dangle.
  Ref<Toast> toast = toasts->Toasts().front().Get();
  EXPECT_EQ(toast->text->GetText(), Language::GetText("TXT_NO_50001"));
  Run(0.45);
  EXPECT_GT(toast->image->GetAlpha(), 0.9f);
  Run(1.0);
  EXPECT_LT(toast->image->GetAlpha(), 0.9f);
  EXPECT_GT(toast->image->GetAlpha(), 0.0f);
  Run(1.2);
  EXPECT_TRUE(toasts->Toasts().empty());
  // The list is checked before this frame and the object after it, so the toast may leave the list
  // slightly earlier than it is destroyed.
  Frame();
  EXPECT_FALSE(toast);
}

// --- confirmation

class ConfirmTest : public ShellWorld {};

// Opens one popup per type through the same call and compares the four buttons with the table, so
// a button left visible by mistake fails just like a missing one.
TEST_F(ConfirmTest, EachTypeShowsItsButtons) {
  struct Case {
    ConfirmPopup::ConfirmType type;
    bool confirm, ok, cancel, vedio;
  };
  // The single button of the OK type is m_btn_confirm, while m_btn_ok appears only beside the
  // cancel button. VEDIO2 shows the same pair as OkAndCancel, so only VEDIO brings up
  // m_videoButton.
  const Case cases[] = {
      {ConfirmPopup::ConfirmType::OK, true, false, false, false},
      {ConfirmPopup::ConfirmType::OkAndCancel, false, true, true, false},
      {ConfirmPopup::ConfirmType::VEDIO, false, false, true, true},
      {ConfirmPopup::ConfirmType::VEDIO2, false, true, true, false},
  };
  for (const Case& c : cases) {
    ConfirmPopup* confirm = Popups::ShowVideoConfirm(20, "TXT_NO_50015", c.type);
    ASSERT_NE(confirm, nullptr);
    Frame();
    EXPECT_EQ(Shown(confirm->m_btn_confirm), c.confirm) << static_cast<int>(c.type);
    EXPECT_EQ(Shown(confirm->m_btn_ok), c.ok) << static_cast<int>(c.type);
    EXPECT_EQ(Shown(confirm->m_btn_cancel), c.cancel) << static_cast<int>(c.type);
    EXPECT_EQ(Shown(confirm->m_videoButton), c.vedio) << static_cast<int>(c.type);
    // Close takes the popup off the stack and the half second lets it finish leaving, so the next
    // type starts without the previous popup.
    DialogStack::GetInstance()->Close();
    Run(0.5);
  }
}

TEST_F(ConfirmTest, OkClosesAndRunsTheCallbackOnce) {
  int oks = 0;
  ConfirmPopup* confirm = Popups::ShowConfirm([&] { ++oks; }, "Saved!", false);
  ASSERT_NE(confirm, nullptr);
  Run(0.5);
  EXPECT_EQ(confirm->m_txt_content->GetText(), "Saved!");  // not replaced by the label's id
  Tap(confirm->m_btn_confirm->GetNode());
  EXPECT_EQ(oks, 1);
  // A second press during the scale-out must not close what lies underneath.
  Ref<Node> below = MakePopup("below");
  // The confirmation is still scaling out while this popup becomes the top of the stack. If the
  // second press closed whatever is on top, this popup would disappear in its place.
  DialogStack::GetInstance()->Show(below.Get()->GetComponent<Popup>(), false, "");
  confirm->OnClickOk();
  EXPECT_EQ(oks, 1);
  Run(0.5);
  EXPECT_TRUE(DialogStack::GetInstance()->IsShow());
  EXPECT_EQ(DialogStack::GetInstance()->Top(), below.Get());
}

// The two callbacks count into separate variables, so swapping them would show up at once: after
// the cancel button, cancels must be 1 and oks still 0.
TEST_F(ConfirmTest, QuestionRunsTheCancelCallbackAndShowsTheLanguageText) {
  int oks = 0;
  int cancels = 0;
  ConfirmPopup* confirm =
      Popups::ShowConfirmOrCancel([&] { ++oks; }, [&] { ++cancels; }, "TXT_NO_50052", true);
  ASSERT_NE(confirm, nullptr);
  Run(0.5);
  EXPECT_EQ(confirm->m_txt_content->GetText(), Language::GetText("TXT_NO_50052"));
  EXPECT_TRUE(Shown(confirm->m_btn_ok));
  EXPECT_TRUE(Shown(confirm->m_btn_cancel));
  Tap(confirm->m_btn_cancel->GetNode());
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(oks, 0);
  Run(0.5);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
}

// Runs the offer twice, first without an ad service, where the tap ends in a toast, then with a
// recorder, where the same offer becomes a rewarded request.
TEST_F(ConfirmTest, VideoOfferAsksForTheRewardedVideoOrSaysNoneIsAvailable) {
  ConfirmPopup* offer =
      Popups::ShowVideoConfirm(40, "TXT_NO_50015", ConfirmPopup::ConfirmType::VEDIO);
  ASSERT_NE(offer, nullptr);
  Run(0.5);
  EXPECT_EQ(offer->m_txt_value->GetText(), "40");
  Tap(offer->m_videoButton->GetNode());
  // No ad layer yet: the player hears that no video is available.
  ASSERT_EQ(ToastManager::GetInstance()->Toasts().size(), 1u);
  EXPECT_EQ(ToastManager::GetInstance()->Toasts()[0]->text->GetText(),
            Language::GetText("TXT_NO_50014"));
  Run(0.5);

  // Created only now, because the first half of the test depends on there being no ad service.
  // From here on, requests land in ads.rewarded.
  AdRecorder ads;
  offer = Popups::ShowVideoConfirm(25, "TXT_NO_50015", ConfirmPopup::ConfirmType::VEDIO);
  Run(0.5);
  // Read before the press so that the checks hold for any starting balance. From 100 gems the
  // press must leave 100, and only onReward may raise it to 125.
  const int32_t gems = PlayerProfile::GetInstance().gemBalance;
  offer->OnClickOk();
  ASSERT_EQ(ads.rewarded.size(), 1u);
  EXPECT_EQ(ads.rewarded[0].kind, RewardedAdKind::VideoOffer);
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, gems) << "paid only when the ad pays";
  // The recorder plays no ad, so the test runs the stored reward callback itself, as a finished
  // video would.
  ads.rewarded[0].onReward();
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, gems + 25);
}

// --- pause

class PauseTest : public ShellWorld {
 protected:
  // The handlers go in the order home, refresh, continue. They count into the fixture, so the
  // counts add up over all pauses opened in one test. The half second lets the popup finish
  // opening before it is used.
  Pause* Open(const BigNum& score) {
    Pause* pause = Popups::ShowPause(
        score, [this] { ++homes; }, [this] { ++refreshes; }, [this] { ++continues; });
    Run(0.5);
    return pause;
  }
  AdRecorder ads;
  int homes = 0;
  int refreshes = 0;
  int continues = 0;
};

// Covers the forms a score can take: plain up to 999, a thousands separator at 1,500, and a
// shortened form for large values, where 2,048,000 loses its fraction and reads 2M.
TEST_F(PauseTest, ScoreIsShownInTheScoreText) {
  struct Case {
    double score;
    const char* text;
  };
  const Case cases[] = {{0, "0"}, {999, "999"}, {1500, "1,500"}, {2048000, "2M"}};
  for (const Case& c : cases) {
    Pause* pause = Open(BigNum(c.score));
    EXPECT_EQ(pause->m_lb_score_value->GetText(), c.text);
    // Leaving by continue empties the stack, so each score gets a pause of its own.
    pause->OnClickContinue();
    Run(0.5);
  }
}

TEST_F(PauseTest, ContinueRunsTheHandlerAndResumesAdBreaks) {
  Pause* pause = Open(BigNum(10));
  Tap(pause->m_btn_continue->GetNode());
  EXPECT_EQ(continues, 1);
  // Comparing the whole vector checks the tag and also that exactly one interstitial was asked
  // for.
  EXPECT_EQ(ads.interstitials, std::vector<std::string>{"PauseToGame"});
  EXPECT_EQ(ads.startAdFromPause, 1);
  Run(0.5);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  // Neither count can go below zero, so a sum of 0 proves that both other handlers stayed silent.
  EXPECT_EQ(homes + refreshes, 0);
}

// Tries the home exit on either side of the rule for a good game: a highest tile of 512 leaves
// rateUs at 0, and 1024 raises it to 1.
TEST_F(PauseTest, HomeGoesToTheMenuAndCountsForTheRateRuleOnlyAfterAGoodGame) {
  BoardModel& board = OpenBoard();
  // Cleared first, so that finding it true afterwards proves the home button set it.
  PlayerProfile::GetInstance().isMenu = false;
  board.SetHighestReached(BigNum(512));
  Pause* pause = Open(BigNum(10));
  pause->OnClickHome();
  EXPECT_TRUE(PlayerProfile::GetInstance().isMenu);
  EXPECT_EQ(homes, 1);
  EXPECT_EQ(ads.interstitials, std::vector<std::string>{"PauseToHome"});
  EXPECT_EQ(ads.rateUs, 0);
  Run(0.5);

  board.SetHighestReached(BigNum(1024));
  pause = Open(BigNum(10));
  pause->OnClickHome();
  EXPECT_EQ(ads.rateUs, 1);
}

TEST_F(PauseTest, RestartAsksFirstThenRunsTheRefreshHandler) {
  Pause* pause = Open(BigNum(10));
  // The mask is the parent of the pause's node. It is held by Ref because it is destroyed while
  // the test still asks about it.
  Ref<Node> mask = pause->GetNode()->GetParent();
  pause->OnClickRestart();
  // The mask's image is switched off within the click itself, while the node goes only after the
  // closing has run.
  EXPECT_FALSE(mask->GetComponent<engine::Image>()->IsEnabled());
  Node* top = DialogStack::GetInstance()->Top();
  ASSERT_NE(top, nullptr);
  auto* restart = top->GetComponent<Restart>();
  ASSERT_NE(restart, nullptr);
  EXPECT_EQ(refreshes, 0);
  Run(0.5);
  EXPECT_TRUE(Gone(mask));

  restart->OnClickYes();
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(ads.startAdBreak, 1);
  Run(0.5);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
}

TEST_F(PauseTest, DecliningTheRestartUnpausesTheBoard) {
  BoardModel& board = OpenBoard();
  // Paused up front, so the later check passes only if declining really resumes the board.
  board.Pause();
  Pause* pause = Open(BigNum(10));
  pause->OnClickRestart();
  Run(0.5);
  auto* restart = DialogStack::GetInstance()->Top()->GetComponent<Restart>();
  ASSERT_NE(restart, nullptr);
  restart->OnClickNo();
  EXPECT_FALSE(board.IsPaused());
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(ads.startAdFromPause, 1);
  Run(0.5);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
}

// An interstitial asked for on the way out opens on the dialog stack at once when one is loaded:
// the popup that asked closes itself, and the ad stays up over whatever comes next.
TEST_F(PauseTest, AnInterstitialOpenedOnTheWayOutStaysAndOnlyTheLeavingPopupCloses) {
  // A minimal popup registered as a prefab, which lets the ad hook below open something real on
  // the dialog stack. The Popup component is what Show needs.
  world->Prefabs().Register("Prefabs/StandInAd", [this](Node* parent) {
    Node* node = world->CreateNode("stand-in ad", parent);
    node->AddComponent<Popup>();
    node->SetSizeDelta({400, 300});
    node->AddComponent<engine::Image>("panel");
    return node;
  });
  std::vector<Ref<Node>> opened;
  FakeAdService ads;
  // The hook runs inside the exit handler of the popup that asks, so the ad is already on top
  // while that popup is still closing. A popup that closed the top of the stack instead of itself
  // would take down the ad.
  ads.showInterstitial = [&](const std::string&) {
    Node* ad = world->Prefabs().Instantiate("Prefabs/StandInAd");
    DialogStack::GetInstance()->Show(ad->GetComponent<Popup>(), true, "");
    opened.emplace_back(ad);
  };
  struct Case {
    const char* exit;
    std::function<Ref<Node>()> leave;  // opens a popup, leaves it, returns its node
  };
  const Case cases[] = {
      {"pause: continue",
       [&] {
         Pause* pause = Open(BigNum(10));
         // Taken before the click, since the node is destroyed during the run that follows and the
         // loop still has to ask whether it is gone.
         Ref<Node> node = pause->GetNode();
         pause->OnClickContinue();
         return node;
       }},
      {"pause: home",
       [&] {
         Pause* pause = Open(BigNum(10));
         Ref<Node> node = pause->GetNode();
         pause->OnClickHome();
         return node;
       }},
      {"restart: yes",
       [&] {
         Open(BigNum(10))->OnClickRestart();
         // Lets the pause finish leaving, so the node handed back is the restart question's and
         // the check concerns that popup alone.
         Run(0.5);
         auto* restart = DialogStack::GetInstance()->Top()->GetComponent<Restart>();
         Ref<Node> node = restart->GetNode();
         restart->OnClickYes();
         return node;
       }},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the size check counts only the ads opened by this exit.
    opened.clear();
    const Ref<Node> left = c.leave();
    Run(0.5);
    ASSERT_EQ(opened.size(), 1u) << c.exit;
    EXPECT_TRUE(Gone(left)) << c.exit;
    EXPECT_EQ(DialogStack::GetInstance()->Top(), opened.front().Get()) << c.exit;
    // A count of 1 rules out both a leftover popup under the ad and a second ad on top.
    EXPECT_EQ(DialogStack::GetInstance()->Count(), 1) << c.exit;
    DialogStack::GetInstance()->Close();
    Run(0.5);
  }
}

TEST_F(PauseTest, TitleShowsTheGivenText) {
  Pause* pause = Open(BigNum(10));
  // SetTitle takes a text id and changes the caption m_lb_score. The number itself is in
  // m_lb_score_value.
  pause->SetTitle("TXT_NO_10010");
  EXPECT_EQ(pause->m_lb_score->GetText(), Language::GetText("TXT_NO_10010"));
}

}  // namespace

namespace {

// Follows the back key through both stages: on the pause it acts as continue, and on the restart
// question it acts as no, which resumes the board without restarting.
TEST_F(PauseTest, BackKeyLeavesThePauseFlowWithoutLeavingTheGamePaused) {
  BoardModel& board = OpenBoard();
  board.Pause();
  Open(BigNum(10));
  Popups::AndroidBack(nullptr);
  EXPECT_EQ(continues, 1);
  Run(0.5);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());

  // Paused again because the second half needs a known state: the continue handler used here only
  // counts and does not touch the board.
  board.Pause();
  Open(BigNum(10))->OnClickRestart();
  Run(0.5);
  Popups::AndroidBack(nullptr);
  EXPECT_FALSE(board.IsPaused());
  EXPECT_EQ(refreshes, 0);
  Run(0.5);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
}

}  // namespace

namespace {

// --- keys: each popup answers Enter and Back its own way, and neither reaches the screen.

class PopupKeysTest : public ShellWorld {
 protected:
  PopupKeysTest() {
    // Counts the back presses that get past the popups to the screen's listener. The tests expect
    // this to stay 0.
    world->GetInput().onBack.Add([this] { ++screenBacks; });
  }
  // Passes on the result of KeyDown, so a test can check that a key was taken as well as what it
  // did.
  bool Press(engine::Key key) { return world->GetInput().KeyDown(key); }
  int screenBacks = 0;
};

struct ConfirmKeyCase {
  const char* name;
  engine::Key key;
  int oks;
  int cancels;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const ConfirmKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class ConfirmKeys : public PopupKeysTest, public ::testing::WithParamInterface<ConfirmKeyCase> {};

TEST_P(ConfirmKeys, AnswerTheQuestion) {
  int oks = 0;
  int cancels = 0;
  Popups::ShowConfirmOrCancel([&] { ++oks; }, [&] { ++cancels; }, "TXT_NO_50052", true);
  Run(0.5);
  EXPECT_TRUE(Press(GetParam().key));
  // The second press is still reported as taken, so it cannot fall through to the screen, but the
  // counts below must stay as the first press left them.
  EXPECT_TRUE(Press(GetParam().key)) << "a second press during the scale-out answers nothing";
  Run(0.5);
  EXPECT_EQ(oks, GetParam().oks);
  EXPECT_EQ(cancels, GetParam().cancels);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  EXPECT_EQ(screenBacks, 0);
}

// The last argument turns the case name into part of the test name. GoogleTest requires these
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, ConfirmKeys,
                         ::testing::Values(ConfirmKeyCase{"Enter", engine::Key::Confirm, 1, 0},
                                           ConfirmKeyCase{"Back", engine::Key::Back, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PopupKeysTest, BackOnAMessageClosesItWithoutItsOkAction) {
  int oks = 0;
  Popups::ShowConfirm([&] { ++oks; }, "Saved!", false);
  Run(0.5);
  Press(engine::Key::Back);
  Run(0.5);
  EXPECT_EQ(oks, 0);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
}

TEST_F(PopupKeysTest, EnterAndBackOnThePauseGoBackIntoTheGame) {
  BoardModel& board = OpenBoard();
  for (engine::Key key : {engine::Key::Confirm, engine::Key::Back}) {
    board.Pause();
    int continues = 0;
    // The handler itself resumes the board, so the pause check below depends on it having run.
    // Home and refresh are null because neither key should lead to them.
    Popups::ShowPause(BigNum(10), nullptr, nullptr, [&] {
      ++continues;
      board.Resume();
    });
    Run(0.5);
    EXPECT_TRUE(Press(key));
    Run(0.5);
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(board.IsPaused());
    EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  }
  EXPECT_EQ(screenBacks, 0) << "the back key never went past the pause";
}

TEST_F(PopupKeysTest, OnTheRestartQuestionEnterRestartsAndBackLetsThePausedGameGoOn) {
  BoardModel& board = OpenBoard();
  int refreshes = 0;
  // Used once per key, since either answer ends the flow. No continue handler is passed, so when
  // Back resumes the board, it is the restart question that does it.
  auto openRestart = [&] {
    board.Pause();
    Popups::ShowPause(
        BigNum(10), nullptr, [&] { ++refreshes; }, nullptr)
        ->OnClickRestart();
    Run(0.5);
  };
  openRestart();
  Press(engine::Key::Back);
  Run(0.5);
  EXPECT_EQ(refreshes, 0);
  EXPECT_FALSE(board.IsPaused());
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());

  openRestart();
  Press(engine::Key::Confirm);
  Run(0.5);
  EXPECT_EQ(refreshes, 1);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  EXPECT_EQ(screenBacks, 0);
}

}  // namespace
