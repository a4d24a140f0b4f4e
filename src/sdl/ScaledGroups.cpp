#include "sdl/ScaledGroups.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Node.h"
#include "sdl/PaintHash.h"
#include "sdl/Painter.h"

namespace sdl {
namespace {

// A scale that has not changed for this many frames has come to rest.
constexpr std::uint64_t kSettleFrames = 30;
// Fewer drawings than this are cheaper drawn as they are.
constexpr std::size_t kSmallestGroup = 4;
// A picture unused this long is freed.
constexpr std::uint64_t kKeepFrames = 90;
// A group whose look changed two frames running is drawn as it is this long.
constexpr std::uint64_t kRestlessFrames = 30;

// A black see-through fill is drawn as a multiply, which has nothing to multiply in a picture of
// its own.
bool IsDimFill(const PaintItem& item) {
  const bool plain = item.sprite.empty() || item.sprite == "rect" || item.sprite == "mask";
  return item.kind == PaintItem::Kind::Image && plain && item.cornerRadius <= 0 &&
         item.color.r == 0 && item.color.g == 0 && item.color.b == 0 && item.color.a < 1;
}

// The resting transforms are found through the moving one, a rounding error away from each
// other frame by frame; snapped, the same group at rest is the same picture.
float Snap(float v, float step) {
  return std::round(v / step) * step;
}

engine::Affine Snapped(const engine::Affine& m) {
  constexpr float kLinear = 1.0f / 4096;
  constexpr float kPixel = 1.0f / 64;
  return {Snap(m.a, kLinear), Snap(m.b, kLinear), Snap(m.c, kLinear),
          Snap(m.d, kLinear), Snap(m.tx, kPixel), Snap(m.ty, kPixel)};
}

SDL_Rect Transformed(const engine::Affine& m, const engine::Rect& r) {
  const engine::Vec2 a = m.Apply({r.x, r.y});
  const engine::Vec2 b = m.Apply({r.x + r.width, r.y + r.height});
  const float x0 = std::min(a.x, b.x);
  const float y0 = std::min(a.y, b.y);
  return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
          static_cast<int>(std::ceil(std::max(a.x, b.x) - x0)),
          static_cast<int>(std::ceil(std::max(a.y, b.y) - y0))};
}

// Drawn over a transparent picture, blended colours come out multiplied by their coverage; the
// picture is drawn blended again, so its colours are divided back.
void Unpremultiply(std::vector<std::uint32_t>& pixels) {
  for (std::uint32_t& p : pixels) {
    const std::uint32_t a = p >> 24;
    if (a == 0 || a == 255) continue;
    auto channel = [a](std::uint32_t v) {
      return std::min<std::uint32_t>(255, (v * 255 + a / 2) / a);
    };
    p = (a << 24) | (channel((p >> 16) & 0xff) << 16) | (channel((p >> 8) & 0xff) << 8) |
        channel(p & 0xff);
  }
}

}  // namespace

ScaledGroups::ScaledGroups(SDL_Renderer* renderer)
    : m_renderer(renderer), m_supported(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

ScaledGroups::~ScaledGroups() {
  for (auto& [root, picture] : m_pictures)
    SDL_DestroyTexture(picture.texture);
}

void ScaledGroups::BeginFrame() {
  ++m_frame;
  m_rootOf.clear();
  m_groupsDrawn = 0;
  if (m_frame % 64 == 0) {
    std::erase_if(m_scales, [this](const auto& entry) {
      const NodeScale& n = entry.second;
      return n.seenFrame + 64 < m_frame ||
             (n.sx == 1 && n.sy == 1 && n.changedFrame + kSettleFrames < m_frame);
    });
  }
  for (auto it = m_pictures.begin(); it != m_pictures.end();) {
    if (it->second.usedFrame + kKeepFrames < m_frame) {
      SDL_DestroyTexture(it->second.texture);
      it = m_pictures.erase(it);
    } else {
      ++it;
    }
  }
}

bool ScaledGroups::IsMoving(const engine::Node* node) {
  const engine::Vec3 scale = node->GetLocalScale();
  auto it = m_scales.find(node);
  if (it == m_scales.end()) {
    if (scale.x == 1 && scale.y == 1) return false;
    m_scales.emplace(node, NodeScale{scale.x, scale.y, 0, m_frame});
    return false;
  }
  NodeScale& seen = it->second;
  if (seen.seenFrame != m_frame) {
    if (seen.sx != scale.x || seen.sy != scale.y) seen.changedFrame = m_frame;
    seen.sx = scale.x;
    seen.sy = scale.y;
    seen.seenFrame = m_frame;
  }
  return seen.changedFrame != 0 && m_frame - seen.changedFrame < kSettleFrames;
}

const engine::Node* ScaledGroups::MovingBelow(const engine::Node* node, const engine::Node* root) {
  for (const engine::Node* n = node; n != nullptr && n != root; n = n->GetParent())
    if (IsMoving(n)) return n;
  return nullptr;
}

const engine::Node* ScaledGroups::MovingRoot(const engine::Node* node) {
  if (node == nullptr || !m_supported) return nullptr;
  if (auto it = m_rootOf.find(node); it != m_rootOf.end()) return it->second;
  const engine::Node* above = MovingRoot(node->GetParent());
  const engine::Node* root = above != nullptr ? above : (IsMoving(node) ? node : nullptr);
  m_rootOf.emplace(node, root);
  return root;
}

void ScaledGroups::Collapse(std::vector<PaintItem>& items,
                            const std::vector<const engine::Node*>& roots,
                            const std::vector<bool>& nested, const engine::Affine& canvas,
                            SDL_Rect outputClip, Painter& painter, float unitPx) {
  if (!m_supported ||
      std::all_of(roots.begin(), roots.end(), [](const engine::Node* r) { return !r; })) {
    return;
  }
  // A group is one unbroken run of items under its root; a root whose drawings are interleaved
  // with others' (a sorting override) is drawn as it is. Inside the run, drawings that move on
  // their own (a pulse inside a popup) are drawn as they are, between pictures of the rest.
  std::unordered_map<const engine::Node*, int> runs;
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (roots[i] != nullptr && (i == 0 || roots[i - 1] != roots[i])) ++runs[roots[i]];
  std::vector<PaintItem> out;
  out.reserve(items.size());
  std::size_t i = 0;
  while (i < items.size()) {
    const engine::Node* root = roots[i];
    std::size_t end = i + 1;
    while (root != nullptr && end < items.size() && roots[end] == root)
      ++end;
    const bool group = root != nullptr && runs[root] == 1 && end - i >= kSmallestGroup;
    if (!group) {
      for (; i < end; ++i)
        out.push_back(std::move(items[i]));
      continue;
    }
    for (int part = 0; i < end; ++part) {
      std::size_t stop = i;
      while (stop < end && !nested[stop])
        ++stop;
      if (stop > i && Replace(items, i, stop, root, part, canvas, outputClip, painter, unitPx)) {
        out.push_back(std::move(items[i]));  // Replace left the picture there
        ++m_groupsDrawn;
      } else {
        for (std::size_t k = i; k < stop; ++k)
          out.push_back(std::move(items[k]));
      }
      for (i = stop; i < end && nested[i]; ++i)
        out.push_back(std::move(items[i]));
    }
  }
  items = std::move(out);
}

bool ScaledGroups::Replace(std::vector<PaintItem>& items, std::size_t begin, std::size_t end,
                           const engine::Node* root, int part, const engine::Affine& canvas,
                           SDL_Rect outputClip, Painter& painter, float unitPx) {
  const engine::Vec3 scale = root->GetLocalScale();
  if (std::abs(scale.x) < 1e-3f || std::abs(scale.y) < 1e-3f) return false;
  for (std::size_t k = begin; k < end; ++k)
    if (IsDimFill(items[k])) return false;
  // Output pixels as drawn -> output pixels with the root at its resting scale.
  const engine::Affine moving = canvas * root->LocalToWorld();
  const engine::Affine toRest =
      moving * engine::Affine::Compose({0, 0}, 0, {1 / scale.x, 1 / scale.y}) * moving.Inverse();

  std::vector<PaintItem> atRest(items.begin() + static_cast<std::ptrdiff_t>(begin),
                                items.begin() + static_cast<std::ptrdiff_t>(end));
  std::optional<SDL_Rect> box;
  for (PaintItem& item : atRest) {
    item.toOutput = Snapped(toRest * item.toOutput);
    if (item.clipped) {
      engine::Rect clip = item.clip;
      const engine::Vec2 a = toRest.Apply({clip.x, clip.y});
      const engine::Vec2 b = toRest.Apply({clip.x + clip.width, clip.y + clip.height});
      clip = {Snap(std::min(a.x, b.x), 1.0f / 64), Snap(std::min(a.y, b.y), 1.0f / 64),
              Snap(std::abs(b.x - a.x), 1.0f / 64), Snap(std::abs(b.y - a.y), 1.0f / 64)};
      item.clip = clip;
    }
    if (auto footprint = painter.Bounds(item, unitPx)) {
      if (box) {
        SDL_UnionRect(&*box, &footprint->box, &*box);
      } else {
        box = footprint->box;
      }
    }
  }
  SDL_Rect area;
  if (!box || SDL_IntersectRect(&*box, &outputClip, &area) != SDL_TRUE) return false;

  Fingerprint content;
  content.Add(area);
  for (const PaintItem& item : atRest)
    content.Add(HashOf(item, area, 0));
  Picture& picture = m_pictures[{root, part}];
  picture.usedFrame = m_frame;
  if (m_frame < picture.restlessUntil) return false;
  if (picture.content != content.value) {
    // A look that changes every frame would be painted twice a frame: it is drawn as it is for
    // a while.
    if (picture.builtFrame + 1 == m_frame) {
      picture.restlessUntil = m_frame + kRestlessFrames;
      return false;
    }
    if (!Paint(picture, atRest, area, painter, unitPx)) return false;
    picture.content = content.value;
    picture.builtFrame = m_frame;
  }

  // The picture's rectangle has y up, as every item's local space; it covers `area` at rest.
  engine::Affine placed;
  placed.d = -1;
  placed.tx = static_cast<float>(area.x);
  placed.ty = static_cast<float>(area.y + area.h);
  PaintItem& item = items[begin];
  item = PaintItem{};
  item.kind = PaintItem::Kind::Picture;
  item.source = root;
  item.toOutput = toRest.Inverse() * placed;
  item.rect = {0, 0, static_cast<float>(area.w), static_cast<float>(area.h)};
  item.picture = picture.texture;
  item.pictureContent = picture.content;
  return true;
}

bool ScaledGroups::Paint(Picture& picture, const std::vector<PaintItem>& atRest, SDL_Rect box,
                         Painter& painter, float unitPx) {
  if (picture.texture == nullptr || picture.width != box.w || picture.height != box.h) {
    if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
    picture.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, box.w, box.h);
    picture.width = box.w;
    picture.height = box.h;
    picture.content = 0;
    if (picture.texture == nullptr) return false;
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
  }
  SDL_Texture* before = SDL_GetRenderTarget(m_renderer);
  SDL_SetRenderTarget(m_renderer, picture.texture);
  SDL_RenderSetClipRect(m_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
  SDL_RenderClear(m_renderer);
  engine::Affine shift;
  shift.tx = static_cast<float>(-box.x);
  shift.ty = static_cast<float>(-box.y);
  for (PaintItem item : atRest) {
    item.toOutput = shift * item.toOutput;
    if (item.clipped) {
      SDL_Rect clip = Transformed(shift, item.clip);
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(m_renderer, &clip);
    } else {
      SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    painter.Draw(item, unitPx);
  }
  SDL_RenderSetClipRect(m_renderer, nullptr);
  // A band of rows at a time, so that no second copy of a large picture is held.
  constexpr int kBandRows = 32;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(box.w) * kBandRows);
  bool ok = true;
  for (int y = 0; ok && y < box.h; y += kBandRows) {
    const SDL_Rect band{0, y, box.w, std::min(kBandRows, box.h - y)};
    pixels.resize(static_cast<std::size_t>(band.w) * band.h);
    ok = SDL_RenderReadPixels(m_renderer, &band, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                              box.w * 4) == 0;
    if (!ok) break;
    Unpremultiply(pixels);
    ok = SDL_UpdateTexture(picture.texture, &band, pixels.data(), box.w * 4) == 0;
  }
  SDL_SetRenderTarget(m_renderer, before);
  return ok;
}

}  // namespace sdl
