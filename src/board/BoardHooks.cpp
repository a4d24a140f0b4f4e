#include "board/BoardHooks.h"

#include "engine/World.h"

BoardHooks& BoardHooks::Get() {
  return engine::World::Current().Instance<BoardHooks>();
}

int32_t BoardHooks::PowerUpPrice(PowerUps powerUp) const {
  if (powerUpPrice) return powerUpPrice(powerUp);
  static constexpr int32_t kDefaults[] = {300, 200, 100};
  int index = static_cast<int>(powerUp) - 1;
  return index >= 0 && index < 3 ? kDefaults[index] : 0;
}
