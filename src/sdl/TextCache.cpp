/*
 * Lays out styled text, draws it into one ARGB surface and caches the texture. Get builds a key
 * from text and style and calls RenderSurface on a miss. Measure and RenderSurface both take their
 * line breaks from Lines, so the measured size and the drawn label wrap alike. Lines also reports
 * where each line starts in the text, which is how coloured spans, given as byte offsets into the
 * whole text, find their place. EndFrame frees labels that have not been asked for lately.
 */
#include "sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "sdl/FontLibrary.h"

namespace sdl {
namespace {

constexpr std::uint64_t kKeepFrames = 120;

SDL_Color ToSdl(engine::Color c) {
  auto channel = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  // Alpha is fixed at 255: the colour's own alpha is dropped here, and only the shadow's is
  // applied later, in RenderSurface.
  return {channel(c.r), channel(c.g), channel(c.b), 255};
}

bool IsBreakAnywhere(char32_t c) {
  // Covers ideographs, kana and full-width forms. Hangul syllables lie outside these ranges, so
  // Korean text breaks at spaces.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t Utf8Length(char lead) {
  auto b = static_cast<unsigned char>(lead);
  // The high bits of the lead byte give the length: 0xE4 shifted right by 4 is 0xE, so three
  // bytes. A continuation byte matches no pattern and counts as 1, which keeps the loops moving.
  return b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  return s;
}

int WidthOf(TTF_Font* font, const std::string& s) {
  int w = 0;
  int h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Splits a paragraph into pieces that may start a new line: words with their trailing spaces,
// and single ideographs or kana.
std::vector<std::string> Segments(std::string_view paragraph) {
  // "go to 東京" gives "go ", "to ", "東" and "京". Joined together the pieces are exactly the
  // paragraph, and Lines depends on that when it adds up byte offsets.
  std::vector<std::string> out;
  std::string current;
  bool currentEndsWithSpace = false;
  size_t i = 0;
  while (i < paragraph.size()) {
    // A sequence cut off at the end of the text is limited to the bytes that are left.
    size_t len = std::min(Utf8Length(paragraph[i]), paragraph.size() - i);
    std::string_view ch = paragraph.substr(i, len);
    char32_t cp = FontLibrary::DecodeUtf8(ch).front();
    i += len;
    if (cp == U' ') {
      current += ch;
      currentEndsWithSpace = true;
      continue;
    }
    // A new piece starts before a break-anywhere character, or at the first character after
    // spaces; the spaces themselves stay with the piece before them.
    if (IsBreakAnywhere(cp) || currentEndsWithSpace) {
      if (!current.empty()) out.push_back(current);
      current.clear();
    }
    current += ch;
    currentEndsWithSpace = false;
    if (IsBreakAnywhere(cp)) {
      out.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

// Straight-alpha "over" of src onto dst at (dx, dy); both ARGB8888.
void Composite(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
  for (int y = 0; y < src->h; ++y) {
    int ty = y + dy;
    // Rows and columns outside the target are skipped, so glyphs may start at a negative position
    // or run past the edge.
    if (ty < 0 || ty >= dst->h) continue;
    auto* s =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
    for (int x = 0; x < src->w; ++x) {
      int tx = x + dx;
      if (tx < 0 || tx >= dst->w) continue;
      Uint32 sp = s[x];
      unsigned sa = sp >> 24;
      if (sa == 0) continue;
      Uint32 dp = d[tx];
      unsigned da = dp >> 24;
      // An opaque source, or an empty target, takes the source pixel unchanged.
      if (sa == 255 || da == 0) {
        d[tx] = sp;
        continue;
      }
      // out = s*sa + d*da*(1-sa), all over outA
      unsigned dWeight = da * (255 - sa) / 255;
      // For sa 128 over an opaque pixel, dWeight is 127 and outA 255. As sa is above 0 here, outA
      // is too, and the division in mix is defined.
      unsigned outA = sa + dWeight;
      auto mix = [&](int shift) {
        unsigned sc = (sp >> shift) & 0xff;
        unsigned dc = (dp >> shift) & 0xff;
        return ((sc * sa + dc * dWeight) / outA) & 0xff;
      };
      d[tx] = (outA << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
    }
  }
}

// Takes ownership of the surface: the caller gets back either the same one or a converted copy,
// with the original freed. Null passes through, as after a failed render.
SDL_Surface* ToArgb(SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string assetsDir) : m_renderer(renderer) {
  if (TTF_Init() != 0) {
    engine::Log::Error(std::string("TTF_Init failed: ") + TTF_GetError());
  } else {
    m_ttfStarted = true;
  }
  m_fonts = std::make_unique<FontLibrary>(std::move(assetsDir));
}

TextCache::~TextCache() {
  for (auto& [key, entry] : m_entries)
    SDL_DestroyTexture(entry.image.texture);
  // The fonts are released before TTF_Quit, because SDL_ttf fonts must not be closed once the
  // library has shut down.
  m_fonts.reset();
  if (m_ttfStarted) TTF_Quit();
}

std::string TextCache::Key(std::string_view text, const TextStyle& s) {
  SDL_Color c = ToSdl(s.color);
  SDL_Color o = ToSdl(s.outlineColor);
  SDL_Color sh = ToSdl(s.shadowColor);
  // Holds the style values that change the pixels, with the text last, so that its characters
  // cannot be confused with the fields before it. Colours are compared after rounding to 8 bits
  // and line spacing in thousandths, so 1.25 is stored as 1250. Only the shadow's alpha is
  // included, because the alpha of the other colours is not drawn.
  std::string key = s.font;
  key += '\x1f';
  for (int v : {s.pixelSize, s.wrapWidthPx, static_cast<int>(s.align),
                static_cast<int>(std::lround(s.lineSpacing * 1000)), s.outlinePx, s.shadowPx,
                int(c.r), int(c.g), int(c.b), int(o.r), int(o.g), int(o.b), int(sh.r), int(sh.g),
                int(sh.b), static_cast<int>(std::lround(s.shadowColor.a * 255))}) {
    key += std::to_string(v);
    key += ',';
  }
  for (const TextStyle::Span& span : s.spans) {
    SDL_Color sc = ToSdl(span.color);
    // A red span over bytes 0 to 5 adds "0-5:16711680;".
    key += std::to_string(span.begin) + '-' + std::to_string(span.end) + ':' +
           std::to_string((sc.r << 16) | (sc.g << 8) | sc.b) + ';';
  }
  key += '\x1f';
  key += text;
  return key;
}

std::vector<std::string> TextCache::Lines(std::string_view text, const TextStyle& style,
                                          std::vector<std::size_t>* starts) {
  std::vector<std::string> lines;
  // A line's text is always text.substr(start, line.size()): breaks only drop trailing spaces.
  auto emit = [&](std::string line, std::size_t start) {
    if (starts != nullptr) starts->push_back(start);
    lines.push_back(std::move(line));
  };
  FontLibrary::Face face = m_fonts->FaceFor(style.font, text);
  TTF_Font* font = m_fonts->Get(face, style.pixelSize);
  size_t start = 0;
  // The test includes the end of the text, so text ending in a newline gets a last empty line, and
  // empty text gives one empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    if (style.wrapWidthPx <= 0 || font == nullptr) {
      emit(std::string(paragraph), start);
    } else {
      std::string line;
      std::size_t lineStart = start;
      for (const std::string& segment : Segments(paragraph)) {
        std::string candidate = line + segment;
        // Trailing spaces do not count towards the width. The first piece is accepted even when
        // too wide, and the loop below then breaks it.
        if (line.empty() || WidthOf(font, TrimRight(candidate)) <= style.wrapWidthPx) {
          line = candidate;
        } else {
          emit(TrimRight(line), lineStart);
          // Advances by the untrimmed length. If "hello world" wraps after the first word, "hello"
          // is emitted at 0 and the next line starts at 6, past the dropped space.
          lineStart += line.size();
          line = segment;
        }
        // A word wider than the whole line is broken between characters.
        while (WidthOf(font, TrimRight(line)) > style.wrapWidthPx) {
          size_t offset = 0;
          size_t fit = 0;
          while (offset < line.size()) {
            size_t len = Utf8Length(line[offset]);
            std::string next = line.substr(0, offset + len);
            // Measures the whole prefix, as kerning can make it differ from the sum of its
            // characters. The offset test takes at least one character even if it alone is too
            // wide, so every round makes progress.
            if (WidthOf(font, next) > style.wrapWidthPx && offset > 0) break;
            offset += len;
            fit = offset;
          }
          // The rest cannot be split further, for example one character wider than the limit, so
          // it stays as the current line.
          if (fit >= line.size()) break;
          emit(line.substr(0, fit), lineStart);
          lineStart += fit;
          line = line.substr(fit);
        }
      }
      emit(TrimRight(line), lineStart);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

engine::Vec2 TextCache::Measure(std::string_view text, const TextStyle& style) {
  TTF_Font* font = m_fonts->Get(m_fonts->FaceFor(style.font, text), style.pixelSize);
  if (font == nullptr || text.empty()) return {};
  std::vector<std::string> lines = Lines(text, style);
  int widest = 0;
  for (const std::string& line : lines)
    widest = std::max(widest, WidthOf(font, line));
  float skip = static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing;
  // The last line adds its font height instead of a full skip: three lines with skip 30 and height
  // 28 give 2 * 30 + 28 = 88. Lines returns at least one line, so the subtraction cannot wrap.
  // Outline and shadow are not included.
  float height =
      skip * static_cast<float>(lines.size() - 1) + static_cast<float>(TTF_FontHeight(font));
  return {static_cast<float>(widest), height};
}

SDL_Surface* TextCache::RenderSurface(std::string_view text, const TextStyle& style, Image* pads) {
  // The caller frees the returned surface. Null means empty text, no font or no surface, and
  // `pads` is then left untouched.
  if (text.empty()) return nullptr;
  FontLibrary::Face face = m_fonts->FaceFor(style.font, text);
  TTF_Font* font = m_fonts->Get(face, style.pixelSize);
  if (font == nullptr) return nullptr;
  TTF_Font* outlineFont =
      style.outlinePx > 0 ? m_fonts->Get(face, style.pixelSize, style.outlinePx) : nullptr;

  std::vector<std::size_t> starts;
  std::vector<std::string> lines = Lines(text, style, &starts);
  int widest = 0;
  for (const std::string& line : lines)
    widest = std::max(widest, WidthOf(font, line));
  int skip = static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing));
  int boxHeight = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
  // Without an outline font the outline counts as 0, which drops both its layer and its padding.
  int outline = outlineFont != nullptr ? style.outlinePx : 0;
  int shadow = std::max(style.shadowPx, 0);
  Image pad;
  pad.padLeft = outline;
  pad.padTop = outline;
  // The shadow falls to the lower right, so it widens only those sides. Outline 2 and shadow 3 pad
  // left and top by 2, right and bottom by 5, and a 100 x 40 text box becomes 107 x 47.
  pad.padRight = outline + shadow;
  pad.padBottom = outline + shadow;
  int width = std::max(widest, 1) + pad.padLeft + pad.padRight;
  int height = std::max(boxHeight, 1) + pad.padTop + pad.padBottom;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out == nullptr) return nullptr;
  SDL_FillRect(out, nullptr, 0);

  auto lineX = [&](int lineWidth) {
    // Lines are aligned within the widest line, not within the wrap width.
    switch (style.align) {
      case TextStyle::Align::Left:
        return pad.padLeft;
      case TextStyle::Align::Right:
        return pad.padLeft + widest - lineWidth;
      case TextStyle::Align::Center:
        break;
    }
    return pad.padLeft + (widest - lineWidth) / 2;
  };
  // Layers back to front: shadow, outline, glyphs.
  for (int layer = 0; layer < 3; ++layer) {
    if (layer == 0 && shadow == 0) continue;
    if (layer == 1 && outline == 0) continue;
    TTF_Font* layerFont = layer == 1 ? outlineFont : font;
    engine::Color colour = layer == 0   ? style.shadowColor
                           : layer == 1 ? style.outlineColor
                                        : style.color;
    // Outlined glyphs are larger by the outline on each side, so moving them back by that much
    // centres them behind the plain glyphs.
    int offset = layer == 0 ? shadow : layer == 1 ? -outline : 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      const int x = lineX(WidthOf(font, lines[i])) + offset;
      const int y = pad.padTop + static_cast<int>(i) * skip + offset;
      // The glyph layer of a line with coloured spans is drawn piece by piece, each in its
      // colour at its place on the line; shadow and outline take the whole line at once.
      std::vector<std::pair<std::size_t, engine::Color>> pieces{{0, colour}};
      if (layer == 2) {
        const std::size_t lineBegin = starts[i];
        const std::size_t lineEnd = lineBegin + lines[i].size();
        for (const TextStyle::Span& span : style.spans) {
          // Clips the span to this line and makes it relative to the line's start, so a span
          // across a line break colours its part of each line.
          std::size_t from = std::max(span.begin, lineBegin);
          std::size_t to = std::min(span.end, lineEnd);
          if (from >= to) continue;
          pieces.emplace_back(from - lineBegin, span.color);
          if (to < lineEnd) pieces.emplace_back(to - lineBegin, colour);
        }
        // A span over bytes 3 to 6 of a ten-byte line gives pieces starting at 0, 3 and 6. Where
        // two spans touch, the base colour and the second span share a start; the stable sort
        // keeps the later one last, and the earlier becomes empty and is skipped. This needs spans
        // in ascending order without overlap.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
      }
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        std::size_t from = pieces[k].first;
        std::size_t to = k + 1 < pieces.size() ? pieces[k + 1].first : lines[i].size();
        if (from >= to) continue;
        std::string piece = lines[i].substr(from, to - from);
        SDL_Surface* glyphs =
            ToArgb(TTF_RenderUTF8_Blended(layerFont, piece.c_str(), ToSdl(pieces[k].second)));
        if (glyphs == nullptr) continue;
        if (layer == 0 && colour.a < 1.0f) {
          // Shadow alpha is baked in, so the whole label can still fade as one.
          for (int row = 0; row < glyphs->h; ++row) {
            auto* pixels = reinterpret_cast<Uint32*>(static_cast<Uint8*>(glyphs->pixels) +
                                                     row * glyphs->pitch);
            for (int col = 0; col < glyphs->w; ++col) {
              // Scales the glyph's own alpha, so soft edges stay soft: 200 at shadow alpha 0.5
              // becomes 100.
              Uint32 a = static_cast<Uint32>(
                  std::lround((pixels[col] >> 24) * std::clamp(colour.a, 0.0f, 1.0f)));
              pixels[col] = (pixels[col] & 0x00ffffff) | (a << 24);
            }
          }
        }
        // The piece starts after the width of the text before it, measured with the plain font.
        int px = x + (from == 0 ? 0 : WidthOf(font, lines[i].substr(0, from)));
        Composite(out, glyphs, px, y);
        SDL_FreeSurface(glyphs);
      }
    }
  }
  if (pads != nullptr) *pads = pad;
  return out;
}

TextCache::Image TextCache::Get(std::string_view text, const TextStyle& style) {
  if (text.empty()) return {};
  std::string key = Key(text, style);
  auto it = m_entries.find(key);
  if (it == m_entries.end()) {
    Image image;
    SDL_Surface* surface = RenderSurface(text, style, &image);
    // Failures are not stored, so the same label is tried again on the next call.
    if (surface == nullptr) return {};
    image.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    image.width = surface->w;
    image.height = surface->h;
    SDL_FreeSurface(surface);
    if (image.texture == nullptr) return {};
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    // The frame 0 given here is overwritten just below, where new and found entries alike are
    // stamped.
    it = m_entries.emplace(std::move(key), Entry{image, 0}).first;
  }
  it->second.lastFrame = m_frame;
  // The image is a copy, but its texture still belongs to the cache and lasts only until EndFrame
  // drops the entry.
  return it->second.image;
}

void TextCache::EndFrame() {
  ++m_frame;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    // A label last used in frame 10 is freed when the counter reaches 131, the first value above
    // 10 + 120.
    if (it->second.lastFrame + kKeepFrames < m_frame) {
      SDL_DestroyTexture(it->second.image.texture);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sdl
