/*
 * Answers with the registered settings or, without any, one shared default object, and looks up
 * power-up prices by position.
 */
#include "progress/RemoteSettings.h"

#include "engine/ServiceToken.h"

const RemoteSettings& RemoteSettings::Get() {
  static const RemoteSettings defaults;
  const RemoteSettings* registered = engine::FindService<RemoteSettings>();
  return registered ? *registered : defaults;
}

int32_t RemoteSettings::PriceIn(const std::array<int32_t, 3>& prices, PowerUps powerUp) {
  // Values 1 to 3 map to indexes 0 to 2; 0 becomes -1 and costs 0.
  const int index = static_cast<int>(powerUp) - 1;
  return index >= 0 && index < 3 ? prices[static_cast<size_t>(index)] : 0;
}
