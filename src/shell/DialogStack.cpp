/*
 * Keeps the open popups in order, the newest last, each inside a dimming mask of its own. Show
 * adds a record and grows the popup; CloseEntry removes the record at once, shrinks the popup and
 * destroys its mask when the animation ends. Openers that must not overlap another popup wait in a
 * queue, which moves on after a close has finished. Lookups first call DropDead, so records of
 * popups that vanished by themselves are gone before an answer is given.
 */
#include "shell/DialogStack.h"

#include "engine/Log.h"
#include "engine/PrefabRegistry.h"
#include "engine/SortingOverride.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "shell/DialogMask.h"
#include "shell/Popup.h"

// The popup must not be null, since its node is read here; Show checks that beforehand.
DialogEntry::DialogEntry(engine::Node* mask, Popup* shown, bool ignoreBack)
    : parent(mask), child(shown->GetNode()), popup(shown), isIgnoreBack(ignoreBack) {}

bool DialogEntry::IsAlive() const {
  engine::Node* mask = parent.Get();
  engine::Node* node = child.Get();
  return mask && node && popup && !mask->IsDestroyed() && !node->IsDestroyed();
}

DialogStack* DialogStack::GetInstance() {
  auto& world = engine::World::Current();
  // The newest living stack serves; without one a popup layer is made above the scene.
  if (DialogStack* live = world.Live<DialogStack>()) return live;
  engine::Node* layer = world.CreateNode("Dialogs");
  layer->SetAnchors({0, 0}, {1, 1});
  layer->SetSizeDelta({0, 0});
  layer->AddComponent<engine::SortingOverride>(kLayerOrder);
  return layer->AddComponent<DialogStack>();
}

PopupStack& PopupStack::Current() {
  return *DialogStack::GetInstance();
}

// Unlike Current, this never creates a stack: it gives null when there is no world or no living
// stack.
PopupStack* PopupStack::Live() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<DialogStack>() : nullptr;
}

void DialogStack::Awake() {
  GetWorld().SetLive(this);
}

void DialogStack::Start() {
  if (m_mask) return;
  m_mask = CreateMask();
  if (m_mask) m_mask->SetActive(false);
}

void DialogStack::OnDestroy() {
  GetWorld().ClearLive(this);
}

engine::Node* DialogStack::MaskParent() const {
  engine::Node* parent = m_parent.Get();
  return parent ? parent : GetNode();
}

void DialogStack::MakeModal(engine::Node* mask) {
  auto* modal = mask->GetComponent<DialogMask>();
  if (!modal) modal = mask->AddComponent<DialogMask>();
  // The mask may hang under another parent and outlive the stack, so the lookup holds a weak
  // reference and then answers null.
  modal->entryOf = [stack = engine::Ref<DialogStack>(this)](const engine::Node* held) {
    DialogStack* dialogs = stack.Get();
    return dialogs ? dialogs->EntryOfMask(held) : nullptr;
  };
}

engine::Node* DialogStack::CreateMask() {
  engine::Node* mask = GetWorld().Prefabs().Instantiate(m_maskTemplate, MaskParent());
  if (!mask) return nullptr;
  mask->SetLocalPosition({0, 0, 0});
  MakeModal(mask);
  return mask;
}

// The result points into m_children: use it at once and don't keep it across a Show, a close or
// another lookup. A closing popup has no record any more, so its mask gets null.
const DialogEntry* DialogStack::EntryOfMask(const engine::Node* mask) {
  DropDead();
  for (const DialogEntry& data : m_children)
    if (mask && data.parent.Get() == mask) return &data;
  return nullptr;
}

const DialogEntry* DialogStack::EntryOf(const Popup* popup) {
  DropDead();
  for (const DialogEntry& data : m_children)
    if (popup && data.popup.Get() == popup) return &data;
  return nullptr;
}

void DialogStack::Show(Popup* popup, bool ignoreBack, const std::string& soundName) {
  engine::Node* obj = popup ? popup->GetNode() : nullptr;
  if (!obj || obj->IsDestroyed()) {
    engine::Log::Error("DialogStack: nothing to show");
    return;
  }
  DropDead();
  for (const DialogEntry& data : m_children) {
    if (data.child.Get() == obj) {
      engine::Log::Warning("DialogStack: popup " + obj->GetName() + " is already open");
      return;
    }
  }
  engine::Node* mask = CreateMask();
  if (!mask) {
    // Without the template the popup still opens, in a plain full-screen holder.
    mask = GetWorld().CreateNode("mask", MaskParent());
    mask->SetAnchors({0, 0}, {1, 1});
    mask->SetSizeDelta({0, 0});
    MakeModal(mask);
  }
  mask->GetComponent<DialogMask>()->onStack = true;
  mask->SetActive(true);
  obj->SetParent(mask, false);
  obj->SetActive(true);
  // Starts from nothing so that the tween below has something to grow; OutBack overshoots full
  // size a little before settling.
  obj->SetLocalScale(0.0f);

  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::DoScale(obj, 1.0f, kShowDuration).SetEase(engine::Ease::OutBack));
  // With the mask as its target, the opening animation is among those that KillTweens(mask) ends
  // in CloseEntry.
  seq.SetTarget(mask);

  m_children.emplace_back(mask, popup, ignoreBack);
  if (!soundName.empty()) AudioManager::GetInstance()->PlayEffect(soundName);
}

// Closes the newest popup. On an empty stack the callback is dropped, not called.
void DialogStack::Close(std::function<void()> callfunc) {
  DropDead();
  if (m_children.empty()) return;
  CloseEntry(m_children.size() - 1, std::move(callfunc));
}

// Accepts the popup's node or anything inside it, such as a button, by walking up the parents. The
// search runs from the newest popup down; a null or unrelated node gives false and the callback is
// not run.
bool DialogStack::CloseDialog(const engine::Node* node, std::function<void()> callfunc) {
  DropDead();
  for (size_t i = m_children.size(); i-- > 0;) {
    const engine::Node* child = m_children[i].child.Get();
    for (const engine::Node* n = node; n; n = n->GetParent()) {
      if (n == child) {
        CloseEntry(i, std::move(callfunc));
        return true;
      }
    }
  }
  return false;
}

void DialogStack::CloseEntry(size_t index, std::function<void()> callfunc) {
  // A copy, because the erase below destroys the record while the animation still needs its
  // references.
  DialogEntry data = m_children[index];
  m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));

  engine::Node* popup = data.child.Get();
  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::DoScale(popup, 0.0f, kCloseDuration).SetEase(engine::Ease::InBack));
  // The target is the stack's own node, not the popup or mask, whose tweens are killed on
  // completion.
  seq.SetTarget(GetNode());
  // The record is already gone, so IsShow may be false while the popup is still shrinking; this
  // count keeps queued popups back until then.
  ++m_closing;
  seq.OnComplete([this, data, callback = std::move(callfunc)] {
    --m_closing;
    if (engine::Node* child = data.child.Get()) engine::KillTweens(child);
    if (engine::Node* mask = data.parent.Get()) {
      engine::KillTweens(mask);
      mask->Destroy();
    }
    // Runs before the queue moves on: if the callback opens a popup, OpenNextWaiting sees it and
    // the waiting ones stay put.
    if (callback) callback();
    OpenNextWaiting();
  });
  AudioManager::GetInstance()->PlayEffect("sound_eff_popup");
}

bool DialogStack::IsShow() {
  DropDead();
  return !m_children.empty();
}

void DialogStack::ShowWhenFree(std::function<void()> open) {
  if (!open) return;
  // Opens at once only if nothing is waiting either, so a newcomer can't overtake the queue.
  if (m_waiting.empty() && m_closing == 0 && !IsShow()) {
    open();
    return;
  }
  m_waiting.push_back(std::move(open));
}

void DialogStack::OpenNextWaiting() {
  // m_nextDue allows one pending call at a time, so two closes in quick succession don't release
  // two popups.
  if (m_waiting.empty() || m_nextDue || m_closing > 0 || IsShow()) return;
  m_nextDue = true;
  engine::DelayedCall(
      kQueuedPause,
      [this] {
        m_nextDue = false;
        // Something else may have opened during the pause: the turn waits for it.
        if (m_waiting.empty() || m_closing > 0 || IsShow()) return;
        // Taken off the queue before it runs, because the opener may itself call ShowWhenFree and
        // change m_waiting.
        std::function<void()> open = std::move(m_waiting.front());
        m_waiting.pop_front();
        open();
      },
      GetNode())
      .BindTo(this);
}

bool DialogStack::TopIgnoresBack() {
  DropDead();
  return !m_children.empty() && m_children.back().isIgnoreBack;
}

Popup* DialogStack::TopPopup() {
  DropDead();
  return m_children.empty() ? nullptr : m_children.back().popup.Get();
}

engine::Node* DialogStack::Top() {
  DropDead();
  return m_children.empty() ? nullptr : m_children.back().child.Get();
}

int DialogStack::Count() {
  DropDead();
  return static_cast<int>(m_children.size());
}

// A popup that destroyed itself without Close leaves no record behind (the back key and IsShow
// must not see a popup that is gone) and no empty mask dimming the screen.
void DialogStack::DropDead() {
  // This can shift positions in m_children, so an index must be taken after the call, as Close and
  // CloseDialog do.
  std::erase_if(m_children, [](const DialogEntry& data) {
    if (data.IsAlive()) return false;
    if (engine::Node* mask = data.parent.Get(); mask && !mask->IsDestroyed()) mask->Destroy();
    return true;
  });
}
