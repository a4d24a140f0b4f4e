/*
 * Draws a frame into an off-screen texture the size of the safe area, then copies it to the output
 * and stretches the canvas's border pixels over what surrounds it. Place must come first, since it
 * fixes the sizes the other calls use; each frame then runs Begin, the drawing, and End. End
 * relies on the texture Begin bound, so it belongs only after a Begin that returned true.
 */
#include "sdl/SafeAreaFrame.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace sdl {

SafeAreaFrame::SafeAreaFrame(SDL_Renderer* renderer) : m_renderer(renderer) {}

SafeAreaFrame::~SafeAreaFrame() {
  // This has to run while the renderer still exists, because SDL frees a renderer's textures along
  // with it.
  if (m_picture != nullptr) SDL_DestroyTexture(m_picture);
}

engine::CanvasFit SafeAreaFrame::Place(int outputWidth, int outputHeight, Insets insets) {
  m_outputWidth = std::max(outputWidth, 1);
  m_outputHeight = std::max(outputHeight, 1);
  // Insets that would leave less than a tenth of the output are taken for a mistake.
  if (insets.left + insets.right > m_outputWidth * 9 / 10) insets.left = insets.right = 0;
  // Each axis is judged alone: of 1000 pixels, insets of 900 stay and leave 100, while 901 drops
  // both. With insets of zero or more the fit is thus at least one pixel each way.
  if (insets.top + insets.bottom > m_outputHeight * 9 / 10) insets.top = insets.bottom = 0;
  m_insets = insets;
  m_fit.windowWidth = m_outputWidth - insets.left - insets.right;
  m_fit.windowHeight = m_outputHeight - insets.top - insets.bottom;
  return m_fit;
}

bool SafeAreaFrame::Begin() {
  if (m_picture == nullptr || m_pictureWidth != m_fit.windowWidth ||
      m_pictureHeight != m_fit.windowHeight) {
    if (m_picture != nullptr) SDL_DestroyTexture(m_picture);
    m_picture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                  m_fit.windowWidth, m_fit.windowHeight);
    // The recorded size stays as it was; the null picture is what makes the next Begin try again.
    if (m_picture == nullptr) return false;
    // Copied one to one, and its edge rows stretched: no filtering mixes in the bars' pixels.
    SDL_SetTextureScaleMode(m_picture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(m_picture, SDL_BLENDMODE_NONE);
    m_pictureWidth = m_fit.windowWidth;
    m_pictureHeight = m_fit.windowHeight;
  }
  return SDL_SetRenderTarget(m_renderer, m_picture) == 0;
}

void SafeAreaFrame::End() {
  // The target goes back to the output first, as a texture cannot be copied while it is being
  // drawn into.
  SDL_SetRenderTarget(m_renderer, nullptr);
  const SDL_Rect safe{m_insets.left, m_insets.top, m_pictureWidth, m_pictureHeight};
  SDL_RenderCopy(m_renderer, m_picture, nullptr, &safe);
  // The canvas's own rows and columns inside the picture (its bars left out).
  const engine::Rect view = m_fit.Viewport();
  // Rounding inward skips pixels the canvas covers only in part: x 10.4 and width 300 give columns
  // 11 up to, not including, 310. The max keeps one pixel to stretch from.
  const int left = static_cast<int>(std::ceil(view.x));
  const int top = static_cast<int>(std::ceil(view.y));
  const int right = std::max(left + 1, static_cast<int>(std::floor(view.x + view.width)));
  const int bottom = std::max(top + 1, static_cast<int>(std::floor(view.y + view.height)));
  const int outLeft = safe.x + left;
  const int outTop = safe.y + top;
  const int outRight = safe.x + right;
  const int outBottom = safe.y + bottom;
  const auto stretch = [this](SDL_Rect from, SDL_Rect to) {
    if (to.w > 0 && to.h > 0) SDL_RenderCopy(m_renderer, m_picture, &from, &to);
  };
  // The strip starts at the output's edge, so it covers the inset and the picture's own bar: inset
  // 40 and top 12 fill 52 rows.
  stretch({left, top, right - left, 1}, {outLeft, 0, outRight - outLeft, outTop});
  stretch({left, bottom - 1, right - left, 1},
          {outLeft, outBottom, outRight - outLeft, m_outputHeight - outBottom});
  stretch({left, top, 1, bottom - top}, {0, outTop, outLeft, outBottom - outTop});
  stretch({right - 1, top, 1, bottom - top},
          {outRight, outTop, m_outputWidth - outRight, outBottom - outTop});
}

}  // namespace sdl
