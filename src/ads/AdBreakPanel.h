#pragma once

#include "engine/Component.h"

namespace engine {
class Node;
class PrefabRegistry;
class Text;
}  // namespace engine

// The ad-break overlay ("Prefabs/AdBreak"): the announcement panel of a break (its title, the
// seconds until the ad and the gems it pays) and the small countdown pill under the power-ups
// that shows "NEXT REWARD IN ..." while the countdown runs. Made once by AdBreakController on its
// persistent node, which shows and hides its parts.
class AdBreakPanel : public engine::Component {
 public:
  static constexpr const char* kPrefab = "Prefabs/AdBreak";
  // Where the pill sits: in the strip between the power-up panel and the banner.
  static constexpr float kTimerY = -772;

  // Shows the seconds until the break's ad.
  void ShowSecondsLeft(int seconds);

  engine::Node* panel = nullptr;
  engine::Node* timer = nullptr;
  engine::Text* timerText = nullptr;
  engine::Text* secondsText = nullptr;
};

// Builders of the layer's templates, registered by its template table.
namespace templates {
engine::Node* BuildAdBreak(engine::Node* parent);
}  // namespace templates
