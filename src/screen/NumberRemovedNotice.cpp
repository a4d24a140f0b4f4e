/*
 * Shows the number that left play and closes together with its own mask. RemoveOldNumber builds
 * the notice, sets its number, moves it into a mask and reports the milestone. The button, Confirm
 * and Decline all reach Continue, which shrinks the notice and destroys it when the tween
 * completes. The ad break is started at the press, without waiting for the shrinking to end.
 */
#include "screen/NumberRemovedNotice.h"

#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AnalyticsSink.h"
#include "progress/AudioManager.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "screen/NumberHalf.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"

NumberRemovedNotice* NumberRemovedNotice::RemoveOldNumber(const BigNum& number) {
  engine::World& world = engine::World::Current();
  GameScreen* screen = GameScreen::GetInstance();
  engine::Node* node = world.Prefabs().Instantiate(kPrefab, screen ? screen->GetNode() : nullptr);
  if (node == nullptr) return nullptr;
  auto* notice = node->GetComponent<NumberRemovedNotice>();
  if (notice) {
    // UpdateTexts derives all three blocks from testNumber, so this has to be set first.
    notice->testNumber = number;
    notice->UpdateTexts();
  }
  if (engine::Node* mask = DialogStack::GetInstance()->CreateMask()) {
    mask->SetLocalPosition({0, 0, 0});
    // Once the notice is a child of the mask, destroying the mask removes both. Without a mask it
    // stays under its first parent and is destroyed alone.
    node->SetParent(mask, false);
    if (notice) notice->m_mask = mask;
    node->SetLocalPosition({0, 0, 0});
  }
  engine::Log::Info("Analytics: block removed " + number.ToString());
  AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockRemoved, number.ToString());
  return notice;
}

void NumberRemovedNotice::Awake() {
  GetWorld().SetLive(this);
}

void NumberRemovedNotice::OnDestroy() {
  GetWorld().ClearLive(this);
}

void NumberRemovedNotice::UpdateTexts() {
  // The numbers below the new lowest one left play: the highest of them is its half.
  removingNumber = testNumber.IsZero() ? BigNum(2) : screen::Half(testNumber);
  // With 8 as the new lowest number the row shows 2, 4 and 8. With 4 the removed number is 2 and
  // its half is hidden.
  if (currentRemoved) currentRemoved->SetNumber(removingNumber);
  if (nextRemoved) nextRemoved->SetNumber(removingNumber * 2);
  if (prevRemoved) {
    prevRemoved->SetNumber(screen::Half(removingNumber));
    prevRemoved->GetNode()->SetActive(removingNumber != BigNum(2));
  }
}

bool NumberRemovedNotice::Confirm() {
  Continue();
  return true;
}

bool NumberRemovedNotice::Decline() {
  Continue();
  return true;
}

void NumberRemovedNotice::Continue() {
  // A second press would start another shrink and another ad break.
  if (m_closing) return;
  m_closing = true;
  engine::Node* node = GetNode();
  engine::DoScale(node, 0.0f, 0.2f).SetEase(engine::Ease::InBack).OnComplete([node] {
    engine::KillTweens(node);
    if (auto* self = node->GetComponent<NumberRemovedNotice>()) self->DestroyWithMask();
  });
  AudioManager::GetInstance()->PlayEffect("sound_eff_popup");
  AdBreakService::Get().StartAdBreak();
}

void NumberRemovedNotice::DestroyWithMask() {
  if (engine::Node* mask = m_mask.Get()) {
    mask->Destroy();
  } else {
    GetNode()->Destroy();
  }
}
