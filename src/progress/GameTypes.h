#pragma once

#include <cstdint>

// Small enumerations shared by the board, the screens, the progress managers and the ad layer.
// Kept in one light header so that any of them can name these without pulling in a manager.

// Power-ups of the board; prices are indexed by value - 1.
enum class PowerUps : int32_t { Swap = 1, Delete = 2, Undo = 3 };

// Where the home screen's flying-gem animation starts for a gem gain.
enum class AnimGemPosition : int32_t { Center = 0, Custom = 1 };

// Status of a skin in the stored skin list.
enum class SkinStatus : int32_t { Owned = 0, Locked = 1, OnTrial = 2 };
