// Number texts come from the save store and the design data: whatever they hold, reading one must
// neither crash nor hang, and a value that was read must write a storage text that reads back to
// exactly the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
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
  if (back->coefficient != value->coefficient || back->magnitude != value->magnitude) {
    __builtin_trap();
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
