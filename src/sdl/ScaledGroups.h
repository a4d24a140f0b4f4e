#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "sdl/PaintItem.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Node;
}

namespace sdl {

class Painter;

// Pictures of groups of drawings whose common parent's scale is moving: a popup that grows in,
// a panel that shrinks away. The drawings under that node are painted once, at the parent's
// resting scale, into a picture of their own, and every frame of the animation draws that one
// picture through the moving scale, instead of every drawing of the group stretched anew. The
// picture is made again only when what the group shows changes; a group whose look changes
// every frame is drawn as it is. A scale that has held still for a while ends the group. Owned by
// the NodeRenderer, one per SDL renderer.
class ScaledGroups {
 public:
  explicit ScaledGroups(SDL_Renderer* renderer);
  ~ScaledGroups();
  ScaledGroups(const ScaledGroups&) = delete;
  ScaledGroups& operator=(const ScaledGroups&) = delete;

  // Once per prepared frame, before the first MovingRoot.
  void BeginFrame();
  // The outermost node at or above `node` whose scale changed within the last frames; null when
  // none. A node seen for the first time is not moving yet.
  const engine::Node* MovingRoot(const engine::Node* node);
  // A node at or above `node`, below `root`, whose scale moves too; null when none.
  const engine::Node* MovingBelow(const engine::Node* node, const engine::Node* root);
  // Replaces the drawings of each group (`roots[i]` is MovingRoot of items[i]'s node, and
  // `nested[i]` whether it also moves below that root) by picture items. `canvas` maps canvas
  // space to output pixels; `outputClip` is the canvas in output pixels.
  void Collapse(std::vector<PaintItem>& items, const std::vector<const engine::Node*>& roots,
                const std::vector<bool>& nested, const engine::Affine& canvas, SDL_Rect outputClip,
                Painter& painter, float unitPx);
  // How many groups were drawn as one picture in the last frame (for tests and benchmarks).
  int GroupsDrawn() const { return m_groupsDrawn; }

 private:
  struct NodeScale {
    float sx = 1;
    float sy = 1;
    std::uint64_t changedFrame = 0;
    std::uint64_t seenFrame = 0;
  };
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t content = 0;
    std::uint64_t builtFrame = 0;
    std::uint64_t usedFrame = 0;
    std::uint64_t restlessUntil = 0;
  };
  using PictureKey = std::pair<const engine::Node*, int>;  // the root and the part of its run
  struct KeyHash {
    std::size_t operator()(const PictureKey& key) const {
      return std::hash<const void*>()(key.first) * 31 + static_cast<std::size_t>(key.second);
    }
  };
  bool IsMoving(const engine::Node* node);
  // The group's items at rest replaced by their picture; false when it is drawn as it is.
  bool Replace(std::vector<PaintItem>& items, std::size_t begin, std::size_t end,
               const engine::Node* root, int part, const engine::Affine& canvas,
               SDL_Rect outputClip, Painter& painter, float unitPx);
  bool Paint(Picture& picture, const std::vector<PaintItem>& atRest, SDL_Rect box, Painter& painter,
             float unitPx);

  SDL_Renderer* m_renderer;
  bool m_supported = false;
  std::uint64_t m_frame = 1;
  int m_groupsDrawn = 0;
  std::unordered_map<const engine::Node*, NodeScale> m_scales;
  std::unordered_map<const engine::Node*, const engine::Node*> m_rootOf;  // this frame's answers
  std::unordered_map<PictureKey, Picture, KeyHash> m_pictures;
};

}  // namespace sdl
