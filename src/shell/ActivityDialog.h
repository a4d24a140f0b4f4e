#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "progress/LoginData.h"
#include "shell/Popup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The small notice of one login day's reward ("Prefabs/activityDialog"): the day's name, "+n"
// gems over a slowly turning glow, and one button that closes it. It tells a player who is on the
// home screen when the day changes that a new calendar day waits; the calendar itself (its button
// and its dot) is where the day is claimed. Owned by the dialog stack while open.
class ActivityDialog : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/activityDialog";
  static constexpr float kCircleTurnDegrees = 180;
  static constexpr float kCircleTurnSeconds = 2;

  // Opens the notice of day (1-based) on the dialog stack; nullptr when the login table has no
  // row for day or the template is missing.
  static ActivityDialog* Show(int32_t day);
  // From now on, each change of day that leaves a calendar day to claim opens the notice of that
  // day, when the home screen is in front with no popup over it (a game or a popup is never
  // interrupted: the calendar button's dot still tells). One follower per world.
  static void OfferAtChangeOfDay();

  // Fills the notice for day; nothing when the login table has no row for it.
  void Load(int32_t day);
  void OnClickButton();
  bool Back() override;

  int32_t Day() const { return m_day; }

  engine::Text* m_txt_awards = nullptr;
  engine::Text* m_txt_day = nullptr;
  engine::Node* m_button = nullptr;
  engine::Node* m_img_circle = nullptr;
  // The text id of each day's name, day 1 first.
  std::array<std::string, LoginData::kDays> m_languages{};

 private:
  int32_t m_day = 0;
  bool m_closing = false;
};
