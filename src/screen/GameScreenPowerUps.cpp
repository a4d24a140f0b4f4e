// The game screen's power-up side: selection and cancel, the hand-over of the blocks to the
// home screen's overlay, the tap on a block, the hammer and its payment, and the undo button.
#include <string>

#include "board/BoardHooks.h"
#include "board/BoardModel.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/Routine.h"
#include "engine/SortingOverride.h"
#include "engine/Tween.h"
#include "progress/AudioManager.h"
#include "progress/EventHub.h"
#include "progress/PlayerProfile.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "shell/AdCalls.h"
#include "shell/HomeScreen.h"
#include "shell/ToastManager.h"

namespace {

// Above the home screen's power-up overlay, below the popups.
constexpr int kHammerLayer = 40;

int32_t PriceOf(int type) {
  return BoardHooks::Get().PowerUpPrice(static_cast<PowerUps>(type));
}

void Shortage() {
  ToastManager::GetInstance()->Show("TXT_NO_50001", true);
  if (HomeScreen* home = HomeScreen::instance()) home->onClickBottom("shop02");
}

void LiftAboveOverlay(engine::Node* node) {
  if (node && node->GetComponent<engine::SortingOverride>() == nullptr)
    node->AddComponent<engine::SortingOverride>(kHammerLayer);
}

// A point of `from`'s space in `to`'s space.
engine::Vec3 Into(engine::Node* to, engine::Vec3 worldPoint) {
  if (to == nullptr) return worldPoint;
  const engine::Vec2 local = to->InverseTransformPoint({worldPoint.x, worldPoint.y});
  return {local.x, local.y, 0};
}

}  // namespace

void GameScreen::OnClickProp(int type) {
  BoardModel& model = Model();
  if (model.isPlaying || !model.m_isStart) return;
  model.currentPowerUp = static_cast<PowerUps>(type);
  if (model.m_curPropId != 0) {
    // A second press cancels; nothing was paid for the selection.
    model.m_curPropId = 0;
    model.m_isPaused = false;
    ShowPowerUpPanel(true);
    model.ClearSwap();
    AdCalls::Get().StartAdFromPause();
    return;
  }
  if (PlayerProfile::GetInstance().isFullGEM(PriceOf(type))) {
    model.m_curPropId = type;
    model.m_isPaused = true;
    ShowPowerUpPanel(false);
  } else {
    Shortage();
  }
  AdCalls::Get().StopAdBreak();
}

void GameScreen::ShowPowerUpPanel(bool isDel) {
  BoardModel& model = Model();
  if (!isDel) {
    for (BlockView* view : blocks) {
      if (view == nullptr) continue;
      view->AddClickListener();
      m_transformObjects.push_back(view->GetNode());
    }
    if (model.m_curPropId != static_cast<int>(PowerUps::Undo)) {
      const std::string path = "img_pros/item" + std::to_string(model.m_curPropId);
      if (engine::Node* item = GetNode()->Find(path)) m_transformObjects.push_back(item);
    }
    EventHub::EmitDoUseProps(false, m_transformObjects);
    return;
  }
  for (size_t i = 0; i < m_transformObjects.size(); ++i) {
    engine::Node* obj = m_transformObjects[i];
    if (obj == nullptr) continue;
    BlockView* view = obj->GetComponent<BlockView>();
    const bool last = i + 1 == m_transformObjects.size();
    if (last && view == nullptr) {
      // The power-up button goes back to its panel.
      engine::Node* panel = GetNode()->Find("img_pros");
      obj->SetParent(panel ? panel : m_powerUpPanel, true);
      continue;
    }
    obj->SetParent(m_map, true);
    if (view) view->RemoveClick();
  }
  m_transformObjects.clear();
  EventHub::EmitDoUseProps(true, m_transformObjects);
}

void GameScreen::UndoPowerUp(int type) {
  BoardModel& model = Model();
  if (model.isPlaying) return;
  if (!PlayerProfile::GetInstance().isFullGEM(PriceOf(type))) {
    // Nothing is selected on this path, so the next power-up press selects instead of cancelling.
    Shortage();
    AdCalls::Get().StopAdBreak();
    return;
  }
  model.currentPowerUp = static_cast<PowerUps>(type);
  model.m_curPropId = type;
  model.Undo();
}

void GameScreen::OnClickBlock(BlockView* block) {
  if (block == nullptr) return;
  switch (Model().currentPowerUp) {
    case PowerUps::Delete:
      hammerBreakAnim(block);
      break;
    case PowerUps::Swap:
      Model().GetBlocksToSwap(block);
      break;
    default:
      break;
  }
}

void GameScreen::hammerBreakAnim(BlockView* block) {
  BoardModel& model = Model();
  if (model.isPlaying) return;
  model.isPlaying = true;
  engine::Ref<BlockView> target(block);
  StartRoutine([this, target]() -> engine::Routine {
    BlockView* view = target.Get();
    if (view == nullptr) {
      Model().isPlaying = false;
      co_return;
    }
    const engine::Vec3 spot = view->GetNode()->GetPosition();
    if (hammerImage) {
      LiftAboveOverlay(hammerImage);
      hammerImage->SetActive(true);
      hammerImage->SetLocalPosition({0, -1000, 0});
      engine::DoLocalMove(hammerImage, Into(hammerImage->GetParent(), spot), 0.5f);
    }
    co_await engine::Wait(0.6);
    if (hammerImage && hammerImage->GetChildCount() > 0)
      engine::DoPunchRotation(hammerImage->GetChild(0), {0, 0, -40}, 0.3f, 10, 1);
    co_await engine::Wait(0.3);
    if (hammerImage) hammerImage->SetActive(false);
    if (explodeParticle) {
      LiftAboveOverlay(explodeParticle);
      explodeParticle->SetLocalPosition(Into(explodeParticle->GetParent(), spot));
      explodeParticle->SetActive(false);
      explodeParticle->SetActive(true);
      if (auto* burst = explodeParticle->GetComponentInChildren<engine::ParticleBurst>())
        burst->Play();
    }
    AudioManager::GetInstance()->PlayEffect("sound_eff_item_hammer");
    co_await engine::Wait(0.15);
    if ((view = target.Get())) {
      DeletePowerUp(view);
    } else {
      Model().isPlaying = false;
    }
    co_await engine::Wait(1.0);
    if (explodeParticle) explodeParticle->SetActive(false);
    AdCalls::Get().StartAdFromPause();
  });
}

void GameScreen::DeletePowerUp(BlockView* block) {
  BoardModel& model = Model();
  const int index = block->index;
  if (index >= 0 && index < kCells) {
    model.setNumber(index, BigNum());
    // The rising blocks take the cell over in the settle step; the smashed view leaves it now.
    if (index < static_cast<int>(blocks.size()) && blocks[static_cast<size_t>(index)] == block)
      blocks[static_cast<size_t>(index)] = nullptr;
    model.Delete(index);
  }
  block->RemoveClick();
  model.FreeBlock(block->GetNode());
  if (model.m_curPropId != 0) {
    model.m_curPropId = 0;
    model.m_isPaused = false;
    ShowPowerUpPanel(true);
    PlayerProfile::GetInstance().SpendGems(PriceOf(static_cast<int>(PowerUps::Delete)));
    if (HomeScreen* home = HomeScreen::instance()) home->RemoveListener();
  }
  model.isPlaying = false;
}
