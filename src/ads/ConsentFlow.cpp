/*
 * Settles whether ads may be personalised before the ad network starts. Begin asks for the consent
 * information, LoadForm uses the stored answer or opens the popup, and the popup's choice comes
 * back through Answered. Every path, errors included, ends in Resolved, which starts the network
 * and asks for the banner.
 */
#include "ads/ConsentFlow.h"

#include <string>

#include "ads/AdManager.h"
#include "ads/AdNetwork.h"
#include "ads/AdNetworkManager.h"
#include "ads/ConsentPopup.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/ProgressEnv.h"
#include "progress/StoredKeys.h"

namespace {

void StoreGdpr(int value) {
  engine::World::Current().Prefs().SetInt(StoredKeys::GdprAcept, value);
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
    // Set before the popup opens, so ads are held back from the start; a popup that fails to open
    // sets it back to 0.
    StoreGdpr(1);
    if (!ConsentPopup::Open()) {
      engine::Log::Error("The consent form could not be shown");
      StoreGdpr(0);
      Resolved(false);
    }
    return;
  }
  StoreGdpr(0);
  Resolved(answer == Answer::Personalised);
}

void ConsentFlow::Answered(Answer answer) {
  engine::World::Current().Prefs().SetInt(StoredKeys::AdConsent, static_cast<int>(answer));
  // As after the form is dismissed: the form is loaded again and now finds the answer.
  StoreGdpr(0);
  Resolved(answer == Answer::Personalised);
}

void ConsentFlow::Resolved(bool personalised) {
  // The choice is handed over before the network is initialised, and the banner comes last because
  // it needs a started network.
  m_waiting = false;
  m_network.SetPersonalised(personalised);
  if (AdNetworkManager* manager = AdNetworkManager::GetInstance())
    manager->InitializeAdNetwork(personalised);
  AdManager::GetInstance().ShowBannerAd(BannerAdKind::Adaptive);
}
