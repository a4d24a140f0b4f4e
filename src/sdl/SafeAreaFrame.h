#pragma once

#include "engine/Input.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

// A phone's screen around the letterboxed canvas: the picture is drawn into the safe area (the
// part no notch, rounded corner or home bar covers) and the picture's outer rows and columns are
// drawn on out to the screen's edges, so the screen is filled edge to edge and nothing that takes
// a touch lies outside the safe area. Owned by the window while it draws on a phone's page.
class SafeAreaFrame {
 public:
  // Insets of the safe area from the output's edges, in output pixels.
  struct Insets {
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
  };

  explicit SafeAreaFrame(SDL_Renderer* renderer);
  ~SafeAreaFrame();
  SafeAreaFrame(const SafeAreaFrame&) = delete;
  SafeAreaFrame& operator=(const SafeAreaFrame&) = delete;

  // The output's size and the safe area; returns the fit the picture is drawn with (the safe
  // area's size).
  engine::CanvasFit Place(int outputWidth, int outputHeight, Insets insets);
  // Output pixels -> the fit's pixels (the safe area's top-left is the fit's origin).
  float ToFitX(float outputX) const { return outputX - static_cast<float>(m_insets.left); }
  float ToFitY(float outputY) const { return outputY - static_cast<float>(m_insets.top); }

  // Draws into the safe area's picture from here on; false (nothing changed) when the renderer
  // cannot, and the caller draws straight on the output.
  bool Begin();
  // The picture onto the output, its edges drawn out to the output's.
  void End();

 private:
  SDL_Renderer* m_renderer;
  SDL_Texture* m_picture = nullptr;
  int m_pictureWidth = 0;
  int m_pictureHeight = 0;
  int m_outputWidth = 0;
  int m_outputHeight = 0;
  Insets m_insets;
  engine::CanvasFit m_fit;
};

}  // namespace sdl
