#pragma once

namespace web {

// Keeps the browser's audio output asleep while the game plays nothing (music off or muted, no
// effect sounding): SDL feeds the page's audio context silence otherwise, at a cost of a few
// percent of a core on a still screen. It wakes as soon as a sound or the music starts.
class PageAudio {
 public:
  // Called once a pass, after the window's frame.
  static void AfterFrame();
};

}  // namespace web
