#pragma once

#include <span>

#include "shell/HomePage.h"

namespace engine {
class Node;
class PrefabRegistry;
}  // namespace engine

// A page's row in the table of the home screen's pages.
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
