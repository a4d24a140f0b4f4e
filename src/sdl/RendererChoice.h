#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdl {

// Which SDL renderer the window uses. On a machine without a GPU, OpenGL is a CPU rasteriser
// that costs more time, memory and threads than SDL's own software renderer, so the window
// picks the software one there and never loads OpenGL. UPMERGE_RENDERER=software|accelerated
// overrides the choice. Pure functions over what the machine reports, so the rules are testable;
// GameWindow gathers the facts and applies the answer.
enum class RendererKind { Software, Accelerated };

struct MachineGraphics {
  std::string override;                  // UPMERGE_RENDERER, empty when unset
  bool forcedSoftwareGl = false;         // LIBGL_ALWAYS_SOFTWARE asks Mesa for a CPU rasteriser
  std::vector<std::string> renderNodes;  // kernel drivers behind /dev/dri/renderD* (may be "")
};

// The renderer to try first. An unknown override is ignored (and logged by the caller).
RendererKind ChooseRenderer(const MachineGraphics& machine);
// Whether an override text names a renderer; empty is "no override".
bool IsKnownRendererOverride(std::string_view text);
// Whether an OpenGL renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)") is a CPU rasteriser.
bool IsCpuRasteriser(std::string_view glRenderer);

// Reads the environment and /sys for the facts above.
MachineGraphics ReadMachineGraphics();

}  // namespace sdl
