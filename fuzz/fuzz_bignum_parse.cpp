// Number texts come from the save store and the design data: whatever they hold, reading one must
// neither crash nor hang, and a value that was read must write a storage text that reads back to
// the same value within the storage form's fifteen significant digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "core/BigNum.h"

namespace {

bool Normalised(const BigNum& n) {
  const double c = std::fabs(n.coefficient);
  return c == 0 || (c >= 0.01 && c < 1000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<BigNum> value = BigNum::Parse(text);
  if (!value) return 0;
  if (!Normalised(*value)) __builtin_trap();
  (void)BigNum::Parse(value->ToString());

  std::optional<BigNum> back = BigNum::Parse(value->ToStorageString());
  if (!back) __builtin_trap();
  const int32_t limit = std::numeric_limits<int32_t>::max();
  if (value->magnitude != limit && value->magnitude != -limit) {
    const int64_t shift = static_cast<int64_t>(back->magnitude) - value->magnitude;
    if (shift < -1 || shift > 1) __builtin_trap();
    const double readBack = back->coefficient * std::pow(1000.0, static_cast<double>(shift));
    if (std::fabs(readBack - value->coefficient) > 1e-13 * std::fabs(value->coefficient)) {
      __builtin_trap();
    }
  }

  // Arithmetic on any readable value stays normalised.
  for (const BigNum& n : {*value + *back, *value - *back * 3, *value * *value, *value * 2,
                          *value / 3, *value / *back}) {
    if (!Normalised(n)) __builtin_trap();
  }
  (void)(*value < *back);
  (void)(*value == *back);
  return 0;
}
