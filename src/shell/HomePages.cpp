/*
 * Keeps one constant table that ties each listed page to its node name, template path, builder,
 * bar button and interstitials. The home screen looks a row up by page to open it, and template
 * registration walks the same table, so path and builder stay paired. The rows are static, so the
 * returned references and span stay valid for the whole run.
 */
#include "shell/HomePages.h"

#include "engine/PrefabRegistry.h"
#include "shell/AchievementPage.h"
#include "shell/HomePagePrefabs.h"
#include "shell/SettingsPopup.h"
#include "shell/ShopPage.h"
#include "shell/SkinPage.h"
#include "shell/SkinPrefabs.h"
#include "shell/StatisticsPage.h"
#include "shell/TaskPage.h"
#include "shell/TaskPagePrefabs.h"

namespace {

// The game list is the main page; the other games' pages are templates this game never has.
constexpr HomePageRow kPages[] = {
    {HomePage::Shop, "shop", ShopPage::kPrefab, templates::BuildShop, "shop", "TXT_NO_10014",
     "GameToStore", "HomeToStore"},
    {HomePage::Skins, "skin", SkinPage::kPrefab, templates::BuildSkinPage, "sparkle",
     "TXT_NO_10015", nullptr, nullptr},
    {HomePage::Main, "main", nullptr, nullptr, "home", "TXT_NO_10016", nullptr, nullptr},
    {HomePage::Tasks, "task", TaskPage::kPrefab, templates::BuildTaskPage, "task", "TXT_NO_10012",
     nullptr, nullptr},
    {HomePage::Achievements, "achive", AchievementPage::kPrefab, templates::BuildAchievementPage,
     "trophy", "TXT_NO_10013", nullptr, nullptr},
    {HomePage::Settings, "setting", SettingsPopup::kPrefab, nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {HomePage::Game1Guide, "G00103", "Prefabs/G00103", nullptr, nullptr, nullptr, nullptr, nullptr},
    {HomePage::Game3List, "G003", "Prefabs/G003", nullptr, nullptr, nullptr, nullptr, nullptr},
    {HomePage::Statistics, "stats", StatisticsPage::kPrefab, templates::BuildStatisticsPage,
     nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

std::span<const HomePageRow> HomePages() {
  return kPages;
}

const HomePageRow& RowOf(HomePage page) {
  for (const HomePageRow& row : kPages)
    if (row.page == page) return row;
  // Index 2 is the Main row, so a page without a row resolves to the main page; reordering kPages
  // must keep this index in step.
  return kPages[2];
}

void RegisterPageTemplates(engine::PrefabRegistry& registry) {
  // Main, Settings, G00103 and G003 have no builder and are skipped here.
  for (const HomePageRow& row : kPages)
    if (row.build) registry.Register(row.prefab, row.build);
}
