/*
 * Keeps for each banner kind the wish to see it apart from the loaded ad, so show and hide calls
 * can come before, during or after a load. ShowAd records the wish and loads if the slot is empty,
 * and the load's callback applies whatever the wish is by then.
 */
#include "ads/BannerViewController.h"

#include "ads/AdNetwork.h"
#include "engine/Log.h"

void BannerViewController::ShowAd(BannerAdKind kind) {
  Slot& slot = SlotOf(kind);
  slot.visible = true;
  if (slot.ad != 0) {
    if (m_network) m_network->SetBannerVisible(slot.ad, true);
    return;
  }
  LoadAd(kind);
}

void BannerViewController::LoadAd(BannerAdKind kind) {
  Slot& slot = SlotOf(kind);
  // One ad and one load per slot: a second request while loading would bring an ad that overwrites
  // the first one's id.
  if (!m_network || slot.ad != 0 || slot.loading) return;
  engine::Log::Info("Creating banner view.");
  engine::Log::Info("Loading banner ad.");
  slot.loading = true;
  m_network->Load(AdFormat::Banner, [this, kind](const AdLoadResult& result) {
    Slot& loaded = SlotOf(kind);
    loaded.loading = false;
    // The slot stays empty and keeps its wish, so the next ShowAd tries again.
    if (!result.error.empty() || result.adId == 0) {
      engine::Log::Info("Banner view failed to load an ad with error : " + result.error);
      return;
    }
    engine::Log::Info("Banner view loaded an ad with response : " + result.response);
    loaded.ad = result.adId;
    m_network->SetBannerVisible(loaded.ad, loaded.visible);
  });
}

void BannerViewController::HideAd(BannerAdKind kind) {
  Slot& slot = SlotOf(kind);
  slot.visible = false;
  if (slot.ad != 0 && m_network) m_network->SetBannerVisible(slot.ad, false);
}

void BannerViewController::HideAllBanners() {
  // Goes over empty slots as well, so a banner still loading arrives hidden.
  for (int kind = 0; kind < static_cast<int>(m_slots.size()); ++kind)
    HideAd(static_cast<BannerAdKind>(kind));
}

void BannerViewController::DestroyAd(BannerAdKind kind) {
  Slot& slot = SlotOf(kind);
  if (slot.ad == 0) return;
  engine::Log::Info("Destroying banner ad.");
  if (m_network) m_network->Destroy(slot.ad);
  // Clears the wish too; a later LoadAd without ShowAd brings a hidden banner.
  slot = Slot{};
}

bool BannerViewController::IsShowing(BannerAdKind kind) const {
  const Slot& slot = SlotOf(kind);
  return slot.ad != 0 && slot.visible;
}

bool BannerViewController::HasBanner(BannerAdKind kind) const {
  return SlotOf(kind).ad != 0;
}
