#pragma once

#include "engine/Component.h"

namespace engine {

class Node;

// Fades and gates a whole subtree: its alpha multiplies into every graphic below; with
// blocksInput false nothing below is a hit target; with interactable false the controls below
// take no clicks. ignoreParentGroups stops the walk to enclosing groups.
class FadingGroup : public Component {
 public:
  float GetAlpha() const { return m_alpha; }
  void SetAlpha(float alpha);
  bool GetBlocksInput() const { return m_blocksInput; }
  void SetBlocksInput(bool blocks) { m_blocksInput = blocks; }
  bool IsInteractable() const { return m_interactable; }
  void SetInteractable(bool on) { m_interactable = on; }
  bool GetIgnoreParentGroups() const { return m_ignoreParentGroups; }
  void SetIgnoreParentGroups(bool on) { m_ignoreParentGroups = on; }

  // Product of the alphas of the enabled groups on the node and its ancestors.
  static float AlphaAt(const Node* node);
  static bool BlocksInputAt(const Node* node);
  static bool InteractableAt(const Node* node);

 private:
  float m_alpha = 1;
  bool m_blocksInput = true;
  bool m_interactable = true;
  bool m_ignoreParentGroups = false;
};

}  // namespace engine
