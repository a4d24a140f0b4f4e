/*
 * Activates a reward's burst node and plays its particles, setting the gem counter as their
 * attractor first when a game screen host exists.
 */
#include "screen/GemBurst.h"

#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "shell/GameScreenHost.h"

namespace screen {

void PlayGemBurst(engine::Node* burst) {
  if (burst == nullptr) return;
  burst->SetActive(true);
  if (auto* particles = burst->GetComponent<engine::ParticleBurst>()) {
    if (GameScreenHost* host = GameScreenHost::Current())
      particles->SetAttractor(host->GemCounter());
    particles->Play();
  }
}

}  // namespace screen
