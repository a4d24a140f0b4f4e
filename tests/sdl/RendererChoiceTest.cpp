// The window's choice of renderer from what the machine reports.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sdl/RendererChoice.h"

namespace {

using sdl::RendererKind;

// The machine's three values are, in order, the override text, whether Mesa is forced onto the
// CPU, and the driver names of the render nodes.
struct ChoiceCase {
  const char* name;
  sdl::MachineGraphics machine;
  RendererKind expected;

  friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

// The cases fix an order of precedence. A known override wins, in any letter case, even over
// forced Mesa; then forced Mesa means software, even with a real GPU; then one driver other than
// vgem or vkms is enough for acceleration. An empty driver name counts as real, and an unknown
// override such as "vulkan" falls through to the other rules, which give software here as there
// are no nodes.
const ChoiceCase kChoices[] = {
    {"NoRenderNode", {"", false, {}}, RendererKind::Software},
    {"RealGpu", {"", false, {"i915"}}, RendererKind::Accelerated},
    {"OnlyVirtualNodes", {"", false, {"vgem", "vkms"}}, RendererKind::Software},
    {"VirtualBesideARealOne", {"", false, {"vkms", "amdgpu"}}, RendererKind::Accelerated},
    {"UnknownDriverOfARenderNode", {"", false, {""}}, RendererKind::Accelerated},
    {"MesaForcedOntoTheCpu", {"", true, {"i915"}}, RendererKind::Software},
    {"OverrideSoftwareOnAGpu", {"software", false, {"i915"}}, RendererKind::Software},
    {"OverrideAcceleratedWithoutGpu", {"accelerated", false, {}}, RendererKind::Accelerated},
    {"OverrideInCapitals", {"Software", false, {"nouveau"}}, RendererKind::Software},
    {"OverrideBeatsForcedMesa", {"accelerated", true, {}}, RendererKind::Accelerated},
    {"UnknownOverrideIsIgnored", {"vulkan", false, {}}, RendererKind::Software},
};

class RendererChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RendererChoiceTest, PicksTheRendererForTheMachine) {
  EXPECT_EQ(sdl::ChooseRenderer(GetParam().machine), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Machines, RendererChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<ChoiceCase>& param) {
                           // Must be unique and made of letters and digits, as GoogleTest builds
                           // the test name from it.
                           return std::string(param.param.name);
                         });

TEST(RendererNames, TellCpuRasterisersFromGpus) {
  // The match ignores letter case and accepts extra text around the known word.
  for (const char* cpu : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                          "Software Rasterizer", "LLVMPIPE"}) {
    EXPECT_TRUE(sdl::IsCpuRasteriser(cpu)) << cpu;
  }
  // An empty name is not taken for a CPU rasteriser.
  for (const char* gpu :
       {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi)",
        "NVIDIA GeForce GTX 1060/PCIe/SSE2", ""}) {
    EXPECT_FALSE(sdl::IsCpuRasteriser(gpu)) << gpu;
  }
  EXPECT_TRUE(sdl::IsKnownRendererOverride("software"));
  EXPECT_TRUE(sdl::IsKnownRendererOverride("ACCELERATED"));
  EXPECT_FALSE(sdl::IsKnownRendererOverride("gpu"));
  EXPECT_FALSE(sdl::IsKnownRendererOverride(""));
}

}  // namespace
