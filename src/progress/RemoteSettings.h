#pragma once

#include <array>
#include <cstdint>

#include "progress/GameTypes.h"

// The remote values that the rules and the screens read, each with its default (its value before
// any remote pass), which this base answers. The ad layer keeps and applies them (RemoteValues
// registers itself as the one in force with an engine::ServiceToken); with none registered, Get()
// answers the defaults.
class RemoteSettings {
 public:
  static constexpr int32_t kFreeGemsReward = 100;
  static constexpr std::array<int32_t, 3> kPowerUpPrices{300, 200, 100};
  static constexpr int32_t kStartEliminationFrom = 1024;

  virtual ~RemoteSettings() = default;

  // The gems of the free-gems rewards.
  virtual int32_t FreeGemsReward() const { return kFreeGemsReward; }
  // A power-up's gem price; 0 for none.
  virtual int32_t PowerUpPrice(PowerUps powerUp) const { return PriceIn(kPowerUpPrices, powerUp); }
  // The highest number from which the smallest numbers are eliminated.
  virtual int32_t StartEliminationFrom() const { return kStartEliminationFrom; }
  // A remote set was applied, in this run or an earlier one (the no-internet panel's switch means
  // nothing before).
  virtual bool EverApplied() const { return false; }

  static const RemoteSettings& Get();

  // A power-up's price in a list of the three prices.
  static int32_t PriceIn(const std::array<int32_t, 3>& prices, PowerUps powerUp);
};
