#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class AdNetwork;

// Banner kinds; the game shows only Adaptive, at the foot of the screen.
enum class BannerAdKind : int32_t { Standard = 0, Adaptive = 1, MediumRectangle = 2 };

// The banners: one slot per kind, each holding a loaded banner view or none. A loaded banner
// shows itself unless it was hidden meanwhile. Owned by AdNetworkManager.
class BannerViewController {
 public:
  void Attach(AdNetwork* network) { m_network = network; }

  void ShowAd(BannerAdKind kind);
  void LoadAd(BannerAdKind kind);
  void HideAd(BannerAdKind kind);
  void HideAllBanners();
  void DestroyAd(BannerAdKind kind);
  // The kind's banner is loaded and showing.
  bool IsShowing(BannerAdKind kind) const;
  bool HasBanner(BannerAdKind kind) const;

 private:
  struct Slot {
    int64_t ad = 0;
    bool loading = false;
    bool visible = false;
  };
  Slot& SlotOf(BannerAdKind kind) { return m_slots[static_cast<size_t>(kind)]; }
  const Slot& SlotOf(BannerAdKind kind) const { return m_slots[static_cast<size_t>(kind)]; }

  AdNetwork* m_network = nullptr;
  std::array<Slot, 3> m_slots{};
};
