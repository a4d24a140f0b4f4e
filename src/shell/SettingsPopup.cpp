/*
 * Draws the settings from the values held by the audio manager and PlayOptions, and writes presses
 * back to them. A switch handler changes the stored value and then calls RefreshSwitches, which
 * reads everything again, so the look of a switch never serves as state. Start subscribes to
 * language and option changes so that those made elsewhere are drawn too. The popup runs either on
 * the dialog stack or as a page of the home screen, and OnClickClose tells the two apart and
 * leaves accordingly.
 */
#include "shell/SettingsPopup.h"

#include <optional>

#include "core/Placeholders.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/AudioManager.h"
#include "progress/EventHub.h"
#include "progress/Language.h"
#include "progress/PlayOptions.h"
#include "shell/AppLinks.h"
#include "shell/ConsentService.h"
#include "shell/DialogStack.h"
#include "shell/LanguagePopup.h"
#include "shell/Popups.h"
#include "shell/ShellEvents.h"
#include "shell/ToastManager.h"

// Only x moves, and the knob keeps its own y. With knobTravel 40 the knob goes to x 40 for on and
// -40 for off.
void SwitchView::Show(bool on) const {
  if (knob)
    knob->SetAnchoredPosition({on ? knobTravel : -knobTravel, knob->GetAnchoredPosition().y});
}

// Looked up on first use and then kept, so Start and OnEnable may come in either order.
AudioManager& SettingsPopup::Audio() {
  if (!audioManager) audioManager = AudioManager::GetInstance();
  return *audioManager.Get();
}

void SettingsPopup::Start() {
  Audio();
  RefreshSwitches();
  ShowConsentButton();
  ShowLanguageName();
  m_languageChanges = Language::GetInstance().Subscribe([this] { ShowLanguageName(); });
  // An option changed elsewhere (the developer panel, another window of the same store) shows.
  m_optionChanges = EventHub::PlayOptionsChanged().Subscribe([this] { RefreshSwitches(); });
  if (version) {
    const std::string number = GetWorld().GetPlatform().System().AppVersion();
    version->SetText(core::FillPlaceholders(Language::GetText("TXT_NO_50308"), {number}));
    // Without a version number the whole label is hidden, rather than showing its text with a gap.
    version->GetNode()->SetActive(!number.empty());
  }
}

void SettingsPopup::OnEnable() {
  // Shown again as a page: the switches or the ad layer may have changed meanwhile.
  m_closing = false;
  RefreshSwitches();
  ShowConsentButton();
}

void SettingsPopup::ShowLanguageName() {
  // The toggle doubles as the index into kNames, so the names must stay in toggle order.
  const int toggle = LanguagePopup::ToggleOf(Language::GetInstance().Id());
  if (m_txt_language) m_txt_language->SetText(LanguagePopup::kNames[static_cast<size_t>(toggle)]);
}

void SettingsPopup::ShowConsentButton() {
  if (m_btn_consent) m_btn_consent->GetNode()->SetActive(ConsentService::Find() != nullptr);
}

void SettingsPopup::RefreshSwitches() {
  AudioManager& audio = Audio();
  const auto show = [this](const SwitchView& view, bool on) {
    if (view.track) view.track->SetColor(on ? m_asset_switch_on : m_asset_switch_off);
    view.Show(on);
  };
  // Only 1 counts as on for the audio switches. The click handlers test the same way, so any other
  // value is drawn as off and becomes 1 at the next press.
  show(m_img_music_switch, audio.Switch_bg() == 1);
  show(m_img_effect_switch, audio.Switch_eff() == 1);
  show(m_img_vibration_switch, audio.Switch_vib() == 1);
  show(m_img_instant_chains_switch, PlayOptions::InstantChains());
  show(m_img_input_buffer_switch, PlayOptions::InputBuffer());
  show(m_img_reduced_motion_switch, PlayOptions::ReducedMotion());
  show(m_img_block_marks_switch, PlayOptions::BlockMarks());
  show(m_img_large_text_switch, PlayOptions::LargeText());
  if (m_txt_speed) m_txt_speed->SetText(SpeedText(PlayOptions::AnimationSpeed()));
}

std::string SettingsPopup::SpeedText(int32_t speed) {
  return std::to_string(speed) + "\u00D7";
}

void SettingsPopup::OnClickMusicBtn() {
  AudioManager& audio = Audio();
  if (audio.Switch_bg() == 1) {
    audio.SetMusicSwitch(0);
    audio.StopBgMusic();
  } else {
    audio.SetMusicSwitch(1);
    audio.PlayBgMusic();
  }
  RefreshSwitches();
}

void SettingsPopup::OnClickEffectBtn() {
  AudioManager& audio = Audio();
  audio.SetEffectSwitch(audio.Switch_eff() == 1 ? 0 : 1);
  RefreshSwitches();
}

void SettingsPopup::OnClickVibrationBtn() {
  AudioManager& audio = Audio();
  const bool on = audio.Switch_vib() != 1;
  audio.SetVibrationSwitch(on ? 1 : 0);
  engine::IHaptics& haptics = GetWorld().GetPlatform().Haptics();
  // Enabled before the sample pulse, which would otherwise be asked of a service still switched
  // off.
  haptics.SetEnabled(on);
  // The player feels what was switched on.
  if (on) haptics.LightImpact();
  RefreshSwitches();
}

void SettingsPopup::OnClickLanguage() {
  if (LanguagePopup* popup = Popup::Create<LanguagePopup>())
    popup->OpenOnStack(Popups::kPopupSound);
}

// Each option is stored by its setter, whose change announcement redraws what it affects.
void SettingsPopup::OnClickAnimationSpeed() {
  // The next speed follows from the stored one, not from the button's text.
  PlayOptions::SetAnimationSpeed(PlayOptions::NextAnimationSpeed(PlayOptions::AnimationSpeed()));
  RefreshSwitches();
}

void SettingsPopup::OnClickInstantChains() {
  PlayOptions::SetInstantChains(!PlayOptions::InstantChains());
  RefreshSwitches();
}

void SettingsPopup::OnClickInputBuffer() {
  PlayOptions::SetInputBuffer(!PlayOptions::InputBuffer());
  RefreshSwitches();
}

void SettingsPopup::OnClickReducedMotion() {
  PlayOptions::SetReducedMotion(!PlayOptions::ReducedMotion());
  RefreshSwitches();
}

void SettingsPopup::OnClickBlockMarks() {
  PlayOptions::SetBlockMarks(!PlayOptions::BlockMarks());
  RefreshSwitches();
}

void SettingsPopup::OnClickLargeText() {
  PlayOptions::SetLargeText(!PlayOptions::LargeText());
  RefreshSwitches();
}

void SettingsPopup::OnClickNumbers() {
  NotationKeyPopup::Show(std::nullopt);
}

void SettingsPopup::OnClickConsent() {
  // Looked up again at the press, as the button's visibility dates from the last Start or
  // OnEnable.
  if (ConsentService* consent = ConsentService::Find()) consent->ShowConsent();
}

void SettingsPopup::OnClickClose() {
  // A second press while the popup is closing must not repeat the sound and the ad; OnEnable
  // clears the flag for the next showing.
  if (m_closing) return;
  DialogStack* dialogs = DialogStack::GetInstance();
  // The popup is on the stack when its parent node is the mask of one of the stack's entries;
  // otherwise it is a page.
  const bool onStack = dialogs->EntryOfMask(GetNode()->GetParent()) != nullptr;
  // The language popup is open over it and closes first.
  if (onStack && dialogs->Top() != GetNode()) return;
  Audio().PlayEffect(AudioManager::kButtonSound);
  AdService::Get().ShowInterstitial("SettingsToHome");
  if (onStack) {
    m_closing = true;
    Close();
  } else {
    // Shown as a page of the home screen: back to the main page.
    ShellEvents::RequestPage(HomePage::Main);
  }
}

void SettingsPopup::PrivacyPolicy() {
  engine::ISystem& system = GetWorld().GetPlatform().System();
  if (system.GetReachability() == engine::Reachability::NotReachable) {
    ToastManager::GetInstance()->Show(kOfflineToast, false);
    return;
  }
  system.OpenUrl(app_links::kPrivacyPolicyAddress);
}

bool SettingsPopup::OnKeyDown(engine::Key key) {
  // While the popup is open on the stack the key is left unhandled here, so one press does not
  // close twice.
  if (key != engine::Key::Back || IsOpen()) return false;
  OnClickClose();
  return true;
}

// Each setting is stored as it is pressed, so there is nothing left to accept or undo: Confirm and
// Decline both just close.
bool SettingsPopup::Confirm() {
  OnClickClose();
  return true;
}

bool SettingsPopup::Decline() {
  OnClickClose();
  return true;
}
