#pragma once

// The home screen's pages. Each has one row in HomePages() (shell/HomePages.h): its template and
// builder, its bottom-bar button and the interstitial it shows when opened for gems. The enum is
// apart from the table, so that a page or a message naming one needs none of the other pages.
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
