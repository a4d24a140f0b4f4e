#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads/InterstitialPlacements.h"
#include "progress/RemoteSettings.h"

// The values the remote configuration steers, each starting at its value before any remote pass
// (RemoteSettings' constants where the layers below read it too), and the apply pass that copies
// the active remote texts into them. One set per world (Get), registered as the RemoteSettings the
// rules and the screens read; the ad rules and the ad breaks read its fields, RemoteConfig runs
// the pass. Each key is read on its own: a text that does not fit its key's form keeps that key's
// previous value and logs a warning, and every other key still applies.
struct RemoteValues : RemoteSettings {
  RemoteValues();

  // This world's set, registered as its RemoteSettings.
  static RemoteValues& Get();

  int32_t FreeGemsReward() const override { return rewardAmount; }
  int32_t PowerUpPrice(PowerUps powerUp) const override { return PriceIn(powerUpPrices, powerUp); }
  int32_t StartEliminationFrom() const override { return startEliminationFrom; }
  // Kept in the store by the apply pass ("RemoteConfig_Applied").
  bool EverApplied() const override;

  bool state_AllAds = true;
  bool state_AppOpenAd = true;
  int32_t counter_AppOpenAd = 1;
  bool state_BannerAds = true;
  bool state_RewardedAds = true;
  bool state_ShowRateUs = true;
  int32_t counter_RateUs = 1;
  bool state_NoInternet = true;
  bool state_IAd_AdBreak = true;
  int32_t rewardAmount = kFreeGemsReward;
  std::array<int32_t, 3> powerUpPrices = kPowerUpPrices;
  int32_t startEliminationFrom = kStartEliminationFrom;
  int32_t adBreakTimer = 200;
  // Seconds after a rewarded video in which no interstitial shows ("IAd_GapAfterRewarded").
  int32_t interstitialGapAfterRewarded = 30;
  int32_t counter_RateUsNext = 1;
  // state_IAd_<placement> and counter_IAd_<placement>, by placement value.
  std::array<bool, kPlacementCount> state_IAd{};
  std::array<int32_t, kPlacementCount> counter_IAd{};

  // The text form a key is read in.
  enum class Form {
    Boolean,          // "1", "true", "on", ... / "0", "false", "off", "" ; or S_... (first field)
    Number,           // a decimal number, truncated to an integer
    SwitchFrequency,  // S_N, or a bare S (frequency 1)
    Triple,           // A_B_C
    SwitchOnly,       // S (only the first field is read)
    SwitchSeconds,    // S_T, or a bare S (the seconds keep their value)
  };
  struct Key {
    std::string_view name;
    // The registered default; none: the key reads as absent until a fetched set delivers it.
    std::optional<std::string_view> registeredDefault;
    Form form;
    // What the key sets: a placement's switch and frequency (placement >= 0), or the fields named
    // here; minimum is the lowest number the key accepts.
    int placement = -1;
    bool RemoteValues::*flag = nullptr;
    int32_t RemoteValues::*number = nullptr;
    int32_t minimum = 0;
  };
  // Every remote key in the order the defaults are registered and the pass reads them.
  static std::span<const Key> Keys();
  static const Key* FindKey(std::string_view name);

  // The active text of a key, nullopt when neither a fetched set nor a default has one.
  using Reader = std::function<std::optional<std::string>(std::string_view key)>;
  struct ApplyReport {
    std::vector<std::string> applied;  // keys whose text was read and set
    std::vector<std::string> bad;      // keys whose text did not fit their form
  };
  // The apply pass: sets every key that reads and fits; logs a warning for each one that does not.
  ApplyReport Apply(const Reader& read);
};
