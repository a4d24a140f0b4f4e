#include "ads/AdSimulatorPopup.h"

#include "ads/AdBreakPanel.h"
#include "ads/ConsentPopup.h"

#include <cmath>
#include <utility>

#include "core/Placeholders.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/Language.h"
#include "progress/StoredFlags.h"
#include "shell/DialogStack.h"
#include "shell/LayoutKit.h"

namespace {

// The text id naming each format on the popup.
const char* KindTextId(AdFormat format) {
  // Interstitial and banner ads share the text after the switch, which also serves a value outside
  // the enum.
  switch (format) {
    case AdFormat::Rewarded:
      return "TXT_NO_50142";
    case AdFormat::AppOpen:
      return "TXT_NO_50144";
    case AdFormat::Interstitial:
    case AdFormat::Banner:
      break;
  }
  return "TXT_NO_50143";
}

// What the ad was shown for, in the player's words: the text id of a placement or a reward kind.
// Null for a name the player has no word for (the line stays empty).
const char* PurposeTextId(const std::string& placement) {
  struct Purpose {
    const char* name;
    const char* textId;
  };
  static constexpr Purpose kPurposes[] = {
      {"Continue", "TXT_NO_50302"},
      {"GameOverContinue", "TXT_NO_50302"},
      {"NewHighestGems", "TXT_NO_10032"},
      {"FreeGems", "TXT_NO_10032"},
      {"FreeVideo", "TXT_NO_10032"},
      {"InGameGems", "TXT_NO_10032"},
      {"HomeGems", "TXT_NO_10032"},
      {"VideoOffer", "TXT_NO_10032"},
      {"MultiAwards", "TXT_NO_10032"},
      {"PowerUp", "TXT_NO_50303"},
      {"Skin", "TXT_NO_50304"},
      {"DailyRewardDouble", "TXT_NO_50305"},
      {"LoginRewardDouble", "TXT_NO_50305"},
      {"AdBreak", "TXT_NO_10038"},
  };
  for (const Purpose& purpose : kPurposes)
    if (placement == purpose.name) return purpose.textId;
  // Interstitial placements are named after their remote keys ("IAd_PauseToHome").
  if (placement.rfind("IAd_", 0) == 0 || placement == "VideoAdGate") return "TXT_NO_50306";
  return nullptr;
}

std::string WithValue(const std::string& id, int value) {
  return core::FillPlaceholders(Language::GetText(id), {std::to_string(value)});
}

void SetTextOf(engine::Text* text, const std::string& value) {
  // A template may lack a text; it is then skipped. The font is set along with the text because
  // both come from the current language.
  if (!text) return;
  text->SetText(value);
  text->SetFont(Language::GetFont());
}

}  // namespace

AdSimulatorPopup* AdSimulatorPopup::Open(AdFormat format, const std::string& placement,
                                         AdShowEvents events) {
  engine::World& world = engine::World::Current();
  engine::Node* node = world.Prefabs().Instantiate(kPrefab);
  AdSimulatorPopup* popup = node ? node->GetComponentInChildren<AdSimulatorPopup>(true) : nullptr;
  if (!popup) {
    if (node) node->Destroy();
    engine::Log::Error(std::string("no simulated-ad template: ") + kPrefab);
    if (events.failedToOpen) events.failedToOpen("The ad could not be displayed.");
    return nullptr;
  }
  popup->m_format = format;
  popup->m_placement = placement;
  popup->m_events = std::move(events);
  SetTextOf(popup->kindText, Language::GetText(KindTextId(format)));
  const char* purpose = PurposeTextId(placement);
  SetTextOf(popup->placementText, purpose ? Language::GetText(purpose) : "");
  popup->ShowStatus();
  popup->OpenOnStack("sound_eff_popup");
  // Opening is what the network reports at once; the impression and the revenue come with it.
  AdShowEvents& on = popup->m_events;
  if (on.opened) on.opened();
  if (on.impression) on.impression();
  if (on.paid) on.paid(0, "USD");
  return popup;
}

AdSimulatorPopup* AdSimulatorPopup::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<AdSimulatorPopup>() : nullptr;
}

void AdSimulatorPopup::Awake() {
  GetWorld().SetLive(this);
}

void AdSimulatorPopup::OnDestroy() {
  // Gone without an answer (the scene or the world went away): the screens that asked may be
  // going too, so nobody is called back; only the full-screen flag must not stay set.
  if (!m_answered) {
    m_answered = true;
    m_events = {};
    StoredFlags::ShowingFullScreenContent() = false;
  }
  GetWorld().ClearLive(this);
}

void AdSimulatorPopup::Update(float) {
  if (m_answered || m_format != AdFormat::Rewarded || m_rewardEarned) return;
  // Whole seconds left before this frame, rounded up, so that the text is rewritten only when the
  // number changes. Going from 0.98 to 1.01 seconds watched takes it from 5 to 4 and redraws;
  // going from 1.01 to 1.04 leaves it at 4.
  const int before = static_cast<int>(std::ceil(kRewardSeconds - m_watched));
  // An ad plays in real time, whatever the game's animation speed.
  m_watched += static_cast<float>(GetWorld().GetClock().UnscaledDeltaTime());
  // The small tolerance lets a sum of frame times that ends a rounding error short of 5 still earn
  // the reward. The flag is set first, so the grant happens once and ShowStatus picks the earned
  // text. The ad stays open until it is closed or skipped.
  if (m_watched + 1e-9 >= kRewardSeconds) {
    m_rewardEarned = true;
    if (m_events.rewardGranted) m_events.rewardGranted(kRewardAmount, "Reward");
    ShowStatus();
  } else if (static_cast<int>(std::ceil(kRewardSeconds - m_watched)) != before) {
    ShowStatus();
  }
}

void AdSimulatorPopup::ShowStatus() {
  if (!statusText) return;
  if (m_format != AdFormat::Rewarded) {
    statusText->GetNode()->SetActive(false);
    return;
  }
  statusText->GetNode()->SetActive(true);
  // With 1.2 seconds watched, 3.8 remain and the text says 4. The subtracted 1e-9 keeps a rounding
  // error just above a whole number from showing one second too many.
  SetTextOf(statusText,
            m_rewardEarned
                ? Language::GetText("TXT_NO_50146")
                : WithValue("TXT_NO_50145",
                            static_cast<int>(std::ceil(kRewardSeconds - m_watched - 1e-9))));
}

bool AdSimulatorPopup::Confirm() {
  OnClickClose();
  return true;
}

bool AdSimulatorPopup::Decline() {
  OnClickClose();
  return true;
}

bool AdSimulatorPopup::Back() {
  OnClickSkip();
  return true;
}

void AdSimulatorPopup::OnClickClose() {
  if (m_answered) return;
  // The ad leaves the stack first, so a popup that the reward closes or opens is the next one;
  // the answer still comes before the close animation: a reward it pays is stored at once.
  Close();
  Answer(false);
}

void AdSimulatorPopup::OnClickSkip() {
  if (m_answered) return;
  Close();
  Answer(true);
}

void AdSimulatorPopup::Answer(bool skipped) {
  if (m_answered) return;
  m_answered = true;
  AdShowEvents events = std::move(m_events);
  m_events = {};
  // Once the reward is earned the ad has played: every way out of it pays.
  if (skipped && !m_rewardEarned) {
    if (events.failedToOpen) events.failedToOpen(kSkipError);
  } else if (events.closed) {
    events.closed();
  }
}

namespace {

engine::Node* BuildAdSimulator(engine::Node* parent) {
  using namespace layout;
  Node* card = nullptr;
  // MakeCard returns the root and hands out the card through its last argument. The component sits
  // on the root, while the texts and buttons go on the card. Texts created empty here are filled
  // by Open.
  Node* root = MakeCard(parent, "ADSimulator", {900, 900}, &card);
  auto* popup = root->AddComponent<AdSimulatorPopup>();
  MakeBadge(card, "badge", 160, {0, 320}, kPurple, "video", 90);
  MakeLabel(card, "lb_title", "TXT_NO_50141", {760, 90}, {0, 180}, 64, kInk)->SetWrap(false);
  popup->kindText = MakePlainText(card, "lb_kind", "", {760, 80}, {0, 80}, 52, kPurple);
  popup->placementText = MakePlainText(card, "lb_placement", "", {760, 70}, {0, 0}, 42, kInkSoft);
  popup->statusText = MakePlainText(card, "lb_status", "", {760, 80}, {0, -110}, 48, kInk);
  popup->skipButton =
      MakeButton(card, "btn_skip", {360, 140}, {-200, -290}, kGrey, "TXT_NO_50148", "close");
  popup->closeButton =
      MakeButton(card, "btn_close", {360, 140}, {200, -290}, kGreen, "TXT_NO_50147", "check");
  OnClick(popup->skipButton, popup, &AdSimulatorPopup::OnClickSkip);
  OnClick(popup->closeButton, popup, &AdSimulatorPopup::OnClickClose);
  return root;
}

}  // namespace

namespace templates {

engine::Node* BuildAdSimulator(engine::Node* parent) {
  return ::BuildAdSimulator(parent);
}

}  // namespace templates
