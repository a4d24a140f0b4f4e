// The one-day notice of the login calendar: each day's gems and name, its glow turning at a steady
// pace for as long as it is open, its ways out, and when a change of day opens it on its own.

#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "progress/LoginData.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"
#include "shell/ActivityDialog.h"
#include "shell/DialogStack.h"
#include "shell/HomeScreen.h"
#include "shell/Popups.h"
#include "shell/ShellPrefabs.h"

namespace {

class ActivityDialogTest : public ShellWorld {
 protected:
  // A null from Show is passed on unchanged after the half second, so a caller that may get one
  // has to check before using the pointer.
  ActivityDialog* Open(int32_t day) {
    ActivityDialog* dialog = ActivityDialog::Show(day);
    Run(0.5);
    return dialog;
  }
  // Null means either an empty stack or some other dialog on top. A test that expects no notice
  // therefore compares the stack's count as well when it must tell the two apart.
  ActivityDialog* TopNotice() {
    engine::Node* top = DialogStack::GetInstance()->Top();
    return top ? top->GetComponent<ActivityDialog>() : nullptr;
  }
};

TEST_F(ActivityDialogTest, EachDayShowsItsGemsAndItsName) {
  for (const int32_t code : {Language::kEnglish, Language::kRussian}) {
    // The language is set before the notice is shown, so the dialog's label and the expected text
    // are both looked up in the same language.
    Language::GetInstance().Set(code);
    for (int32_t day = 1; day <= LoginData::kDays; ++day) {
      const LoginDayRow* row = DesignData::LoginDays().Find(day);
      ASSERT_NE(row, nullptr) << day;
      ActivityDialog* dialog = Open(day);
      ASSERT_NE(dialog, nullptr) << day;
      EXPECT_EQ(dialog->m_txt_awards->GetText(), "+" + std::to_string(row->Item)) << day;
      EXPECT_EQ(dialog->m_txt_day->GetText(), Language::GetText(row->Desc)) << day;
      dialog->OnClickButton();
      // The run must outlast the closing time. Otherwise this day's notice would still be on the
      // stack when the next day's opens, and the count below would not be 0.
      Run(DialogStack::kCloseDuration + 0.1);
      EXPECT_EQ(DialogStack::GetInstance()->Count(), 0) << day;
    }
  }
  // The loop compares the label with the language table, so a wrong table entry would pass there.
  // One literal text pins the result down.
  Language::GetInstance().Set(Language::kRussian);
  ActivityDialog* dialog = Open(2);
  EXPECT_EQ(dialog->m_txt_day->GetText(), "День 2");
}

TEST_F(ActivityDialogTest, ADayWithoutARowOpensNothing) {
  // The days tried are one below the first, one past the last, and a negative one.
  for (const int32_t day : {0, LoginData::kDays + 1, -3}) {
    EXPECT_EQ(ActivityDialog::Show(day), nullptr) << day;
    EXPECT_EQ(DialogStack::GetInstance()->Count(), 0) << day;
  }
}

// Half a turn every two seconds, steadily and on from where it got to.
TEST_F(ActivityDialogTest, TheGlowTurnsHalfATurnEveryTwoSecondsForAsLongAsItIsOpen) {
  // Show is called directly because Open would let half a second go by before the starting angle
  // is read.
  ActivityDialog* dialog = ActivityDialog::Show(1);
  ASSERT_NE(dialog, nullptr);
  engine::Node* circle = dialog->m_img_circle;
  const float start = circle->GetLocalRotation();
  struct Mark {
    // Seconds since the start angle was read, and the degrees turned by then at 90 a second: 5.0
    // seconds give 450. That is more than a full turn, so the rotation read back must keep growing
    // and not wrap at 360.
    double at;
    float turned;
  };
  double now = 0;
  for (const Mark mark : {Mark{0.5, 45}, Mark{1.0, 90}, Mark{2.0, 180}, Mark{5.0, 450}}) {
    // Run takes a length of time, not a moment, so each pass runs just the difference: 0.5, 0.5, 1
    // and 3 seconds.
    Run(mark.at - now);
    now = mark.at;
    EXPECT_NEAR(circle->GetLocalRotation() - start, mark.turned, 2.0f) << mark.at;
  }
}

TEST_F(ActivityDialogTest, ItsButtonAndTheBackKeyCloseIt) {
  struct Case {
    const char* way;
    // The lambdas capture nothing, which lets them convert to a plain function pointer. Both take
    // the world and the dialog so that they fit one signature, though each uses one of them.
    void (*close)(engine::World&, ActivityDialog&);
  };
  const Case cases[] = {
      {"button", [](engine::World&, ActivityDialog& dialog) { dialog.OnClickButton(); }},
      {"back key", [](engine::World& world, ActivityDialog&) { world.GetInput().Back(); }},
  };
  for (const Case& c : cases) {
    ActivityDialog* dialog = Open(3);
    ASSERT_NE(dialog, nullptr) << c.way;
    // The reference is taken while the dialog is still open. After closing, the raw pointer may
    // dangle, and the check goes through the reference instead.
    const engine::Ref<engine::Node> node(dialog->GetNode());
    c.close(*world, *dialog);
    Run(DialogStack::kCloseDuration + 0.1);
    EXPECT_TRUE(Gone(node)) << c.way;
    EXPECT_EQ(DialogStack::GetInstance()->Count(), 0) << c.way;
  }
}

// The home screen with its change-of-day follower; day 1 claimed today, a week after installing.
class DayNoticeTest : public ActivityDialogTest {
 protected:
  // The stored keys are written before LoginData::Initialize, so that the login state starts from
  // this history. The offer is made last, once the home screen, the login data and the ticking
  // timer it works with are in place.
  DayNoticeTest() {
    world->Prefabs().Instantiate(shell::kHomeScreenPrefab);
    Frame();
    const core::LocalDateTime today = progress::Now();
    engine::PrefStore& prefs = world->Prefs();
    prefs.SetString(StoredKeys::InitTime, today.AddDays(-7).FormatDate());
    prefs.SetInt(StoredKeys::SerialLogin, 1);
    prefs.SetString(StoredKeys::LastLogin, today.FormatDate());
    prefs.SetString(StoredKeys::SignData, "2,0,0,0,0,0,0");
    LoginData::Initialize();
    DayChangeTimer::Initialize();
    DayChangeTimer::StartTicking();
    ActivityDialog::OfferAtChangeOfDay();
    Run(0.1);
  }
  void NextDay() {
    // The wall clock and the running of frames are moved separately: this line changes the date,
    // and the run after it gives the timer a chance to notice.
    wall.AdvanceDays(1);
    Run(1.1);  // the day is looked at once a second
  }
};

TEST_F(DayNoticeTest, AChangeOfDayOnTheHomeScreenShowsTheNewDaysNotice) {
  // Day 1 is already claimed, so nothing opens at the start. This makes sure that the notice found
  // below came from the change of day.
  EXPECT_EQ(TopNotice(), nullptr);
  NextDay();
  ActivityDialog* notice = TopNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Day(), 2);
  EXPECT_EQ(notice->m_txt_awards->GetText(),
            "+" + std::to_string(DesignData::LoginDays().Find(2)->Item));
  EXPECT_EQ(DialogStack::GetInstance()->Count(), 1);
}

TEST_F(DayNoticeTest, AGameOrAPopupInFrontIsNeverInterrupted) {
  struct Case {
    const char* front;
    void (*put)();
    // Has to undo put completely, since the next case and the closing check both need a clear home
    // screen.
    void (*takeAway)();
  };
  const Case cases[] = {
      {"a game", [] { HomeScreen::GetInstance()->content->SetActive(true); },
       [] { HomeScreen::GetInstance()->content->SetActive(false); }},
      {"a popup", [] { Popups::ShowConfirm({}, "TXT_NO_20005", true); },
       [] { DialogStack::GetInstance()->Close(); }},
  };
  for (const Case& c : cases) {
    c.put();
    Run(0.5);
    // Counted after put, because the popup is itself on the stack. What matters is that the change
    // of day adds nothing to it.
    const int open = DialogStack::GetInstance()->Count();
    NextDay();
    EXPECT_EQ(TopNotice(), nullptr) << c.front;
    EXPECT_EQ(DialogStack::GetInstance()->Count(), open) << c.front;
    EXPECT_NE(LoginData::GetInstance().ClaimableDay(), 0) << "the day still waits in the calendar";
    c.takeAway();
    Run(DialogStack::kCloseDuration + 0.1);
  }
  // With the way clear again, the next change of day tells of the waiting day.
  NextDay();
  ASSERT_NE(TopNotice(), nullptr);
  // Three changes of day have passed since the claim, one for each case and one more here, so the
  // expected day is asked of LoginData and not written as a number.
  EXPECT_EQ(TopNotice()->Day(), LoginData::GetInstance().ClaimableDay());
}

}  // namespace
