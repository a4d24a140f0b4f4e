/*
 * Turns the world's draw list into flat paint items in output pixels, works out which pixels
 * differ from the last painted frame, and paints them with SDL. Prepare gathers the items, groups
 * them, and lets FindChanges build one shape for each item and compare it with m_previous. Render
 * or RenderChanges must follow to put the result on the output; both store the shapes as
 * m_previous, so a prepared frame that is not painted leaves the comparison base as it was.
 * m_items and m_shapes run in parallel by index, and the painting code relies on that. When the
 * still layer is on, its repairs are painted before any dirty rectangle is copied from it.
 */
#include "sdl/NodeRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "engine/DrawOrder.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "sdl/PaintHash.h"
#include "sdl/Painter.h"
#include "sdl/ScaledGroups.h"

namespace sdl {
namespace {

// Adds a rectangle to a set: overlapping or touching ones become one, many small ones their
// union.
void AddRect(std::vector<SDL_Rect>& rects, SDL_Rect rect) {
  constexpr std::size_t kMaxRects = 24;
  // Absorbing a neighbour enlarges rect, which may then touch rectangles already passed over, so
  // the search starts again after each merge. Leaving the inner loop at once also matters because
  // erase invalidates the iterator.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects.begin(); it != rects.end(); ++it) {
      // The margin joins rectangles less than 4 pixels apart. With {0,0,10,10} stored, {13,0,5,5}
      // meets the grown right edge at 14 and the two become {0,0,18,10}, while one starting at x
      // 14 stays separate.
      SDL_Rect grown{it->x - 4, it->y - 4, it->w + 8, it->h + 8};
      if (SDL_HasIntersection(&grown, &rect) == SDL_TRUE) {
        SDL_UnionRect(&*it, &rect, &rect);
        rects.erase(it);
        merged = true;
        break;
      }
    }
  }
  rects.push_back(rect);
  // The 25th separate rectangle collapses the set into a single union, trading some extra painted
  // area for fewer passes over the item list.
  if (rects.size() > kMaxRects) {
    SDL_Rect all = rects.front();
    for (const SDL_Rect& r : rects)
      SDL_UnionRect(&all, &r, &all);
    rects.assign(1, all);
  }
}

// Change detection and painting both take their clip from here, so a shape's bounds agree with the
// pixels that PaintRegion lets through.
SDL_Rect CanvasClip(const engine::Rect& view) {
  return {static_cast<int>(std::floor(view.x)), static_cast<int>(std::floor(view.y)),
          static_cast<int>(std::ceil(view.width)), static_cast<int>(std::ceil(view.height))};
}

// The negative d turns y upside down, and the translation puts the canvas origin at the middle of
// the viewport. With scale 0.5 and a viewport of {0,0,540,960}, canvas point (100, 200) lands at
// 270 + 50 = 320 and 480 - 100 = 380.
engine::Affine CanvasToOutput(const engine::CanvasFit& fit) {
  engine::Rect view = fit.Viewport();
  engine::Affine t;
  t.a = fit.Scale();
  t.d = -fit.Scale();
  t.tx = view.x + view.width * 0.5f;
  t.ty = view.y + view.height * 0.5f;
  return t;
}

struct NamedColour {
  const char* name;
  unsigned rgb;
};
// Names are compared exactly, so a tag must use the lower-case spelling listed here.
constexpr NamedColour kColours[] = {
    {"green", 0x4cd964}, {"red", 0xff4f5e},  {"yellow", 0xffd24a},  {"white", 0xffffff},
    {"black", 0x000000}, {"blue", 0x3fa9f5}, {"orange", 0xff9f1a},  {"cyan", 0x40e0f0},
    {"grey", 0x9aa3b5},  {"gray", 0x9aa3b5}, {"magenta", 0xff5ad2}, {"purple", 0xa06cf0},
};

// Takes a colour with or without surrounding quotes, as # and six or eight hex digits or as a name
// from kColours. Of eight digits the last two are not read, so "#ff008040" gives the same colour
// as "#ff0080". When the result is false, out has not been written.
bool ParseColour(std::string_view value, engine::Color* out) {
  if (!value.empty() && value.front() == '"') value.remove_prefix(1);
  if (!value.empty() && value.back() == '"') value.remove_suffix(1);
  if (!value.empty() && value.front() == '#' && (value.size() == 7 || value.size() == 9)) {
    unsigned v = 0;
    for (char ch : value.substr(1, 6)) {
      int d = ch >= '0' && ch <= '9'   ? ch - '0'
              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                       : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<unsigned>(d);
    }
    *out = engine::Color::FromRgb(v);
    return true;
  }
  for (const NamedColour& c : kColours) {
    if (value == c.name) {
      *out = engine::Color::FromRgb(c.rgb);
      return true;
    }
  }
  return false;
}

}  // namespace

NodeRenderer::NodeRenderer(SDL_Renderer* renderer, const std::string& assetsDir)
    : m_painter(std::make_unique<Painter>(renderer, assetsDir)),
      m_groups(std::make_unique<ScaledGroups>(renderer)),
      m_renderer(renderer) {}

// The textures held here belong to the SDL renderer, which is borrowed and not destroyed, so this
// object has to go before that renderer does. The destructor sits in this file because Painter and
// ScaledGroups are incomplete types in the header.
NodeRenderer::~NodeRenderer() {
  m_groups.reset();
  if (m_still != nullptr) SDL_DestroyTexture(m_still);
}

// Copies the text while dropping known tags and records coloured stretches as byte offsets into
// the result. "a<color=red>b</color>c" gives "abc" with one span from 1 to 2.
// "<color=red>Hi</color>" gives "Hi", no spans, and red in wholeColour, which is left untouched in
// all other cases.
std::string NodeRenderer::StripRichText(const std::string& text, engine::Color* wholeColour,
                                        std::vector<TextStyle::Span>* spans) {
  std::string out;
  out.reserve(text.size());
  // Open colour marks, innermost last; spans are cut wherever the innermost colour changes so
  // that they never overlap.
  std::vector<std::pair<bool, engine::Color>> open;
  std::vector<TextStyle::Span> found;
  std::size_t segmentStart = 0;
  // Ends the stretch under the innermost colour and starts the next one. For
  // "<color=red>a<color=blue>b</color>c</color>" this yields red 0 to 1, blue 1 to 2 and red 2 to
  // 3. Empty stretches are dropped.
  auto closeSegment = [&] {
    if (!open.empty() && open.back().first && out.size() > segmentStart) {
      found.push_back({segmentStart, out.size(), open.back().second});
    }
    segmentStart = out.size();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      // Without a closing bracket the tag is empty and matches nothing, so the "<" is kept as
      // ordinary text. Unknown tags are kept the same way.
      std::string_view tag = close == std::string::npos
                                 ? std::string_view()
                                 : std::string_view(text).substr(i + 1, close - i - 1);
      bool known = tag.starts_with("color=") || tag == "/color" || tag == "b" || tag == "/b" ||
                   tag == "i" || tag == "/i" || tag.starts_with("size=") || tag == "/size";
      if (known) {
        if (tag.starts_with("color=")) {
          closeSegment();
          engine::Color colour;
          bool ok = ParseColour(tag.substr(6), &colour);
          // A colour that cannot be parsed is still pushed, marked as not ok, so that its closing
          // tag pops this entry and not an outer one. The text inside it gets no span.
          open.emplace_back(ok, colour);
        } else if (tag == "/color" && !open.empty()) {
          closeSegment();
          open.pop_back();
        }
        i = close + 1;
        continue;
      }
    }
    out += text[i++];
  }
  // An unclosed mark colours nothing: the text may simply contain a stray tag.
  if (found.size() == 1 && found[0].begin == 0 && found[0].end == out.size()) {
    if (wholeColour != nullptr) *wholeColour = found[0].color;
    found.clear();
  }
  if (spans != nullptr) *spans = std::move(found);
  return out;
}

std::uint64_t NodeRenderer::Prepare(engine::World& world, const engine::CanvasFit& fit) {
  // Rectangles and pixels from the old size mean nothing at the new one. The flag is cleared by
  // painting and not here, so it survives frames that are prepared but skipped.
  if (fit.windowWidth != m_fit.windowWidth || fit.windowHeight != m_fit.windowHeight) {
    m_fullRepaint = true;
  }
  m_fit = fit;
  m_items.clear();
  m_shapes.clear();
  m_itemRoots.clear();
  m_itemNested.clear();
  m_groups->BeginFrame();
  // Has to run once after each push to m_items, because the roots and nested flags are matched to
  // the items by index when they reach Collapse.
  auto noteGroup = [this](const engine::Node* node) {
    const engine::Node* root = m_groups->MovingRoot(node);
    m_itemRoots.push_back(root);
    m_itemNested.push_back(root != nullptr && m_groups->MovingBelow(node, root) != nullptr);
  };
  const engine::Affine canvas = CanvasToOutput(fit);
  const engine::TextScale* textScale = world.FindInstance<engine::TextScale>();
  const float textFactor = textScale && textScale->factor > 0 ? textScale->factor : 1.0f;

  for (const engine::DrawItem& entry : engine::BuildDrawList(world)) {
    if (entry.node == nullptr) continue;
    // The node's own transform applies first and the canvas mapping second; swapping the factors
    // would scale and flip in the wrong space.
    engine::Affine toOutput = canvas * entry.node->LocalToWorld();
    engine::Rect clip;
    if (entry.clipped) {
      // Canvas rectangles have their origin at the lower left; output ones at the upper left.
      engine::Vec2 topLeft = canvas.Apply({entry.clip.x, entry.clip.y + entry.clip.height});
      // With the 0.5 scale and 540 by 960 viewport, clip {-100,-50,200,100} has its top left at
      // (-100, 50), which maps to (220, 455), and its bottom right at (100, -50), which maps to
      // (320, 505). The output clip is {220,455,100,50}.
      engine::Vec2 bottomRight = canvas.Apply({entry.clip.x + entry.clip.width, entry.clip.y});
      clip = {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
    if (entry.particles != nullptr) {
      const engine::ParticleBurst::Settings& settings = entry.particles->GetSettings();
      for (const engine::ParticleBurst::Particle& p : entry.particles->Particles()) {
        PaintItem item;
        item.kind = PaintItem::Kind::Image;
        item.toOutput = toOutput;
        // Particles shrink as they fade out at the end of their life.
        float size = p.size * (0.5f + 0.5f * std::clamp(p.alpha, 0.0f, 1.0f));
        // Centres the square on the particle's position. A size of 20 at alpha 0.5 shrinks to 15,
        // so the corner sits 7.5 units from the centre on both axes; at alpha 0 half the size is
        // left.
        item.rect = {p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size};
        item.color = p.color;
        // Here the colour's own alpha counts as well as the entry's and the particle's, while for
        // graphics further down the entry's alpha replaces the colour's.
        item.color.a *= entry.alpha * p.alpha;
        item.sprite = settings.sprite != nullptr && *settings.sprite ? settings.sprite : "particle";
        item.rotationDegrees = p.rotation;
        item.clipped = entry.clipped;
        item.clip = clip;
        m_items.push_back(std::move(item));
        noteGroup(entry.node);
      }
      continue;
    }
    if (entry.graphic == nullptr) continue;
    PaintItem item;
    item.source = entry.graphic;
    item.toOutput = toOutput;
    item.clipped = entry.clipped;
    item.clip = clip;
    item.rect = entry.node->GetRect();
    item.color = entry.graphic->GetColor();
    item.color.a = entry.alpha;
    if (const auto* image = dynamic_cast<const engine::Image*>(entry.graphic)) {
      item.kind = PaintItem::Kind::Image;
      item.sprite = image->GetSprite();
      item.cornerRadius = image->GetCornerRadius();
      item.preserveAspect = image->GetPreserveAspect();
      item.fillAmount = image->GetFillAmount();
      // PaintItem has one direction flag for all fills: origin 1 sets it for straight fills, and a
      // counter-clockwise sweep sets it for radial ones.
      switch (image->GetFillMethod()) {
        case engine::Image::FillMethod::None:
          item.fill = PaintItem::Fill::Full;
          break;
        case engine::Image::FillMethod::Horizontal:
          item.fill = PaintItem::Fill::Horizontal;
          item.fillFromEnd = image->GetFillOrigin() == 1;
          break;
        case engine::Image::FillMethod::Vertical:
          item.fill = PaintItem::Fill::Vertical;
          item.fillFromEnd = image->GetFillOrigin() == 1;
          break;
        case engine::Image::FillMethod::Radial360:
          item.fill = PaintItem::Fill::Radial;
          item.fillFromEnd = !image->IsFillClockwise();
          break;
      }
      // An image without a fill method can still carry some fill amount; setting it to 1 keeps
      // that number from affecting a picture drawn in full.
      if (item.fill == PaintItem::Fill::Full) item.fillAmount = 1;
    } else if (const auto* text = dynamic_cast<const engine::Text*>(entry.graphic)) {
      item.kind = PaintItem::Kind::Text;
      engine::Color whole = item.color;
      item.text = text->GetRichText() ? StripRichText(text->GetText(), &whole, &item.style.spans)
                                      : text->GetText();
      // A difference means one mark wrapped the whole text. Its colour is taken over but the
      // item's alpha is put back, so coloured labels fade with their node. This has to happen
      // before style.color is set and before the luminance is measured.
      if (!(whole == item.color)) {
        whole.a = item.color.a;
        item.color = whole;
      }
      item.style.color = item.color;
      item.style.font = text->GetFont();
      item.fontSize = static_cast<float>(text->GetFontSize());
      item.style.lineSpacing = text->GetLineSpacing() > 0 ? text->GetLineSpacing() : 1.0f;
      item.wrap = text->GetWrap();
      item.shrinkToFit = text->GetBestFit();
      // At font size 40 and factor 1.5, a plain label starts at 60 and may shrink back to 40,
      // while a best-fit label may go down to 20. The lower limit is taken before the size is
      // multiplied.
      if (textFactor != 1.0f) {
        // Larger text fits its label's rectangle as far as its own size allows.
        item.smallestFontSize = item.shrinkToFit ? item.fontSize * 0.5f : item.fontSize;
        item.fontSize *= textFactor;
        item.shrinkToFit = true;
      }
      using A = engine::Text::Alignment;
      // The nine alignments are split into a horizontal and a vertical part by two switches over
      // the same value; the default cases stand for the centre column and the middle row.
      switch (text->GetAlignment()) {
        case A::UpperLeft:
        case A::MiddleLeft:
        case A::LowerLeft:
          item.style.align = TextStyle::Align::Left;
          break;
        case A::UpperRight:
        case A::MiddleRight:
        case A::LowerRight:
          item.style.align = TextStyle::Align::Right;
          break;
        default:
          item.style.align = TextStyle::Align::Center;
          break;
      }
      switch (text->GetAlignment()) {
        case A::UpperLeft:
        case A::UpperCenter:
        case A::UpperRight:
          item.valign = PaintItem::VAlign::Top;
          break;
        case A::LowerLeft:
        case A::LowerCenter:
        case A::LowerRight:
          item.valign = PaintItem::VAlign::Bottom;
          break;
        default:
          item.valign = PaintItem::VAlign::Middle;
          break;
      }
      // Light text on busy backgrounds reads better with a faint shadow.
      float luminance = 0.3f * item.color.r + 0.59f * item.color.g + 0.11f * item.color.b;
      // The size test uses the label's own font size, before the text factor, so a larger text
      // setting does not switch shadows on. White at size 36 has luminance 1 and gets one; the
      // "red" of the colour table comes to about 0.52 and does not.
      item.style.shadowPx = text->GetFontSize() >= 36 && luminance > 0.6f ? 2 : 0;
      item.style.shadowColor = {0, 0, 0, 0.22f};
    } else {
      // Other graphic types leave before anything is pushed, which keeps the item, root and nested
      // lists the same length.
      continue;
    }
    m_items.push_back(std::move(item));
    noteGroup(entry.node);
  }
  // Has to come after all items are gathered and before FindChanges, which creates the shapes from
  // m_items as this call leaves it.
  m_groups->Collapse(m_items, m_itemRoots, m_itemNested, canvas, CanvasClip(fit.Viewport()),
                     *m_painter, fit.Scale());
  return FindChanges();
}

// Hashes the output size and all shapes into the frame's fingerprint, then pairs shapes with those
// last painted. What finds no partner on either side becomes dirty, so a moved drawing marks both
// its old and its new place.
std::uint64_t NodeRenderer::FindChanges() {
  const float unitPx = m_fit.Scale();
  const engine::Rect view = m_fit.Viewport();
  const SDL_Rect canvasClip = CanvasClip(view);
  Fingerprint frame;
  frame.Add(m_fit.windowWidth);
  frame.Add(m_fit.windowHeight);
  m_shapes.reserve(m_items.size());
  for (const PaintItem& item : m_items) {
    Shape shape;
    std::optional<Painter::Footprint> footprint = m_painter->Bounds(item, unitPx);
    SDL_Rect onCanvas;
    // An item with no footprint, or one wholly off the canvas, keeps the default shape with hash
    // 0. It is still pushed so that indices match m_items.
    if (footprint && SDL_IntersectRect(&footprint->box, &canvasClip, &onCanvas) == SDL_TRUE) {
      shape.bounds = onCanvas;
      shape.hash = HashOf(item, onCanvas, footprint->variant);
      shape.stretched = footprint->stretched;
    }
    m_shapes.push_back(shape);
    frame.Add(shape.hash);
  }

  m_dirty.clear();
  FindBackdrop();
  const std::uint64_t barsLook =
      m_backdrop >= 0 ? m_shapes[static_cast<std::size_t>(m_backdrop)].hash : 0;
  const engine::Rect viewport = m_fit.Viewport();
  const bool letterboxed =
      viewport.width < m_fit.windowWidth - 0.5f || viewport.height < m_fit.windowHeight - 0.5f;
  // Bars lie outside every drawing's rectangle: a new backdrop repaints them all.
  if (letterboxed && barsLook != m_barsLook) m_fullRepaint = true;
  // Returning early leaves all new shapes outside the still layer with their unchanged count at 0,
  // so drawings have to earn their place in the layer again after a full repaint.
  if (m_fullRepaint) {
    m_dirty.push_back({0, 0, m_fit.windowWidth, m_fit.windowHeight});
    return frame.value;
  }
  // Match this frame's shapes to the last frame's in draw order: a pixel outside every
  // unmatched shape is covered by the same drawings in the same order, so it keeps its colour.
  std::unordered_multimap<std::uint64_t, std::size_t> before;
  before.reserve(m_previous.size());
  for (std::size_t i = 0; i < m_previous.size(); ++i)
    if (m_previous[i].hash != 0) before.emplace(m_previous[i].hash, i);
  std::vector<bool> matched(m_previous.size(), false);
  std::size_t last = 0;  // matches must keep their order
  for (Shape& shape : m_shapes) {
    if (shape.hash == 0) continue;
    std::size_t best = m_previous.size();
    auto [from, to] = before.equal_range(shape.hash);
    // Identical drawings share a hash, and an unordered multimap promises no useful order among
    // them, so the earliest free match is searched for. Taking the earliest leaves the most room
    // for later matches.
    for (auto it = from; it != to; ++it) {
      if (it->second >= last && !matched[it->second] && it->second < best) best = it->second;
    }
    if (best < m_previous.size()) {
      matched[best] = true;
      // If the last frame drew A then B and this one draws B then A, B matches index 1 and last
      // becomes 2. A at index 0 is then out of reach and is repainted, which is needed where the
      // two overlap.
      last = best + 1;
      // The cap keeps the counter from overflowing on a drawing that stays unchanged for a very
      // long time.
      shape.unchangedFrames = std::min(m_previous[best].unchangedFrames + 1, 1 << 20);
      shape.still = m_previous[best].still;
    } else {
      AddDirty(shape.bounds);
    }
  }
  for (std::size_t i = 0; i < m_previous.size(); ++i) {
    if (m_previous[i].hash != 0 && !matched[i]) {
      AddDirty(m_previous[i].bounds);
      // The layer still contains this drawing's pixels, so they must be painted over there as well
      // as on the output.
      if (m_previous[i].still) AddRect(m_stillRepairs, m_previous[i].bounds);
    }
  }
  // The order matters: SortStillDrawings settles which shapes are in the layer and adds to its
  // repairs, and the last call reads both. The output needs no extra dirty area when a drawing
  // joins or leaves the layer, since its look does not change.
  KeepStretchedDrawingsWhole(m_dirty, false);
  SortStillDrawings();
  KeepStretchedDrawingsWhole(m_stillRepairs, true);
  return frame.value;
}

void NodeRenderer::FindBackdrop() {
  m_backdrop = -1;
  const engine::Rect view = m_fit.Viewport();
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const PaintItem& item = m_items[i];
    if (item.kind != PaintItem::Kind::Image || item.clipped || item.color.a < 0.999f ||
        item.rotationDegrees != 0 || item.fill != PaintItem::Fill::Full || m_shapes[i].hash == 0) {
      continue;
    }
    // The rectangle's y points up, so its top left corner is at y + height. Comparing the mapped
    // corners with the viewport allows half a pixel of rounding on each side.
    const engine::Vec2 a = item.toOutput.Apply({item.rect.x, item.rect.y + item.rect.height});
    const engine::Vec2 b = item.toOutput.Apply({item.rect.x + item.rect.width, item.rect.y});
    if (a.x <= view.x + 0.5f && a.y <= view.y + 0.5f && b.x >= view.x + view.width - 0.5f &&
        b.y >= view.y + view.height - 0.5f) {
      m_backdrop = static_cast<int>(i);
      return;
    }
  }
}

// Fills the region with the backdrop's colour when it is plain, or else with the background colour
// and the enlarged picture on top. It may paint over the canvas too, so PaintRegion calls it
// before filling the canvas, and it relies on the clip set there to keep the picture inside the
// region.
void NodeRenderer::PaintBars(const SDL_Rect& region) {
  auto channel = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  engine::Color colour = background;
  const PaintItem* art = nullptr;
  if (m_backdrop >= 0) {
    const PaintItem& backdrop = m_items[static_cast<std::size_t>(m_backdrop)];
    std::optional<Painter::Footprint> footprint = m_painter->Bounds(backdrop, m_fit.Scale());
    if (footprint && footprint->plain) {
      colour = backdrop.color;
    } else {
      art = &backdrop;
    }
  }
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, channel(colour.r), channel(colour.g), channel(colour.b), 255);
  SDL_RenderFillRect(m_renderer, &region);
  if (art != nullptr) {
    // The picture grown about the canvas centre until it covers the output.
    const engine::Rect view = m_fit.Viewport();
    // A 1920 by 1080 output holds a 1080 by 1920 canvas as 607.5 by 1080, so the factors are about
    // 3.16 and 1; the larger one covers both directions.
    const float grow = std::max(static_cast<float>(m_fit.windowWidth) / view.width,
                                static_cast<float>(m_fit.windowHeight) / view.height);
    const float cx = view.x + view.width * 0.5f;
    const float cy = view.y + view.height * 0.5f;
    engine::Affine cover;
    cover.a = grow;
    cover.d = grow;
    // Keeps the centre fixed while scaling: with grow 2 and cx 100 the shift is -100, so x 100
    // stays at 100 and 150 moves to 200.
    cover.tx = cx - grow * cx;
    cover.ty = cy - grow * cy;
    PaintItem grown = *art;
    grown.toOutput = cover * art->toOutput;
    grown.source = nullptr;
    m_painter->Draw(grown, m_fit.Scale());
  }
}

void NodeRenderer::KeepStretchedDrawingsWhole(std::vector<SDL_Rect>& rects, bool stillOnly) {
  // A small stretched drawing that a repainted rectangle would cut is repainted whole, so that
  // its pixels match a whole frame's. Large ones (a backdrop, a board's frame) are left cut:
  // growing to them would repaint most of the screen, for an edge that may be a level off. The
  // still layer's repairs follow the same rule for the drawings in the layer: a copy from the
  // layer is exact, but a drawing redrawn cut into it is not.
  const int largest = m_fit.windowWidth * m_fit.windowHeight / 16;
  // Growing one rectangle can make it cut another drawing, hence the repeated passes; four bound
  // the work. The size limit is a sixteenth of the output, which at 1080 by 1920 is 129600 pixels,
  // or 360 by 360.
  for (int pass = 0; pass < 4 && !rects.empty(); ++pass) {
    bool grew = false;
    for (const Shape& shape : m_shapes) {
      if (!shape.stretched || shape.hash == 0 || shape.bounds.w * shape.bounds.h > largest ||
          (stillOnly && !shape.still)) {
        continue;
      }
      for (const SDL_Rect& rect : rects) {
        SDL_Rect cut;
        if (SDL_IntersectRect(&rect, &shape.bounds, &cut) != SDL_TRUE) continue;
        if (SDL_RectEquals(&cut, &shape.bounds) == SDL_TRUE) break;  // already whole
        // AddRect may erase or reallocate the vector being walked, so the loop over it must end
        // right after this call.
        AddRect(rects, shape.bounds);
        grew = true;
        break;
      }
    }
    if (!grew) break;
  }
}

void NodeRenderer::AddDirty(SDL_Rect rect) {
  AddRect(m_dirty, rect);
}

void NodeRenderer::SortStillDrawings() {
  // A drawing joins the still layer once it has not changed for a while, and stays while it
  // does not change. The layer is drawn beneath everything else, so a drawing may be in it only
  // if nothing outside the layer is drawn before it where it lies.
  constexpr int kUnchangedFrames = 20;
  if (m_still == nullptr) return;
  std::vector<SDL_Rect> moving;  // outside the layer, in draw order so far
  for (Shape& shape : m_shapes) {
    if (shape.hash == 0) continue;
    bool covered = false;
    for (const SDL_Rect& r : moving) {
      if (SDL_HasIntersection(&r, &shape.bounds) == SDL_TRUE) {
        covered = true;
        break;
      }
    }
    // A drawing that leaves because something moving now lies beneath it keeps its unchanged
    // count, so it can rejoin as soon as that place is free again. Both leaving and joining queue
    // a repair of its bounds.
    if (shape.still && covered) {
      shape.still = false;
      AddRect(m_stillRepairs, shape.bounds);
    } else if (!shape.still && !covered && shape.unchangedFrames >= kUnchangedFrames) {
      shape.still = true;
      AddRect(m_stillRepairs, shape.bounds);
    }
    // Added after the decision, so a shape is tested against those drawn before it and not against
    // itself. Drawings that move above a still one do not push it out.
    if (!shape.still) moving.push_back(shape.bounds);
  }
}

void NodeRenderer::RepairStillLayer() {
  if (m_still == nullptr || m_stillRepairs.empty()) return;
  SDL_SetRenderTarget(m_renderer, m_still);
  for (const SDL_Rect& region : m_stillRepairs)
    PaintRegion(region, Layer::StillOnly);
  // Passing nullptr selects the renderer's default target, so with the still layer in use that
  // target is where the output is painted.
  SDL_SetRenderTarget(m_renderer, nullptr);
  m_stillRepairs.clear();
}

// Just records the format; the texture is made by the next RenderChanges, when the output size is
// known, and the full repaint flag is what leads there.
bool NodeRenderer::UseStillLayer(std::uint32_t pixelFormat) {
  m_stillFormat = pixelFormat;
  m_fullRepaint = true;
  return SDL_RenderTargetSupported(m_renderer) == SDL_TRUE;
}

int NodeRenderer::StillDrawings() const {
  int count = 0;
  for (const Shape& shape : m_shapes)
    count += shape.still ? 1 : 0;
  return count;
}

void NodeRenderer::Invalidate() {
  m_fullRepaint = true;
}

void NodeRenderer::Render() {
  PaintRegion({0, 0, m_fit.windowWidth, m_fit.windowHeight});
  // Painted whole: the still layer, if any, is built again by the next RenderChanges().
  for (Shape& shape : m_shapes)
    shape.still = false;
  // With a still layer in use the flag stays set, because the shapes were just taken out of the
  // layer while its texture may still show them.
  m_fullRepaint = m_still != nullptr || m_stillFormat != 0;
  m_barsLook = m_backdrop >= 0 ? m_shapes[static_cast<std::size_t>(m_backdrop)].hash : 0;
  m_dirty.clear();
  m_previous = m_shapes;
  m_painter->EndFrame();
}

// Expects a Prepare beforehand. The returned list is the member itself, so its contents last until
// the next Prepare or paint call changes them.
const std::vector<SDL_Rect>& NodeRenderer::RenderChanges() {
  const SDL_Rect whole{0, 0, m_fit.windowWidth, m_fit.windowHeight};
  if (m_fullRepaint) {
    m_dirty.assign(1, whole);
    // If the texture cannot be created, m_still stays null and the regions below are painted with
    // all layers, so the frame is still complete.
    if (m_stillFormat != 0 &&
        (m_still == nullptr || m_stillWidth != whole.w || m_stillHeight != whole.h)) {
      if (m_still != nullptr) SDL_DestroyTexture(m_still);
      m_still =
          SDL_CreateTexture(m_renderer, m_stillFormat, SDL_TEXTUREACCESS_TARGET, whole.w, whole.h);
      m_stillWidth = whole.w;
      m_stillHeight = whole.h;
      // Without blending, a copy replaces the output's pixels exactly.
      if (m_still != nullptr) SDL_SetTextureBlendMode(m_still, SDL_BLENDMODE_NONE);
    }
    m_stillRepairs.assign(1, whole);
  }
  // Must precede the loop below, which copies its starting pixels from the layer.
  RepairStillLayer();
  for (const SDL_Rect& region : m_dirty)
    PaintRegion(region, m_still != nullptr ? Layer::MovingOverStill : Layer::All);
  m_barsLook = m_backdrop >= 0 ? m_shapes[static_cast<std::size_t>(m_backdrop)].hash : 0;
  m_fullRepaint = false;
  m_previous = m_shapes;
  m_painter->EndFrame();
  return m_dirty;
}

// Lays down a base, either a copy of the still layer or bars and background, and then draws the
// items of the chosen layer in order, clipped to the region. The still layer is painted through
// the same path, so its copy already includes bars and background.
void NodeRenderer::PaintRegion(const SDL_Rect& region, Layer layer) {
  auto channel = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  const bool whole = region.x <= 0 && region.y <= 0 && region.w >= m_fit.windowWidth &&
                     region.h >= m_fit.windowHeight;
  SDL_RenderSetClipRect(m_renderer, whole ? nullptr : &region);
  engine::Rect view = m_fit.Viewport();
  SDL_Rect canvasClip = CanvasClip(view);
  if (layer == Layer::MovingOverStill) {
    SDL_RenderCopy(m_renderer, m_still, &region, &region);
  } else {
    SDL_Rect inside;
    const bool onlyCanvas = SDL_IntersectRect(&canvasClip, &region, &inside) == SDL_TRUE &&
                            SDL_RectEquals(&inside, &region) == SDL_TRUE;
    if (!onlyCanvas) PaintBars(region);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_FRect area{view.x, view.y, view.width, view.height};
    SDL_SetRenderDrawColor(m_renderer, channel(background.r), channel(background.g),
                           channel(background.b), 255);
    SDL_RenderFillRectF(m_renderer, &area);
  }
  // For a whole repaint the intersection is not evaluated and canvasClip stays the full canvas. A
  // region lying entirely on the bars is finished here, and the clip is released first.
  if (!whole && SDL_IntersectRect(&canvasClip, &region, &canvasClip) != SDL_TRUE) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  SDL_RenderSetClipRect(m_renderer, &canvasClip);
  const float unitPx = m_fit.Scale();
  bool clipping = false;
  engine::Rect current;
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const PaintItem& item = m_items[i];
    const Shape& shape = m_shapes[i];
    if (layer == Layer::StillOnly && !shape.still) continue;
    if (layer == Layer::MovingOverStill && shape.still) continue;
    if (!whole) {
      if (shape.hash == 0 || SDL_HasIntersection(&shape.bounds, &region) != SDL_TRUE) continue;
    }
    // The SDL clip is changed just where the mask differs from the previous item's, so runs of
    // items under one mask share a single call.
    if (item.clipped != clipping || (item.clipped && !(item.clip == current))) {
      SDL_Rect clip = canvasClip;
      if (item.clipped) {
        SDL_Rect mask{static_cast<int>(std::floor(item.clip.x)),
                      static_cast<int>(std::floor(item.clip.y)),
                      static_cast<int>(std::ceil(item.clip.width)),
                      static_cast<int>(std::ceil(item.clip.height))};
        if (SDL_IntersectRect(&canvasClip, &mask, &clip) != SDL_TRUE) clip = {0, 0, 0, 0};
      }
      // An empty clip rectangle would mean "no clip" to SDL; a 1-pixel one off-canvas hides.
      if (clip.w <= 0 || clip.h <= 0) clip = {-2, -2, 1, 1};
      SDL_RenderSetClipRect(m_renderer, &clip);
      clipping = item.clipped;
      current = item.clip;
    }
    m_painter->Draw(item, unitPx);
  }
  // Leaves the renderer without a clip, so later drawing or a copy to another target is not cut to
  // the last item's mask.
  SDL_RenderSetClipRect(m_renderer, nullptr);
}

void NodeRenderer::RenderWorld(engine::World& world, const engine::CanvasFit& fit) {
  Prepare(world, fit);
  Render();
}

}  // namespace sdl
