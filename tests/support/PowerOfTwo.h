#pragma once

#include "core/BigNum.h"

// 2^k by doubling, as the board makes its values (k may pass any double's range).
inline BigNum PowerOfTwo(int k) {
  BigNum value(1);
  for (int i = 0; i < k; ++i)
    value *= 2;
  return value;
}
