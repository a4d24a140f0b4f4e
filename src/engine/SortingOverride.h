#pragma once

#include "engine/Component.h"

namespace engine {

class Node;

// Lifts its subtree into a draw layer of its own: layers draw in ascending order (the default
// layer is 0), tree order inside a layer. Input follows the same order (the top-most layer is hit
// first). Removing the component puts the subtree back where the tree puts it.
class SortingOverride : public Component {
 public:
  explicit SortingOverride(int order = 0) : m_order(order) {}

  int GetOrder() const { return m_order; }
  void SetOrder(int order) { m_order = order; }
  bool GetOverride() const { return m_override; }
  void SetOverride(bool on) { m_override = on; }

  // The layer a node draws in: the order of the nearest enabled override at or above it, else 0.
  static int LayerAt(const Node* node);

 private:
  int m_order;
  bool m_override = true;
};

}  // namespace engine
