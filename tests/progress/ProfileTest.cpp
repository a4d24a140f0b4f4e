// The player's profile: defaults of a fresh install, gems, experience and levels, first-time
// flags, skins, saved-game score texts, and damaged stored values.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressHooks.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"

namespace {

// Exercises the player's profile together with the store, the events and the achievement chains
// that it feeds. Tests on the Profile fixture begin after start-up on an empty store, so what they
// write is seen through later calls or another Init. Tests of damaged values use ProgressWorld
// directly, because the bad value must be stored before Start reads it. Most checks look at both
// the value in memory and the stored text, since the next start has nothing but the store. The
// restart test goes further and opens two worlds in turn on one file.
class Profile : public ProgressWorld {
 protected:
  Profile() { Start(); }
  // Member initialisers run before the constructor body, so this reference is taken before
  // Start(). Start fills the same instance, which is why the tests can keep using it.
  PlayerProfile& gm = PlayerProfile::GetInstance();
};

// What every reader of the profile gives on a store that was never written.
struct DefaultCase {
  const char* what;
  // Called when the case is checked and not when the table is built. Returning text lets numbers,
  // flags, dates and scores share one table.
  std::function<std::string()> read;
  std::string expected;
};

std::string Text(bool value) {
  return value ? "true" : "false";
}

TEST_F(Profile, FreshInstallReadsEveryDefault) {
  const std::vector<DefaultCase> cases = {
      {"gems", [] { return std::to_string(PlayerProfile::GetInstance().gemBalance); }, "500"},
      {"level", [] { return std::to_string(PlayerProfile::GetInstance().lv); }, "1"},
      {"experience", [] { return std::to_string(PlayerProfile::GetInstance().exp); }, "0"},
      {"skin in use", [] { return std::to_string(PlayerProfile::GetInstance().m_skinID); }, "1"},
      {"game in progress", [] { return std::to_string(PlayerProfile::GetInstance().m_gameId); },
       "0"},
      {"skin list",
       [] {
         // at() throws when the list has fewer than two entries, so a short list fails the test
         // instead of being read past its end.
         auto s = PlayerProfile::GetInstance().GetSkinData();
         return std::to_string(s.at(0)) + "," + std::to_string(s.at(1));
       },
       "0,1"},
      {"skin 2 trial start (none: now)",
       [] { return PlayerProfile::GetInstance().GetSkinFreeTime(2).FormatDate(); }, "2026-03-10"},
      {"first game", [] { return Text(PlayerProfile::GetInstance().IsFirstGame()); }, "true"},
      {"first finished games",
       [] { return Text(PlayerProfile::GetInstance().IsFirstFinishGame()); }, "true"},
      {"share reward due", [] { return Text(PlayerProfile::GetInstance().IsFirstShare()); },
       "true"},
      {"saved game", [] { return Text(PlayerProfile::GetInstance().HasSavedGame()); }, "false"},
      {"saved board", [] { return PlayerProfile::GetInstance().GetSavedGameMap(); }, ""},
      {"saved queue", [] { return PlayerProfile::GetInstance().GetSavedQueue(); }, ""},
      {"score", [] { return PlayerProfile::GetInstance().GetScore(2).ToString(); }, "0"},
      {"best score", [] { return PlayerProfile::GetInstance().GetScoreRecord(2).ToString(); }, "0"},
      {"new block reward", [] { return std::to_string(StoredFlags::NewBlockCreatedReward()); },
       "30"},
      {"double price", [] { return std::to_string(StoredFlags::DoubleHighestBlockPrice()); },
       "150"},
      {"highest in map", [] { return StoredFlags::HighestNumberInMap(); }, "2"},
      {"lowest generated", [] { return StoredFlags::LowestGeneratedNumber(); }, "2"},
      {"rate button used", [] { return Text(StoredFlags::IsRateUsClicked()); }, "false"},
      {"full-screen ad", [] { return Text(StoredFlags::ShowingFullScreenContent()); }, "false"},
      {"on the menu", [] { return Text(PlayerProfile::GetInstance().isMenu); }, "true"},
      {"new user", [] { return Text(PlayerProfile::GetInstance().IsNewUser()); }, "true"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.read(), c.expected) << c.what;

  // Start-up stores the install date and the date of the last change of day, nothing else of the
  // profile until something changes.
  EXPECT_EQ(Prefs().GetString(StoredKeys::InitTime), "2026-03-10");
  EXPECT_EQ(Prefs().GetString(StoredKeys::Timer), "2026-03-10");
  // The 500 gems read above came from the default, so neither the start nor the reading may have
  // written the key.
  EXPECT_FALSE(Prefs().HasKey(StoredKeys::Gems));
}

TEST_F(Profile, KeyTableHoldsTheDefaultsTheReadersUse) {
  const std::vector<std::pair<const char*, std::string>> expected = {
      {StoredKeys::Gems, "500"},
      {StoredKeys::Lv, "1"},
      {StoredKeys::SkinData, "0,1"},
      {StoredKeys::SkinFreeTime, "-1,-1"},
      {StoredKeys::OldScore, "0,0,0"},
      {StoredKeys::RecordScore, "0,0,0"},
      {StoredKeys::HighestNumber, "0"},
      {StoredKeys::HighestNuminMap, "2"},
      {StoredKeys::LowestNumber, "2"},
      {StoredKeys::Timer, "-1"},
      {StoredKeys::InitTime, "-1"},
      {StoredKeys::Music, "1"},
      {StoredKeys::SignData, "-1"},
      {StoredKeys::NewBlockCreatedReward, "30"},
      {StoredKeys::PreviousVideoTime, "nil"},
      {StoredKeys::DoubleHighestBlockPrice, "150"},
  };
  for (const auto& [key, value] : expected) {
    const StoredKeys::Info* info = StoredKeys::Find(key);
    // Stops the test on an unknown key, because the entry is dereferenced in the next step.
    ASSERT_NE(info, nullptr) << key;
    // The kind decides which of the two default fields counts. Whole numbers are turned into text
    // so that they can be compared with the same table.
    const std::string def = info->kind == StoredKeys::Kind::Int ? std::to_string(info->intDefault)
                                                                : std::string(info->textDefault);
    EXPECT_EQ(def, value) << key;
  }
  // Keys of single tasks are built from the task's number, and the table must recognise them as
  // well as the fixed keys.
  ASSERT_NE(StoredKeys::Find(StoredKeys::TaskKey(100101)), nullptr);
  EXPECT_EQ(StoredKeys::Find(StoredKeys::TaskKey(100101))->textDefault, "nil");
  EXPECT_EQ(StoredKeys::Find("LocalData_Unknown"), nullptr);
}

TEST_F(Profile, ClearingTheStoreAndInitAgainRestoresTheDefaults) {
  gm.AddGems(40, false, AnimGemPosition::Center);
  gm.SetLocalSkinID(2);
  ASSERT_TRUE(Prefs().DeleteAll());
  // Emptying the store does not touch the running profile. Init has to replace the 540 gems and
  // skin 2 in memory, and it writes the install date again.
  gm.Init();
  EXPECT_EQ(gm.gemBalance, 500);
  EXPECT_EQ(gm.m_skinID, 1);
  EXPECT_EQ(Prefs().GetString(StoredKeys::InitTime), "2026-03-10");
}

// --- gems

TEST_F(Profile, AddingGemsStoresTheBalanceAndTellsTheHomeScreen) {
  std::vector<std::tuple<int, bool, int, AnimGemPosition>> raised;
  EventHub::GemsGained().Add([&](int32_t n, bool ani, int32_t forAnim, AnimGemPosition pos) {
    raised.emplace_back(n, ani, forAnim, pos);
  });
  EXPECT_EQ(gm.AddGems(25, true, AnimGemPosition::Custom), 525);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Gems), 525);
  ASSERT_EQ(raised.size(), 1u);
  // Both numbers in the event are the gain, 25, and not the new balance of 525.
  EXPECT_EQ(raised[0], std::make_tuple(25, true, 25, AnimGemPosition::Custom));
}

TEST_F(Profile, SpendingGemsAndShortage) {
  std::vector<int> spent;
  EventHub::GemsSpent().Add([&](int32_t n) { spent.push_back(n); });
  gm.SpendGems(400);
  EXPECT_EQ(gm.gemBalance, 100);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Gems), 100);
  EXPECT_EQ(spent, std::vector<int>{400});

  EXPECT_TRUE(gm.CanAfford(100));  // exactly the price is enough
  EXPECT_FALSE(gm.CanAfford(101));
  gm.SpendGems(1);
  // The balance is now 99, one below the price, which checks the limit from the other side.
  EXPECT_FALSE(gm.CanAfford(100));
  EXPECT_EQ(gm.gemBalance, 99);

  // Reading the profile again gives the spent balance.
  PlayerProfile::GetInstance().LoadLocalData();
  EXPECT_EQ(PlayerProfile::GetInstance().gemBalance, 99);
}

TEST_F(Profile, GemBalanceSaturatesInsteadOfWrapping) {
  // 500 + 2,147,483,000 gives 2,147,483,500, which still fits into 32 bits. The next 10,000 would
  // pass 2,147,483,647, so the balance stops there instead of turning negative.
  gm.AddGems(2'147'483'000, false, AnimGemPosition::Center);
  gm.AddGems(10'000, false, AnimGemPosition::Center);
  EXPECT_EQ(gm.gemBalance, 2'147'483'647);
}

// --- experience and levels

struct ExpCase {
  // Printed on failure and also turned into the name of the test, so it has to be different for
  // each case.
  const char* what;
  int startLv;
  int startExp;
  int add;
  int lv;
  int exp;
  // The expected result of AddExp, which also decides whether a second event is expected.
  bool levelUp;
};

// GoogleTest finds this overload by the type's namespace and uses it to name the case in its
// messages, where it would otherwise print raw bytes.
void PrintTo(const ExpCase& c, std::ostream* os) {
  *os << c.what;
}

class Experience : public Profile, public ::testing::WithParamInterface<ExpCase> {
 protected:
  Experience() {
    // Levels 1..3 need 40, 70, 90; 4..118 need 100; 119 needs 100 and the top level 200.
    auto& rows = DesignData::Levels();
    // The loaded rows are replaced after Start has run, so the expected numbers do not depend on
    // the shipped level table.
    rows.Clear();
    for (int l = 1; l <= 120; ++l) {
      const int need = l == 1 ? 40 : l == 2 ? 70 : l == 3 ? 90 : l == 120 ? 200 : 100;
      rows.Set(std::to_string(l), LevelRow{l, l, need, 10});
    }
  }
};

TEST_P(Experience, AddExpAppliesLevelUpsWithCarryAndTheCap) {
  const ExpCase& c = GetParam();
  // Sets the fields in memory alone. The store knows nothing of this starting level unless AddExp
  // writes it.
  gm.lv = c.startLv;
  gm.exp = c.startExp;
  std::vector<bool> events;
  EventHub::AddExpHandle().Add([&](bool up) { events.push_back(up); });
  // The chain already has a value after the start, so the test compares the increase and not the
  // total.
  const BigNum levelProgress =
      AchievementProgress::GetInstance().Get(AchievementProgress::kLevel).value;

  EXPECT_EQ(gm.AddExp(c.add), c.levelUp);
  EXPECT_EQ(gm.lv, c.lv);
  EXPECT_EQ(gm.exp, c.exp);
  // The default of -1 keeps a missing key apart from a stored experience of 0.
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Exp, -1), c.exp);
  // The stored level is checked where AddExp changed it: after a level-up, or when a level above
  // 120 was pulled back. In the other cases the starting level was never stored.
  if (c.levelUp || c.startLv > 120) {
    EXPECT_EQ(Prefs().GetInt(StoredKeys::Lv, -1), c.lv);
  }
  if (c.levelUp) {
    // The addition itself is announced with false, then a single true follows however many levels
    // were gained.
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
  } else {
    EXPECT_EQ(events, std::vector<bool>{false});
  }
  // One step of the level chain per level gained.
  const int gained = c.lv - std::min(c.startLv, 120);
  EXPECT_EQ(AchievementProgress::GetInstance().Get(AchievementProgress::kLevel).value,
            levelProgress + BigNum(gained));
}

// A level is left when the experience exceeds its need; an exactly full bar stays. From level 1,
// 205 points leave 165, then 95, then 5 at level 4. From 119, 90 + 400 leaves 390 at level 120
// and, after taking 200, 190 at 121. The huge case brings 2,000,000,000 to level 120; taking 200
// for each of 9,999,999 levels leaves a full bar of 200 at 10,000,119. A call that already starts
// at 120 is held at the bar instead.
INSTANTIATE_TEST_SUITE_P(
    Levels, Experience,
    ::testing::Values(ExpCase{"exactly full bar", 1, 0, 40, 1, 40, false},
                      ExpCase{"one more point", 1, 40, 1, 2, 1, true},
                      ExpCase{"several levels in one call", 1, 0, 40 + 70 + 90 + 5, 4, 5, true},
                      ExpCase{"surplus exactly fills the next bar", 1, 0, 40 + 70, 2, 70, true},
                      ExpCase{"119 to 120 keeps the carry", 119, 90, 120, 120, 110, true},
                      ExpCase{"carry past the top bar climbs on", 119, 90, 400, 121, 190, true},
                      // Ten million levels past the table: counted at once, not one by one.
                      ExpCase{"a huge carry past the top climbs in one go", 119, 0, 2'000'000'100,
                              10'000'119, 200, true},
                      ExpCase{"at 120 experience stops at the bar", 120, 150, 1000, 120, 200,
                              false},
                      ExpCase{"above 120 is pulled back", 130, 0, 5, 120, 5, false},
                      ExpCase{"nothing added", 5, 30, 0, 5, 30, false}),
    [](const auto& p) {
      // GoogleTest accepts letters, digits and underscores in these names, so "exactly full bar"
      // becomes "exactly_full_bar".
      std::string name = p.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(Profile, LevelRowsNeedingNoExperienceCannotClimbForever) {
  auto& rows = DesignData::Levels();
  rows.Clear();
  for (int l = 1; l <= 120; ++l)
    rows.Set(std::to_string(l), LevelRow{l, l, 0, 0});
  EXPECT_FALSE(gm.AddExp(5));
  EXPECT_EQ(gm.lv, 1);
  EXPECT_EQ(gm.exp, 5);
}

TEST_F(Profile, LevelWithoutARowGainsNothing) {
  DesignData::Levels().Clear();
  // Without a row there is no need to compare with and no bar to stop at, so all 1000 points are
  // kept at level 1.
  EXPECT_FALSE(gm.AddExp(1000));
  EXPECT_EQ(gm.lv, 1);
  EXPECT_EQ(gm.exp, 1000);
}

TEST_F(Profile, RealLevelTableClimbsToTheTop) {
  // The shipped table: enough experience for every level climbs past the top in that addition,
  // and the next one brings it back to 120 with a full bar at most.
  EXPECT_TRUE(gm.AddExp(100'000'000));
  EXPECT_GE(gm.lv, 120);
  ASSERT_NE(DesignData::Levels().Find(120), nullptr);
  // This call starts at 120 or higher, so it cannot gain a level. It brings the level back to 120
  // and cuts the experience to what row 120 needs.
  EXPECT_FALSE(gm.AddExp(100'000'000));
  EXPECT_EQ(gm.lv, 120);
  EXPECT_EQ(gm.exp, DesignData::Levels().Find(120)->Exp);
}

// --- flags and counters

TEST_F(Profile, FinishedGameCounterStopsAtTen) {
  gm.SetFirstFinishGame();
  EXPECT_TRUE(gm.IsFirstFinishGame());
  // The flag turns false at the second finished game, so the first one still counts as a
  // first-time game.
  gm.SetFirstFinishGame();
  EXPECT_FALSE(gm.IsFirstFinishGame());
  for (int i = 0; i < 10; ++i)
    gm.SetFirstFinishGame();
  // Twelve calls were made in all, and the stored count rests at 10.
  EXPECT_EQ(Prefs().GetInt(StoredKeys::IsFirstFinish), 10);
}

TEST_F(Profile, FirstGameAndShareFlags) {
  gm.SetFristGame();
  EXPECT_FALSE(gm.IsFirstGame());
  // The argument is the stored mark: 1 means that the share has been used, and 0 makes its reward
  // due again.
  gm.ResetFirstShare(1);
  EXPECT_FALSE(gm.IsFirstShare());
  gm.ResetFirstShare(0);
  EXPECT_TRUE(gm.IsFirstShare());
}

TEST_F(Profile, InstallDateIsKeptAndNewUserEndsNextDay) {
  EXPECT_TRUE(gm.IsNewUser());
  clock.Set(At(2026, 3, 10, 23, 59));
  EXPECT_TRUE(gm.IsNewUser());
  // The calendar date decides and not a span of 24 hours, so one second after midnight is enough
  // to end the status.
  clock.Set(At(2026, 3, 11, 0, 0, 1));
  EXPECT_FALSE(gm.IsNewUser());
  gm.Init();  // a later start keeps the install date
  EXPECT_EQ(Prefs().GetString(StoredKeys::InitTime), "2026-03-10");
  // The store keeps the date without a time of day, so the install time reads back as the start of
  // that day.
  EXPECT_EQ(gm.GetInstallTime(), At(2026, 3, 10));
}

// A world on a store file that can be made to refuse every write, as a full disk would: a trigger
// added through a second connection aborts each insert and update.
class RefusingStore : public ProgressWorld {
 protected:
  RefusingStore() {
    // mkdtemp replaces the six X characters in place, so the path has to be a buffer that can be
    // written to.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "upmerge-flags-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    // The fixture's own world goes first, so that two worlds do not exist side by side while the
    // new one is being built.
    world.reset();
    engine::WorldOptions options;
    options.prefsPath = engine::PrefStore::PathIn(m_dir);
    world = std::make_unique<engine::World>(std::move(options));
    // The new world brings its own clock, so the fake time has to be installed again.
    clock.Install(world->GetClock());
  }
  ~RefusingStore() override {
    // The world goes before the directory, because its store file lies in there.
    world.reset();
    // The overload with an error code does not throw, which matters inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

  void RefuseWrites() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(engine::PrefStore::PathIn(m_dir).c_str(), &db), SQLITE_OK);
    // Both triggers are needed, as a write may insert a new key or update an existing one. They
    // become part of the database file, so they also act on the world's own connection. ABORT
    // undoes the statement and returns an error to the writer.
    const char* sql =
        "CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'full'); "
        "END;"
        "CREATE TRIGGER refuse_update BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'full'); "
        "END;";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

 private:
  std::string m_dir;
};

TEST_F(RefusingStore, SetBoolReportsAWriteThatFailed) {
  // A store in memory would not share the file that the second connection changes, and the
  // triggers would then have no effect on it.
  ASSERT_FALSE(Prefs().IsInMemory());
  // Written before the triggers exist, so there is an old value that the refused write has to
  // leave in place.
  EXPECT_TRUE(StoredFlags::SetBool("SomeFlag", true));
  RefuseWrites();
  LogRecorder log;
  EXPECT_FALSE(StoredFlags::SetBool("SomeFlag", false));
  // The key is new here, so this covers an insert, while the call before it tried to change a
  // stored value.
  EXPECT_FALSE(StoredFlags::SetBool("OtherFlag", true));
  EXPECT_TRUE(StoredFlags::GetBool("SomeFlag", false));  // the stored value is untouched
  EXPECT_FALSE(Prefs().HasKey("OtherFlag"));
  EXPECT_FALSE(log.errors.empty());
}

TEST_F(Profile, BoolAccessorsReadOnlyOneAsTrue) {
  Prefs().SetInt("SomeFlag", 2);
  // The default counts when the key is absent. A stored 2 is present but not 1, so it reads as
  // false even with a default of true.
  EXPECT_FALSE(StoredFlags::GetBool("SomeFlag", true));
  EXPECT_TRUE(StoredFlags::GetBool("Absent", true));
  EXPECT_TRUE(StoredFlags::SetBool("SomeFlag", true));
  EXPECT_EQ(Prefs().GetInt("SomeFlag"), 1);
  // With an argument the function stores the flag, and without one it reads it.
  StoredFlags::IsRateUsClicked(true);
  EXPECT_TRUE(StoredFlags::IsRateUsClicked());
}

// --- skins

TEST_F(Profile, ChoosingASkinRedrawsEverySkinnedElement) {
  int redraws = 0;
  EventHub::DoTransformSkin().Add([&] {
    ++redraws;
    EXPECT_EQ(PlayerProfile::GetInstance().m_skinID, 2);  // listeners see the new skin
  });
  gm.SetLocalSkinID(2);
  // One choice raises one event, so the elements are not redrawn twice.
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(gm.GetLocalSkinID(), 2);
}

TEST_F(Profile, SkinStatusAndTrialDatesAreStoredPerSkin) {
  // Skins are numbered from 1, so skin 2 is the second piece and "0,1" becomes "0,0".
  gm.SetSkinData(2, 0);
  EXPECT_EQ(Prefs().GetString(StoredKeys::SkinData), "0,0");
  gm.SetSkinData(3, 2);  // only two skins
  EXPECT_EQ(Prefs().GetString(StoredKeys::SkinData), "0,0");

  gm.SetSkinFreeTime(2, At(2026, 3, 8, 17, 30));
  // The skin without a trial is stored as today.
  EXPECT_EQ(Prefs().GetString(StoredKeys::SkinFreeTime), "2026-03-10,2026-03-08");
  // The date is stored without its time, so 17:30 is lost and the start of that day comes back.
  EXPECT_EQ(gm.GetSkinFreeTime(2), At(2026, 3, 8));
}

TEST_F(Profile, SkinTrialEndsAtTheFirstRolloverFourDaysAfterItsStart) {
  // OnTrial is the status 2 that the loop below expects to find unchanged.
  gm.SetSkinData(2, static_cast<int>(SkinStatus::OnTrial));
  gm.SetSkinFreeTime(2, clock.Now());
  gm.SetLocalSkinID(2);
  DayChangeTimer& timer = DayChangeTimer::GetInstance();
  // These are the changes of day to the 11th, 12th and 13th, at most three days after the start on
  // the 10th, so the trial goes on.
  for (int day = 1; day <= 3; ++day) {
    clock.Set(At(2026, 3, 10 + day, 0, 0, 5));
    timer.Update(1.0);
    EXPECT_EQ(gm.GetSkinData().at(1), 2) << "day " << day;
    EXPECT_EQ(gm.m_skinID, 2) << "day " << day;
  }
  clock.Set(At(2026, 3, 14, 0, 0, 10));
  timer.Update(1.0);
  // On the 14th the trial has lasted four days. The status falls back to 1, and because the skin
  // was in use, the profile returns to skin 1 and stores that as well.
  EXPECT_EQ(gm.GetSkinData().at(1), 1);
  EXPECT_EQ(gm.m_skinID, 1);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::SkinID), 1);
}

TEST_F(Profile, EndedTrialOfASkinNotInUseKeepsTheSkinInUse) {
  gm.SetSkinData(2, static_cast<int>(SkinStatus::OnTrial));
  // The trial began nine days ago, so the direct call ends it without waiting for a change of day.
  // Skin 1 was in use throughout and has to stay.
  gm.SetSkinFreeTime(2, At(2026, 3, 1));
  gm.ResetSkinFreeTime();
  EXPECT_EQ(gm.GetSkinData().at(1), 1);
  EXPECT_EQ(gm.m_skinID, 1);
}

// --- saved game and scores

TEST_F(Profile, ScoreTextsKeepOnePiecePerGame) {
  // Games are numbered from 1, so game 2 owns the middle of the three pieces and the others keep
  // their 0.
  gm.SaveScore(2, BigNum(10));
  EXPECT_EQ(Prefs().GetString(StoredKeys::OldScore), "0,10,0");
  EXPECT_EQ(gm.GetScore(2), BigNum(10));
  EXPECT_EQ(gm.GetScore(1), BigNum(0));
  gm.SaveScore(2, BigNum(1'234'567));
  // The text keeps three decimals and cuts off the rest: 1,234,567 becomes 1.234M and not 1.235M.
  // Reading it back gives 1,234,000, so the last 567 points are lost in the store.
  EXPECT_EQ(Prefs().GetString(StoredKeys::OldScore), "0,1.234M,0");
  EXPECT_EQ(gm.GetScore(2).ToDouble(), 1'234'000.0);
  gm.SaveScore(4, BigNum(5));  // no such piece
  EXPECT_EQ(Prefs().GetString(StoredKeys::OldScore), "0,1.234M,0");
}

// Stored score texts the game never writes: each reads as no score, with a warning, instead of
// the number the lenient parser would make of it (1 for "1e308", 1.5 for "1.5e+99999").
TEST_F(Profile, ScoresTheGameNeverWritesReadAsZeroWithAWarning) {
  const struct {
    const char* piece;
    // A value of 0 marks a text that must be refused. The accepted ones are digits, with decimals
    // and a unit if need be: "1.500K" reads as 1500 and "2a" as 2e18.
    double reads;
  } cases[] = {
      {"1e308", 0},     {"1.5e+99999", 0}, {"-5", 0}, {"-1.024K", 0},          {"12X", 0},
      {".5", 0},        {"1..5", 0},       {"Kb", 0}, {"12.345M", 12'345'000}, {"512", 512},
      {"1.500K", 1500}, {"2a", 2e18},
  };
  for (const auto& c : cases) {
    for (const char* key : {StoredKeys::OldScore, StoredKeys::RecordScore}) {
      Prefs().SetString(key, std::string("0,") + c.piece + ",0");
      LogRecorder log;
      // This compares pointers and not characters, so the list above has to hold the StoredKeys
      // constants themselves.
      const BigNum read = key == StoredKeys::OldScore ? gm.GetScore(2) : gm.GetScoreRecord(2);
      EXPECT_EQ(read.ToDouble(), c.reads) << key << " " << c.piece;
      // Checks both directions: a refused text has to warn, and an accepted one must not.
      EXPECT_EQ(log.warnings.empty(), c.reads != 0) << key << " " << c.piece;
    }
  }
}

TEST_F(Profile, BestScoreOnlyGrowsAndAnnouncesEachRise) {
  std::vector<std::vector<std::string>> raised;
  EventHub::OnRefreshMaxScoreHandle().Add(
      [&](const std::vector<std::string>& pieces) { raised.push_back(pieces); });
  gm.SaveScoreRecord(2, BigNum(10));
  gm.SaveScoreRecord(2, BigNum(5));
  gm.SaveScoreRecord(2, BigNum(10));
  EXPECT_EQ(Prefs().GetString(StoredKeys::RecordScore), "0,10,0");
  // Neither the lower 5 nor the equal 10 counts as a rise, so a single event came from the three
  // calls.
  ASSERT_EQ(raised.size(), 1u);
  // The event carries the pieces of all three games as text, not just the one that rose.
  EXPECT_EQ(raised[0], (std::vector<std::string>{"0", "10", "0"}));
  EXPECT_EQ(gm.GetScoreRecord(2), BigNum(10));
}

TEST_F(Profile, SavedGameTextsAndId) {
  gm.SaveGame("board", "queue");
  gm.SaveGame("", "");  // empty texts never replace a saved game
  EXPECT_EQ(gm.GetSavedGameMap(), "board");
  EXPECT_EQ(gm.GetSavedQueue(), "queue");
  gm.SetSavedGameID(2);
  EXPECT_TRUE(gm.HasSavedGame());
  EXPECT_EQ(gm.m_gameId, 2);
  // Whether there is a saved game follows the id, so setting it to 0 is enough to make
  // HasSavedGame false.
  gm.SetSavedGameID(0);
  EXPECT_FALSE(gm.HasSavedGame());
}

TEST_F(Profile, NewGameClearsTheHighestNumberButKeepsACompletedStep) {
  AchievementProgress& achievements = AchievementProgress::GetInstance();
  const AchievementRow* first =
      DesignData::Achievements().Find(achievements.Get(AchievementProgress::kHighestBlock).key);
  ASSERT_NE(first, nullptr);
  // Adding the full value of the chain's first row completes that step, which the reset further
  // down must not take back.
  achievements.Add(AchievementProgress::kHighestBlock, first->Value, false);
  ASSERT_TRUE(achievements.IsFinished(AchievementProgress::kHighestBlock));
  Prefs().SetString(StoredKeys::HighestNumber, "1.024K");
  int boardResets = 0;
  // Counts the calls in place of a board, to show that a new game asks for the board's highest
  // number to be reset once.
  ProgressHooks::Get().resetBoardHighest = [&] { ++boardResets; };

  gm.ResetToNewGame();
  // The progress value and the finished state are separate: the count starts again from 0, but a
  // step already completed stays finished.
  EXPECT_EQ(achievements.Get(AchievementProgress::kHighestBlock).value, BigNum(0));
  EXPECT_TRUE(achievements.IsFinished(AchievementProgress::kHighestBlock));
  EXPECT_EQ(Prefs().GetString(StoredKeys::HighestNumber), "0");
  EXPECT_EQ(boardResets, 1);
}

TEST(ProfileRestart, EverythingReportedSurvivesTheNextStart) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("upmerge-progress-restart-" + std::to_string(::getpid()) + ".sqlite3"))
                               .string();
  // Removes a file that an earlier run with the same number may have left, because the first start
  // has to be a fresh install.
  std::filesystem::remove(path);
  engine::FakeWallClock clock(At(2026, 3, 10, 15, 0));
  auto startWorld = [&] {
    engine::WorldOptions options;
    options.prefsPath = path;
    // The world comes before the Init calls, since those read the store it opens. The caller has
    // to hold on to the returned pointer, because the world ends with it.
    auto w = std::make_unique<engine::World>(std::move(options));
    clock.Install(w->GetClock());
    DesignData::LoadConfig();
    PlayerProfile::GetInstance().Init();
    AchievementProgress::Initialize();
    DailyTasks::Initialize();
    DayChangeTimer::Initialize();
    return w;
  };
  {
    auto w = startWorld();
    PlayerProfile::GetInstance().AddGems(12, false, AnimGemPosition::Center);
    // Three points more than level 1 needs, so the next start should find level 2 with 3 points
    // carried over.
    PlayerProfile::GetInstance().AddExp(DesignData::Levels().Find(1)->Exp + 3);
    DailyTasks::GetInstance().Add(DailyTasks::kMergeBlocks, BigNum(4), true);
    AchievementProgress::GetInstance().Add(AchievementProgress::kMergeBlocks, BigNum(4), true);
    PlayerProfile::GetInstance().SetLocalSkinID(2);
  }
  {
    // The first world ended with its block, so this one has nothing to go by but the file.
    auto w = startWorld();
    PlayerProfile& gm = PlayerProfile::GetInstance();
    // The 500 of a fresh install plus the 12 added before the restart.
    EXPECT_EQ(gm.gemBalance, 512);
    EXPECT_EQ(gm.lv, 2);
    EXPECT_EQ(gm.exp, 3);
    EXPECT_EQ(gm.m_skinID, 2);
    EXPECT_EQ(DailyTasks::GetInstance().Get(DailyTasks::kMergeBlocks).value, BigNum(4));
    EXPECT_EQ(AchievementProgress::GetInstance().Get(AchievementProgress::kMergeBlocks).value,
              BigNum(4));
    EXPECT_EQ(AchievementProgress::GetInstance().Get(AchievementProgress::kLevel).value, BigNum(2));
  }
  std::filesystem::remove(path);
  // SQLite may keep these two files beside the database when it uses a write-ahead log. Removing
  // one that does not exist is no error.
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
}

// --- damaged stored values: each falls back on its own, nothing else is lost

struct DamageCase {
  const char* what;
  const char* key;
  const char* stored;  // as text
  // Runs directly after Start, before the timer's first update, and may write as well, to show
  // that the repaired value can be used.
  std::function<void(PlayerProfile&, engine::PrefStore&)> check;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.what << ": " << c.key << " stored as \"" << c.stored << '"';
}

// Built on ProgressWorld and not on Profile, whose constructor would start the game before the
// damaged value is stored.
class DamagedStore : public ProgressWorld, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStore, FallsBackWithoutLosingTheRest) {
  const DamageCase& c = GetParam();
  Prefs().SetInt(StoredKeys::Gems, 321);
  Prefs().SetString(StoredKeys::RecordScore, "0,50,0");
  // Written last, so a case that damages one of the two good values above replaces it.
  Prefs().SetString(c.key, c.stored);
  {
    LogRecorder log;
    Start();
    PlayerProfile& gm = PlayerProfile::GetInstance();
    c.check(gm, Prefs());
    // One update of the timer runs over the repaired state, and the checks below then confirm that
    // it lost nothing either.
    DayChangeTimer::GetInstance().Update(1.0);
  }
  PlayerProfile& gm = PlayerProfile::GetInstance();
  if (std::string(c.key) != StoredKeys::Gems) {
    EXPECT_EQ(gm.gemBalance, 321) << c.what;
  }
  // The case that damages this very key has stored a new best score by now, so the 50 is expected
  // in the other cases.
  if (std::string(c.key) != StoredKeys::RecordScore) {
    EXPECT_EQ(gm.GetScoreRecord(2), BigNum(50)) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedStore,
    ::testing::Values(
        DamageCase{"install date", StoredKeys::InitTime, "20x6-03-10",
                   [](PlayerProfile& gm, engine::PrefStore& prefs) {
                     EXPECT_EQ(prefs.GetString(StoredKeys::InitTime), "2026-03-10");
                     // The replaced install date is today, so the player counts as new again.
                     EXPECT_TRUE(gm.IsNewUser());
                   }},
        DamageCase{"impossible install date", StoredKeys::InitTime, "2026-02-30",
                   [](PlayerProfile&, engine::PrefStore& prefs) {
                     // The text has the right form, but February has no 30th, so the form alone is
                     // not enough to accept a date.
                     EXPECT_EQ(prefs.GetString(StoredKeys::InitTime), "2026-03-10");
                   }},
        DamageCase{"skin status", StoredKeys::SkinData, "0,x",
                   [](PlayerProfile& gm, engine::PrefStore&) {
                     // One unreadable piece discards the whole list, and both skins get their
                     // defaults.
                     EXPECT_EQ(gm.GetSkinData(), (std::vector<int32_t>{0, 1}));
                   }},
        DamageCase{"skin status out of range", StoredKeys::SkinData, "-3,7",
                   [](PlayerProfile& gm, engine::PrefStore&) {
                     EXPECT_EQ(gm.GetSkinData(), (std::vector<int32_t>{0, 1}));
                   }},
        DamageCase{"short skin list", StoredKeys::SkinData, "0",
                   [](PlayerProfile& gm, engine::PrefStore& prefs) {
                     EXPECT_EQ(gm.GetSkinData(), (std::vector<int32_t>{0, 1}));
                     gm.SetSkinData(2, 0);
                     // The write starts from the repaired list of two and not from the stored "0",
                     // so the text has its full length again.
                     EXPECT_EQ(prefs.GetString(StoredKeys::SkinData), "0,0");
                   }},
        DamageCase{"trial date", StoredKeys::SkinFreeTime, "-1,yesterday",
                   [](PlayerProfile& gm, engine::PrefStore&) {
                     EXPECT_EQ(gm.GetSkinFreeTime(2).FormatDate(), "2026-03-10");
                   }},
        DamageCase{"score text", StoredKeys::OldScore, "0,1.5.5,0",
                   [](PlayerProfile& gm, engine::PrefStore& prefs) {
                     EXPECT_EQ(gm.GetScore(2), BigNum(0));
                     gm.SaveScore(2, BigNum(7));
                     // Saving over a damaged text brings back all three pieces, with 0 for the
                     // games that have no score.
                     EXPECT_EQ(prefs.GetString(StoredKeys::OldScore), "0,7,0");
                   }},
        DamageCase{"short score text", StoredKeys::OldScore, "",
                   [](PlayerProfile& gm, engine::PrefStore& prefs) {
                     EXPECT_EQ(gm.GetScore(2), BigNum(0));
                     gm.SaveScore(2, BigNum(7));
                     EXPECT_EQ(prefs.GetString(StoredKeys::OldScore), "0,7,0");
                   }},
        DamageCase{"best score text", StoredKeys::RecordScore, "zz,??",
                   [](PlayerProfile& gm, engine::PrefStore& prefs) {
                     EXPECT_EQ(gm.GetScoreRecord(2), BigNum(0));
                     gm.SaveScoreRecord(2, BigNum(9));
                     // The stored text had two unreadable pieces. The saved record has three, and
                     // the 9 stands at game 2.
                     EXPECT_EQ(prefs.GetString(StoredKeys::RecordScore), "0,9,0");
                   }},
        DamageCase{"date of the last change of day", StoredKeys::Timer, "2026/03/09",
                   [](PlayerProfile&, engine::PrefStore& prefs) {
                     // Counted from now: no change of day, and today's date is stored
                     // again.
                     EXPECT_EQ(prefs.GetString(StoredKeys::Timer), "2026-03-10");
                   }},
        DamageCase{"task record", "LocalData_Task_100101", "-1,abc,100101",
                   [](PlayerProfile&, engine::PrefStore& prefs) {
                     const ProgressRecord task = DailyTasks::GetInstance().Get(100101);
                     EXPECT_EQ(task.type, -1);
                     EXPECT_EQ(task.status, ProgressStatus::InProgress);
                     EXPECT_EQ(task.value, BigNum(0));
                     // The record was one field short and its value was unreadable. The type and
                     // key survive, the value becomes 0, and the -1 added at the end stands for a
                     // task in progress.
                     EXPECT_EQ(prefs.GetString("LocalData_Task_100101"), "-1,0,100101,-1");
                   }},
        DamageCase{"achievement record", "LocalData_Achive_1", "1,2,,-1",
                   [](PlayerProfile&, engine::PrefStore&) {
                     const ProgressRecord chain = AchievementProgress::GetInstance().Get(1);
                     EXPECT_EQ(chain.value, BigNum(1));
                     // With its key field empty the record cannot name its step, so the chain goes
                     // back to the first row of the table, and the stored value of 2 gives way to
                     // 1.
                     EXPECT_EQ(chain.key, DesignData::Achievements().begin()->second.ID);
                   }}),
    [](const auto& p) {
      std::string name = p.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(ProgressWorld, DamagedLevelAndSkinNumbersFallBack) {
  // Levels start at 1 and there are two skins, so both 0 and 7 are out of range. The valid 42 gems
  // stored beside them have to survive.
  Prefs().SetInt(StoredKeys::Lv, 0);
  Prefs().SetInt(StoredKeys::SkinID, 7);
  Prefs().SetInt(StoredKeys::Gems, 42);
  Start();
  PlayerProfile& gm = PlayerProfile::GetInstance();
  EXPECT_EQ(gm.lv, 1);
  EXPECT_EQ(gm.m_skinID, 1);
  EXPECT_EQ(gm.gemBalance, 42);
  // A level-up takes more than the level needs, so 41 points suffice as long as the shipped row of
  // level 1 asks for 40 at most.
  EXPECT_TRUE(gm.AddExp(41));  // levelling works again from level 1
  EXPECT_EQ(gm.lv, 2);
}

}  // namespace
