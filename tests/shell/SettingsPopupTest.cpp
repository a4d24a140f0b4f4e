// The settings popup and the language popup: switches stored and applied to the audio and
// haptics services at once and at the next start, the play options' rows, the numbers key, the
// language rows, the privacy page, the consent button of the ad layer, the rows' layout, and
// closing by button and by the back key.

#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "progress/AudioManager.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "progress/PlayOptions.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"
#include "shell/AppLinks.h"
#include "shell/DialogStack.h"
#include "shell/LanguagePopup.h"
#include "shell/Popup.h"
#include "shell/Popups.h"
#include "shell/SettingsPopup.h"
#include "shell/ShellPrefabs.h"
#include "shell/ShellTemplates.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"
#include "support/FakeShellServices.h"
#include "support/LayoutChecks.h"
#include "support/QuietLog.h"
#include "support/StoredWorld.h"
#include "support/TempDir.h"

namespace {

using engine::Node;

// The column is a pointer to member, so one helper reads a row's text in whichever language the
// test names. The id has to exist in the text table, because the row found is dereferenced without
// a check.
std::string TextOf(const std::string& id, std::string TextRow::*column) {
  return DesignData::Texts().Find(id)->*column;
}

class SettingsTest : public ShellWorld {
 protected:
  // The base class has already built the world, the design data and the profile when this body
  // runs, so the audio manager starts on a complete world.
  SettingsTest() {
    audio = AudioManager::GetInstance();
    Frame();  // the audio manager starts: switches read, music on
  }

  // The settings as the home screen's gear opens them, scaled in.
  SettingsPopup* Open() {
    Node* node = world->Prefabs().Instantiate(SettingsPopup::kPrefab);
    DialogStack::GetInstance()->Show(node->GetComponent<Popup>(), false, Popups::kPopupSound);
    // About thirty frames at 60 a second. Tap aims at a node's position at that moment, so the
    // popup should have settled before a test taps its rows.
    Run(0.5);
    return node->GetComponent<SettingsPopup>();
  }

  // Goes through a real tap on the row and then asks the dialog stack what came up, so it also
  // checks that the row can be reached. It gives null when the stack is empty, and callers assert
  // on that before using the popup.
  LanguagePopup* OpenLanguage(SettingsPopup* settings) {
    Tap(settings->GetNode()->Find("panel/language"));
    Run(0.5);
    Node* top = DialogStack::GetInstance()->Top();
    return top ? top->GetComponent<LanguagePopup>() : nullptr;
  }

  engine::HeadlessHaptics& Haptics() { return *world->GetPlatform().HeadlessHapticsOrNull(); }
  engine::HeadlessSystem& System() { return *world->GetPlatform().HeadlessSystemOrNull(); }

  AudioManager* audio = nullptr;
};

TEST_F(SettingsTest, EachSwitchIsStoredAndAppliedAtOnce) {
  SettingsPopup* settings = Open();
  ASSERT_NE(settings, nullptr);
  // The music has to be playing at the start, or finding it silent after the taps would prove
  // nothing.
  ASSERT_TRUE(Audio().IsMusicPlaying());

  struct Case {
    const char* row;
    const char* key;
    // A pointer to member lets the table stand apart from a popup; `settings->*c.view` picks the
    // switch out of the instance under test.
    SwitchView SettingsPopup::*view;
  };
  const Case cases[] = {
      {"music", StoredKeys::Music, &SettingsPopup::m_img_music_switch},
      {"effect", StoredKeys::Effect, &SettingsPopup::m_img_effect_switch},
      {"vibration", StoredKeys::Vibration, &SettingsPopup::m_img_vibration_switch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const SwitchView& view = settings->*c.view;
    EXPECT_GT(view.knob->GetAnchoredPosition().x, 0) << "starts on";
    Tap(settings->GetNode()->Find(std::string("panel/") + c.row));
    Frame();
    // The fallback of -1 is neither on nor off, so a tap that stored nothing fails here and again
    // in the second loop, where 1 is expected.
    EXPECT_EQ(world->Prefs().GetInt(c.key, -1), 0);
    EXPECT_LT(view.knob->GetAnchoredPosition().x, 0) << "shows off";
    EXPECT_EQ(view.track->GetColor(), settings->m_asset_switch_off);
  }
  // Applied, not only stored: silence, no effects, no pulses.
  EXPECT_FALSE(Audio().IsMusicPlaying());
  // Opening the popup and tapping rows can leave shots in the record, so it is emptied to make the
  // count depend on the PlayEffect call alone.
  Audio().ClearShots();
  audio->PlayEffect("sound_eff_popup");
  EXPECT_EQ(ShotsOf("sound_eff_popup"), 0);
  EXPECT_FALSE(Haptics().IsEnabled());
  Haptics().Clear();
  audio->PlayHaptic(engine::HapticPreset::LightImpact);
  EXPECT_TRUE(Haptics().Played().empty());

  // And back on.
  for (const Case& c : cases) {
    // The same popup is tapped a second time, so each row goes from 0 back to 1 without being
    // reopened.
    Tap(settings->GetNode()->Find(std::string("panel/") + c.row));
    Frame();
    EXPECT_EQ(world->Prefs().GetInt(c.key, -1), 1) << c.row;
  }
  EXPECT_TRUE(Audio().IsMusicPlaying());
  EXPECT_TRUE(Haptics().IsEnabled());
  // The record was cleared while vibration was off. Music and effect come first in the table and
  // are switched back on before vibration is, so the single pulse can only come from the vibration
  // row itself.
  EXPECT_EQ(Haptics().Played().size(), 1u) << "switching vibration on is felt";
  audio->PlayEffect("sound_eff_popup");
  EXPECT_EQ(ShotsOf("sound_eff_popup"), 1);
}

// Every option row stores its option at a tap and shows what is stored each time it opens; the
// input buffer starts on for a new player, the others off.
TEST_F(SettingsTest, EachOptionRowStoresItsOptionAndShowsItWhenReopened) {
  struct Case {
    const char* row;
    const char* key;
    SwitchView SettingsPopup::*view;
    // Reads the option through PlayOptions, so that the stored key and the accessor are checked
    // against each other.
    bool (*read)();
    // The expected values all derive from this flag. The input buffer starts true, so its taps
    // store 0 and then 1; the other rows start false and store 1 and then 0.
    bool startsOn;
  };
  const Case cases[] = {
      {"instant_chains", StoredKeys::InstantChains, &SettingsPopup::m_img_instant_chains_switch,
       &PlayOptions::InstantChains, false},
      {"input_buffer", StoredKeys::InputBuffer, &SettingsPopup::m_img_input_buffer_switch,
       &PlayOptions::InputBuffer, true},
      {"reduced_motion", StoredKeys::ReducedMotion, &SettingsPopup::m_img_reduced_motion_switch,
       &PlayOptions::ReducedMotion, false},
      {"block_marks", StoredKeys::BlockMarks, &SettingsPopup::m_img_block_marks_switch,
       &PlayOptions::BlockMarks, false},
      {"large_text", StoredKeys::LargeText, &SettingsPopup::m_img_large_text_switch,
       &PlayOptions::LargeText, false},
  };
  // The half second lets the popup finish closing, so that the next Open does not put a second
  // settings popup over one that is still leaving.
  const auto close = [this](SettingsPopup* settings) {
    settings->OnClickClose();
    Run(0.5);
  };
  // The knob sits right when on, left when off, and the track takes the matching colour.
  const auto expectShown = [](SettingsPopup* settings, const Case& c, bool on, const char* when) {
    const float x = (settings->*c.view).knob->GetAnchoredPosition().x;
    EXPECT_EQ(x > 0, on) << when;
    EXPECT_EQ((settings->*c.view).track->GetColor(),
              on ? settings->m_asset_switch_on : settings->m_asset_switch_off)
        << when;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SettingsPopup* settings = Open();
    ASSERT_NE(settings, nullptr);
    // Nothing has written this row's key yet, so this is the default for a new player. The rows
    // share one world but have separate keys, and each row ends at the value it started with.
    expectShown(settings, c, c.startsOn, "at first");
    EXPECT_EQ(c.read(), c.startsOn);
    Tap(settings->GetNode()->Find(std::string("panel/") + c.row));
    EXPECT_EQ(world->Prefs().GetInt(c.key, -1), c.startsOn ? 0 : 1);
    EXPECT_EQ(c.read(), !c.startsOn);
    expectShown(settings, c, !c.startsOn, "after a tap");
    close(settings);

    // Open instantiates the prefab anew, so the state shown has to come from the stored option and
    // not from the widgets of the popup just closed.
    settings = Open();
    expectShown(settings, c, !c.startsOn, "reopened");
    Tap(settings->GetNode()->Find(std::string("panel/") + c.row));
    EXPECT_EQ(world->Prefs().GetInt(c.key, -1), c.startsOn ? 1 : 0);
    close(settings);
    // The third opening checks the way back as well: a row that could show only a changed option
    // would pass the second opening and fail here.
    settings = Open();
    expectShown(settings, c, c.startsOn, "reopened after a second tap");
    close(settings);
  }
}

TEST_F(SettingsTest, TheSpeedRowCyclesThroughTheSpeedsAndShowsTheStoredOne) {
  SettingsPopup* settings = Open();
  ASSERT_NE(settings->m_txt_speed, nullptr);
  EXPECT_EQ(settings->m_txt_speed->GetText(), "1\u00D7");
  // The row starts at 1, so the taps give 2, 4 and then 1 again; the fourth tap shows that the
  // cycle goes on after wrapping round.
  for (int speed : {2, 4, 1, 2}) {
    Tap(settings->GetNode()->Find("panel/animation_speed"));
    EXPECT_EQ(world->Prefs().GetInt(StoredKeys::AnimationSpeed, -1), speed);
    EXPECT_EQ(settings->m_txt_speed->GetText(), SettingsPopup::SpeedText(speed));
  }
  settings->OnClickClose();
  Run(0.5);
  // Written straight into the store while no settings popup is open, past both the row and
  // PlayOptions, so the reopened row can learn of the 4 only by reading the key.
  world->Prefs().SetInt(StoredKeys::AnimationSpeed, 4);
  settings = Open();
  EXPECT_EQ(settings->m_txt_speed->GetText(), "4\u00D7");
}

// An option changed while the popup is open (elsewhere) shows at once.
TEST_F(SettingsTest, AnOptionChangedElsewhereShowsAtOnce) {
  SettingsPopup* settings = Open();
  // No frame runs between these calls and the checks, so the open popup has to be updated within
  // the setters themselves and not by a later frame.
  PlayOptions::SetBlockMarks(true);
  PlayOptions::SetAnimationSpeed(4);
  EXPECT_GT(settings->m_img_block_marks_switch.knob->GetAnchoredPosition().x, 0);
  EXPECT_EQ(settings->m_txt_speed->GetText(), SettingsPopup::SpeedText(4));
}

TEST_F(SettingsTest, TheNumbersRowOpensTheNumbersKeyOverTheSettings) {
  SettingsPopup* settings = Open();
  // Handles both cases: with the template registered this block is skipped, and without it the
  // missing template is checked first and then replaced, so the checks after the block run either
  // way.
  if (!world->Prefabs().Contains(SettingsPopup::kNotationKeyPrefab)) {
    // Without its template the row says so in the log and opens nothing; a stand-in takes its
    // place for the rest.
    std::vector<std::string> errors;
    // The listener captures the local vector by reference, so it has to be removed before this
    // block ends.
    const auto listener =
        engine::Log::AddListener([&](engine::Log::Level level, std::string_view line) {
          // Only errors are kept, so lines of other levels cannot disturb the count of exactly one
          // below.
          if (level == engine::Log::Level::Error) errors.emplace_back(line);
        });
    Tap(settings->GetNode()->Find("panel/numbers"));
    Run(0.5);
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(DialogStack::GetInstance()->Count(), 1);
    ASSERT_EQ(errors.size(), 1u);
    // The message has to contain the prefab's name, so that the log tells which template is
    // absent.
    EXPECT_NE(errors.front().find(SettingsPopup::kNotationKeyPrefab), std::string::npos);
    // A bare popup node is enough here, because the rest of the test looks only at the order of
    // the dialog stack and not at what the key shows.
    world->Prefabs().Register(SettingsPopup::kNotationKeyPrefab,
                              [this](Node*) { return MakePopup("NotationKey"); });
  }
  Tap(settings->GetNode()->Find("panel/numbers"));
  Run(0.5);
  ASSERT_EQ(DialogStack::GetInstance()->Count(), 2);
  EXPECT_NE(DialogStack::GetInstance()->Top(), settings->GetNode());
  // The handler is called directly instead of tapped, so it is the handler itself that has to
  // refuse while another popup lies on top.
  settings->OnClickClose();
  EXPECT_EQ(DialogStack::GetInstance()->Count(), 2) << "the key closes first";
  world->GetInput().Back();
  Run(0.5);
  EXPECT_EQ(DialogStack::GetInstance()->Top(), settings->GetNode()) << "back closes only the key";
}

// The rows stand one under the other on the card, which stays on the screen with or without the
// consent button; in each row the label, the badge and the control keep apart.
TEST_F(SettingsTest, TheRowsFitTheCardAndTheCardFitsTheScreen) {
  using layout_checks::Box;
  using layout_checks::WorldBox;
  // A canvas of 1080 by 1920 with its origin in the middle, given as left, bottom, right and top.
  const Box screen{-540, -960, 540, 960};
  std::optional<FakeConsent> service;
  for (bool consent : {false, true}) {
    SCOPED_TRACE(consent ? "with consent" : "without consent");
    // The service is created only in the second pass and before Open, so the popup finds it when
    // it is shown. It then lives until the test ends.
    if (consent) service.emplace();
    SettingsPopup* settings = Open();
    Node* card = settings->GetNode()->Find("panel");
    EXPECT_TRUE(WorldBox(card).Inside(screen));
    EXPECT_TRUE(WorldBox(card->Find("ribbon")).Inside(screen));
    std::vector<Box> rows;
    for (const char* name :
         {"music", "effect", "vibration", "language", "animation_speed", "instant_chains",
          "input_buffer", "reduced_motion", "block_marks", "large_text", "numbers"}) {
      SCOPED_TRACE(name);
      Node* row = card->Find(name);
      ASSERT_NE(row, nullptr);
      const Box box = WorldBox(row);
      EXPECT_TRUE(box.Inside(WorldBox(card)));
      // Each row is compared with all the rows before it, not just its neighbour: eleven rows make
      // 55 pairs. The row is added to the list after the check, so it never meets itself.
      for (const Box& above : rows)
        EXPECT_FALSE(box.Overlaps(above));
      rows.push_back(box);
      std::vector<Box> parts;
      // Only the row's direct children are compared; whatever they hold inside them is not looked
      // at.
      for (int i = 0; i < row->GetChildCount(); ++i) {
        Node* part = row->GetChild(i);
        EXPECT_TRUE(WorldBox(part).Inside(box)) << part->GetName();
        for (const Box& other : parts)
          EXPECT_FALSE(WorldBox(part).Overlaps(other)) << part->GetName();
        parts.push_back(WorldBox(part));
      }
    }
    for (const char* name : {"btn_privacy", "btn_consent", "version"}) {
      Node* part = card->Find(name);
      // A part that is absent is skipped and not failed, since the consent button need not exist
      // without the service.
      if (!part) continue;
      EXPECT_TRUE(WorldBox(part).Inside(WorldBox(card))) << name;
      // `rows.back()` is the numbers row, because the list of names above ends with it. Reordering
      // that list changes which row these parts are checked against.
      EXPECT_FALSE(WorldBox(part).Overlaps(rows.back())) << name;
    }
    settings->OnClickClose();
    Run(0.5);
  }
}

// The switches as stored are what the next start applies.
// The settings' switches and the language, each written by one run and read by the next on the
// same store.
class SettingsRestart : public StoredWorldTest {
 protected:
  // Each call opens the world over the same store, so a second call within one test is the
  // restart. The audio manager is fetched before the frame because that frame is when it starts
  // and reads its switches.
  engine::World& Start() {
    engine::World& game = OpenWorld();
    DesignData::LoadConfig();
    PlayerProfile::GetInstance().Init();
    RegisterShellPrefabs(game.Prefabs());
    AudioManager::GetInstance();
    game.Frame(1.0 / 60);
    return game;
  }
};

TEST_F(SettingsRestart, SwitchesOffStayOffAfterARestart) {
  {
    engine::World* game = &Start();
    Node* node = game->Prefabs().Instantiate(SettingsPopup::kPrefab);
    auto* settings = node->GetComponent<SettingsPopup>();
    game->Frame(1.0 / 60);
    // The popup was instantiated on its own, without the dialog stack, so its handlers are called
    // directly.
    settings->OnClickMusicBtn();
    settings->OnClickVibrationBtn();
  }
  engine::World* game = &Start();
  AudioManager* audio = AudioManager::GetInstance();
  EXPECT_EQ(audio->Switch_bg(), 0);
  // The effect switch was not touched in the first run. Finding it still on shows that storing the
  // other two left it alone.
  EXPECT_EQ(audio->Switch_eff(), 1);
  EXPECT_EQ(audio->Switch_vib(), 0);
  EXPECT_FALSE(game->GetPlatform().Audio().IsMusicPlaying());
  EXPECT_FALSE(game->GetPlatform().Haptics().IsEnabled());
}

TEST_F(SettingsTest, ShowsTheVersionAndOpensThePrivacyPageOnlyOnline) {
  // Set before the popup opens, because the label is filled from the system's version.
  System().SetAppVersion("1.4.2");
  SettingsPopup* settings = Open();
  EXPECT_EQ(settings->version->GetText(), "Version 1.4.2");

  Tap(settings->GetNode()->Find("panel/btn_privacy"));
  ASSERT_EQ(System().OpenedUrls().size(), 1u);
  EXPECT_EQ(System().OpenedUrls().back(), app_links::kPrivacyPolicyAddress);

  System().SetReachability(engine::Reachability::NotReachable);
  Tap(settings->GetNode()->Find("panel/btn_privacy"));
  // The count stays at the one address opened while online; the offline tap brings up a toast
  // instead.
  EXPECT_EQ(System().OpenedUrls().size(), 1u) << "nothing opened offline";
  const auto& toasts = ToastManager::GetInstance()->Toasts();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts.front()->text->GetText(), "No Internet!");
}

TEST_F(SettingsTest, TheConsentButtonIsThereOnlyWhileTheAdLayerOffersConsent) {
  SettingsPopup* without = Open();
  // Either form of absence passes: a popup without the button at all, or one whose button is
  // hidden.
  EXPECT_TRUE(without->m_btn_consent == nullptr ||
              !without->m_btn_consent->GetNode()->IsActiveInHierarchy());
  without->OnClickClose();
  Run(0.5);

  // Held in an optional so that the test can end the service midway with reset() while the popup
  // stays open.
  std::optional<FakeConsent> consent(std::in_place);
  // Refers into the service object, so it may be read only before consent.reset().
  const int& consentShown = consent->shown;
  SettingsPopup* with = Open();
  ASSERT_NE(with->m_btn_consent, nullptr);
  EXPECT_TRUE(with->m_btn_consent->GetNode()->IsActiveInHierarchy());
  Tap(with->m_btn_consent->GetNode());
  EXPECT_EQ(consentShown, 1);

  // The ad layer went away: the button goes with it when the page shows again.
  consent.reset();
  with->GetNode()->SetActive(false);
  with->GetNode()->SetActive(true);
  EXPECT_FALSE(with->m_btn_consent->GetNode()->IsActiveInHierarchy());
}

TEST_F(SettingsTest, CloseButtonAndBackKeyCloseItWithTheButtonSound) {
  // Collects the shell's ad calls while it lives, so it is declared outside the loop and emptied
  // for each pass.
  AdRecorder ads;
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "close button");
    SettingsPopup* settings = Open();
    // Cleared after Open, since opening may play sounds of its own; the count below then covers
    // only the closing.
    Audio().ClearShots();
    ads.interstitials.clear();
    if (byKey) {
      world->GetInput().Back();
    } else {
      Tap(settings->GetNode()->Find("panel/btn_close"));
    }
    EXPECT_EQ(ShotsOf(AudioManager::kButtonSound), 1);
    // No frame has run since the press, so the interstitial is asked for at once and not when the
    // closing animation ends.
    ASSERT_EQ(ads.interstitials.size(), 1u);
    EXPECT_EQ(ads.interstitials.front(), "SettingsToHome");
    // A second press while it closes changes nothing.
    settings->OnClickClose();
    EXPECT_EQ(ads.interstitials.size(), 1u);
    Run(0.5);
    EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  }
}

TEST_F(SettingsTest, TheLanguageRowOpensTheLanguagePopupAndBackClosesOnlyThatOne) {
  SettingsPopup* settings = Open();
  EXPECT_EQ(settings->m_txt_language->GetText(), "English");
  LanguagePopup* popup = OpenLanguage(settings);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(DialogStack::GetInstance()->Count(), 2);

  // The settings' close is not reachable through the language popup.
  settings->OnClickClose();
  EXPECT_EQ(DialogStack::GetInstance()->Count(), 2);

  world->GetInput().Back();
  Run(0.5);
  EXPECT_EQ(DialogStack::GetInstance()->Count(), 1);
  EXPECT_EQ(DialogStack::GetInstance()->Top(), settings->GetNode());
}

TEST_F(SettingsTest, TheLanguagePopupMarksTheCurrentLanguage) {
  struct Case {
    int32_t code;
    int toggle;
  };
  // Several codes may share a toggle: 6 and 40 both mark toggle 1. Code 99 marks toggle 0, just as
  // 10 does, so a popup always has one language marked in these cases.
  const Case cases[] = {{10, 0}, {6, 1},  {40, 1}, {41, 2}, {20, 3},
                        {28, 4}, {22, 5}, {30, 6}, {99, 0}};
  for (const Case& c : cases) {
    Language::GetInstance().Set(c.code);
    Node* node = world->Prefabs().Instantiate(SettingsPopup::kLanguagePrefab);
    auto* popup = node->GetComponent<LanguagePopup>();
    Frame();
    for (int i = 0; i < LanguagePopup::kLanguageCount; ++i)
      EXPECT_EQ(popup->m_toggles[static_cast<size_t>(i)]->IsOn(), i == c.toggle)
          << "code " << c.code << " toggle " << i;
    // Turning a toggle on could be taken for a pick. With 99 set, toggle 0 lights up, yet the code
    // has to remain 99.
    EXPECT_EQ(Language::GetInstance().Id(), c.code) << "marking switches nothing";
    // A destroyed node goes at the end of its frame, so the frame that follows clears this popup
    // away before the next case builds its own.
    node->Destroy();
    Frame();
  }
}

// A label already on screen, under the popup, changes its text the moment a language is picked.
TEST_F(SettingsTest, PickingALanguageRedrawsTheLabelsAlreadyShown) {
  SettingsPopup* settings = Open();
  auto* title = settings->GetNode()->Find("panel/ribbon/lb_title")->GetComponent<engine::Text>();
  EXPECT_EQ(title->GetText(), TextOf("TXT_NO_10002", &TextRow::L_EN));
  LanguagePopup* popup = OpenLanguage(settings);
  ASSERT_NE(popup, nullptr);
  // The tap that opened the language popup can leave shots behind; clearing them makes the later
  // count of one belong to the pick.
  Audio().ClearShots();

  Tap(popup->m_toggles[6]->GetNode());  // Russian
  EXPECT_EQ(Language::GetInstance().Id(), Language::kRussian);
  EXPECT_EQ(world->Prefs().GetInt(StoredKeys::LanguageId, 0), Language::kRussian);
  // Read without a frame in between, so the label has to be redrawn by the change of language
  // itself.
  EXPECT_EQ(title->GetText(), TextOf("TXT_NO_10002", &TextRow::L_RU));
  EXPECT_EQ(settings->m_txt_language->GetText(), "Русский");
  EXPECT_TRUE(popup->m_toggles[6]->IsOn());
  EXPECT_FALSE(popup->m_toggles[0]->IsOn());
  EXPECT_EQ(ShotsOf(AudioManager::kButtonSound), 1);

  // The language kept and the column shown differ here: the id stays traditional Chinese while the
  // title's text comes from L_ZH_CN.
  Tap(popup->m_toggles[2]->GetNode());  // traditional Chinese shows the simplified column
  EXPECT_EQ(Language::GetInstance().Id(), Language::kChineseTraditional);
  EXPECT_EQ(title->GetText(), TextOf("TXT_NO_10002", &TextRow::L_ZH_CN));
}

// Every language picked in the popup is the language of the next start, on a store reopened.
class LanguageRestart : public StoredWorldTest {
 protected:
  // Sets up neither the profile nor the audio manager, which the test below does not use.
  engine::World& Start() {
    engine::World& game = OpenWorld();
    DesignData::LoadConfig();
    RegisterShellPrefabs(game.Prefabs());
    return game;
  }
};

TEST_F(LanguageRestart, EverySevenLanguagesSurviveARestart) {
  // Indexed by toggle, so the order has to match that of kCodes and kNames. Entries 1 and 2 are
  // both L_ZH_CN, because the two forms of Chinese share that column.
  std::string TextRow::*columns[] = {&TextRow::L_EN, &TextRow::L_ZH_CN, &TextRow::L_ZH_CN,
                                     &TextRow::L_ID, &TextRow::L_PT,    &TextRow::L_JP,
                                     &TextRow::L_RU};
  for (int i = 0; i < LanguagePopup::kLanguageCount; ++i) {
    // Pick a different language first, so that each pick is a change.
    const int toggle = (i + 1) % LanguagePopup::kLanguageCount;
    {
      engine::World* game = &Start();
      Node* node = game->Prefabs().Instantiate(SettingsPopup::kLanguagePrefab);
      auto* popup = node->GetComponent<LanguagePopup>();
      game->Frame(1.0 / 60);
      // Switching the toggle on is the pick itself: its change has to store the code, without a
      // tap.
      popup->m_toggles[static_cast<size_t>(toggle)]->SetIsOn(true);
    }
    engine::World* game = &Start();
    const int32_t code = LanguagePopup::kCodes[static_cast<size_t>(toggle)];
    // Plain Chinese starts as simplified Chinese; every other code stays as it was picked.
    EXPECT_EQ(Language::GetInstance().Id(), Language::Normalise(code))
        << LanguagePopup::kNames[toggle];
    // The store keeps the code exactly as picked, even where the language's id was normalised at
    // the start.
    EXPECT_EQ(game->Prefs().GetInt(StoredKeys::LanguageId, 0), code);
    EXPECT_EQ(Language::GetText("TXT_NO_10001"),
              DesignData::Texts().Find("TXT_NO_10001")->*columns[toggle])
        << LanguagePopup::kNames[toggle];
  }
}

}  // namespace
