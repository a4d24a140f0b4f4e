#include "shell/ButtonAnalytics.h"

#include "engine/Button.h"
#include "engine/Log.h"
#include "shell/AdCalls.h"

void ButtonAnalytics::Start() {
  auto* button = GetComponent<engine::Button>();
  if (button == nullptr) {
    engine::Log::Warning("ButtonAnalytics on " + GetNode()->GetName() + " has no button");
    return;
  }
  m_click =
      button->onClick.Subscribe([this] { AdCalls::Get().TrackButton(panelName, buttonName); });
}
