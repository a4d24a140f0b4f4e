/*
 * Finds font files for the interface and for Chinese and Japanese text, picks a face for a string,
 * and hands out open SDL_ttf fonts. The constructor settles both files once, and the later calls
 * build on that choice. FaceFor decodes the text and answers with a face, which Get turns into a
 * font, opened on first use and then kept. The library owns these fonts and closes them in its
 * destructor, so it must be destroyed before TTF_Quit.
 */
#include "sdl/FontLibrary.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Log.h"

namespace sdl {
namespace {

// The game's one interface font resource; every language resolves to it.
constexpr std::string_view kDisplayResource = "font/TiltWarp-Regular";

bool Exists(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Asks fontconfig for a file; the pattern is a constant of ours, never outside input.
std::string FcMatch(const char* pattern, int* index) {
  // The output is the path, a colon and the face index. Without fc-match it is empty, has no
  // colon, and the result is an empty path.
  std::string command = std::string("fc-match -f '%{file}:%{index}' '") + pattern + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char buffer[1024];
  std::string out;
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
    out += buffer;
  pclose(pipe);
  // The last colon is the separator, since a path may hold colons itself.
  auto colon = out.rfind(':');
  if (colon == std::string::npos) return {};
  if (index != nullptr) *index = std::atoi(out.c_str() + colon + 1);
  std::string file = out.substr(0, colon);
  return Exists(file) ? file : std::string();
}

bool IsKana(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF);
}

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) || IsKana(c) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

FontLibrary::FontLibrary(std::string assetsDir) : m_assetsDir(std::move(assetsDir)) {
  std::string base = m_assetsDir + "/" + std::string(kDisplayResource);
  // The first existing file wins, so the game's own font goes before the system's. Entries without
  // a leading slash are suffixes of base.
  for (const char* candidate :
       {".ttf", ".otf", "/usr/share/fonts/truetype/noto/NotoSansDisplay-Bold.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
        "/usr/share/fonts/truetype/eurofurence/eurof75.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
    std::string file = candidate[0] == '/' ? std::string(candidate) : base + candidate;
    if (Exists(file)) {
      m_display.file = file;
      break;
    }
  }
  if (m_display.file.empty()) m_display.file = FcMatch("sans:bold", &m_display.index);

  for (const char* candidate : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                                "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"}) {
    if (Exists(candidate)) {
      m_cjk.file = candidate;
      break;
    }
  }
  if (m_cjk.file.empty()) m_cjk.file = FcMatch("sans:lang=zh-cn:bold", &m_cjk.index);

  if (m_display.file.empty()) engine::Log::Warning("No display font found; texts are not drawn");
  if (m_cjk.file.empty()) {
    engine::Log::Warning("No CJK font found (fonts-noto-cjk); Chinese and Japanese fall back");
  }
}

FontLibrary::~FontLibrary() {
  for (auto& [key, open] : m_open)
    TTF_CloseFont(open.font);
  if (m_coverageFont != nullptr) TTF_CloseFont(m_coverageFont);
}

std::vector<char32_t> FontLibrary::DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    // A stray continuation byte or a sequence cut off by the end of the text becomes U+FFFD. Only
    // one byte is skipped, so decoding resumes at the next possible lead byte.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For E3 81 82 it leaves 3, and the two
    // continuation bytes make that 0xC1 and then 0x3042.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

bool FontLibrary::DisplayCovers(const std::vector<char32_t>& codePoints) {
  // A font of its own, so that the question does not change the size of a font in use.
  if (m_coverageFont == nullptr && !m_display.file.empty())
    m_coverageFont = TTF_OpenFontIndex(m_display.file.c_str(), 32, m_display.index);
  TTF_Font* font = m_coverageFont;
  // With no display font even plain ASCII counts as uncovered, which sends it to the CJK font if
  // there is one.
  if (font == nullptr) return false;
  for (char32_t c : codePoints) {
    if (c < 0x80) continue;
    // Each code point is looked up in the font once; later texts reuse the stored answer.
    auto [it, inserted] = m_displayCoverage.try_emplace(c, false);
    if (inserted) it->second = TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
    if (!it->second) return false;
  }
  return true;
}

FontLibrary::Face FontLibrary::FaceFor(std::string_view, std::string_view text) {
  std::vector<char32_t> codePoints = DecodeUtf8(text);
  bool cjk = false;
  for (char32_t c : codePoints) {
    // Kana decides at once, while an ideograph doesn't end the loop, because kana may still follow
    // it.
    if (IsKana(c)) return m_cjk.file.empty() ? Face::Display : Face::Japanese;
    cjk = cjk || IsCjk(c);
  }
  if (m_cjk.file.empty()) return Face::Display;
  if (cjk || !DisplayCovers(codePoints)) return Face::ChineseSimplified;
  return Face::Display;
}

FontLibrary::FontFile FontLibrary::FileFor(Face face) const {
  if (face == Face::Display) return m_display;
  // A copy, so the index set below leaves m_cjk unchanged.
  FontFile file = m_cjk;
  // Noto Sans CJK collections hold JP at face 0 and SC at face 2.
  if (file.file.find("NotoSansCJK") != std::string::npos)
    file.index = face == Face::Japanese ? 0 : 2;
  return file;
}

TTF_Font* FontLibrary::Get(Face face, int pixelSize, int outlinePx) {
  pixelSize = std::max(pixelSize, 1);
  // Size is not part of the key: sizes share one font, so a later call with another size also
  // resizes the pointer returned earlier.
  const std::pair<Face, int> key{face, outlinePx};
  if (auto it = m_open.find(key); it != m_open.end()) {
    OpenFont& open = it->second;
    if (open.pixelSize != pixelSize && TTF_SetFontSize(open.font, pixelSize) == 0)
      open.pixelSize = pixelSize;
    // After a failed resize the old size stays recorded, so the next call tries again.
    return open.pixelSize == pixelSize ? open.font : nullptr;
  }
  FontFile file = FileFor(face);
  TTF_Font* font = nullptr;
  if (!file.file.empty()) font = TTF_OpenFontIndex(file.file.c_str(), pixelSize, file.index);
  // The fallback is stored under the Display key, so the next request for this face tries its own
  // file again.
  if (font == nullptr && face != Face::Display) return Get(Face::Display, pixelSize, outlinePx);
  if (font == nullptr) {
    if (!m_warnedMissing) {
      engine::Log::Warning("Cannot open font " + file.file + ": " + TTF_GetError());
      m_warnedMissing = true;
    }
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (outlinePx > 0) TTF_SetFontOutline(font, outlinePx);
  m_open.emplace(key, OpenFont{font, pixelSize});
  return font;
}

}  // namespace sdl
