#pragma once

#include <string>

#include "engine/Graphic.h"

namespace engine {

// A text label laid out in its node's rectangle. The font is a resource path ("font/TiltWarp-
// Regular"); the renderer resolves it. Rich-text colour marks ("<color=green>..</color>") are
// kept in the string and interpreted by the renderer when rich text is on. Not a hit target by
// default, so labels never swallow presses meant for the button under them.
class Text : public Graphic {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  Text() : Graphic(false) {}
  explicit Text(std::string text) : Graphic(false), m_text(std::move(text)) {}

  const std::string& GetText() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  const std::string& GetFont() const { return m_font; }
  void SetFont(std::string fontPath) { m_font = std::move(fontPath); }
  int GetFontSize() const { return m_fontSize; }
  void SetFontSize(int size) { m_fontSize = size; }
  Alignment GetAlignment() const { return m_alignment; }
  void SetAlignment(Alignment alignment) { m_alignment = alignment; }
  float GetLineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }
  bool GetWrap() const { return m_wrap; }
  void SetWrap(bool wrap) { m_wrap = wrap; }
  bool GetRichText() const { return m_richText; }
  void SetRichText(bool on) { m_richText = on; }
  // Shrinks the font (down to half size) until the text fits the rectangle.
  bool GetBestFit() const { return m_bestFit; }
  void SetBestFit(bool on) { m_bestFit = on; }

 private:
  std::string m_text;
  std::string m_font = "font/TiltWarp-Regular";
  int m_fontSize = 40;
  Alignment m_alignment = Alignment::MiddleCenter;
  float m_lineSpacing = 1;
  bool m_wrap = true;
  bool m_richText = true;
  bool m_bestFit = false;
};

// How much larger than their own font size the labels of a world are drawn (the player's
// larger-text option; 1 draws them as built). The game sets it, the renderer applies it to every
// label; a label drawn larger that would overflow its rectangle shrinks to fit, never below its
// own size. Reached as World::Instance<TextScale>().
struct TextScale {
  float factor = 1;
};

}  // namespace engine
