/*
 * Turns a message into a toast node and keeps the live toasts stacked, oldest lowest. Show
 * resolves the text; CreatToast instantiates the template, appends to ToastList and starts the
 * fade, and MoveAll then sends each toast to the height of its list position. The toast's finish
 * callback takes it out of the list again.
 */
#include "shell/ToastManager.h"

#include "engine/Log.h"
#include "engine/PrefabRegistry.h"
#include "engine/SortingOverride.h"
#include "engine/World.h"
#include "progress/Language.h"
#include "shell/DialogStack.h"
#include "shell/Toast.h"

// Popups draw in the dialog layer and lift their effects (confetti, the black fade) less than a
// hundred above it.
static_assert(ToastManager::kLayerOrder >= DialogStack::kLayerOrder + 100,
              "toasts draw above every popup");

ToastManager* ToastManager::GetInstance() {
  auto& world = engine::World::Current();
  if (ToastManager* live = world.Live<ToastManager>()) return live;
  engine::Node* layer = world.CreateNode("Toasts");
  layer->SetAnchors({0, 0}, {1, 1});
  layer->SetSizeDelta({0, 0});
  layer->AddComponent<engine::SortingOverride>(kLayerOrder);
  engine::Node* holder = world.CreateNode("toast_parent", layer);
  holder->SetLocalPosition({0, kStackY, 0});
  auto* manager = layer->AddComponent<ToastManager>();
  manager->m_parent = holder;
  return manager;
}

void ToastManager::Awake() {
  GetWorld().SetLive(this);
}

void ToastManager::OnDestroy() {
  GetWorld().ClearLive(this);
}

void ToastManager::Show(const std::string& msg, bool isID) {
  CreatToast(isID ? Language::GetText(msg) : msg);
}

Toast* ToastManager::CreatToast(const std::string& str) {
  engine::Node* parent = m_parent.Get();
  if (!parent) parent = GetNode();
  engine::Node* node = GetWorld().Prefabs().Instantiate(ToastPrefab, parent);
  if (!node) return nullptr;
  Toast* toast = node->GetComponent<Toast>();
  if (!toast) {
    engine::Log::Error("toast template without a Toast: " + ToastPrefab);
    node->Destroy();
    return nullptr;
  }
  node->SetLocalPosition({0, 0, 0});
  // Appended last, so it gets the highest index and lands on top: with strips 60 high, two live
  // toasts go to y 70 and 140.
  ToastList.emplace_back(toast);
  // The toast's own fade calls back; it may outlive the manager's component.
  engine::Ref<ToastManager> self(this);
  // The pointer is only compared, never dereferenced. Removal moves nothing: the others keep their
  // height until the next CreatToast.
  toast->Init(str, [self, toast] {
    if (ToastManager* manager = self.Get()) {
      std::erase_if(manager->ToastList,
                    [toast](const engine::Ref<Toast>& ref) { return !ref || ref.Get() == toast; });
    }
  });
  MoveAll(kMoveSeconds);
  return toast;
}

void ToastManager::MoveAll(float duration) {
  // Dead references go first: the loop dereferences every entry, and its index sets the height.
  std::erase_if(ToastList, [](const engine::Ref<Toast>& ref) { return !ref; });
  for (std::size_t i = 0; i < ToastList.size(); ++i)
    ToastList[i]->MoveTo(static_cast<int>(i), duration);
}
