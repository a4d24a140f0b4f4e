/*
 * Collects environment settings and kernel driver names in one function and decides between
 * software and accelerated drawing in another, so the decision depends only on its argument. An
 * override wins, then a forced software OpenGL, then the presence of a render node whose driver is
 * not virtual. Override and OpenGL names are compared without regard to case.
 */
#include "sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace sdl {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters because tolower is undefined for negative char values.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Kernel drivers that offer a render node without a GPU behind it.
bool IsVirtualDrmDriver(std::string_view driver) {
  return driver == "vgem" || driver == "vkms";
}

}  // namespace

bool IsKnownRendererOverride(std::string_view text) {
  const std::string value = Lower(text);
  return value == "software" || value == "accelerated";
}

RendererKind ChooseRenderer(const MachineGraphics& machine) {
  const std::string override = Lower(machine.override);
  if (override == "software") return RendererKind::Software;
  if (override == "accelerated") return RendererKind::Accelerated;
  if (machine.forcedSoftwareGl) return RendererKind::Software;
  // Without a render node Mesa can only rasterise on the CPU.
  const bool gpu = std::any_of(machine.renderNodes.begin(), machine.renderNodes.end(),
                               [](const std::string& d) { return !IsVirtualDrmDriver(d); });
  // An empty driver name counts as a GPU, while an empty list selects software.
  return gpu ? RendererKind::Accelerated : RendererKind::Software;
}

bool IsCpuRasteriser(std::string_view glRenderer) {
  const std::string name = Lower(glRenderer);
  // Substring matching is used because the names come with version details around them.
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"}) {
    if (name.find(cpu) != std::string::npos) return true;
  }
  return false;
}

MachineGraphics ReadMachineGraphics() {
  MachineGraphics machine;
  if (const char* value = std::getenv("UPMERGE_RENDERER")) machine.override = value;
  if (const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE")) {
    machine.forcedSoftwareGl = *value != '\0' && std::string_view(value) != "0";
  }
  std::error_code ec;
  // With the error code, a missing /dev/dri yields an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("renderD")) continue;
    const std::filesystem::path driver =
        std::filesystem::path("/sys/class/drm") / name / "device" / "driver";
    std::error_code linkError;
    // The driver's name is the last part of the link target, such as "i915"; a failed read adds an
    // empty name.
    machine.renderNodes.push_back(
        std::filesystem::read_symlink(driver, linkError).filename().string());
  }
  return machine;
}

}  // namespace sdl
