// The login calendar through days of the fake wall clock: a full week, a claim left waiting, a
// gap, the wrap after day 7, the install day, and damaged stored states or dates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/LoginData.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"

namespace {

using States = LoginData::DayStates;

// Follows the seven-day login calendar by writing a stored past, starting the game and moving the
// fake clock. Each day holds 0 for not reached, 1 for claimable or 2 for claimed, next to a serial
// day and the date on which that day was reached. StartGame reads whatever is stored, so
// PlayedYesterday has to come before it; NextDay then moves the date and lets DayChangeTimer
// notice. The fake today is 2026-03-10 at the start of each test.
class LoginCalendar : public ProgressWorld {
 protected:
  // The game's start-up order: the calendar after the tasks, before the timer.
  void StartGame() {
    DesignData::LoadConfig();
    PlayerProfile::GetInstance().Init();
    AchievementProgress::Initialize();
    DailyTasks::Initialize();
    LoginData::Initialize();
    DayChangeTimer::Initialize();
  }
  // A player who installed the game long ago and last played yesterday at day `day` with states.
  void PlayedYesterday(int32_t day, const std::string& states) {
    // The install date lies far back, so the rule for the install day does not apply. The other
    // two dates are one day before the fake today, which makes the next start a direct
    // continuation.
    Prefs().SetString(StoredKeys::InitTime, "2026-01-01");
    Prefs().SetString(StoredKeys::Timer, "2026-03-09");
    Prefs().SetInt(StoredKeys::SerialLogin, day);
    Prefs().SetString(StoredKeys::LastLogin, "2026-03-09");
    Prefs().SetString(StoredKeys::SignData, states);
  }
  // The game left running into the next day.
  void NextDay(int days = 1) {
    clock.AdvanceDays(days);
    // Moving the clock changes nothing by itself; the calendar steps on when the timer's update
    // sees the new date.
    DayChangeTimer::GetInstance().Update(1.0);
  }
  LoginData& Login() { return LoginData::GetInstance(); }
  int32_t Gems() { return PlayerProfile::GetInstance().gemBalance; }
  // Reads the expected pay from the same table the game uses, so the tests follow a change of the
  // configured rewards. The day must have a row, 1 to 7.
  int32_t RowGems(int32_t day) { return DesignData::LoginDays().Find(day)->Item; }
  States DayOneOnly() { return States{1, 0, 0, 0, 0, 0, 0}; }
};

TEST_F(LoginCalendar, InstallDayOffersNothingAndTheNextDayMakesDayOneClaimable) {
  StartGame();
  EXPECT_EQ(Login().GetSerialLoginCount(), 0);
  EXPECT_EQ(Login().GetSignInData(), States{});
  EXPECT_FALSE(Login().ShouldOffer());
  // The install day leaves the states unwritten, so a missing key is a normal condition and not
  // damage.
  EXPECT_FALSE(Prefs().HasKey(StoredKeys::SignData));
  NextDay();
  EXPECT_EQ(Login().GetSerialLoginCount(), 1);
  EXPECT_EQ(Login().GetSignInData(), DayOneOnly());
  EXPECT_TRUE(Login().ShouldOffer());
  EXPECT_EQ(Prefs().GetString(StoredKeys::LastLogin), "2026-03-11");
}

TEST_F(LoginCalendar, AFullWeekClaimedDailyThenWrapsToDayOne) {
  StartGame();
  // Kept apart from the profile and raised by the table's rewards, so a wrong payment on one day
  // shows up on that day.
  int32_t expectedGems = Gems();
  for (int32_t day = 1; day <= LoginData::kDays; ++day) {
    NextDay();
    ASSERT_EQ(Login().ClaimableDay(), day);
    States states{};
    for (int32_t earlier = 1; earlier < day; ++earlier)
      states[earlier - 1] = LoginData::kClaimed;
    states[day - 1] = LoginData::kClaimable;
    EXPECT_EQ(Login().GetSignInData(), states) << "day " << day;
    // Pays the row's amount times the second argument, here 1, and returns what was paid. The
    // claimed state it leaves behind is what makes the repeated claim below return 0.
    EXPECT_EQ(Login().Claim(day, 1), RowGems(day));
    expectedGems += RowGems(day);
    EXPECT_EQ(Gems(), expectedGems);
    EXPECT_EQ(Prefs().GetInt(StoredKeys::Gems), expectedGems);
    // A second claim of the same day pays nothing.
    EXPECT_EQ(Login().Claim(day, 1), 0);
    EXPECT_FALSE(Login().ShouldOffer());
  }
  EXPECT_EQ(Prefs().GetString(StoredKeys::SignData), "2,2,2,2,2,2,2");
  NextDay();
  // After day 7 the serial day goes to 1 and not to 8, and the six claimed states behind day 1 are
  // cleared as well.
  EXPECT_EQ(Login().GetSerialLoginCount(), 1);
  EXPECT_EQ(Login().GetSignInData(), DayOneOnly());
}

TEST_F(LoginCalendar, AnUnclaimedDayWaitsAndASecondStartTheSameDayChangesNothing) {
  PlayedYesterday(2, "2,2,0,0,0,0,0");
  StartGame();
  EXPECT_EQ(Login().ClaimableDay(), 3);
  EXPECT_TRUE(Login().ShouldOffer());
  // The first start already moved from day 2 to day 3 and stored today's date, so a second one
  // finds no new day to count.
  LoginData::Initialize();  // started again the same day
  EXPECT_EQ(Login().GetSerialLoginCount(), 3);
  const std::string reachedOn = Prefs().GetString(StoredKeys::LastLogin, "");
  NextDay();  // day 3 left unclaimed
  EXPECT_EQ(Login().GetSerialLoginCount(), 3);
  EXPECT_EQ(Login().ClaimableDay(), 3);
  EXPECT_EQ(Prefs().GetString(StoredKeys::LastLogin, ""), reachedOn)
      << "the waiting day keeps the date it was reached on";
  EXPECT_EQ(Login().Claim(3, 1), RowGems(3));
  // Claimed a day late: the next day is two days after the step, a gap.
  NextDay();
  // Day 3 was reached on 2026-03-10 and today is 2026-03-12. The distance is counted from the day
  // reached, not from the claim on 2026-03-11, so the calendar restarts.
  EXPECT_EQ(Login().ClaimableDay(), 1);
  EXPECT_EQ(Login().GetSignInData(), (States{1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(LoginCalendar, AMissedDayOrAClockSetBackRestartsAtDayOne) {
  struct Case {
    const char* name;
    const char* lastLogin;
  };
  const std::vector<Case> cases = {
      {"two days ago", "2026-03-08"},
      {"a month ago", "2026-02-01"},
      {"clock set back", "2026-03-12"},
  };
  for (const Case& c : cases) {
    // Day 4 is still claimable here, yet it does not wait as it would after one day: a distance
    // other than one day restarts the calendar even with a reward open.
    PlayedYesterday(4, "2,2,2,1,0,0,0");
    // Has to follow PlayedYesterday, which writes this key too. All its keys are rewritten on each
    // pass, so the passes do not affect each other.
    Prefs().SetString(StoredKeys::LastLogin, c.lastLogin);
    StartGame();
    EXPECT_EQ(Login().GetSerialLoginCount(), 1) << c.name;
    EXPECT_EQ(Login().GetSignInData(), DayOneOnly()) << c.name;
    EXPECT_EQ(Prefs().GetString(StoredKeys::LastLogin), "2026-03-10") << c.name;
  }
}

TEST_F(LoginCalendar, ClaimOnTheSeventhDayThenTheNextDayStartsOver) {
  PlayedYesterday(6, "2,2,2,2,2,2,0");
  StartGame();
  ASSERT_EQ(Login().ClaimableDay(), 7);
  const int32_t before = Gems();
  // The second argument multiplies the reward, so 2 pays twice the row of day 7.
  EXPECT_EQ(Login().Claim(7, 2), 2 * RowGems(7));
  EXPECT_EQ(Gems(), before + 2 * RowGems(7));
  NextDay();
  EXPECT_EQ(Login().GetSerialLoginCount(), 1);
  EXPECT_EQ(Login().GetSignInData(), DayOneOnly());
}

TEST_F(LoginCalendar, DamagedStoredCalendarRestartsAtDayOneWithALog) {
  struct Case {
    const char* name;
    const char* states;
    const char* lastLogin;
    int32_t day;
  };
  // Every case but the last has a serial day of 3. An intact "2,2,1,0,0,0,0" dated yesterday would
  // keep waiting on day 3, so landing on day 1 shows that the damage was noticed.
  const std::vector<Case> cases = {
      {"three states", "2,2,1", "2026-03-09", 3},
      {"empty states", "", "2026-03-09", 3},
      {"eight states", "2,2,1,0,0,0,0,0", "2026-03-09", 3},
      {"not numbers", "2,2,x,0,0,0,0", "2026-03-09", 3},
      {"unknown state", "2,2,5,0,0,0,0", "2026-03-09", 3},
      {"bad date", "2,2,1,0,0,0,0", "09.03.2026", 3},
      {"impossible date", "2,2,1,0,0,0,0", "2026-02-31", 3},
      {"day beyond the week", "2,2,2,2,2,2,2", "2026-03-09", 9},
  };
  for (const Case& c : cases) {
    PlayedYesterday(c.day, c.states);
    Prefs().SetString(StoredKeys::LastLogin, c.lastLogin);
    // Created before the start, because the warning is logged while the calendar is being read.
    LogRecorder log;
    StartGame();
    EXPECT_FALSE(log.warnings.empty()) << c.name;
    EXPECT_EQ(Login().GetSerialLoginCount(), 1) << c.name;
    // The restarted calendar is also written back, so the damaged text is gone from the store.
    EXPECT_EQ(Prefs().GetString(StoredKeys::SignData), "1,0,0,0,0,0,0") << c.name;
    EXPECT_EQ(Prefs().GetString(StoredKeys::LastLogin), "2026-03-10") << c.name;
  }
}

TEST_F(LoginCalendar, ADayThatIsNotClaimableOrOutsideTheWeekPaysNothing) {
  PlayedYesterday(2, "2,2,0,0,0,0,0");
  StartGame();
  const int32_t before = Gems();
  // The start has made day 3 claimable. Day 1 is already claimed, day 4 is not reached yet, and 0,
  // 8 and -3 lie outside the week.
  for (const int32_t day : {0, 1, 4, 8, -3})
    EXPECT_EQ(Login().Claim(day, 1), 0) << day;
  EXPECT_EQ(Gems(), before);
  EXPECT_EQ(Login().ClaimableDay(), 3);
}

}  // namespace
