/*
 * Turns resolved items into SDL draw calls. Images and texts first pass through a layout step that
 * picks the cached texture and its rectangle in local space; drawing and measuring share that
 * step, so the bounds describe what is drawn. Layout also notes each drawing's scale, and while
 * that scale moves it keeps a texture of the resting size and lets SDL stretch it. Ending a frame
 * advances the counter by which a moving scale is judged settled, so it belongs after the frame's
 * measuring and drawing.
 */
#include "sdl/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "sdl/PaintItem.h"
#include "sdl/SpriteCache.h"
#include "sdl/TextCache.h"

namespace sdl {
namespace {

Uint8 Channel(float v) {
  // Clamping comes before the cast, so 1.7 gives 255 instead of wrapping round; 0.5 becomes 127.5
  // and rounds to 128.
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(engine::Color c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// The length of a matrix column is the number of output pixels per local unit along that axis,
// whatever the rotation: a column of (3, 4) means 5 pixels.
float ColumnLength(float x, float y) {
  return std::sqrt(x * x + y * y);
}

bool AxisAligned(const engine::Affine& m) {
  // An upright drawing has a negative d because local y points up and output y points down.
  // Mirrored or half-turned transforms fail this test and take the general path.
  return std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f && m.a > 0 && m.d < 0;
}

// A texture (or a plain colour when null) on a local rectangle, src in texture pixels.
void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
              const engine::Affine& m, engine::Rect local, SDL_Color colour, bool snap) {
  // The colour paints only untextured quads. A textured one relies on the colour and alpha mods
  // its caller has set on the texture, though an alpha of 0 here skips both.
  if (local.width <= 0 || local.height <= 0 || colour.a == 0) return;
  engine::Vec2 topLeft = m.Apply({local.x, local.y + local.height});
  engine::Vec2 bottomRight = m.Apply({local.x + local.width, local.y});
  if (AxisAligned(m)) {
    SDL_FRect dst{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    if (snap) {
      // Only the position is rounded. The size stays as it is, so snapping shifts the picture
      // without stretching it further.
      dst.x = std::round(dst.x);
      dst.y = std::round(dst.y);
    }
    if (texture == nullptr) {
      if (colour.r == 0 && colour.g == 0 && colour.b == 0 && colour.a < 255) {
        // A black dim mask is a multiply by 1 - alpha, which SDL fills twice as fast as a blend.
        auto keep = static_cast<Uint8>(255 - colour.a);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_MOD);
        SDL_SetRenderDrawColor(renderer, keep, keep, keep, 255);
      } else {
        // An opaque fill covers what is beneath: a plain fill, without the blend's arithmetic.
        SDL_SetRenderDrawBlendMode(renderer,
                                   colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
      }
      SDL_RenderFillRectF(renderer, &dst);
    } else {
      SDL_RenderCopyF(renderer, texture, src, &dst);
    }
    return;
  }
  if (texture == nullptr) {
    // The corners run round the outline in order, which lets triangles 0-1-2 and 0-2-3 share one
    // diagonal and cover the quad without overlapping.
    engine::Vec2 p[4] = {topLeft, m.Apply({local.x + local.width, local.y + local.height}),
                         bottomRight, m.Apply({local.x, local.y})};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
      v[i] = {{p[i].x, p[i].y}, colour, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
    return;
  }
  float sx = ColumnLength(m.a, m.b);
  float sy = ColumnLength(m.c, m.d);
  // SDL turns the copy about the middle of its target, so the target is the unrotated box placed
  // round the transformed centre.
  engine::Vec2 centre = m.Apply(local.Center());
  float w = local.width * sx;
  float h = local.height * sy;
  SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  // The angle follows the local x axis and grows clockwise on screen: a = 0, b = 1 points that
  // axis down and gives 90 degrees. A mirror is then left over on the y axis, which is why a
  // vertical flip handles every mirrored case.
  double angle = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
  // The canvas flip makes a plain transform's determinant negative; a positive one is a mirror.
  SDL_RendererFlip flip = m.Determinant() > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  SDL_RenderCopyExF(renderer, texture, src, &dst, angle, nullptr, flip);
}

// A pie of the rectangle, clockwise from the top (counter-clockwise when fromEnd).
void DrawRadial(SDL_Renderer* renderer, SDL_Texture* texture, int texW, int texH,
                const engine::Affine& m, engine::Rect local, float amount, bool fromEnd,
                SDL_Color colour) {
  // Builds the pie as a fan of triangles: a centre vertex, then points along the rectangle's edge
  // in order of angle.
  if (amount <= 0.0f || colour.a == 0) return;
  amount = std::min(amount, 1.0f);
  engine::Vec2 c = local.Center();
  float hw = local.width * 0.5f;
  float hh = local.height * 0.5f;
  // Local y points up, so a quarter turn is the top and a negative sweep runs clockwise. An amount
  // of 0.25 sweeps -1.57 radians, which takes 8 steps and gives 9 angles ending at the right-hand
  // side.
  const float start = std::numbers::pi_v<float> * 0.5f;
  const float sweep = 2.0f * std::numbers::pi_v<float> * amount * (fromEnd ? 1.0f : -1.0f);
  std::vector<float> angles;
  int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / 0.2f)));
  for (int i = 0; i <= steps; ++i)
    angles.push_back(start + sweep * static_cast<float>(i) / steps);
  // Corners are where the boundary bends; include them so the edges stay straight.
  float cornerAngle = std::atan2(hh, hw);
  for (float corner : {cornerAngle, std::numbers::pi_v<float> - cornerAngle,
                       std::numbers::pi_v<float> + cornerAngle, -cornerAngle}) {
    // The sweep may leave the range the corner angles are given in, so each corner is also tried a
    // full turn either way. On a full clockwise pie of a square, the top-left corner at 3/4 pi is
    // outside the range, but at -5/4 pi it is inside.
    for (float k : {-2.0f, 0.0f, 2.0f}) {
      float a = corner + k * std::numbers::pi_v<float>;
      float lo = std::min(start, start + sweep);
      float hi = std::max(start, start + sweep);
      if (a > lo && a < hi) angles.push_back(a);
    }
  }
  // The corners were added at the end. The fan joins neighbouring vertices, so without sorting its
  // triangles would cross.
  std::sort(angles.begin(), angles.end());
  std::vector<SDL_Vertex> vertices;
  auto vertex = [&](engine::Vec2 p) {
    engine::Vec2 out = m.Apply(p);
    float u = (p.x - local.x) / local.width;
    // Texture rows count downwards while local y counts upwards, hence the inversion.
    float v = 1.0f - (p.y - local.y) / local.height;
    vertices.push_back({{out.x, out.y}, colour, {u, v}});
  };
  vertex(c);
  for (float a : angles) {
    float cx = std::cos(a);
    float sy = std::sin(a);
    // The ray ends at whichever edge it meets first. With half sizes 50 and 20, it is 50 long to
    // the right and 20 long straight up. The huge value stands in for an edge the ray runs
    // parallel to, and avoids dividing by almost zero.
    float t = std::min(std::abs(cx) > 1e-6f ? hw / std::abs(cx) : 1e9f,
                       std::abs(sy) > 1e-6f ? hh / std::abs(sy) : 1e9f);
    vertex({c.x + cx * t, c.y + sy * t});
  }
  std::vector<int> indices;
  // Vertex 0 is the centre, so each triangle joins it to two neighbouring edge points.
  for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
    indices.insert(indices.end(), {0, i, i + 1});
  }
  (void)texW;
  (void)texH;
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, const std::string& assetsDir)
    : m_renderer(renderer),
      m_sprites(std::make_unique<SpriteCache>(renderer, assetsDir)),
      m_texts(std::make_unique<TextCache>(renderer, assetsDir)) {}

Painter::~Painter() = default;

void Painter::Draw(const PaintItem& item, float unitPx) {
  if (item.color.a <= 0.0f) return;
  if (item.kind == PaintItem::Kind::Image) {
    DrawImage(item, unitPx);
  } else if (item.kind == PaintItem::Kind::Text) {
    DrawText(item, unitPx);
  } else if (item.picture != nullptr) {
    SDL_SetTextureAlphaMod(item.picture, Channel(item.color.a));
    // The rectangle's size is also the texture's size in pixels, so it serves as the source
    // rectangle too.
    SDL_Rect src{0, 0, static_cast<int>(item.rect.width), static_cast<int>(item.rect.height)};
    DrawQuad(m_renderer, item.picture, &src, item.toOutput, item.rect,
             {255, 255, 255, Channel(item.color.a)}, false);
  }
}

// Works out texture, transform, rectangles and fill for an image, for both DrawImage and Bounds.
// False means there is nothing to draw, and `out` is then left untouched.
bool Painter::LayOutImage(const PaintItem& item, float unitPx, ImageLayout& out) {
  engine::Affine m = item.toOutput;
  if (item.rotationDegrees != 0.0f) {
    engine::Vec2 c = item.rect.Center();
    engine::Affine spin = engine::Affine::Compose({0, 0}, item.rotationDegrees, {1, 1});
    engine::Affine toCentre;
    toCentre.tx = c.x;
    toCentre.ty = c.y;
    engine::Affine back;
    back.tx = -c.x;
    back.ty = -c.y;
    // Read from right to left: move the centre to the origin, spin, move back, then apply the
    // item's own transform. Without the two moves the image would swing round the local origin.
    m = m * toCentre * spin * back;
  }
  float sx = ColumnLength(m.a, m.b);
  float sy = ColumnLength(m.c, m.d);
  float widthPx = std::abs(item.rect.width) * sx;
  float heightPx = std::abs(item.rect.height) * sy;
  if (widthPx < 0.5f || heightPx < 0.5f) return false;
  SDL_Color colour = ToSdl(item.color);
  // Packs red, green and blue as 0xRRGGBB, so (255, 128, 0) is 0xFF8000. Alpha stays out because
  // fading is applied when the texture is drawn.
  const std::uint32_t tint = (static_cast<std::uint32_t>(colour.r) << 16) |
                             (static_cast<std::uint32_t>(colour.g) << 8) | colour.b;
  // While its scale moves (a pop-in, a pulse) an image is the texture of its resting size,
  // scaled; the exact size is made only once the scale holds still.
  const bool scaling = IsScaling(item.source, sx, sy);
  if (scaling) {
    widthPx = std::abs(item.rect.width) * unitPx;
    heightPx = std::abs(item.rect.height) * unitPx;
  }
  SpriteCache::Sprite sprite =
      m_sprites->Get(item.sprite, widthPx, heightPx, unitPx, item.cornerRadius, tint);
  engine::Rect local = item.rect;
  if (sprite.texture != nullptr && (sprite.art || item.preserveAspect) && sprite.height > 0) {
    // Art keeps its proportions, centred in the rectangle.
    float aspect = static_cast<float>(sprite.width) / static_cast<float>(sprite.height);
    float w = local.width;
    float h = local.height;
    if (w * sy > aspect * h * sx) {
      w = aspect * h * sy / sx;
    } else {
      h = w * sx / (aspect * sy);
    }
    local = {local.x + (local.width - w) * 0.5f, local.y + (local.height - h) * 0.5f, w, h};
  }
  float f = std::clamp(item.fillAmount, 0.0f, 1.0f);
  SDL_Rect src{0, 0, sprite.width, sprite.height};
  bool radial = false;
  switch (item.fill) {
    case PaintItem::Fill::Full:
      break;
    case PaintItem::Fill::Horizontal: {
      // The rectangle and the source are cut by the same share, so the picture is uncovered rather
      // than squeezed. At 0.25 from the end, a 200-wide rectangle moves right by 150 and keeps 50,
      // while an 80-pixel sprite shows its last 20 columns.
      if (item.fillFromEnd) local.x += local.width * (1 - f);
      local.width *= f;
      int cut = static_cast<int>(std::lround(sprite.width * f));
      if (item.fillFromEnd) src.x = sprite.width - cut;
      src.w = cut;
      break;
    }
    case PaintItem::Fill::Vertical: {
      if (item.fillFromEnd) local.y += local.height * (1 - f);
      local.height *= f;
      int cut = static_cast<int>(std::lround(sprite.height * f));
      // Texture rows start at the top, so filling from the bottom keeps the last rows: at 0.25 of
      // 80 rows, the source starts at row 60.
      if (!item.fillFromEnd) src.y = sprite.height - cut;
      src.h = cut;
      break;
    }
    case PaintItem::Fill::Radial:
      // A complete pie is the whole rectangle and goes through the cheaper quad path.
      radial = f < 1.0f;
      if (radial && f <= 0.0f) return false;
      break;
  }
  // Full ignores the fill amount, so an amount of 0 hides an image only in the other modes.
  if (f <= 0.0f && item.fill != PaintItem::Fill::Full) return false;
  out = {sprite, m, local, src, colour, f, radial};
  return true;
}

void Painter::DrawImage(const PaintItem& item, float unitPx) {
  ImageLayout layout;
  if (!LayOutImage(item, unitPx, layout)) return;
  const SpriteCache::Sprite& sprite = layout.sprite;
  if (sprite.texture != nullptr) {
    SDL_SetTextureColorMod(sprite.texture, 255, 255, 255);  // the tint is in the texture
    // The mod stays on the texture after a draw, so it is set again each time in case the same
    // texture was last drawn at another alpha.
    SDL_SetTextureAlphaMod(sprite.texture, layout.colour.a);
  }
  if (layout.radial) {
    // SDL's geometry call ignores texture mods, so the fade travels in the vertex colours. With a
    // texture these are white, since the tint is already in its pixels.
    DrawRadial(
        m_renderer, sprite.texture, sprite.width, sprite.height, layout.m, layout.local,
        layout.amount, item.fillFromEnd,
        sprite.texture != nullptr ? SDL_Color{255, 255, 255, layout.colour.a} : layout.colour);
    return;
  }
  DrawQuad(m_renderer, sprite.texture, sprite.texture != nullptr ? &layout.src : nullptr, layout.m,
           layout.local, layout.colour, false);
}

// Chooses the pixel size, gets the text's picture and places it in the item's local space, for
// both DrawText and Bounds.
bool Painter::LayOutText(const PaintItem& item, float unitPx, TextLayout& out) {
  if (item.text.empty()) return false;
  const engine::Affine& m = item.toOutput;
  float sx = ColumnLength(m.a, m.b);
  float sy = ColumnLength(m.c, m.d);
  // The scales are divisors further down, so a label squashed to almost nothing is dropped here.
  if (sx < 1e-4f || sy < 1e-4f) return false;
  // A label whose scale is moving (a pulse, a pop-in) is laid out and rasterised at its own
  // size and the finished picture is scaled, so its best fit and line breaks hold still.
  const bool scaling = IsScaling(item.source, sx, sy);
  if (scaling) {
    sx = unitPx;
    sy = unitPx;
  }
  float boxW = item.rect.width * sx;
  float boxH = item.rect.height * sy;
  TextStyle style = item.style;
  // The picture is made at full opacity; DrawText applies the item's alpha as a texture mod.
  style.color.a = 1.0f;
  // Font, outline and shadow follow the vertical scale: a font size of 32 at 1.5 pixels per unit
  // becomes 48.
  style.pixelSize = std::max(1, static_cast<int>(std::lround(item.fontSize * sy)));
  style.wrapWidthPx = item.wrap ? std::max(1, static_cast<int>(std::floor(boxW))) : 0;
  // A thin outline or shadow is kept at one pixel instead of vanishing: 0.3 at a scale of 1.5 is
  // 0.45, which would round to 0.
  style.outlinePx =
      style.outlinePx > 0 ? std::max(1, static_cast<int>(std::lround(style.outlinePx * sy))) : 0;
  style.shadowPx =
      style.shadowPx > 0 ? std::max(1, static_cast<int>(std::lround(style.shadowPx * sy))) : 0;
  std::string fitKey;
  if (item.shrinkToFit) {
    fitKey = item.text + '\x1f' + style.font + '\x1f' + std::to_string(style.pixelSize) + ',' +
             std::to_string(std::lround(item.smallestFontSize * sy)) + ',' +
             std::to_string(style.wrapWidthPx) + ',' + std::to_string(std::lround(boxW)) + ',' +
             std::to_string(std::lround(boxH));
    // A remembered size skips the search. Clearing the key signals this to the next block, and an
    // item that does not shrink leaves it empty as well.
    if (auto it = m_fitted.find(fitKey); it != m_fitted.end()) {
      style.pixelSize = it->second;
      fitKey.clear();
    }
  }
  if (!fitKey.empty()) {
    // Best fit shrinks down to half the font size (or the item's smallest size), never below.
    const int smallest =
        item.smallestFontSize > 0
            ? std::max(6, static_cast<int>(std::lround(item.smallestFontSize * sy)))
            : std::max(6, (style.pixelSize + 1) / 2);
    // At most six sizes are measured. The size chosen by the last pass is used without another
    // check, so a text may still spill over slightly.
    for (int attempt = 0; attempt < 6 && style.pixelSize > smallest; ++attempt) {
      engine::Vec2 size = m_texts->Measure(item.text, style);
      bool tooWide = size.x > boxW + 1.0f;
      // Height gets 15 percent of slack besides the one pixel that width also gets.
      bool tooTall = size.y > boxH * 1.15f + 1.0f;
      if (!tooWide && !tooTall) break;
      float ratio = 1.0f;
      if (tooWide) ratio = std::min(ratio, boxW / size.x);
      // A smaller font lowers the lines and, when wrapping, may also need fewer of them, so height
      // falls roughly with the square of the size. A text 200 tall in a box of 100 gives the root
      // of 115/200, about 0.76, which takes size 40 to 30.
      if (tooTall) ratio = std::min(ratio, std::sqrt(boxH * 1.15f / size.y));
      // The cap of 0.97 makes every pass shrink, even when the ratio is almost 1: size 20 goes to
      // 19.
      int next = static_cast<int>(std::floor(style.pixelSize * std::min(ratio, 0.97f)));
      style.pixelSize = std::max(smallest, next);
    }
    // The whole map is dropped once it passes 4096 entries, which bounds its memory at the cost of
    // measuring the current labels again.
    if (m_fitted.size() > 4096) m_fitted.clear();
    m_fitted.emplace(std::move(fitKey), style.pixelSize);
  }
  TextCache::Image image = m_texts->Get(item.text, style);
  if (image.texture == nullptr) return false;

  // The padding is taken off first, so alignment goes by the letters and not by the margin round
  // them. Dividing by the scale turns pixels into local units.
  float glyphW = static_cast<float>(image.width - image.padLeft - image.padRight) / sx;
  float glyphH = static_cast<float>(image.height - image.padTop - image.padBottom) / sy;
  const engine::Rect& r = item.rect;
  // Both axes start out centred; the tests that follow override this for the other alignments.
  float bx = r.x + (r.width - glyphW) * 0.5f;
  if (style.align == TextStyle::Align::Left) bx = r.x;
  if (style.align == TextStyle::Align::Right) bx = r.x + r.width - glyphW;
  float by = r.y + (r.height - glyphH) * 0.5f;
  if (item.valign == PaintItem::VAlign::Top) by = r.y + r.height - glyphH;
  if (item.valign == PaintItem::VAlign::Bottom) by = r.y;
  // The padding goes back on outside the aligned letters. Left-aligned at x = 10 with 4 pixels of
  // padding and a scale of 2, the quad starts at 8. Local y points up, so the bottom padding
  // shifts y.
  engine::Rect quad{bx - image.padLeft / sx, by - image.padBottom / sy, image.width / sx,
                    image.height / sy};
  // The lowest bit tells a stretched picture from one at rest: size 48 gives 97 while scaling and
  // 96 when still.
  out = {image, quad, style.pixelSize * 2 + (scaling ? 1 : 0)};
  return true;
}

void Painter::DrawText(const PaintItem& item, float unitPx) {
  TextLayout layout;
  if (!LayOutText(item, unitPx, layout)) return;
  const TextCache::Image& image = layout.image;
  SDL_SetTextureAlphaMod(image.texture, Channel(item.color.a));
  SDL_SetTextureColorMod(image.texture, 255, 255, 255);
  // Only the alpha of the item's colour is used here; the letters' colours come from the style,
  // already drawn into the picture.
  SDL_Rect src{0, 0, image.width, image.height};
  DrawQuad(m_renderer, image.texture, &src, item.toOutput, layout.quad,
           {255, 255, 255, Channel(item.color.a)}, true);
}

bool Painter::IsScaling(const void* source, float sx, float sy) {
  // Without a source there is nothing to recognise the drawing by from frame to frame, so it
  // counts as still.
  if (source == nullptr) return false;
  auto [it, added] = m_drawingScales.try_emplace(source);
  DrawingScale& seen = it->second;
  // A drawing seen for the first time has no earlier scale to compare with, so it starts out
  // settled.
  if (!added && (std::abs(seen.sx - sx) > 1e-4f || std::abs(seen.sy - sy) > 1e-4f)) {
    seen.changedFrame = m_frame;
  }
  // Storing the scale at once means a second call in the same frame with the same scale sees no
  // new change, and so gives the same answer as the first.
  seen.sx = sx;
  seen.sy = sy;
  seen.seenFrame = m_frame;
  // The frame counter starts at 1, so a changedFrame of 0 means the scale has not changed yet. A
  // change in frame 100 counts as scaling up to frame 129 and as settled from 130.
  return seen.changedFrame != 0 && m_frame - seen.changedFrame < kScaleSettleFrames;
}

// Runs the same layout as drawing does, then boxes the result in whole output pixels.
std::optional<Painter::Footprint> Painter::Bounds(const PaintItem& item, float unitPx) {
  if (item.color.a <= 0.0f) return std::nullopt;
  engine::Affine m;
  engine::Rect local;
  int variant = 0;
  int texW = 0;  // the picture's pixels, to tell a stretched copy
  int texH = 0;
  bool plain = false;
  if (item.kind == PaintItem::Kind::Image) {
    ImageLayout layout;
    if (!LayOutImage(item, unitPx, layout)) return std::nullopt;
    m = layout.m;
    local = layout.local;
    plain = layout.sprite.texture == nullptr;
    // The picture's size: a drawing whose scale came to rest changes to its own size's picture.
    variant = layout.sprite.width * 65536 + layout.sprite.height;
    // Pies and flat colours leave the texture size at 0, which keeps them from being reported as
    // stretched.
    if (layout.sprite.texture != nullptr && !layout.radial) {
      texW = layout.src.w;
      texH = layout.src.h;
    }
  } else if (item.kind == PaintItem::Kind::Picture) {
    if (item.picture == nullptr) return std::nullopt;
    m = item.toOutput;
    local = item.rect;
    texW = static_cast<int>(item.rect.width);
    texH = static_cast<int>(item.rect.height);
  } else {
    TextLayout layout;
    if (!LayOutText(item, unitPx, layout)) return std::nullopt;
    m = item.toOutput;
    local = layout.quad;
    variant = layout.variant;
    texW = layout.image.width;
    texH = layout.image.height;
  }
  if (local.width <= 0 || local.height <= 0) return std::nullopt;
  // SDL's software renderer cuts a copy's size to whole pixels.
  const bool stretched =
      texW > 0 && (static_cast<int>(local.width * ColumnLength(m.a, m.b)) != texW ||
                   static_cast<int>(local.height * ColumnLength(m.c, m.d)) != texH);
  // After a rotation any corner may be the outermost, so all four are transformed and compared.
  const engine::Vec2 corners[] = {m.Apply({local.x, local.y}),
                                  m.Apply({local.x + local.width, local.y}),
                                  m.Apply({local.x, local.y + local.height}),
                                  m.Apply({local.x + local.width, local.y + local.height})};
  float x0 = corners[0].x;
  float x1 = x0;
  float y0 = corners[0].y;
  float y1 = y0;
  for (const engine::Vec2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  // Rounding of the blit and the snapping of texts move edges by up to a pixel; a rotated copy
  // is turned in a picture of its own, a few pixels larger than the turned rectangle.
  const int kMargin = AxisAligned(m) ? 2 : 6;
  // Edges are rounded outwards before the margin is added: 10.3 to 20.2 with a margin of 2 becomes
  // 8 to 23, a width of 15.
  const int left = static_cast<int>(std::floor(x0)) - kMargin;
  const int top = static_cast<int>(std::floor(y0)) - kMargin;
  SDL_Rect box{left, top, static_cast<int>(std::ceil(x1)) + kMargin - left,
               static_cast<int>(std::ceil(y1)) + kMargin - top};
  if (item.clipped) {
    SDL_Rect mask{static_cast<int>(std::floor(item.clip.x)),
                  static_cast<int>(std::floor(item.clip.y)),
                  static_cast<int>(std::ceil(item.clip.width)),
                  static_cast<int>(std::ceil(item.clip.height))};
    SDL_Rect cut;
    // An item that lies wholly outside its mask shows nothing, so it has no footprint.
    if (SDL_IntersectRect(&box, &mask, &cut) != SDL_TRUE) return std::nullopt;
    box = cut;
  }
  return Footprint{box, variant, stretched, plain};
}

void Painter::EndFrame() {
  ++m_frame;
  if (m_frame % 256 == 0) {
    // Drawings unseen for more than 256 frames are forgotten, so the map does not keep growing as
    // drawings come and go. The stored pointers serve as keys and are not followed.
    std::erase_if(m_drawingScales,
                  [this](const auto& entry) { return m_frame - entry.second.seenFrame > 256; });
  }
  m_sprites->EndFrame();
  m_texts->EndFrame();
}

}  // namespace sdl
