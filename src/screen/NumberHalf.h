#pragma once

#include "core/BigNum.h"

namespace screen {

// Half of a number as the range popups show it, keeping the coefficient at 1 or above where a
// magnitude can be lowered. Shared by the number-added popup and the removed-number notice.
BigNum Half(const BigNum& number);

}  // namespace screen
