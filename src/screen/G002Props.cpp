// The game screen's power-up side: selection and cancel, the hand-over of the blocks to the
// home screen's overlay, the tap on a block, the hammer and its payment, and the undo button.
#include <string>

#include "board/BoardHooks.h"
#include "board/M002.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/Routine.h"
#include "engine/SortingOverride.h"
#include "engine/Tween.h"
#include "progress/AudioManager.h"
#include "progress/GM.h"
#include "progress/GlobalEventHandle.h"
#include "screen/G002.h"
#include "screen/G00201.h"
#include "shell/AdCalls.h"
#include "shell/MainScene.h"
#include "shell/ToastManager.h"

namespace {

// Above the home screen's power-up overlay, below the popups.
constexpr int kHammerLayer = 40;

// Asks the hooks on each call, so the check before a selection and the later charge each use the
// price of that moment.
int32_t PriceOf(int type) {
  return BoardHooks::Get().PowerUpPrice(static_cast<PowerUps>(type));
}

void Shortage() {
  ToastManager::GetInstance()->Show("TXT_NO_50001", true);
  if (MainScene* home = MainScene::instance()) home->onClickBottom("shop02");
}

// Adds the override once; on later hammers the node already has it and is left alone.
void LiftAboveOverlay(engine::Node* node) {
  if (node && node->GetComponent<engine::SortingOverride>() == nullptr)
    node->AddComponent<engine::SortingOverride>(kHammerLayer);
}

// A point of `from`'s space in `to`'s space.
engine::Vec3 Into(engine::Node* to, engine::Vec3 worldPoint) {
  // With no target space the world point comes back unchanged, z included; otherwise x and y are
  // converted and z becomes 0.
  if (to == nullptr) return worldPoint;
  const engine::Vec2 local = to->InverseTransformPoint({worldPoint.x, worldPoint.y});
  return {local.x, local.y, 0};
}

}  // namespace

// Works as a toggle: with nothing selected a press selects, and with a power-up selected a press
// cancels, whichever type was pressed. Presses are ignored while a move plays or before the board
// has started.
void G002::OnClickProp(int type) {
  M002& model = Model();
  if (model.isPlaying || !model.m_isStart) return;
  model.currentPowerUp = static_cast<PowerUps>(type);
  if (model.m_curPropId != 0) {
    // A second press cancels; nothing was paid for the selection.
    model.m_curPropId = 0;
    model.m_isPuase = false;
    ControlPropsPannel(true);
    model.ClearSwap();
    AdCalls::Get().StartAdFromPause();
    return;
  }
  if (GM::GetInstance().isFullGEM(PriceOf(type))) {
    // Must be set before ControlPropsPannel(false), which builds the button's path from it: type 2
    // gives "img_pros/item2".
    model.m_curPropId = type;
    model.m_isPuase = true;
    ControlPropsPannel(false);
  } else {
    Shortage();
  }
  AdCalls::Get().StopAdBreak();
}

// False gathers the blocks, and the pressed button, into m_tranformObjs and announces them; true
// puts the same objects back under their own parents. The list carries the state between the two
// calls.
void G002::ControlPropsPannel(bool isDel) {
  M002& model = Model();
  if (!isDel) {
    for (G00201* view : blocks) {
      if (view == nullptr) continue;
      view->AddClickListener();
      m_tranformObjs.push_back(view->GetNode());
    }
    // The button has to go in after the blocks, because the way back recognises it as the last
    // entry without a G00201. Undo adds no button, so there the last entry is a block and returns
    // to the map.
    if (model.m_curPropId != static_cast<int>(PowerUps::Undo)) {
      const std::string path = "img_pros/item" + std::to_string(model.m_curPropId);
      if (engine::Node* item = GetNode()->Find(path)) m_tranformObjs.push_back(item);
    }
    GlobalEventHandle::EmitDoUseProps(false, m_tranformObjs);
    return;
  }
  for (size_t i = 0; i < m_tranformObjs.size(); ++i) {
    engine::Node* obj = m_tranformObjs[i];
    if (obj == nullptr) continue;
    G00201* view = obj->GetComponent<G00201>();
    const bool last = i + 1 == m_tranformObjs.size();
    if (last && view == nullptr) {
      // The power-up button goes back to its panel.
      engine::Node* panel = GetNode()->Find("img_pros");
      obj->SetParent(panel ? panel : m_pannel_props, true);
      continue;
    }
    obj->SetParent(m_map, true);
    if (view) view->RemoveClick();
  }
  // Emptied before the event, so its handlers receive an empty list and the next selection starts
  // from nothing.
  m_tranformObjs.clear();
  GlobalEventHandle::EmitDoUseProps(true, m_tranformObjs);
}

// Undo needs no block to be picked, so it runs the model at once and never goes through
// ControlPropsPannel.
void G002::UndoPowerUp(int type) {
  M002& model = Model();
  if (model.isPlaying) return;
  if (!GM::GetInstance().isFullGEM(PriceOf(type))) {
    // Nothing is selected on this path, so the next power-up press selects instead of cancelling.
    Shortage();
    AdCalls::Get().StopAdBreak();
    return;
  }
  model.currentPowerUp = static_cast<PowerUps>(type);
  model.m_curPropId = type;
  model.Undo();
}

// The selected power-up decides what a tap on a block means; with a type other than Delete or Swap
// the tap does nothing.
void G002::OnClickBlock(G00201* block) {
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

// Takes isPlaying for the length of the animation. DeletePowerUp gives it back, or the routine
// itself if the view has gone; a path that kept it would leave the power-ups refusing presses. The
// hammer flies 0.5 seconds, swings after 0.6, the burst comes at 0.9 and the block goes at 1.05.
void G002::hammerBreakAnim(G00201* block) {
  M002& model = Model();
  if (model.isPlaying) return;
  model.isPlaying = true;
  // The view can be destroyed during the waits, so it is held by a Ref and fetched again before
  // use.
  engine::Ref<G00201> target(block);
  StartRoutine([this, target]() -> engine::Routine {
    G00201* view = target.Get();
    if (view == nullptr) {
      Model().isPlaying = false;
      co_return;
    }
    // Read before the first wait, so hammer and burst share one spot even if the block moves or
    // vanishes meanwhile.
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
      // Switching off and on again restarts a burst node still active from an earlier hammer.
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

// Clears the cell in the model, releases the view, then closes the selection and takes the
// payment. An index outside the board skips the model part, but the view is still released.
void G002::DeletePowerUp(G00201* block) {
  M002& model = Model();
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
  // Payment waits until the block is gone and is taken just while a selection is open. The price
  // is asked for Delete by name, since m_curPropId is already 0 by then.
  if (model.m_curPropId != 0) {
    model.m_curPropId = 0;
    model.m_isPuase = false;
    ControlPropsPannel(true);
    GM::GetInstance().ConsumeGEM(PriceOf(static_cast<int>(PowerUps::Delete)));
    if (MainScene* home = MainScene::instance()) home->RemoveListener();
  }
  model.isPlaying = false;
}
