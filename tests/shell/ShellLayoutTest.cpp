#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/BigNum.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/Text.h"
#include "shell/ConfirmPopup.h"
#include "shell/HomeScreen.h"
#include "shell/Pause.h"
#include "shell/Popups.h"
#include "shell/ShellPrefabs.h"
#include "support/LayoutChecks.h"

namespace {

using layout_checks::Box;
using layout_checks::WorldBox;

// A button's label sits beside its icon, both inside the button; the buttons shown at the same
// time stay apart and on their card.
void ExpectTidyButtons(engine::Node* root, const std::string& what) {
  layout_checks::ExpectTidyButtons(root, what, {"icon"}, /*labelRequired=*/false);
}

using ShellLayout = ShellWorld;

TEST_F(ShellLayout, PopupButtonsAreTidy) {
  Popups::ShowConfirmOrCancel([] {}, {}, "TXT_NO_50052", true);
  Popups::ShowVideoConfirm(50, "TXT_NO_50037", ConfirmPopup::ConfirmType::VEDIO);
  Popups::ShowConfirm([] {}, "TXT_NO_50001", true);
  Pause* pause = Popups::ShowPause(BigNum(10), {}, {}, {});
  ASSERT_NE(pause, nullptr);
  Run(0.6);
  for (ConfirmPopup* confirm : world->FindComponents<ConfirmPopup>())
    ExpectTidyButtons(confirm->GetNode(), confirm->GetNode()->GetName());
  ExpectTidyButtons(pause->GetNode(), "pause");
  engine::Node* restart = world->Prefabs().Instantiate(Pause::kRestartPrefab);
  ASSERT_NE(restart, nullptr);
  Run(0.6);
  ExpectTidyButtons(restart, "Restart");
}

// The top bar holds the level, the score and the gem balance side by side on the canvas, however
// wide the score's box is filled.
TEST_F(ShellLayout, TopBarKeepsLevelScoreAndGemsApart) {
  world->Prefabs().Instantiate(shell::kHomeScreenPrefab);
  Frame();
  HomeScreen* home = HomeScreen::GetInstance();
  ASSERT_NE(home, nullptr);
  engine::Node* level = home->panel_top->Find("level");
  ASSERT_NE(level, nullptr);
  const std::vector<std::pair<std::string, Box>> parts{
      {"level", WorldBox(level)},
      {"score", WorldBox(home->ScoreLabel()->GetNode())},
      {"gems", WorldBox(home->gemButton)},
      {"gem icon", WorldBox(home->icon_gem)}};
  const Box bar = WorldBox(home->panel_top);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(parts[i].second.Inside(bar)) << parts[i].first;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      if (parts[i].first.rfind("gem", 0) == 0 && parts[j].first.rfind("gem", 0) == 0) continue;
      EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second))
          << parts[i].first << " and " << parts[j].first;
    }
  }
}

}  // namespace
