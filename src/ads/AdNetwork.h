#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The ad formats a network serves.
enum class AdFormat : int32_t { AppOpen, Interstitial, Rewarded, Banner };

// The format's name in logs and on the simulated ad ("Rewarded").
const char* AdFormatName(AdFormat format);
// The format's ad unit on the network, a setting of the build; the revenue reports name it.
const char* AdUnitId(AdFormat format);
// The name of a network of the mediation list (StoredFlags::Mediation()), as the analytics
// report it; this build mediates only the simulated network.
const char* MediationName(int32_t mediation);

// One adapter of a started network and its state ("Simulated", "Ready").
struct AdapterStatus {
  std::string name;
  std::string state;
};

// What a load request answered: an ad (id above 0, with the network's response text), an error,
// or neither (a network fault the controllers log as unexpected).
struct AdLoadResult {
  int64_t adId = 0;
  std::string response;
  std::string error;
};

// What a shown ad reports, each at most once, in the order the network raises them. Any may be
// empty.
struct AdShowEvents {
  std::function<void()> opened;
  std::function<void()> impression;
  std::function<void(int64_t valueMicros, const std::string& currency)> paid;
  std::function<void()> clicked;
  // A rewarded ad was watched long enough for its reward.
  std::function<void(int32_t amount, const std::string& type)> rewardGranted;
  std::function<void()> closed;
  std::function<void(const std::string& error)> failedToOpen;
};

// The advertising network as the format controllers see it: start, consent information, loads
// and shows. Every answer comes later, on the main thread, from Step (the network keeps time by
// the engine's frames). Owned by AdNetworkManager; the simulated network is the one here.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // Starts the network; done gets the adapters, or nullopt when the start failed.
  virtual void Start(bool personalised,
                     std::function<void(std::optional<std::vector<AdapterStatus>>)> done) = 0;
  // Whether ads requested from now on may use the player's data.
  virtual void SetPersonalised(bool personalised) = 0;
  // Asks for the consent information; done gets an error text, empty when it came.
  virtual void RequestConsentInfo(std::function<void(const std::string& error)> done) = 0;
  // Requests one ad of the format.
  virtual void Load(AdFormat format, std::function<void(const AdLoadResult&)> done) = 0;
  // The loaded ad can still be shown (not shown yet, not destroyed).
  virtual bool CanShow(int64_t adId) const = 0;
  // Shows a loaded full-screen ad; placement is what the ad is shown for. Banners are shown by
  // SetBannerVisible.
  virtual void Show(int64_t adId, const std::string& placement, AdShowEvents events) = 0;
  virtual void SetBannerVisible(int64_t adId, bool visible) = 0;
  virtual void Destroy(int64_t adId) = 0;
  // Advances the network's own time by dt seconds of the engine clock.
  virtual void Step(double dt) = 0;
};
