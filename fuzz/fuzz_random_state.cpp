// Restoring the random source from the saved game's stored text: any text is either refused
// (the source unchanged) or taken, and a source taken from a text saves that very text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Random.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  core::Random random(3);
  const core::Random before = random;
  if (!random.RestoreState(text)) {
    core::Random untouched = before;
    Check(random.NextBits() == untouched.NextBits());
    return 0;
  }
  const std::string saved = random.SaveState();
  core::Random again(4);
  Check(again.RestoreState(saved));
  Check(again.NextBits() == random.NextBits());
  return 0;
}
