#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "sdl/PaintItem.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Node;
class World;
}  // namespace engine

namespace sdl {

class Painter;
class ScaledGroups;

// Draws the world's node tree onto an SDL renderer: takes the engine's draw order (layers,
// fading-group alpha), resolves every image, text and particle into paint items through the
// letterbox of the output, and paints them over a background with bars around the canvas.
// Prepare() also returns a fingerprint of what would be drawn, so the window can skip frames in
// which nothing visible changed, and finds what changed since the last prepared frame: every
// drawing that appeared, went, moved or looks different marks its output rectangle (before and
// after) dirty, whatever node or component it came from. RenderChanges() then repaints only
// those rectangles, on an output that still holds the last frame. Owned by the window or the
// off-screen screenshot.
class NodeRenderer {
 public:
  NodeRenderer(SDL_Renderer* renderer, const std::string& assetsDir);
  ~NodeRenderer();
  NodeRenderer(const NodeRenderer&) = delete;
  NodeRenderer& operator=(const NodeRenderer&) = delete;

  // Resolves the frame for an output of the fitted size; returns its fingerprint.
  std::uint64_t Prepare(engine::World& world, const engine::CanvasFit& fit);
  // Clears the output and paints what Prepare resolved.
  void Render();
  // Repaints only what changed since the last rendered frame (everything after Invalidate, a
  // new output size or on the first frame); returns the rectangles painted, in output pixels.
  const std::vector<SDL_Rect>& RenderChanges();
  // The output no longer holds the last frame (a new target, an exposed window).
  void Invalidate();
  // The rectangles the next RenderChanges() paints.
  const std::vector<SDL_Rect>& DirtyRects() const { return m_dirty; }
  // Lets RenderChanges() keep the drawings that have not changed for a while in a picture of
  // their own, in the output's pixel format: a repainted rectangle then starts from a copy of
  // it instead of drawing everything beneath what moves. False when the renderer cannot.
  bool UseStillLayer(std::uint32_t pixelFormat);
  // How many drawings the still layer holds (for tests and benchmarks).
  int StillDrawings() const;
  // Prepare + Render.
  void RenderWorld(engine::World& world, const engine::CanvasFit& fit);

  const std::vector<PaintItem>& Items() const { return m_items; }
  Painter& GetPainter() { return *m_painter; }
  ScaledGroups& Groups() { return *m_groups; }

  // The colour behind the canvas. The letterbox bars continue the backdrop: the lowest opaque
  // drawing that covers the whole canvas, its colour or its picture stretched to cover the
  // output; this colour when there is none.
  engine::Color background{0.13f, 0.16f, 0.26f, 1};

  // Removes rich-text marks (<color=..>, <b>, <size=..>); gives the colour of a mark that wraps
  // the whole text, and the coloured byte ranges of the plain text.
  static std::string StripRichText(const std::string& text, engine::Color* wholeColour,
                                   std::vector<TextStyle::Span>* spans = nullptr);

 private:
  // Where an item's pixels go and a hash of how they look; hash 0 draws nothing.
  struct Shape {
    std::uint64_t hash = 0;
    SDL_Rect bounds{0, 0, 0, 0};
    bool stretched = false;
    int unchangedFrames = 0;
    bool still = false;  // held by the still layer
  };
  enum class Layer { All, StillOnly, MovingOverStill };
  std::uint64_t FindChanges();
  void AddDirty(SDL_Rect rect);
  void KeepStretchedDrawingsWhole(std::vector<SDL_Rect>& rects, bool stillOnly);
  void FindBackdrop();
  void PaintBars(const SDL_Rect& region);
  void PaintRegion(const SDL_Rect& region, Layer layer = Layer::All);
  void SortStillDrawings();
  void RepairStillLayer();

  std::unique_ptr<Painter> m_painter;
  std::unique_ptr<ScaledGroups> m_groups;
  SDL_Renderer* m_renderer;
  std::vector<PaintItem> m_items;
  // Of m_items while they are gathered: the node whose moving scale groups them, and whether
  // they move on their own inside that group.
  std::vector<const engine::Node*> m_itemRoots;
  std::vector<bool> m_itemNested;
  std::vector<Shape> m_shapes;    // of m_items
  std::vector<Shape> m_previous;  // of the frame before
  std::vector<SDL_Rect> m_dirty;
  bool m_fullRepaint = true;
  SDL_Texture* m_still = nullptr;  // the still layer, output-sized
  std::uint32_t m_stillFormat = 0;
  int m_stillWidth = 0;
  int m_stillHeight = 0;
  std::vector<SDL_Rect> m_stillRepairs;  // where the layer's pixels no longer match its set
  // The drawing the bars continue (-1: none) and the look of the bars last painted.
  int m_backdrop = -1;
  std::uint64_t m_barsLook = 0;
  engine::CanvasFit m_fit;
};

}  // namespace sdl
