#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "progress/GameTypes.h"
#include "shell/GameScreenHost.h"
#include "shell/HomePage.h"

namespace engine {
class Button;
class Image;
class Node;
class ParticleBurst;
class Text;
}  // namespace engine
class RollingCounter;

// The home screen's controller: the pages of the bottom bar (made the first time each is shown),
// the gem balance with its flying gems and highlight, level and experience with the level-up
// popup, the highest block, the free-gems, rate and settings buttons, the banner space, the black
// fade, and the overlay that holds the game screen's blocks while a power-up is being chosen. One
// per home scene, reached through GetInstance(); the layout builder (ShellPrefabs) creates it with
// its fields set. It listens to the event hub from Start until it is destroyed.
class HomeScreen : public engine::Component, public GameScreenHost {
 public:
  static constexpr const char* kGemPrefab = "Prefabs/effect/eff_gem";
  static constexpr float kGemFlySeconds = 0.8f;
  static constexpr float kGemSpawnGap = 0.01f;
  static constexpr float kHighlightSeconds = 1.5f;
  static constexpr int kHighlightOrder = 50;
  static constexpr const char* kSettingPrefab = "Prefabs/setting";
  static constexpr const char* kLevelUpPrefab = "Prefabs/LevelUp";
  static constexpr const char* kLevelUpEffectPrefab = "Prefabs/effect/eff_levelup";
  static constexpr float kLevelUpEffectSeconds = 5;
  static constexpr float kPageInSeconds = 0.25f;
  static constexpr float kTabSeconds = 0.2f;
  static constexpr float kSelectedButtonScale = 1.15f;

  // The live home screen, or null.
  static HomeScreen* GetInstance();

  // What the layers above add to every home screen when it starts, before it shows anything
  // (the host of the game screens). One set per world.
  struct ExtensionSlots {
    std::function<void(HomeScreen&)> onStart;
  };
  static ExtensionSlots& Extensions();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Shows the profile: balance (no rolling), level, experience bar, gem pulse, rate button.
  void InitUI();

  // --- pages
  // Switches to a page (HomePages has its row); a page is made from its template the first time
  // it is shown. A page whose template is not registered logs an error and the current page
  // stays. Opened for gems, a page shows its interstitial (the shop, from the gem counter).
  void OpenPage(HomePage page, PageEntry entry = PageEntry::Plain);
  void OnClickStartGame(int32_t id);
  void MenuIn();
  void MenuOut();
  // The bottom-bar page buttons; the selected one is lifted and marked.
  void SelectPageButton(HomePage page, bool animated);
  // A game fills the main page: the bottom bar and the menu give it the screen.
  bool IsGameShown() const;
  void Update(float dt) override;

  // --- buttons
  // The gem counter: the shop, as from a game.
  void Shop();
  void OnClickSetting();
  // Free gems: a rewarded ad paying the free-gems reward.
  void OnClickAds();
  void OnRewarded();
  // The rating prompt; the button goes once it has been used.
  void Rate();
  // The level badge: how far the level has come, as a toast.
  void OnClickLevel();
  // The level-up popup with its effect and sound; a game in progress waits under it.
  void ShowLevelUp();
  // Level, experience bar and the highest block as stored.
  void RefreshLevel();
  void RefreshMenuBlock();
  void RefreshFreeGems();

  // --- gems
  void OnGemsGained(int32_t num, bool isPlayAni, int32_t gemsForAnim, AnimGemPosition pos);
  void OnConsumeGEM(int32_t num);
  void OnAddExp(bool isLevelUp);
  // Lifts the balance and the gem icon above the dimming; the timed form ends after 1.5 s.
  void Highlight();
  void HighlightTimed();
  void RemoveHighlight();
  // Flies count gems to the gem icon; done runs when the last has arrived (at once for 0).
  void PlayGemFly(int32_t count, AnimGemPosition pos, std::function<void()> done);

  // --- power-up overlay
  // Opens the overlay over the game screen's blocks lent to it, or closes it.
  void OnPowerUpOverlay(bool closing, const std::vector<engine::Node*>& blocks);
  void RemoveListener();

  // --- what the game screen asks of its host (GameScreenHost)
  void ShowScoreLine(bool shown) override;
  void ShowScore(const std::string& text, bool rolling) override;
  void HideBackground() override;
  void ShowBackground() override;
  void SetBlackFade(bool on) override;
  void HideMenu() override;
  void GoToPage(HomePage page, PageEntry entry) override;
  bool IsPageShown(HomePage page) const override;
  void HighlightGems() override;
  void RemoveGemsHighlight() override;
  engine::Node* GemCounter() const override { return icon_gem; }
  void EndPowerUpOverlay() override;
  void SetGemSource(engine::Node* source) override;
  void SetPowerUpCancel(std::function<void()> cancel) override;
  void SetGameLoader(std::function<void(int32_t, int32_t, bool)> load) override;
  // The score line's label (the layout builder makes it).
  engine::Text* ScoreLabel() const { return txt_score; }
  void SetScoreLabel(engine::Text* label) { txt_score = label; }

  void ShowBanner(bool on);

  // Fields (set by the layout builder).
  std::map<HomePage, engine::Ref<engine::Node>> pages;
  HomePage currentPage = HomePage::Main;
  engine::Text* txt_lv = nullptr;
  engine::Image* img_exp = nullptr;
  engine::Node* icon_gem = nullptr;
  engine::Node* rateUsButton = nullptr;
  RollingCounter* txt_gems = nullptr;
  engine::Node* panel_content = nullptr;
  engine::Node* panel_handle = nullptr;
  engine::Node* panel_top = nullptr;
  engine::Node* panel_maxTop = nullptr;
  engine::Node* gamelist = nullptr;
  engine::Node* content = nullptr;
  engine::Node* settingButton = nullptr;
  engine::Node* gemButton = nullptr;
  engine::Node* menuButtons = nullptr;
  engine::Node* propPanel = nullptr;
  std::array<engine::Button*, 3> propObj{};  // by power-up - 1: Swap, Delete, Undo
  engine::Node* bgImage = nullptr;
  engine::Node* bannerHolder = nullptr;
  engine::Node* blackFade = nullptr;
  engine::Node* menuBlock = nullptr;           // a block from the block template
  engine::Node* levelButton = nullptr;         // the level badge
  engine::Node* freeGemsButton = nullptr;      // icon_ads: the rewarded button
  engine::Text* txt_freeGemsAmount = nullptr;  // the free-gems amount under it
  engine::ParticleBurst* gemParticle = nullptr;
  engine::Node* bottomBar = nullptr;
  engine::Node* tabMarker = nullptr;  // slides under the selected page button
  std::map<HomePage, engine::Node*> pageButtons;

  // Game page index to game id: page 0 is this puzzle.
  static constexpr std::array<int32_t, 4> kGameTable{2, 1, 3, 0};
  // The game page whose start was pressed (OnClickStartGame starts its game).
  void SetStartPage(int32_t page) { pageIdx = page; }
  // How the shop was opened last: 1 from the home screen, 2 for gems (from a game or the counter).
  int32_t ShopOpenType() const { return shopOpenType; }

 private:
  int32_t shopOpenType = 1;
  std::function<void(int32_t game, int32_t id, bool isPageIn)> loadGame;
  int32_t pageIdx = 0;
  engine::Text* txt_score = nullptr;  // the score line over a game
  // Where gems of a Custom gain start (the game screen's coin marker, set by the game screen).
  engine::Ref<engine::Node> customGemSource;
  // What the overlay's power-up button does while a game is shown: the game puts its power-up
  // away (set by the game screen).
  std::function<void()> onCancelPowerUp;

  void Subscribe();
  void Unsubscribe();
  void StopGuide();
  void ClickProp();
  void PlayPageIn(engine::Node* page);

  core::Event<>::Handle m_gemsGainedHandle = 0;
  core::Event<>::Handle m_consumeHandle = 0;
  core::Event<>::Handle m_expHandle = 0;
  core::Event<>::Handle m_pageHandle = 0;
  core::Event<>::Handle m_overlayHandle = 0;
  // The rate button goes once the player has rated from the prompt.
  core::Subscription m_gameRated;
  bool m_subscribed = false;
  bool m_bottomBarShown = true;
  int32_t m_propButton = -1;  // index of the overlay button that cancels, -1 none
};
