/*
 * Ties each prefab name of the game screen to the function that builds it, and hands the rows to
 * the registry. RegisterScreenPrefabs passes the whole table to RegisterTemplates and then links
 * the home screen.
 */
#include "screen/ScreenTemplates.h"

#include "screen/BlockView.h"
#include "screen/ContinueDialog.h"
#include "screen/DoubleItOffer.h"
#include "screen/FreeGemsOffer.h"
#include "screen/GameOverDialog.h"
#include "screen/GameScreen.h"
#include "screen/HomeLinks.h"
#include "screen/LaunchInput.h"
#include "screen/LevelUp.h"
#include "screen/NewHighestPopup.h"
#include "screen/NumberAddedPopup.h"
#include "screen/NumberRemovedNotice.h"
#include "screen/PopupPrefabs.h"
#include "screen/ScreenPrefabs.h"

namespace {

using Kind = TemplateKind;

// Names come from constants declared elsewhere and are not typed again here, so a changed constant
// is registered under its new value. A template without a row here is not registered by
// RegisterScreenPrefabs.
constexpr TemplateRow kScreenTemplates[] = {
    {Kind::Popup, ContinueDialog::kPrefab, templates::BuildFinish},
    {Kind::Popup, GameOverDialog::kPrefab, templates::BuildGameOver},
    {Kind::Popup, NewHighestPopup::kPrefab, templates::BuildNewBlock},
    {Kind::Popup, NumberAddedPopup::kPrefab, templates::BuildNumberAdded},
    {Kind::Popup, NumberRemovedNotice::kPrefab, templates::BuildNumberRemoved},
    {Kind::Popup, DoubleItOffer::kPrefab, templates::BuildDoubleIt},
    {Kind::Popup, LevelUp::kPrefab, templates::BuildLevelUp},
    {Kind::Popup, FreeGemsOffer::kPrefab, templates::BuildGetGems},
    {Kind::Part, GameScreen::kComboPrefab, templates::BuildClearBurst},
    {Kind::Part, BlockView::kPrefab, templates::BuildBlock},
    {Kind::Part, LaunchInput::kPreviewPrefab, templates::BuildPreview},
    {Kind::Part, screen::kScorePrefab, templates::BuildScore},
    {Kind::Screen, screen::kGameScreenPrefab, screen::BuildGameScreen},
};

}  // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const TemplateRow> ScreenTemplates() {
  return kScreenTemplates;
}

void RegisterScreenPrefabs(engine::PrefabRegistry& registry) {
  RegisterTemplates(registry, ScreenTemplates());
  // The home screen's blocks are made from the block template, and it hosts the game screens.
  LinkHomeScreen();
}
