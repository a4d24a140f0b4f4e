#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class Toast;

// Shows toasts: each new message appears on top of the live ones, which stack upwards one strip
// height (plus a gap) apart. One per scene that shows toasts; when no scene made one,
// GetInstance() makes a toast layer above everything.
class ToastManager : public engine::Component {
 public:
  static constexpr const char* kToastPrefab = "Prefabs/toast";
  static constexpr float kMoveSeconds = 0.2f;
  static constexpr int kLayerOrder = 200;
  // Where the stack starts: above the cards' buttons (popups keep theirs in their lower half,
  // the pages under their title), so a toast never lies over the button that raised it.
  static constexpr float kStackY = 480;

  static ToastManager* GetInstance();

  void Awake() override;
  void OnDestroy() override;

  // msg is a text id when isID, else the text itself.
  void Show(const std::string& msg, bool isID);
  Toast* CreatToast(const std::string& str);

  const std::vector<engine::Ref<Toast>>& Toasts() const { return ToastList; }

  std::string ToastPrefab = kToastPrefab;
  engine::Ref<engine::Node> m_parent;  // the manager's own node when unset

 private:
  void MoveAll(float duration);

  std::vector<engine::Ref<Toast>> ToastList;
};
