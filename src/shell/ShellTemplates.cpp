/*
 * Pairs each prefab path of the shell with the function that builds it, and feeds the pairs to a
 * prefab registry. ShellTemplates gives read access to the table, and RegisterShellPrefabs
 * registers that same table and then adds the page templates through RegisterPageTemplates. Code
 * that walks the rows therefore sees what is registered here, apart from the pages.
 */
#include "shell/ShellTemplates.h"

#include "shell/AchievementPage.h"
#include "shell/ActivityDialog.h"
#include "shell/ConfirmPopup.h"
#include "shell/DailyGiftPanel.h"
#include "shell/DailyGiftPrefabs.h"
#include "shell/DailyResultPopup.h"
#include "shell/DialogPrefabs.h"
#include "shell/DialogStack.h"
#include "shell/HomePagePrefabs.h"
#include "shell/HomePages.h"
#include "shell/HomeScreen.h"
#include "shell/LoginCalendarPopup.h"
#include "shell/LoginCalendarPrefab.h"
#include "shell/NoInternetPanel.h"
#include "shell/NotationKeyPopup.h"
#include "shell/NotationKeyPrefab.h"
#include "shell/Pause.h"
#include "shell/RatePrompt.h"
#include "shell/Restart.h"
#include "shell/SettingsPopup.h"
#include "shell/ShellPrefabs.h"
#include "shell/ShopPage.h"
#include "shell/SkinPage.h"
#include "shell/SkinPrefabs.h"
#include "shell/SkinUnlockPopup.h"
#include "shell/TaskPage.h"
#include "shell/TaskPagePrefabs.h"
#include "shell/ToastManager.h"

namespace {

using Kind = TemplateKind;

// A path and its builder are tied only by sharing a row, and the builder's name need not match the
// class: LoginCalendarPopup's path goes with BuildActivity, while ActivityDialog's goes with
// BuildActivityDialog.
constexpr TemplateRow kShellTemplates[] = {
    {Kind::Part, DialogStack::kMaskPrefab, templates::BuildMask},
    {Kind::Part, ToastManager::kToastPrefab, templates::BuildToast},
    {Kind::Popup, ConfirmPopup::kPrefab, templates::BuildConfirm},
    {Kind::Popup, ConfirmPopup::kVideoPrefab, templates::BuildVideoConfirm},
    {Kind::Popup, Pause::kPrefab, templates::BuildPause},
    {Kind::Popup, Restart::kPrefab, templates::BuildRestart},
    {Kind::Part, HomeScreen::kGemPrefab, templates::BuildGem},
    {Kind::Screen, shell::kHomeScreenPrefab, templates::BuildHomeScreen},
    {Kind::Popup, SettingsPopup::kPrefab, templates::BuildSetting},
    {Kind::Popup, LanguagePopup::kPrefab, templates::BuildLanguage},
    {Kind::Popup, RatePrompt::kPrefab, templates::BuildRateUs},
    // The offline panel's card: its popup is the checker that holds it (NoInternetPanel).
    {Kind::Part, NoInternetPanel::kPrefab, templates::BuildNoInternet},
    {Kind::Popup, DailyGiftPanel::kPrefab, templates::BuildDailyGiftPanel},
    {Kind::Popup, LoginCalendarPopup::kPrefab, templates::BuildActivity},
    {Kind::Popup, ActivityDialog::kPrefab, templates::BuildActivityDialog},
    {Kind::Popup, NotationKeyPopup::kPrefab, templates::BuildNotationKey},
    {Kind::Popup, DailyResultPopup::kPrefab, templates::BuildDailyResult},
    {Kind::Part, HomeScreen::kLevelUpEffectPrefab, templates::BuildLevelUpEffect},
    {Kind::Popup, SkinUnlockPopup::kPrefab, templates::BuildSkinBuy},
};

}  // namespace

// The span points into a constexpr table with static storage, so it stays valid for the whole run
// and a caller may keep it without copying.
std::span<const TemplateRow> ShellTemplates() {
  return kShellTemplates;
}

void RegisterShellPrefabs(engine::PrefabRegistry& registry) {
  RegisterTemplates(registry, ShellTemplates());
  RegisterPageTemplates(registry);
}
