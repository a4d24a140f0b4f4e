/*
 * Counts qualifying moments in the stored preferences and opens the rating prompt when enough have
 * passed. Show raises the shared full-screen flag and notes on the prompt that it holds it; Finish
 * or OnDestroy lowers it again. Both buttons go through m_answered, so the first answer wins, and
 * the rate button reaches Finish only after a short delay.
 */
#include "shell/RatePrompt.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredFlags.h"
#include "progress/StoredKeys.h"
#include "shell/AppLinks.h"
#include "shell/DialogStack.h"
#include "shell/Popups.h"

namespace {

void OpenStorePage() {
  engine::World::Current().GetPlatform().System().OpenUrl(app_links::StorePage());
}

}  // namespace

void RatePrompt::ShowRateUs(bool enabled, int32_t frequency) {
  if (!enabled || progress::ReadStoredInt(StoredKeys::RateUsDone).value == 1) return;
  const int32_t count = progress::ReadStoredInt(StoredKeys::RateUsCount).value;
  // With frequency 2 the stored count goes 0, 1, 2 over two moments; the third finds 2 and tries
  // to show the prompt.
  if (count < frequency) {
    progress::Prefs().SetInt(StoredKeys::RateUsCount, count + 1);
    return;
  }
  // The count restarts only if the prompt opened. After a failed Show it stays as it is, and the
  // next moment tries again.
  if (Show()) progress::Prefs().SetInt(StoredKeys::RateUsCount, 0);
}

RatePrompt* RatePrompt::Show() {
  engine::Node* node = engine::World::Current().Prefabs().Instantiate(kPrefab);
  if (!node) return nullptr;
  auto* prompt = node->GetComponentInChildren<RatePrompt>(true);
  if (!prompt) {
    node->Destroy();
    return nullptr;
  }
  StoredFlags::ShowingFullScreenContent() = true;
  prompt->m_holdsFullScreen = true;
  prompt->OpenOnStack(Popups::kPopupSound);
  return prompt;
}

void RatePrompt::Rate() {
  StoredFlags::IsRateUsClicked(true);
  OpenStorePage();
}

void RatePrompt::OnDestroy() {
  // Covers a prompt destroyed without Finish. After Finish the hold is already given up, so a flag
  // raised since by something else is left alone.
  if (m_holdsFullScreen) StoredFlags::ShowingFullScreenContent() = false;
}

void RatePrompt::RateUsButton() {
  if (m_answered) return;
  m_answered = true;
  if (m_btn_rate) m_btn_rate->SetInteractable(false);
  // If the prompt is destroyed during the delay, the ref reads null and neither the store page nor
  // the done flag follows.
  engine::DelayedCall(
      kStoreDelay,
      [ref = engine::Ref<RatePrompt>(this)] {
        RatePrompt* self = ref.Get();
        if (!self) return;
        OpenStorePage();
        progress::Prefs().SetInt(StoredKeys::RateUsDone, 1);
        StoredFlags::IsRateUsClicked(true);
        engine::World::Current().Instance<GameRated>().rated.Raise();
        self->Finish();
      },
      GetNode());
}

void RatePrompt::CloseRateUs() {
  if (m_answered) return;
  m_answered = true;
  Finish();
}

void RatePrompt::Finish() {
  if (m_holdsFullScreen) {
    StoredFlags::ShowingFullScreenContent() = false;
    m_holdsFullScreen = false;
  }
  Close();
}

// Enter closes the prompt just as Decline does; it does not open the store page.
bool RatePrompt::Confirm() {
  CloseRateUs();
  return true;
}

bool RatePrompt::Decline() {
  CloseRateUs();
  return true;
}
