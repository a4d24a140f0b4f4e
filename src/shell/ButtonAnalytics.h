#pragma once

#include <string>

#include "core/Event.h"
#include "engine/Component.h"

// Marks a button whose clicks the analytics report ("Btn_" + panel + "_" + button): put it on
// the node of an engine::Button and name the panel and the button. The prefab that builds the
// button owns it; the click goes through AnalyticsSink::TrackButton to the ad layer's analytics.
class ButtonAnalytics : public engine::Component {
 public:
  // Marks the button on node (which has its engine::Button) as panel's button name.
  static ButtonAnalytics* Track(engine::Node* node, std::string panel, std::string name);

  std::string panelName;
  std::string buttonName;

  void Start() override;

 private:
  core::Subscription m_click;
};
