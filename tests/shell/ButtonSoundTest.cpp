// Every button of the game sounds when pressed, through the one hook the audio manager fills.

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "progress/AudioManager.h"
#include "shell/LayoutKit.h"

namespace {

class ButtonSoundTest : public ShellWorld {
 protected:
  ButtonSoundTest() {
    audio = AudioManager::GetInstance();
    Frame();
    button = layout::MakeButton(world->CreateNode("screen"), "btn", {300, 120}, {0, 0},
                                layout::kGreen, "TXT_NO_10001");
    button->onClick.Add([this] { ++clicks; });
    Frame();
    Audio().ClearShots();
  }
  AudioManager* audio = nullptr;
  engine::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonSoundTest, APressPlaysTheButtonSoundOnce) {
  Tap(button->GetNode());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ShotsOf(AudioManager::kButtonSound), 1);

  // A handler that plays the sound itself is not heard twice; the next frame's press is.
  button->onClick.Add([this] { audio->PlayEffect(AudioManager::kButtonSound); });
  Frame();
  Tap(button->GetNode());
  EXPECT_EQ(ShotsOf(AudioManager::kButtonSound), 2);
}

TEST_F(ButtonSoundTest, SilentWhenEffectsAreOffOrTheButtonCannotBePressed) {
  audio->SetEffectSwitch(0);
  Tap(button->GetNode());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ShotsOf(AudioManager::kButtonSound), 0);

  audio->SetEffectSwitch(1);
  button->SetInteractable(false);
  Frame();
  Tap(button->GetNode());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ShotsOf(AudioManager::kButtonSound), 0);
}

}  // namespace
