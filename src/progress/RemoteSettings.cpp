#include "progress/RemoteSettings.h"

#include "engine/ServiceToken.h"

namespace {

struct DefaultSettings final : RemoteSettings {
  int32_t FreeGemsReward() const override { return kFreeGemsReward; }
  int32_t PowerUpPrice(PowerUps powerUp) const override { return PriceIn(kPowerUpPrices, powerUp); }
  int32_t StartEliminationFrom() const override { return kStartEliminationFrom; }
  bool EverApplied() const override { return false; }
};

}  // namespace

const RemoteSettings& RemoteSettings::Get() {
  static const DefaultSettings defaults;
  const RemoteSettings* registered = engine::FindService<RemoteSettings>();
  return registered ? *registered : defaults;
}

int32_t RemoteSettings::PriceIn(const std::array<int32_t, 3>& prices, PowerUps powerUp) {
  const int index = static_cast<int>(powerUp) - 1;
  return index >= 0 && index < 3 ? prices[static_cast<size_t>(index)] : 0;
}
