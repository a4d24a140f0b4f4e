#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace sdl {

// Finds the font files the interface draws with and keeps them open per pixel size. A resource
// path such as "font/TiltWarp-Regular" names the display face: a file of that name under
// assets/font wins, else the best installed bold sans for Latin and Cyrillic. Texts with kana or
// ideographs (or any glyph the display face lacks) switch to the CJK collection. Owned by the
// renderer's TextCache; needs TTF_Init to have run.
class FontLibrary {
 public:
  // Which installed face a text is drawn with.
  enum class Face { Display, ChineseSimplified, Japanese };

  explicit FontLibrary(std::string assetsDir);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face that can draw every character of `text` (UTF-8).
  Face FaceFor(std::string_view fontPath, std::string_view text);
  // An open font of `face` at `pixelSize` with an outline of `outlinePx`; null when no file opens.
  // One font is kept per face and outline and set to the size asked for (each open font holds
  // its own copy of the face's tables), so the font is at this size until the next Get.
  TTF_Font* Get(Face face, int pixelSize, int outlinePx = 0);

  // The files chosen for each face (empty when none was found), for diagnostics and tests.
  const std::string& DisplayFile() const { return m_display.file; }
  const std::string& CjkFile() const { return m_cjk.file; }

  // Decodes UTF-8 into code points; malformed bytes become U+FFFD.
  static std::vector<char32_t> DecodeUtf8(std::string_view text);

 private:
  struct FontFile {
    std::string file;
    int index = 0;
  };
  FontFile FileFor(Face face) const;
  bool DisplayCovers(const std::vector<char32_t>& codePoints);

  std::string m_assetsDir;
  FontFile m_display;
  FontFile m_cjk;  // index is unused: the face picks it
  struct OpenFont {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
  };
  std::map<std::pair<Face, int>, OpenFont> m_open;  // by face and outline
  TTF_Font* m_coverageFont = nullptr;  // the display face, only asked which glyphs it has
  std::map<char32_t, bool> m_displayCoverage;
  bool m_warnedMissing = false;
};

}  // namespace sdl
