#pragma once

#include <span>

namespace engine {
class Node;
class PrefabRegistry;
}  // namespace engine

// The home screen's pages. Each has one row in HomePages(): its template and builder, its
// bottom-bar button and the interstitial it shows when opened for gems.
enum class HomePage {
  Shop,
  Skins,
  Main,
  Tasks,
  Achievements,
  Settings,
  Game1Guide,
  Game3List,
  Statistics
};

// How a page is opened: from its bottom-bar button (or by the game's own flow), or for gems the
// player wants (the gem counter, a shortage in a game), which is what the shop tells apart.
enum class PageEntry { Plain, ForGems };

struct HomePageRow {
  HomePage page;
  const char* name;    // the page node's name ("main", "shop"), also its button's "btn_<name>"
  const char* prefab;  // its template; null for the main page, which the home screen holds
  // Builds the template; null for one registered elsewhere (the settings, also a popup) or none.
  engine::Node* (*build)(engine::Node* parent);
  const char* icon;  // its bottom-bar button's icon and label; null without a button
  const char* labelId;
  // The interstitial shown when it is opened for gems, in a game and at home (null: none).
  const char* gameInterstitial;
  const char* homeInterstitial;
};

// Every page, the bottom bar's in its order from the left.
std::span<const HomePageRow> HomePages();
const HomePageRow& RowOf(HomePage page);
// Registers the templates of the pages that have a builder (with the shell's templates).
void RegisterPageTemplates(engine::PrefabRegistry& registry);
