/*
 * Turns clicks on a marked button into analytics calls. Track attaches the component and names it;
 * Start then subscribes to the button on the same node, and without one it logs a warning and
 * reports nothing.
 */
#include "shell/ButtonAnalytics.h"

#include <utility>

#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "progress/AnalyticsSink.h"

ButtonAnalytics* ButtonAnalytics::Track(engine::Node* node, std::string panel, std::string name) {
  auto* tracked = node->AddComponent<ButtonAnalytics>();
  tracked->panelName = std::move(panel);
  tracked->buttonName = std::move(name);
  return tracked;
}

void ButtonAnalytics::Start() {
  auto* button = GetComponent<engine::Button>();
  if (button == nullptr) {
    engine::Log::Warning("ButtonAnalytics on " + GetNode()->GetName() + " has no button");
    return;
  }
  // The handler reads both names at click time, so a later change to them is reported.
  m_click = button->onClick.Subscribe(
      [this] { AnalyticsSink::Get().TrackButton(panelName, buttonName); });
}
