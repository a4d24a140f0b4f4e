/*
 * Shows which number has left play, on a mask of its own instead of through DialogManager::show.
 * For that reason Continue does not call Close: it shrinks the notice and then destroys it along
 * with the mask.
 */
#include "screen/G00205.h"

#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "screen/G002.h"
#include "screen/G00201.h"
#include "screen/G00204.h"
#include "shell/AdCalls.h"
#include "shell/DialogManager.h"

// The node is created under the game screen and moved under the mask if one is made; otherwise it
// stays where it is. The texts are filled before the function returns, so the caller can animate
// the notice at once.
G00205* G00205::RemoveOldNumber(const BigNum& number) {
  engine::World& world = engine::World::Current();
  G002* screen = G002::GetInstance();
  engine::Node* node = world.Prefabs().Instantiate(kPrefab, screen ? screen->GetNode() : nullptr);
  if (node == nullptr) return nullptr;
  auto* notice = node->GetComponent<G00205>();
  if (notice) {
    notice->testNumber = number;
    notice->UpdateTexts();
  }
  if (engine::Node* mask = DialogManager::GetInstance()->CreateMask()) {
    mask->SetLocalPosition({0, 0, 0});
    node->SetParent(mask, false);
    if (notice) notice->m_mask = mask;
    node->SetLocalPosition({0, 0, 0});
  }
  engine::Log::Info("Analytics: block removed " + number.ToString());
  return notice;
}

// For a new lowest number of 8, the removed block shows 4, the next 8 and the previous 2. For 4,
// the removed number is 2 and the previous block is hidden, as nothing below 2 is shown. Zero is
// treated as if 2 had been removed.
void G00205::UpdateTexts() {
  // The numbers below the new lowest one left play: the highest of them is its half.
  removingNumber = testNumber.IsZero() ? BigNum(2) : G00204::Half(testNumber);
  if (currentRemoved) currentRemoved->setNum(removingNumber);
  if (nextRemoved) nextRemoved->setNum(removingNumber * 2);
  if (prevRemoved) {
    prevRemoved->setNum(G00204::Half(removingNumber));
    prevRemoved->GetNode()->SetActive(removingNumber != BigNum(2));
  }
}

void G00205::Continue() {
  if (m_closing) return;
  m_closing = true;
  engine::Node* node = GetNode();
  // Destruction waits for the 0.2 second shrink to end. The node's remaining tweens are killed
  // first so that none runs on a destroyed node.
  engine::DoScale(node, 0.0f, 0.2f).SetEase(engine::Ease::InBack).OnComplete([node] {
    engine::KillTweens(node);
    if (auto* self = node->GetComponent<G00205>()) self->DestroyWithMask();
  });
  AudioManager::GetInstance()->PlayEffect("sound_eff_popup");
  AdCalls::Get().StartAdBreak();
}

// The notice is a child of its mask, so destroying the mask removes both. Without a live mask the
// node is destroyed directly.
void G00205::DestroyWithMask() {
  if (engine::Node* mask = m_mask.Get()) {
    mask->Destroy();
  } else {
    GetNode()->Destroy();
  }
}
