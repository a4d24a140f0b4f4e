#include "ads/ConsentFlow.h"

#include <string>

#include "ads/AdNetwork.h"
#include "ads/ConsentPopup.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"
#include "shell/SceneNames.h"

namespace {

void StoreGdpr(int value) {
  engine::World::Current().Prefs().SetInt(StoredKeys::GdprAcept, value);
}

// The splash and the loading screen give way to the home scene by themselves, and a popup on them
// would go with them.
bool PassingScene() {
  const std::string& scene = engine::World::Current().Scenes().ActiveScene();
  return scene == shell::kSplashScene || scene == shell::kLoadingScene;
}

}  // namespace

ConsentFlow::Answer ConsentFlow::StoredAnswer() {
  return static_cast<Answer>(progress::ReadStoredInt(StoredKeys::AdConsent).value);
}

void ConsentFlow::Begin(bool askAgain) {
  // A second call while the flow waits is dropped, its askAgain included; Resolved makes the next
  // one possible.
  if (m_waiting) return;
  m_waiting = true;
  m_network.RequestConsentInfo([this, askAgain](const std::string& error) {
    if (!error.empty()) {
      // Without the information nothing may be personalised; ads still run.
      engine::Log::Warning("Consent information failed: " + error);
      StoreGdpr(0);
      Resolved(false);
      return;
    }
    LoadForm(askAgain);
  });
}

void ConsentFlow::LoadForm(bool askAgain) {
  const Answer answer = StoredAnswer();
  if (answer == Answer::NotAsked || askAgain) {
    // Ads wait from now on, also while the form waits for a screen to show on.
    StoreGdpr(1);
    m_formDue = true;
    ShowDueForm();
    return;
  }
  StoreGdpr(0);
  Resolved(answer == Answer::Personalised);
}

void ConsentFlow::ShowDueForm() {
  if (!m_formDue || PassingScene()) return;
  m_formDue = false;
  ConsentPopup* popup = ConsentPopup::Open();
  if (!popup) {
    engine::Log::Error("The consent form could not be shown");
    StoreGdpr(0);
    Resolved(false);
    return;
  }
  m_answerWatch = popup->answered.Subscribe([this](ConsentAnswer answer) { Answered(answer); });
  m_lostWatch = popup->lost.Subscribe([this] { FormLost(); });
}

void ConsentFlow::Step() {
  ShowDueForm();
}

void ConsentFlow::FormLost() {
  if (!m_waiting) return;
  m_formDue = true;
}

void ConsentFlow::Answered(Answer answer) {
  engine::World::Current().Prefs().SetInt(StoredKeys::AdConsent, static_cast<int>(answer));
  // As after the form is dismissed: the form is loaded again and now finds the answer.
  StoreGdpr(0);
  Resolved(answer == Answer::Personalised);
}

void ConsentFlow::Resolved(bool personalised) {
  m_waiting = false;
  m_network.SetPersonalised(personalised);
  if (m_resolved) m_resolved(personalised);
}
