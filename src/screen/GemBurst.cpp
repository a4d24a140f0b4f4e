/*
 * Switches on the given node and plays the particle component found on it, drawn to the gem icon
 * if a home screen exists.
 */
#include "screen/GemBurst.h"

#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "shell/HomeScreen.h"

namespace screen {

void PlayGemBurst(engine::Node* burst) {
  if (burst == nullptr) return;
  burst->SetActive(true);
  if (auto* particles = burst->GetComponent<engine::ParticleBurst>()) {
    if (HomeScreen* home = HomeScreen::GetInstance()) particles->SetAttractor(home->icon_gem);
    particles->Play();
  }
}

}  // namespace screen
