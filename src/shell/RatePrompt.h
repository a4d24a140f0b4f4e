#pragma once

#include <cstdint>

#include "core/Event.h"
#include "engine/Component.h"
#include "shell/Popup.h"

namespace engine {
class Button;
}

// The rating prompt ("Prefabs/RateUsPanel") and its rule. The ad layer answers the shell's
// AdService::ShowRateUs at every qualifying moment (leaving a good game) with ShowRateUs and its
// remote switch and frequency; the home screen's rate button calls Rate. The counter and the
// done flag are kept in the store ("RateUsCount", "RateUsDone", "IsRateUsClicked"). While the
// prompt is up the full-screen flag keeps the app-open ad away.
class RatePrompt : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/RateUsPanel";
  static constexpr float kStoreDelay = 0.1f;

  // One qualifying moment. Nothing while switched off or once the player has rated; otherwise the
  // moment is counted until `frequency` have been, and the next one shows the prompt and starts
  // the count again: with frequency N the prompt shows at the (N+1)-th moment and then every N+1.
  static void ShowRateUs(bool enabled, int32_t frequency);
  // Opens the prompt on the dialog stack now.
  static RatePrompt* Show();
  // The home screen's rate button: the button counts as used and the store page opens.
  static void Rate();

  void OnDestroy() override;
  bool Confirm() override;
  bool Decline() override;
  const char* Name() const override { return "rate"; }

  // The prompt's rate button: shortly after, the store page opens, the prompt never shows again
  // and the world's GameRated is raised (the home screen's rate button goes).
  void RateUsButton();
  // The prompt's close button.
  void CloseRateUs();

  engine::Button* m_btn_rate = nullptr;
  engine::Button* m_btn_close = nullptr;

 private:
  void Finish();
  bool m_answered = false;
  bool m_holdsFullScreen = false;
};

// The player has rated the game from the prompt. One per world; the prompt knows nobody who
// listens.
struct GameRated {
  core::Event<> rated;
};
