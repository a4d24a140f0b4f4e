// The rating prompt's counter rule with its stored keys, its buttons and the full-screen flag;
// the no-internet panel that never blocks before remote values were applied, follows the stored
// switch after, silences the game while up and closes on Retry.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ShellFixture.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "progress/AudioManager.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"
#include "shell/AppLinks.h"
#include "shell/DialogStack.h"
#include "shell/NoInternetPanel.h"
#include "shell/Popup.h"
#include "shell/Popups.h"
#include "shell/RatePrompt.h"
#include "shell/SettingsPopup.h"
#include "support/FakeServices.h"
#include "support/FakeShellServices.h"

namespace {

using engine::Node;

class RateTest : public ShellWorld {
 protected:
  // Works only where the world runs on the headless platform, since the pointer is dereferenced
  // without a test. The system it returns records opened pages instead of opening a browser.
  engine::HeadlessSystem& System() { return *world->GetPlatform().HeadlessSystemOrNull(); }

  // The prompt on top of the dialog stack, or null.
  RatePrompt* Shown() {
    DialogStack* dialogs = DialogStack::GetInstance();
    if (!dialogs->IsShow()) return nullptr;
    return dialogs->Top()->GetComponent<RatePrompt>();
  }
  // The default of -1 keeps a count that was never stored apart from a stored 0, which is what a
  // shown prompt leaves behind.
  int Count() { return world->Prefs().GetInt(StoredKeys::RateUsCount, -1); }
};

// With frequency N the prompt shows at the (N+1)-th qualifying moment and then every N+1.
TEST_F(RateTest, ShowsAfterEveryFrequencyQualifyingMoments) {
  struct Case {
    int32_t frequency;
    std::string shownAt;  // one mark per moment: x shown, . counted
  };
  // With frequency 3, three moments are counted and the fourth shows the prompt, which gives
  // "...x" over and over. With 0 nothing is left to count, so every moment shows it.
  const Case cases[] = {{3, "...x...x.."}, {1, ".x.x.x"}, {0, "xxx"}};
  for (const Case& c : cases) {
    // The first case ends two moments into a new count. Without this the next case would inherit
    // them and show too early.
    world->Prefs().DeleteKey(StoredKeys::RateUsCount);
    std::string marks;
    for (size_t i = 0; i < c.shownAt.size(); ++i) {
      RatePrompt::ShowRateUs(true, c.frequency);
      RatePrompt* prompt = Shown();
      marks += prompt ? 'x' : '.';
      if (prompt) {
        EXPECT_EQ(Count(), 0) << "the count starts over";
        EXPECT_TRUE(StoredFlags::ShowingFullScreenContent());
        // Closed before the next moment, because Shown looks only at the top of the stack and
        // would otherwise mark the old prompt as a new one.
        prompt->CloseRateUs();
        Run(0.5);
        EXPECT_FALSE(StoredFlags::ShowingFullScreenContent());
      }
    }
    EXPECT_EQ(marks, c.shownAt) << "frequency " << c.frequency;
  }
}

// A frequency of 0 would show the prompt at the first moment, so only the switch, and then the
// stored RateUsDone, can be holding it back. The count staying at -1 proves that neither path
// wrote the key.
TEST_F(RateTest, NothingWhileSwitchedOffOrOnceRated) {
  RatePrompt::ShowRateUs(false, 0);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(Count(), -1) << "a switched-off prompt does not count";

  world->Prefs().SetInt(StoredKeys::RateUsDone, 1);
  for (int i = 0; i < 3; ++i)
    RatePrompt::ShowRateUs(true, 0);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(Count(), -1);
}

// Rating works in two steps: the tap opens no page yet, and the page appears within the next half
// second. By then the done key is stored and both the prompt and the full-screen flag are gone.
TEST_F(RateTest, RatingOpensTheStorePageShortlyAfterAndNeverAsksAgain) {
  RatePrompt* prompt = RatePrompt::Show();
  ASSERT_NE(prompt, nullptr);
  Run(0.5);
  Tap(prompt->m_btn_rate->GetNode());
  EXPECT_TRUE(System().OpenedUrls().empty()) << "the page opens a moment later";
  Run(0.5);
  ASSERT_EQ(System().OpenedUrls().size(), 1u);
  EXPECT_EQ(System().OpenedUrls().front(), app_links::StorePage());
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::RateUsDone, 0), 1);
  EXPECT_TRUE(StoredFlags::IsRateUsClicked());
  EXPECT_FALSE(StoredFlags::ShowingFullScreenContent());
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());

  // Each of these five moments would show the prompt at frequency 0 if RateUsDone were not stored.
  for (int i = 0; i < 5; ++i)
    RatePrompt::ShowRateUs(true, 0);
  EXPECT_EQ(Shown(), nullptr);
}

TEST_F(RateTest, CloseButtonAndBackKeyCloseWithoutRating) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "close button");
    RatePrompt* prompt = RatePrompt::Show();
    Run(0.5);
    if (byKey) {
      world->GetInput().Back();
    } else {
      Tap(prompt->m_btn_close->GetNode());
    }
    Run(0.5);
    EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
    EXPECT_FALSE(StoredFlags::ShowingFullScreenContent());
    // Both ways out must leave the done key unset, otherwise dismissing the prompt would silence
    // it for good.
    EXPECT_EQ(world->Prefs().GetInt(StoredKeys::RateUsDone, 0), 0);
    EXPECT_TRUE(System().OpenedUrls().empty());
  }
}

// The home screen's rate button goes to the store without the prompt; the prompt keeps counting.
TEST_F(RateTest, TheHomeRateButtonOpensTheStoreAndMarksTheButtonUsed) {
  // Two separate marks are involved. Rate sets the clicked flag but leaves RateUsDone at 0, and
  // only RateUsDone silences the prompt, so the call below still shows it.
  RatePrompt::Rate();
  ASSERT_EQ(System().OpenedUrls().size(), 1u);
  EXPECT_EQ(System().OpenedUrls().front(), app_links::StorePage());
  EXPECT_TRUE(StoredFlags::IsRateUsClicked());
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::RateUsDone, 0), 0);
  RatePrompt::ShowRateUs(true, 0);
  EXPECT_NE(Shown(), nullptr);
}

class NoInternetTest : public ShellWorld {
 protected:
  // Attaches the panel to a home node and runs one frame before the test body, so each test starts
  // with the panel in place and changes the network state itself.
  NoInternetTest() {
    AudioManager::GetInstance();
    panel = NoInternetPanel::AttachTo(world->CreateNode("Home"));
    Frame();
  }
  engine::HeadlessSystem& System() { return *world->GetPlatform().HeadlessSystemOrNull(); }
  void GoOffline() { System().SetReachability(engine::Reachability::NotReachable); }
  void GoOnline() { System().SetReachability(engine::Reachability::ViaLocalArea); }
  bool Up() { return panel->noInternetPanel->IsActiveInHierarchy(); }
  // The panel silences the game through the listener's volume, so 0 means muted and 1 means the
  // sound is back.
  float Volume() { return Audio().GetListenerVolume(); }

  NoInternetPanel* panel = nullptr;
};

TEST_F(NoInternetTest, NeverBlocksBeforeAnyRemoteValueWasApplied) {
  // The stored switch says block; nothing says remote values were ever applied.
  world->Prefs().SetInt(StoredKeys::NointernetStop, 0);
  GoOffline();
  // Left empty at first, so the first round runs with no remote settings at all. The second round
  // creates them without setting everApplied, and they then live until the end of the test.
  std::optional<FakeRemoteSettings> remote;
  for (bool registered : {false, true}) {
    if (registered) remote.emplace();
    Run(1.0);
    EXPECT_FALSE(Up()) << registered;
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
  }
}

TEST_F(NoInternetTest, FollowsTheStoredSwitchOnceRemoteValuesWereApplied) {
  FakeRemoteSettings remote;
  remote.everApplied = true;
  GoOffline();
  struct Case {
    std::optional<int> stored;  // "NointernetStop"; none: the pass never wrote it
    bool blocks;
  };
  // Only a stored 0 blocks; a missing key behaves like 1. The blocking case comes last, so no
  // later case starts with the panel already up.
  const Case cases[] = {{std::nullopt, false}, {1, false}, {0, true}};
  for (const Case& c : cases) {
    if (c.stored) {
      world->Prefs().SetInt(StoredKeys::NointernetStop, *c.stored);
    } else {
      world->Prefs().DeleteKey(StoredKeys::NointernetStop);
    }
    // Forgets earlier sounds, so the count below covers this case alone. Over a full second of
    // frames, the popup sound may be heard only once.
    Audio().ClearShots();
    Run(1.0);
    EXPECT_EQ(Up(), c.blocks) << c.stored.value_or(-1);
    EXPECT_FLOAT_EQ(Volume(), c.blocks ? 0.0f : 1.0f);
    if (c.blocks) {
      EXPECT_EQ(ShotsOf(Popups::kPopupSound), 1) << "shown once, not every frame";
    }
  }
}

// Presses Retry twice per round: once while nothing has changed, which must keep the panel up and
// the sound off, then after one of the two conditions has been lifted.
TEST_F(NoInternetTest, RetryClosesOnceOnlineOrSwitchedOffAndRestoresTheSound) {
  FakeRemoteSettings remote;
  remote.everApplied = true;
  world->Prefs().SetInt(StoredKeys::NointernetStop, 0);
  for (bool byReconnecting : {true, false}) {
    SCOPED_TRACE(byReconnecting ? "back online" : "switch turned off");
    world->Prefs().SetInt(StoredKeys::NointernetStop, 0);
    // Needed in each round, because the first one ends online. The second stays offline to its
    // end, so there only the stored switch can let the panel close.
    GoOffline();
    Run(0.5);
    ASSERT_TRUE(Up());
    // Found by its path in the panel, so renaming one of these nodes stops the test at the check
    // below.
    Node* retry = panel->noInternetPanel->Find("card/panel/btn_retry");
    ASSERT_NE(retry, nullptr);
    Tap(retry);
    Run(0.5);
    EXPECT_TRUE(Up()) << "still offline";
    EXPECT_FLOAT_EQ(Volume(), 0.0f);

    if (byReconnecting) {
      GoOnline();
    } else {
      world->Prefs().SetInt(StoredKeys::NointernetStop, 1);
    }
    Tap(retry);
    Run(0.5);
    EXPECT_FALSE(Up());
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
  }
}

// Up over an open popup, the panel takes the presses and the keys: the back key does not close
// it, nor anything under it.
TEST_F(NoInternetTest, ItIsOverEveryPopupAndTakesTheBackKey) {
  // The settings are opened first, so the panel has to come up over a popup that is already on the
  // stack.
  Node* settings = world->Prefabs().Instantiate(SettingsPopup::kPrefab);
  DialogStack::GetInstance()->Show(settings->GetComponent<Popup>(), false, Popups::kPopupSound);
  FakeRemoteSettings remote;
  remote.everApplied = true;
  world->Prefs().SetInt(StoredKeys::NointernetStop, 0);
  GoOffline();
  Run(0.5);
  ASSERT_TRUE(Up());

  world->GetInput().Back();
  Run(0.5);
  EXPECT_TRUE(Up());
  EXPECT_EQ(DialogStack::GetInstance()->Count(), 1) << "the settings under it stay";

  GoOnline();
  Tap(panel->noInternetPanel->Find("card/panel/btn_retry"));
  // Checked without running any frames after the tap, so the panel must be hidden within the press
  // itself.
  EXPECT_FALSE(Up());
  EXPECT_EQ(DialogStack::GetInstance()->Count(), 1) << "the press went to the panel only";
}

TEST_F(NoInternetTest, ClosingOnceOnlineRunsTheConsentFlowAgain) {
  FakeConsent consent;
  // A reference to the live counter rather than a copy, so the later checks see the restarts as
  // they happen.
  const int& restarts = consent.restarted;
  FakeRemoteSettings remote;
  remote.everApplied = true;
  world->Prefs().SetInt(StoredKeys::NointernetStop, 0);
  GoOffline();
  Run(1.0);
  ASSERT_TRUE(Up());
  // Offline, Retry must neither hide the panel nor touch the consent flow. Only the second call,
  // after going online, does both.
  panel->Retry();
  EXPECT_EQ(restarts, 0) << "still offline: the panel stays";
  GoOnline();
  panel->Retry();
  EXPECT_FALSE(Up());
  EXPECT_EQ(restarts, 1);
}

}  // namespace
