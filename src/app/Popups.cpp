#include "app/Popups.h"

#include <vector>

#include "engine/Node.h"
#include "engine/World.h"
#include "screen/Finish.h"
#include "screen/G00203.h"
#include "screen/G00204.h"
#include "screen/G00205.h"
#include "screen/G00206.h"
#include "screen/GetGems.h"
#include "screen/LevelUp.h"
#include "screen/NewBlockCreated.h"
#include "shell/Confirm.h"
#include "shell/DialogManager.h"
#include "shell/Pause.h"
#include "shell/Restart.h"

namespace app {
namespace {

template <class T>
T* Live() {
  engine::World* world = engine::World::TryCurrent();
  if (!world) return nullptr;
  std::vector<T*> found = world->FindComponents<T>();
  return found.empty() ? nullptr : found.back();
}

engine::Node* DialogTop() {
  DialogManager* dialogs = DialogManager::GetInstance();
  return dialogs && dialogs->IsShow() ? dialogs->Top() : nullptr;
}

// The kind of popup on node, None when it is none of the game's.
PopupKind KindOf(engine::Node* node) {
  if (!node) return PopupKind::None;
  if (node->GetComponentInChildren<Finish>()) return PopupKind::Continue;
  if (node->GetComponentInChildren<G00203>()) return PopupKind::GameOver;
  if (node->GetComponentInChildren<NewBlockCreated>()) return PopupKind::NewHighest;
  if (node->GetComponentInChildren<G00204>()) return PopupKind::NumberAdded;
  if (node->GetComponentInChildren<G00205>()) return PopupKind::NumberRemoved;
  if (node->GetComponentInChildren<G00206>()) return PopupKind::DoubleIt;
  if (node->GetComponentInChildren<LevelUp>()) return PopupKind::LevelUp;
  if (node->GetComponentInChildren<GetGems>()) return PopupKind::GetGems;
  if (node->GetComponentInChildren<Pause>()) return PopupKind::Pause;
  if (node->GetComponentInChildren<Restart>()) return PopupKind::Restart;
  if (node->GetComponentInChildren<Confirm>()) return PopupKind::Confirm;
  return PopupKind::None;
}

// Runs the answer of the top popup's kind; false when nothing is open to answer.
template <class Answer>
bool AnswerTop(Answer&& answer) {
  const PopupKind kind = TopPopup();
  if (kind == PopupKind::None) return false;
  engine::Node* top = DialogTop();
  auto find = [top]<class T>(T*) -> T* {
    if (top)
      if (T* on = top->GetComponentInChildren<T>()) return on;
    return Live<T>();
  };
  return answer(kind, find);
}

}  // namespace

const char* PopupName(PopupKind kind) {
  switch (kind) {
    case PopupKind::None:
      return "none";
    case PopupKind::Continue:
      return "continue";
    case PopupKind::GameOver:
      return "game over";
    case PopupKind::NewHighest:
      return "new highest";
    case PopupKind::NumberAdded:
      return "number added";
    case PopupKind::NumberRemoved:
      return "number removed";
    case PopupKind::DoubleIt:
      return "double it";
    case PopupKind::LevelUp:
      return "level up";
    case PopupKind::GetGems:
      return "free gems";
    case PopupKind::Pause:
      return "pause";
    case PopupKind::Restart:
      return "restart";
    case PopupKind::Confirm:
      return "confirm";
    case PopupKind::Other:
      return "other";
  }
  return "other";
}

PopupKind TopPopup() {
  // The free-gems offer opens over the dialog that ran short.
  if (GetGems::instance()) return PopupKind::GetGems;
  if (engine::Node* top = DialogTop()) {
    const PopupKind kind = KindOf(top);
    return kind == PopupKind::None ? PopupKind::Other : kind;
  }
  // Notices and offers that keep their own mask beside the dialog stack.
  if (Live<G00206>()) return PopupKind::DoubleIt;
  if (Live<G00205>()) return PopupKind::NumberRemoved;
  if (Live<G00204>()) return PopupKind::NumberAdded;
  if (Live<LevelUp>()) return PopupKind::LevelUp;
  if (NewBlockCreated::instance()) return PopupKind::NewHighest;
  if (Finish::instance()) return PopupKind::Continue;
  return PopupKind::None;
}

bool PressMainButton() {
  return AnswerTop([](PopupKind kind, auto find) {
    switch (kind) {
      case PopupKind::Continue:
        if (Finish* p = find(static_cast<Finish*>(nullptr))) return p->OnClickCoin(), true;
        break;
      case PopupKind::GameOver:
        if (G00203* p = find(static_cast<G00203*>(nullptr))) return p->OnClickAgain(), true;
        break;
      case PopupKind::NewHighest:
        // The plain claim: the doubled one needs a video, which a desktop rarely has.
        if (NewBlockCreated* p = find(static_cast<NewBlockCreated*>(nullptr)))
          return p->OnNoClicked(), true;
        break;
      case PopupKind::NumberAdded:
        if (G00204* p = find(static_cast<G00204*>(nullptr))) return p->Continue(), true;
        break;
      case PopupKind::NumberRemoved:
        if (G00205* p = find(static_cast<G00205*>(nullptr))) return p->Continue(), true;
        break;
      case PopupKind::DoubleIt:
        if (G00206* p = find(static_cast<G00206*>(nullptr))) return p->DoubleIt(), true;
        break;
      case PopupKind::LevelUp:
        if (LevelUp* p = find(static_cast<LevelUp*>(nullptr))) return p->OnClickOK(), true;
        break;
      case PopupKind::GetGems:
        if (GetGems* p = find(static_cast<GetGems*>(nullptr))) return p->Get(), true;
        break;
      case PopupKind::Pause:
        if (Pause* p = find(static_cast<Pause*>(nullptr))) return p->OnClickContinue(), true;
        break;
      case PopupKind::Restart:
        if (Restart* p = find(static_cast<Restart*>(nullptr))) return p->OnClickYes(), true;
        break;
      case PopupKind::Confirm:
        if (Confirm* p = find(static_cast<Confirm*>(nullptr))) return p->OnClickOk(), true;
        break;
      case PopupKind::None:
      case PopupKind::Other:
        break;
    }
    return false;
  });
}

bool DeclinePopup() {
  return AnswerTop([](PopupKind kind, auto find) {
    switch (kind) {
      case PopupKind::Continue:
        if (Finish* p = find(static_cast<Finish*>(nullptr))) return p->OnClickAgain(), true;
        break;
      case PopupKind::GameOver:
        if (G00203* p = find(static_cast<G00203*>(nullptr))) return p->OnClickAgain(), true;
        break;
      case PopupKind::NewHighest:
        if (NewBlockCreated* p = find(static_cast<NewBlockCreated*>(nullptr)))
          return p->OnNoClicked(), true;
        break;
      case PopupKind::NumberAdded:
        if (G00204* p = find(static_cast<G00204*>(nullptr))) return p->Continue(), true;
        break;
      case PopupKind::NumberRemoved:
        if (G00205* p = find(static_cast<G00205*>(nullptr))) return p->Continue(), true;
        break;
      case PopupKind::DoubleIt:
        if (G00206* p = find(static_cast<G00206*>(nullptr))) return p->NoThanks(), true;
        break;
      case PopupKind::LevelUp:
        if (LevelUp* p = find(static_cast<LevelUp*>(nullptr))) return p->OnClickOK(), true;
        break;
      case PopupKind::GetGems:
        if (GetGems* p = find(static_cast<GetGems*>(nullptr))) return p->NoThanks(), true;
        break;
      case PopupKind::Pause:
        if (Pause* p = find(static_cast<Pause*>(nullptr))) return p->OnClickContinue(), true;
        break;
      case PopupKind::Restart:
        if (Restart* p = find(static_cast<Restart*>(nullptr))) return p->OnClickNo(), true;
        break;
      case PopupKind::Confirm:
      case PopupKind::Other:
        if (DialogManager* dialogs = DialogManager::GetInstance(); dialogs && dialogs->IsShow()) {
          dialogs->Close();
          return true;
        }
        break;
      case PopupKind::None:
        break;
    }
    return false;
  });
}

}  // namespace app
