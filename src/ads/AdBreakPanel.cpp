/*
 * Builds the node tree of the ad-break overlay and writes its seconds text. The builder puts the
 * countdown pill and the announcement panel side by side under one root, both inactive, and stores
 * their nodes and texts in the AdBreakPanel component. AdBreakController reaches them through that
 * component to show, hide and fill them.
 */
#include "ads/AdBreakPanel.h"

#include <string>

#include "core/Placeholders.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "progress/Language.h"
#include "shell/LayoutKit.h"

void AdBreakPanel::ShowSecondsLeft(int seconds) {
  if (!secondsText) return;
  secondsText->SetText(
      core::FillPlaceholders(Language::GetText("TXT_NO_50020"), {std::to_string(seconds)}));
  secondsText->SetFont(Language::GetFont());
}

namespace {

engine::Node* BuildAdBreak(engine::Node* parent) {
  using namespace layout;
  // The whole canvas: the controller's node has no size of its own.
  Node* root = MakeNode(parent, "AdBreak", {1080, 1920});
  auto* view = root->AddComponent<AdBreakPanel>();

  // The countdown pill, under the announcement's dimming.
  Node* timer = MakeNode(root, "timer", {520, 60}, {0, AdBreakPanel::kTimerY});
  AddImage(timer, "pill", kNightBar);
  view->timerText = MakePlainText(timer, "timerText", "", {480, 50}, {0, 0}, 32, kNightInk);
  // Both parts start hidden; the controller activates the pill with the countdown and the panel
  // with a break.
  timer->SetActive(false);
  view->timer = timer;

  // The announcement: a dimmed screen with a card, taking presses while it shows.
  Node* panel = MakeStretch(root, "adBreakPanel");
  AddImage(panel, "mask", Color{0, 0, 0, 0.6f}, true);
  Node* card = MakeNode(panel, "card", {820, 720});
  AddImage(card, "panel", kPanel, true);
  MakeBadge(card, "badge", 170, {0, 250}, kOrange, "video", 96);
  MakeLabel(card, "lb_title", "TXT_NO_10038", {700, 100}, {0, 100}, 72, kInk)->SetWrap(false);
  view->secondsText = MakePlainText(card, "lb_seconds", "", {700, 80}, {0, 0}, 50, kPurple);
  MakeLabel(card, "lb_after", "TXT_NO_50153", {700, 70}, {0, -110}, 42, kInkSoft);
  Node* gems = MakeNode(card, "gems", {300, 110}, {0, -220});
  AddIcon(MakeNode(gems, "icon_gem", {96, 96}, {-60, 0}), "gem");
  // This text is fixed, while the amount paid is AdBreakController::kBreakGems, so the two must
  // change together.
  MakePlainText(gems, "lb_gems", "+5", {160, 100}, {70, 0}, 72, kInk);
  panel->SetActive(false);
  view->panel = panel;
  return root;
}

}  // namespace

namespace templates {

engine::Node* BuildAdBreak(engine::Node* parent) {
  // The leading :: picks the builder above; without it the function would call itself without end.
  return ::BuildAdBreak(parent);
}

}  // namespace templates
