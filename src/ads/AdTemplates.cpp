/*
 * Lists the ad layer's prefab paths beside the functions that build them, and registers the whole
 * table in one call.
 */
#include "ads/AdTemplates.h"

#include "ads/AdBreakPanel.h"
#include "ads/AdSimulatorPopup.h"
#include "ads/ConsentPopup.h"

namespace {

using Kind = TemplateKind;

constexpr TemplateRow kAdTemplates[] = {
    {Kind::Popup, AdSimulatorPopup::kPrefab, templates::BuildAdSimulator},
    {Kind::Popup, ConsentPopup::kPrefab, templates::BuildConsent},
    {Kind::Part, AdBreakPanel::kPrefab, templates::BuildAdBreak},
};

}  // namespace

std::span<const TemplateRow> AdTemplates() {
  // The span views a static array, so it stays valid for callers.
  return kAdTemplates;
}

void RegisterAdPrefabs(engine::PrefabRegistry& registry) {
  RegisterTemplates(registry, AdTemplates());
}
