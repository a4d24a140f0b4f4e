/*
 * Halves a BigNum, so 1 at magnitude 1 becomes 500 at magnitude 0.
 */
#include "screen/NumberHalf.h"

namespace screen {

BigNum Half(const BigNum& number) {
  if (number.coefficient * 0.5 < 1 && number.magnitude > 0)
    return BigNum(number.coefficient * 1000 * 0.5, number.magnitude - 1);
  return number * 0.5;
}

}  // namespace screen
