#pragma once

#include <array>
#include <cstdint>

#include "progress/GameTypes.h"

// The remote values that the rules and the screens read. The ad layer keeps and applies them
// (RemoteValues registers itself as the one in force with an engine::ServiceToken); with none
// registered, Get() answers each value's default, its value before any remote pass.
class RemoteSettings {
 public:
  static constexpr int32_t kFreeGemsReward = 100;
  static constexpr std::array<int32_t, 3> kPowerUpPrices{300, 200, 100};
  static constexpr int32_t kStartEliminationFrom = 1024;

  virtual ~RemoteSettings() = default;

  // The gems of the free-gems rewards.
  virtual int32_t FreeGemsReward() const = 0;
  // A power-up's gem price; 0 for none.
  virtual int32_t PowerUpPrice(PowerUps powerUp) const = 0;
  // The highest number from which the smallest numbers are eliminated.
  virtual int32_t StartEliminationFrom() const = 0;
  // A remote set was applied, in this run or an earlier one (the no-internet panel's switch means
  // nothing before).
  virtual bool EverApplied() const = 0;

  static const RemoteSettings& Get();

  // A power-up's price in a list of the three prices.
  static int32_t PriceIn(const std::array<int32_t, 3>& prices, PowerUps powerUp);
};
