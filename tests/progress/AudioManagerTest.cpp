// Sound and haptics: the three stored switches, effects by sound id, music that is not
// restarted, and vibration following its switch.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgressFixture.h"
#include "engine/Platform.h"
#include "progress/AudioManager.h"
#include "progress/DesignData.h"
#include "progress/StoredKeys.h"

namespace {

// Counts how often the music was (re)started.
class CountingAudio : public engine::HeadlessAudio {
 public:
  // Counts the call and then passes it on, so that IsMusicPlaying and the other recorded state
  // stay correct.
  void PlayMusic(const std::string& clip, bool loop = true) override {
    ++musicStarts;
    HeadlessAudio::PlayMusic(clip, loop);
  }
  int musicStarts = 0;
};

// Swaps in the counting audio service before any manager exists, so the music started by the
// manager's first frame is counted too.
class AudioTest : public ProgressWorld {
 protected:
  AudioTest() {
    DesignData::LoadSound();
    auto counting = std::make_unique<CountingAudio>();
    // The pointer is taken before ownership moves to the platform. It is only borrowed and stays
    // usable as long as the platform keeps this service.
    audio = counting.get();
    world->GetPlatform().SetAudio(std::move(counting));
    haptics = world->GetPlatform().HeadlessHapticsOrNull();
  }

  // The manager as the game starts it: created, then started by the first frame.
  AudioManager* Started() {
    AudioManager* manager = AudioManager::GetInstance();
    world->Frame(1.0 / 60);
    return manager;
  }

  CountingAudio* audio = nullptr;
  engine::HeadlessHaptics* haptics = nullptr;
};

TEST_F(AudioTest, NewInstallStartsWithEverythingOn) {
  AudioManager* manager = Started();
  EXPECT_EQ(manager->Switch_bg(), 1);
  EXPECT_EQ(manager->Switch_eff(), 1);
  EXPECT_EQ(manager->Switch_vib(), 1);
  EXPECT_TRUE(audio->IsMusicPlaying());
  EXPECT_TRUE(haptics->IsEnabled());
  EXPECT_EQ(AudioManager::GetInstance(), manager);
}

TEST_F(AudioTest, EffectsPlayTheirClipOnlyWhileSwitchedOn) {
  AudioManager* manager = Started();
  manager->PlayEffect("sound_eff_button");
  ASSERT_EQ(audio->Shots().size(), 1u);
  EXPECT_EQ(audio->Shots()[0].clip, DesignData::Sounds().Find("sound_eff_button")->Path);

  manager->SetEffectSwitch(0);
  manager->PlayEffect("sound_eff_button");
  // Shots accumulate over the test, so an unchanged size of 1 shows that the switched-off effect
  // was dropped.
  EXPECT_EQ(audio->Shots().size(), 1u);

  manager->SetEffectSwitch(1);
  manager->PlayEffect("Collect_Point");
  ASSERT_EQ(audio->Shots().size(), 2u);
  EXPECT_EQ(audio->Shots()[1].clip, DesignData::Sounds().Find("Collect_Point")->Path);
}

// Three ways to miss: a row whose clip file does not exist, an id without a row, and a known id in
// the wrong case, since ids are case-sensitive.
TEST_F(AudioTest, UnknownIdsAndMissingClipsPlayNothing) {
  AudioManager* manager = Started();
  DesignData::Sounds().Set("sound_eff_gone", SoundRow{"sound_eff_gone", 1, "audio/not_shipped"});
  manager->PlayEffect("sound_eff_gone");
  manager->PlayEffect("no_such_sound");
  manager->PlayEffect("SOUND_EFF_BUTTON");
  EXPECT_TRUE(audio->Shots().empty());
}

TEST_F(AudioTest, MusicIsNotRestartedWhilePlaying) {
  AudioManager* manager = Started();
  EXPECT_EQ(audio->musicStarts, 1);
  manager->PlayBgMusic();
  manager->PlayBgMusic();
  EXPECT_EQ(audio->musicStarts, 1);
  // Stopping, unlike pausing, ends the track, so the next PlayBgMusic counts as a second start.
  manager->StopBgMusic();
  manager->PlayBgMusic();
  EXPECT_EQ(audio->musicStarts, 2);
}

TEST_F(AudioTest, PausedMusicGoesOnWhereItWasUnlessSwitchedOff) {
  AudioManager* manager = Started();
  manager->PauseBgMusic();
  EXPECT_FALSE(audio->IsMusicPlaying());
  EXPECT_TRUE(audio->IsMusicPaused());
  manager->PlayBgMusic();
  EXPECT_TRUE(audio->IsMusicPlaying());
  EXPECT_FALSE(audio->IsMusicPaused());
  EXPECT_EQ(audio->musicStarts, 1) << "resumed, not restarted";

  // Switched off while paused: playing stops the track for good.
  manager->PauseBgMusic();
  manager->SetMusicSwitch(0);
  // With the switch off, PlayBgMusic acts as a stop and also drops the paused state. Switching on
  // again therefore needs a fresh start, which raises the count to 2.
  manager->PlayBgMusic();
  EXPECT_FALSE(audio->IsMusicPlaying());
  EXPECT_FALSE(audio->IsMusicPaused());
  manager->SetMusicSwitch(1);
  manager->PlayBgMusic();
  EXPECT_EQ(audio->musicStarts, 2);

  // Effects held by the service make no sound until they are resumed.
  audio->PauseEffects();
  manager->PlayEffect("Collect_Point");
  EXPECT_TRUE(audio->Shots().empty());
  audio->ResumeEffects();
  manager->PlayEffect("Collect_Point");
  EXPECT_EQ(audio->Shots().size(), 1u);
}

TEST_F(AudioTest, SwitchesAreStoredAtOnceAndReadAtTheNextStart) {
  AudioManager* manager = Started();
  manager->SetMusicSwitch(0);
  manager->SetEffectSwitch(0);
  manager->SetVibrationSwitch(0);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Music, -1), 0);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Effect, -1), 0);
  EXPECT_EQ(Prefs().GetInt(StoredKeys::Vibration, -1), 0);
  // Setting a switch starts or stops nothing by itself.
  EXPECT_TRUE(audio->IsMusicPlaying());
  EXPECT_TRUE(haptics->IsEnabled());

  // The next start (a new audio object) follows the stored switches.
  manager->GetNode()->Destroy();
  // The music belongs to the audio service and would play on without its manager. Stopping it here
  // means that silence later proves the new manager did not start it.
  audio->StopMusic();
  // Lets the deferred destruction finish, so that GetInstance makes a new manager instead of
  // returning the old one.
  world->Frame(1.0 / 60);
  AudioManager* next = Started();
  EXPECT_NE(next, nullptr);
  EXPECT_EQ(next->Switch_bg(), 0);
  EXPECT_FALSE(audio->IsMusicPlaying());
  EXPECT_FALSE(haptics->IsEnabled());
  next->PlayEffect("sound_eff_button");
  EXPECT_TRUE(audio->Shots().empty());
}

TEST_F(AudioTest, MusicSwitchedOffStopsOnPlayAndHapticsFollowTheirSwitch) {
  // Must be stored before Started, because the manager passes the vibration switch on to the
  // haptics service when it starts.
  Prefs().SetInt(StoredKeys::Vibration, 0);
  AudioManager* manager = Started();
  manager->PlayHaptic(engine::HapticPreset::LightImpact);
  EXPECT_TRUE(haptics->Played().empty());

  manager->SetMusicSwitch(0);
  manager->StopBgMusic();
  manager->PlayBgMusic();
  EXPECT_FALSE(audio->IsMusicPlaying());

  manager->SetVibrationSwitch(1);
  // Setting the switch only stores it. Init reads the switches again and turns the haptics service
  // back on, without which the next impact would not be recorded.
  manager->Init();
  manager->PlayHaptic(engine::HapticPreset::RigidImpact);
  ASSERT_EQ(haptics->Played().size(), 1u);
  EXPECT_EQ(haptics->Played()[0], engine::HapticPreset::RigidImpact);
}

// Each hook is used straight after AddComponent with no frame between, so it must work before its
// own Start has run. The shots are checked in call order: spawn, merge, button.
TEST_F(AudioTest, SceneHooksPlayTheirSounds) {
  Started();
  engine::Node* node = world->CreateNode("hooks");
  node->AddComponent<GemSoundManager>()->PlaySpawn();
  node->GetComponent<GemSoundManager>()->PlayMerge();
  node->AddComponent<PlayAudio>()->PlayButtonSound();
  ASSERT_EQ(audio->Shots().size(), 3u);
  EXPECT_EQ(audio->Shots()[0].clip, DesignData::Sounds().Find("Collect_Point")->Path);
  EXPECT_EQ(audio->Shots()[1].clip, DesignData::Sounds().Find("Bonus_Score")->Path);
  EXPECT_EQ(audio->Shots()[2].clip, DesignData::Sounds().Find("sound_eff_button")->Path);
}

}  // namespace
