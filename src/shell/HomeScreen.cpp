/*
 * Runs the home scene: it switches pages, starts games and keeps the gem, level and record
 * displays in step with the player profile. Input arrives from button handlers, from hub and shell
 * events subscribed in Start, and from a game screen through the host interface. Page requests end
 * in OpenPage, which hides the known pages, makes the wanted one if needed and updates the menu
 * and tab marker. Gem events end in the balance counter, by way of flying gems when animated.
 * Animations and delayed calls are bound to this component because their callbacks use its fields.
 */
#include "shell/HomeScreen.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "board/BoardModel.h"
#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ParticleBurst.h"
#include "engine/PrefabRegistry.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/AudioManager.h"
#include "progress/DesignData.h"
#include "progress/EventHub.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "progress/RemoteSettings.h"
#include "progress/StoredFlags.h"
#include "shell/AdBreakService.h"
#include "shell/DialogStack.h"
#include "shell/GameListPage.h"
#include "shell/HomePages.h"
#include "shell/NumberTiles.h"
#include "shell/PageBackKey.h"
#include "shell/Popup.h"
#include "shell/RatePrompt.h"
#include "shell/RewardedAd.h"
#include "shell/RollingCounter.h"
#include "shell/ShellEvents.h"
#include "shell/ShopPage.h"
#include "shell/ToastManager.h"

namespace {

// Layout fields and page references may be null, so callers pass them unchecked and a missing node
// is skipped.
void SetActive(engine::Node* node, bool on) {
  if (node) node->SetActive(on);
}

// Lifts a node into the highlight layer, reusing a layer it already has.
void AddHighlightLayer(engine::Node* node, int order) {
  // The order is set on a reused layer too, so a second highlight neither stacks another component
  // nor keeps an old order.
  if (!node) return;
  auto* layer = node->GetComponent<engine::SortingOverride>();
  if (!layer) layer = node->AddComponent<engine::SortingOverride>(order);
  layer->SetOrder(order);
  layer->SetOverride(true);
}

void RemoveHighlightLayer(engine::Node* node) {
  if (!node) return;
  if (auto* layer = node->GetComponent<engine::SortingOverride>()) layer->Destroy();
}

// The tip shown over the overlay for the power-up being chosen.
const char* TipOf(PowerUps powerUp) {
  return powerUp == PowerUps::Delete ? "TXT_NO_50008" : "TXT_NO_50009";
}

}  // namespace

// Null both when there is no current world and when no home screen is live in it, so callers need
// a single check.
HomeScreen* HomeScreen::GetInstance() {
  auto* world = engine::World::TryCurrent();
  return world ? world->Live<HomeScreen>() : nullptr;
}

HomeScreen::ExtensionSlots& HomeScreen::Extensions() {
  return engine::World::Current().Instance<ExtensionSlots>();
}

void HomeScreen::Awake() {
  GetWorld().SetLive(this);
  // Registering as host here and unregistering in OnDestroy brackets the time in which game
  // screens can reach this object.
  GameScreenHost::Register(this);
  m_gameRated =
      GetWorld().Instance<GameRated>().rated.Subscribe([this] { SetActive(rateUsButton, false); });
  SetActive(bannerHolder, false);
}

void HomeScreen::Start() {
  // The main page holds the game list and the content area a game is loaded into.
  if (gamelist && !pages.count(HomePage::Main)) pages[HomePage::Main] = gamelist->GetParent();
  // The hook runs before InitUI and Subscribe, so whatever it installs, such as a game loader, is
  // in place before this screen answers a page request.
  if (auto* slots = GetWorld().FindInstance<ExtensionSlots>(); slots && slots->onStart)
    slots->onStart(*this);
  InitUI();
  Subscribe();
  RefreshMenuBlock();
  // The first selection is set without animation, so the marker and the enlarged button are
  // already in place when the screen appears.
  SelectPageButton(currentPage, false);
}

void HomeScreen::OnDestroy() {
  Unsubscribe();
  m_gameRated.Reset();
  GameScreenHost::Unregister(this);
  GetWorld().ClearLive(this);
}

void HomeScreen::Subscribe() {
  // A second call would overwrite the handles and leave the first listeners with no way to remove
  // them.
  if (m_subscribed) return;
  m_subscribed = true;
  m_gemsGainedHandle = EventHub::GemsGained().Add(
      [this](int32_t num, bool isPlayAni, int32_t gems, AnimGemPosition pos) {
        OnGemsGained(num, isPlayAni, gems, pos);
      });
  m_consumeHandle = EventHub::GemsSpent().Add([this](int32_t num) { OnConsumeGEM(num); });
  m_expHandle = EventHub::AddExpHandle().Add([this](bool up) { OnAddExp(up); });
  m_pageHandle = ShellEvents::PageRequested().Add([this](HomePage page) { OpenPage(page); });
  m_overlayHandle = ShellEvents::PowerUpOverlay().Add(
      [this](bool closing, const std::vector<engine::Node*>& blocks) {
        OnPowerUpOverlay(closing, blocks);
      });
}

// The listeners capture this, so they must be removed before the component goes. Clearing the flag
// lets Subscribe add them again.
void HomeScreen::Unsubscribe() {
  if (!m_subscribed) return;
  m_subscribed = false;
  EventHub::GemsGained().Remove(m_gemsGainedHandle);
  EventHub::GemsSpent().Remove(m_consumeHandle);
  EventHub::AddExpHandle().Remove(m_expHandle);
  ShellEvents::PageRequested().Remove(m_pageHandle);
  ShellEvents::PowerUpOverlay().Remove(m_overlayHandle);
}

void HomeScreen::RefreshLevel() {
  const PlayerProfile& gm = PlayerProfile::GetInstance();
  if (txt_lv) txt_lv->SetText(std::to_string(gm.lv));
  if (img_exp) {
    // A level without a row keeps the bar as it is.
    if (const LevelRow* row = DesignData::Levels().Find(gm.lv); row && row->Exp > 0) {
      // The casts keep the fraction: 30 of 120 experience fills 0.25 of the bar. The clamp holds
      // the bar at full if the stored experience exceeds the row's amount.
      img_exp->SetFillAmount(
          std::clamp(static_cast<float>(gm.exp) / static_cast<float>(row->Exp), 0.0f, 1.0f));
    }
  }
}

void HomeScreen::RefreshMenuBlock() {
  // "Highest Block": the player's record, not the board's highest of the game left last.
  NumberTiles::Get().Show(menuBlock, std::max(BigNum(2), GameListPage::RecordBlock()));
}

void HomeScreen::RefreshFreeGems() {
  // A remote value may have changed the reward since the last look.
  if (txt_freeGemsAmount)
    txt_freeGemsAmount->SetText("+" + std::to_string(RemoteSettings::Get().FreeGemsReward()));
}

void HomeScreen::InitUI() {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  if (txt_gems) txt_gems->SetStartNumber(BigNum(gm.gemBalance));
  RefreshLevel();
  RefreshFreeGems();
  if (icon_gem) {
    // Ending the old pulse and restoring scale 1 keeps a repeated InitUI from running two loops on
    // one icon. The new loop takes two seconds, 1.0 to 1.1 and back, and has the icon as its
    // target so that KillTweens can find it.
    engine::KillTweens(icon_gem);
    icon_gem->SetLocalScale(1.0f);
    engine::Sequence pulse = engine::Sequence::Create();
    pulse.Append(engine::DoScale(icon_gem, 1.1f, 1.0f).SetEase(engine::Ease::Linear));
    pulse.Append(engine::DoScale(icon_gem, 1.0f, 1.0f).SetEase(engine::Ease::Linear));
    pulse.SetLoops(-1).SetTarget(icon_gem);
  }
  SetActive(rateUsButton, !StoredFlags::IsRateUsClicked());
  // The score line stays hidden until a game screen asks for it through ShowScoreLine.
  if (txt_score) txt_score->GetNode()->SetActive(false);
}

// --- pages

void HomeScreen::StopGuide() {
  if (GameListPage* list = GameListPage::GetInstance()) list->StopGuideAni();
}

// Works in a fixed order: interstitial, same-page case, template check, hiding the old pages,
// making or reusing the new one, then menu and tab. The template check comes before currentPage
// changes, so a refused page leaves the state untouched.
void HomeScreen::OpenPage(HomePage which, PageEntry entry) {
  const HomePageRow& row = RowOf(which);
  if (entry == PageEntry::ForGems && row.gameInterstitial) {
    // A live board model means the shop was opened from a game, which picks the in-game placement;
    // otherwise the home one is used.
    AdService::Get().ShowInterstitial(BoardModel::GetInstance() ? row.gameInterstitial
                                                                : row.homeInterstitial);
  }
  StopGuide();
  // Choosing the current page again does not rebuild or animate it. Only for a visible main page
  // does it mean "go home": the event goes out and the menu returns.
  if (which == currentPage) {
    engine::Node* main = pages.count(HomePage::Main) ? pages[HomePage::Main].Get() : nullptr;
    if (which == HomePage::Main && main && main->IsActiveInHierarchy()) {
      ShellEvents::EmitGoHome();
      MenuIn();
    }
    return;
  }
  engine::Node* page = pages.count(which) ? pages[which].Get() : nullptr;
  const std::string path = row.prefab ? row.prefab : "";
  if (!page && !GetWorld().Prefabs().Contains(path)) {
    // A page that cannot be made leaves the player where they are rather than on an empty
    // screen.
    engine::Log::Error("No page template " + path + " for the page \"" + row.name + "\"");
    return;
  }
  currentPage = which;
  // Hiding every known page, not just the previous one, means that only the page activated below
  // can be visible.
  for (auto& [shownPage, shown] : pages)
    SetActive(shown.Get(), false);
  // A null reference in the map is treated like a missing entry, so the page is built again and
  // the entry replaced.
  if (!page) {
    page = GetWorld().Prefabs().Instantiate(path, panel_content);
    if (!page) return;  // the builder made nothing; the registry has said so
    page->SetParent(panel_content ? panel_content : GetNode(), false);
    page->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    page->SetAnchoredPosition({0, 0});
    page->SetName(row.name);
    // A template may bring its own back-key component; adding one only when it is absent avoids
    // handling the key twice.
    if (!page->GetComponent<PageBackKey>()) page->AddComponent<PageBackKey>();
    pages[which] = page;
  }
  page->SetActive(true);
  PlayPageIn(page);
  if (which != HomePage::Main) {
    MenuOut();
  } else if (PlayerProfile::GetInstance().isMenu && !IsGameShown()) {
    // Back to a game that was left for a page: the menu stays away from it.
    MenuIn();
  }
  if (which == HomePage::Shop) {
    shopOpenType = entry == PageEntry::ForGems ? 2 : 1;
    // The type is handed over after the page is made and activated, since on the first opening no
    // shop page exists before that.
    if (ShopPage* shop = ShopPage::GetInstance()) shop->m_type = shopOpenType;
  }
  SelectPageButton(which, true);
}

void HomeScreen::PlayPageIn(engine::Node* page) {
  // Killing the earlier tween lets quick page changes restart the effect from 0.94. OutBack
  // overshoots full size slightly before settling at 1.
  engine::KillTweens(page);
  page->SetLocalScale(0.94f);
  engine::DoScale(page, 1.0f, kPageInSeconds)
      .SetEase(engine::Ease::OutBack)
      .SetTarget(page)
      .BindTo(this);
}

// Goes through all buttons so that the previously selected one shrinks back to 1.0 while the new
// one grows to 1.15. Running tweens are ended first in both modes, or an unfinished one would
// overwrite a scale that is set directly.
void HomeScreen::SelectPageButton(HomePage page, bool animated) {
  for (auto& [buttonPage, button] : pageButtons) {
    if (!button) continue;
    const bool selected = buttonPage == page;
    const float scale = selected ? kSelectedButtonScale : 1.0f;
    engine::KillTweens(button);
    if (animated) {
      engine::DoScale(button, scale, kTabSeconds)
          .SetEase(engine::Ease::OutBack)
          .SetTarget(button)
          .BindTo(this);
    } else {
      button->SetLocalScale(scale);
    }
    if (selected && tabMarker) {
      engine::KillTweens(tabMarker);
      const float x = button->GetLocalPosition().x;
      if (animated) {
        engine::DoLocalMoveX(tabMarker, x, kTabSeconds)
            .SetEase(engine::Ease::OutQuad)
            .SetTarget(tabMarker)
            .BindTo(this);
      } else {
        // Only x follows the button; the marker keeps its own height and depth.
        const engine::Vec3 at = tabMarker->GetLocalPosition();
        tabMarker->SetLocalPosition({x, at.y, at.z});
      }
    }
  }
}

bool HomeScreen::IsGameShown() const {
  // Tests the content area's own flag, not its visibility in the hierarchy. A game left for the
  // shop therefore still counts as shown while the main page is hidden, and OpenPage relies on
  // this when the player returns.
  return content && content->IsActiveSelf();
}

void HomeScreen::Update(float dt) {
  (void)dt;
  // Whoever loads a game or leaves it, the bottom bar gives way to a game on the main page.
  const bool show = !(currentPage == HomePage::Main && IsGameShown());
  // The flag remembers the last state applied, so the node is touched only on a change. With a
  // game running, opening the shop turns the bar on and returning to the main page turns it off
  // again.
  if (bottomBar && show != m_bottomBarShown) {
    m_bottomBarShown = show;
    bottomBar->SetActive(show);
  }
}

void HomeScreen::OnClickStartGame(int32_t id) {
  StopGuide();
  // The clamp keeps the index inside the four-entry table. Page 0 gives game 2, while page 3, or
  // anything above it, gives 0, which starts nothing.
  const int32_t game = kGameTable[static_cast<std::size_t>(std::clamp(pageIdx, 0, 3))];
  engine::Log::Info(std::to_string(game) + "___________________");
  if (game == 0) return;
  // Game 1 goes to its guide page as long as its stored guide flag is 0. The request returns to
  // OpenPage through the PageRequested listener.
  if (game == 1 && GetWorld().Prefs().GetInt("LocalData_guide_game01", 0) == 0) {
    ShellEvents::RequestPage(HomePage::Game1Guide);
    return;
  }
  // Id 0 means no particular entry of game 3 was chosen, so its list page opens instead of the
  // game.
  if (game == 3 && id == 0) {
    ShellEvents::RequestPage(HomePage::Game3List);
    return;
  }
  SetActive(gamelist, false);
  // The content area is active before the loader runs, so IsGameShown is already true while the
  // game is being loaded.
  SetActive(content, true);
  if (loadGame) loadGame(game, id, true);
  MenuOut();
  AudioManager::GetInstance()->PlayEffect("sound_eff_button");
}

// The record and the free-gems amount are read again on each return, as both may have changed
// while the menu was away. The ad-break service is stopped here as well.
void HomeScreen::MenuIn() {
  SetActive(menuButtons, true);
  RefreshMenuBlock();
  RefreshFreeGems();
  SetActive(gemButton, true);
  AdBreakService::Get().StopAdBreak();
}

void HomeScreen::MenuOut() {
  SetActive(menuButtons, false);
}

// --- gems

void HomeScreen::OnGemsGained(int32_t num, bool isPlayAni, int32_t gemsForAnim,
                              AnimGemPosition pos) {
  (void)num;
  // With animation the balance is read now and shown when the last gem lands, so the counter does
  // not run ahead of the flight. Without it, counter and highlight change at once.
  if (isPlayAni) {
    const int32_t remembered = PlayerProfile::GetInstance().gemBalance;
    // The flight's tweens die with the home screen, so it is alive when they land.
    PlayGemFly(gemsForAnim, pos, [this, remembered] {
      if (txt_gems) txt_gems->SetNumber(BigNum(remembered));
      HighlightTimed();
    });
  } else {
    if (txt_gems) txt_gems->SetNumber(BigNum(PlayerProfile::GetInstance().gemBalance));
    HighlightTimed();
  }
  AudioManager::GetInstance()->PlayEffect("Collect_Point");
}

void HomeScreen::OnConsumeGEM(int32_t num) {
  (void)num;
  // The event's amount is ignored and the balance read from the profile, so the profile must be
  // updated before the event is sent.
  if (txt_gems) txt_gems->SetNumber(BigNum(PlayerProfile::GetInstance().gemBalance));
}

void HomeScreen::OnAddExp(bool isLevelUp) {
  RefreshLevel();
  if (!isLevelUp) return;
  if (levelButton) {
    engine::KillTweens(levelButton);
    // Resetting the scale after killing a running punch keeps repeated level-ups from starting at
    // a half-finished size.
    levelButton->SetLocalScale(1);
    engine::DoPunchScale(levelButton, {0.3f, 0.3f, 0}, 0.5f).SetTarget(levelButton).BindTo(this);
  }
  ShowLevelUp();
}

void HomeScreen::ShowLevelUp() {
  DialogStack* dialogs = DialogStack::GetInstance();
  engine::Ref<engine::Node> home(GetNode());
  // A popup of the same move may be open: the level-up takes its turn after it.
  dialogs->ShowWhenFree([this, home, dialogs] {
    // The stack may run this much later, after the home scene has gone. The reference is captured
    // separately so that it can be tested before any use of this.
    if (!home.Get() || home.Get()->IsDestroyed()) return;
    engine::PrefabRegistry& prefabs = GetWorld().Prefabs();
    engine::Node* popup = prefabs.Instantiate(kLevelUpPrefab, nullptr);
    if (!popup) return;
    if (auto* levelUp = popup->GetComponent<Popup>()) levelUp->OpenOnStack("sound_eff_popup");
    // The effect is optional: without its template the popup and the sound still come. When made,
    // it is destroyed after five seconds.
    if (prefabs.Contains(kLevelUpEffectPrefab)) {
      if (engine::Node* effect = prefabs.Instantiate(kLevelUpEffectPrefab, panel_maxTop)) {
        engine::DelayedCall(
            kLevelUpEffectSeconds, [effect] { effect->Destroy(); }, effect)
            .BindTo(this);
      }
    }
    AudioManager::GetInstance()->PlayEffect("sound_eff_levelUp");
  });
}

// --- buttons

void HomeScreen::Shop() {
  OpenPage(HomePage::Shop, PageEntry::ForGems);
}

void HomeScreen::OnClickSetting() {
  engine::Node* popup = GetWorld().Prefabs().Instantiate(kSettingPrefab, nullptr);
  // Without the settings template the registry has said so; the home screen stays as it is.
  if (!popup) return;
  // Shown only once the popup exists, so a failed instantiation costs the player no interstitial.
  AdService::Get().ShowInterstitial("HomeToSettings");
  if (auto* settings = popup->GetComponent<Popup>()) settings->OpenOnStack("sound_eff_popup");
}

void HomeScreen::OnClickAds() {
  // The ad can end after this screen is gone, so the callback holds a checked reference rather
  // than this.
  ShowRewardedAd(RewardedAdKind::HomeGems, [ref = engine::Ref<HomeScreen>(this)] {
    if (HomeScreen* home = ref.Get()) home->OnRewarded();
  });
}

void HomeScreen::OnRewarded() {
  // The reward is looked up at payout, so a remote change during the ad affects the amount paid.
  PlayerProfile::GetInstance().AddGems(RemoteSettings::Get().FreeGemsReward(), false,
                                       AnimGemPosition::Center);
  if (gemParticle) {
    gemParticle->GetNode()->SetActive(true);
    gemParticle->Play();
  }
}

void HomeScreen::Rate() {
  SetActive(rateUsButton, false);
  RatePrompt::Rate();
}

void HomeScreen::OnClickLevel() {
  const PlayerProfile& gm = PlayerProfile::GetInstance();
  std::string message = Language::GetText("TXT_NO_10011") + " " + std::to_string(gm.lv);
  // Experience is capped for display: 130 at a level needing 120 reads "120 / 120". Without a
  // usable level row the toast shows just the level.
  if (const LevelRow* row = DesignData::Levels().Find(gm.lv); row && row->Exp > 0)
    message += "  " + std::to_string(std::min(gm.exp, row->Exp)) + " / " + std::to_string(row->Exp);
  ToastManager::GetInstance()->Show(message, false);
  if (levelButton) {
    engine::KillTweens(levelButton);
    levelButton->SetLocalScale(1);
    engine::DoPunchScale(levelButton, {0.15f, 0.15f, 0}, 0.3f).SetTarget(levelButton).BindTo(this);
  }
}

// Each gem reports to a shared counter, and done runs when the count reaches zero. Shared
// ownership keeps the counter alive until the last callback lets go of it. For 20 gems the spawns
// run from 0 to 0.19 s, and the last lands at about 0.99 s.
void HomeScreen::PlayGemFly(int32_t count, AnimGemPosition pos, std::function<void()> done) {
  struct Group {
    int pending = 0;
    std::function<void()> done;
    void Arrived() {
      if (--pending == 0 && done) {
        // Moving the function out and clearing the member before the call ensures it cannot run a
        // second time.
        auto fn = std::move(done);
        done = nullptr;
        fn();
      }
    }
  };
  auto group = std::make_shared<Group>();
  // A negative count becomes 0 and takes the immediate path below.
  group->pending = std::max(0, count);
  group->done = std::move(done);
  if (group->pending == 0) {
    auto fn = std::move(group->done);
    if (fn) fn();
    return;
  }
  engine::Node* parent = panel_maxTop ? panel_maxTop : GetNode();
  engine::Sequence spawns = engine::Sequence::Create();
  for (int i = 0; i < group->pending; ++i) {
    spawns.InsertCallback(static_cast<float>(i) * kGemSpawnGap, [this, parent, pos, group] {
      engine::Node* gem = GetWorld().Prefabs().Instantiate(kGemPrefab, parent);
      if (!gem) {
        // A gem that could not be made still counts as arrived; otherwise the total would never
        // reach zero and done would not run.
        group->Arrived();
        return;
      }
      // The source is read as each gem spawns. If it is gone by then, the gem starts at a random
      // offset near the parent's origin instead.
      engine::Node* source = customGemSource.Get();
      if (pos == AnimGemPosition::Custom && source) {
        gem->SetPosition(source->GetPosition());
      } else {
        auto& random = GetWorld().GetRandom();
        gem->SetLocalPosition({static_cast<float>(random.Range(-80, 80)),
                               static_cast<float>(random.Range(0, 80)), 0});
      }
      gem->SetLocalScale(0.8f);
      // Without a gem icon the target is the gem's own position, so the flight still completes and
      // is counted.
      const engine::Vec3 target = icon_gem ? icon_gem->GetPosition() : gem->GetPosition();
      engine::DoMove(gem, target, kGemFlySeconds)
          .SetEase(engine::Ease::InBack)
          .AsFlight()
          .OnComplete([gem, group] {
            gem->Destroy();
            group->Arrived();
          })
          .BindTo(this);
    });
  }
  spawns.SetTarget(GetNode()).BindTo(this);
}

void HomeScreen::Highlight() {
  AddHighlightLayer(txt_gems ? txt_gems->GetNode() : nullptr, kHighlightOrder);
  AddHighlightLayer(icon_gem, kHighlightOrder);
}

void HomeScreen::HighlightTimed() {
  Highlight();
  engine::DelayedCall(
      kHighlightSeconds, [this] { RemoveHighlight(); }, GetNode())
      .BindTo(this);
}

void HomeScreen::RemoveHighlight() {
  RemoveHighlightLayer(txt_gems ? txt_gems->GetNode() : nullptr);
  RemoveHighlightLayer(icon_gem);
}

// --- power-up overlay

void HomeScreen::OnPowerUpOverlay(bool closing, const std::vector<engine::Node*>& blocks) {
  // Closing only hides this panel. The prop panel and the cancel listener are cleared separately
  // by RemoveListener.
  SetActive(panel_handle, !closing);
  if (closing || !panel_handle) return;
  for (engine::Node* obj : blocks) {
    if (obj) obj->SetParent(panel_handle, true);
  }
  engine::Node* tipsNode = panel_handle->Find("txt_tips");
  auto* tips = tipsNode ? tipsNode->GetComponent<engine::Text>() : nullptr;
  // The label is required from here on: the prop panel and its cancel listener are set up only
  // after it is found.
  if (!tips) return;
  engine::KillTweens(tips);
  tips->SetAlpha(1.0f);
  engine::Sequence pulse = engine::Sequence::Create();
  pulse.Append(engine::DoFade(tips, 0.5f, 1.0f));
  pulse.Append(engine::DoFade(tips, 1.0f, 1.0f));
  pulse.SetLoops(-1).SetTarget(tips);

  BoardModel* board = BoardModel::GetInstance();
  const PowerUps powerUp = board ? board->PowerUpKind() : PowerUps::Swap;
  if (auto* language = tipsNode->GetComponent<LanguageComponent>())
    language->SetText(TipOf(powerUp));
  SetActive(propPanel, true);
  // Buttons are stored by power-up value minus one, so Delete uses index 1. A value of 0 gives -1,
  // which lights no button and is stopped by the range check before any access.
  const int selected = static_cast<int>(powerUp) - 1;
  for (int i = 0; i < static_cast<int>(propObj.size()); ++i) {
    if (propObj[i]) propObj[i]->GetNode()->SetActive(i == selected);
  }
  // When the board is out of moves the button is shown without a cancel action, and RemoveListener
  // leaves the overlay alone in the same state.
  if (board && board->IsOutOfMoves()) return;
  if (selected < 0 || selected >= static_cast<int>(propObj.size()) || !propObj[selected]) return;
  // One cancel listener however often the overlay is opened.
  propObj[selected]->onClick.Clear();
  propObj[selected]->onClick.Add([this] { ClickProp(); });
  m_propButton = selected;
}

void HomeScreen::ClickProp() {
  // The callback is looked up at the click, so one set after the overlay opened is the one that
  // runs.
  if (onCancelPowerUp) onCancelPowerUp();
}

void HomeScreen::RemoveListener() {
  BoardModel* board = BoardModel::GetInstance();
  if (board && board->IsOutOfMoves()) return;
  SetActive(propPanel, false);
  // With a board, the power-up it reports at this moment picks the button to clear. The remembered
  // index serves when the board has already gone.
  const int selected = board ? static_cast<int>(board->PowerUpKind()) - 1 : m_propButton;
  if (selected >= 0 && selected < static_cast<int>(propObj.size()) && propObj[selected])
    propObj[selected]->onClick.Clear();
  m_propButton = -1;
}

void HomeScreen::HideBackground() {
  SetActive(bgImage, false);
}

void HomeScreen::ShowBackground() {
  SetActive(bgImage, true);
}

void HomeScreen::SetBlackFade(bool on) {
  SetActive(blackFade, on);
}

void HomeScreen::HideMenu() {
  MenuOut();
}

void HomeScreen::ShowBanner(bool on) {
  SetActive(bannerHolder, on);
  // The bottom bar sits on the banner's space while there is a banner.
  if (bottomBar && bannerHolder) {
    // With a bar 100 high and a banner 60 high, y is 50 + 60 = 110 with the banner and 50 without
    // it.
    const float barHalf = bottomBar->GetSizeDelta().y / 2;
    const float lift = on ? bannerHolder->GetSizeDelta().y : 0;
    bottomBar->SetAnchoredPosition({0, barHalf + lift});
  }
}

// --- what the game screen asks of its host

void HomeScreen::ShowScoreLine(bool shown) {
  if (txt_score) txt_score->GetNode()->SetActive(shown);
}

void HomeScreen::ShowScore(const std::string& text, bool rolling) {
  if (!txt_score) return;
  if (!rolling) {
    // The counter is reset before the text is written, so the exact text is the last thing set.
    if (auto* counter = txt_score->GetNode()->GetComponent<RollingCounter>()) counter->Reset();
  }
  txt_score->SetText(text);
}

void HomeScreen::GoToPage(HomePage page, PageEntry entry) {
  OpenPage(page, entry);
}

bool HomeScreen::IsPageShown(HomePage page) const {
  // Uses find because a lookup with [] would insert an empty entry and is not allowed in a const
  // method. A page that was never made counts as not shown.
  auto found = pages.find(page);
  return found != pages.end() && found->second.Get() && found->second->IsActiveInHierarchy();
}

void HomeScreen::HighlightGems() {
  Highlight();
}

void HomeScreen::RemoveGemsHighlight() {
  RemoveHighlight();
}

void HomeScreen::EndPowerUpOverlay() {
  RemoveListener();
}

void HomeScreen::SetGemSource(engine::Node* source) {
  customGemSource = source;
}

void HomeScreen::SetPowerUpCancel(std::function<void()> cancel) {
  onCancelPowerUp = std::move(cancel);
}

// OnClickStartGame calls the loader with the game from the table, the clicked id and true; an
// empty function is skipped there.
void HomeScreen::SetGameLoader(std::function<void(int32_t, int32_t, bool)> load) {
  loadGame = std::move(load);
}
