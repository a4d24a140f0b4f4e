#include "web/PageAudio.h"

#include <SDL_mixer.h>
#include <emscripten.h>

namespace web {
namespace {

bool g_asleep = false;

bool Sounding() {
  if (Mix_Playing(-1) > 0) return true;
  return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0 && Mix_VolumeMusic(-1) > 0;
}

}  // namespace

void PageAudio::AfterFrame() {
  const bool asleep = !Sounding();
  // Asleep, it is checked every pass: the first touch lets SDL resume the context (browsers
  // start it suspended), whether anything plays or not.
  if (asleep == g_asleep && !asleep) return;
  g_asleep = asleep;
  EM_ASM(
      {
        const context = Module.SDL2 && Module.SDL2.audioContext;
        if (!context) return;  // no audio device
        if ($0) {
          if (context.state == 'running') context.suspend().catch(function(){});
        } else if (context.state == 'suspended') {
          context.resume().catch(function(){});
        }
      },
      asleep ? 1 : 0);
}

}  // namespace web
