// Enter and Back reach the popup in front through its mask and the dialog stack: each popup answers
// them its own way, and the popup under it is never the one that answers.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "StartedStateFixture.h"
#include "ads/AdTemplates.h"
#include "app/PopupAnswers.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "screen/ScreenTemplates.h"
#include "shell/Popup.h"
#include "shell/ShellTemplates.h"

namespace {

struct KeyCase {
  const char* state;
  engine::Key key;
  std::string before;
  std::string after;  // the popup in front once the answer has played out
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.state << (c.key == engine::Key::Back ? " back" : " enter");
}

class PopupKeys : public StartedStateTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PopupKeys, ReachThePopupInFront) {
  const KeyCase& c = GetParam();
  Start(c.state);
  ASSERT_EQ(app::TopPopupName(), c.before);
  world->GetInput().KeyDown(c.key);
  game->Run(1.0);
  EXPECT_EQ(app::TopPopupName(), c.after);
}

using engine::Key;

INSTANTIATE_TEST_SUITE_P(
    Popups, PopupKeys,
    ::testing::Values(KeyCase{"settings", Key::Back, "settings", "none"},
                      KeyCase{"settings", Key::Confirm, "settings", "none"},
                      // The language list closes and the settings under it stay.
                      KeyCase{"language", Key::Back, "language", "settings"},
                      KeyCase{"rate", Key::Back, "rate", "none"},
                      // Opened to ignore the back key; Enter plays again.
                      KeyCase{"gameover", Key::Back, "game over", "game over"},
                      KeyCase{"gameover", Key::Confirm, "game over", "none"},
                      KeyCase{"continue", Key::Back, "continue", "continue"},
                      KeyCase{"levelup", Key::Confirm, "level up", "none"},
                      // Consent has no main button; Back keeps the player's data to themselves.
                      KeyCase{"consent", Key::Confirm, "consent", "consent"},
                      KeyCase{"consent", Key::Back, "consent", "none"},
                      KeyCase{"adsim", Key::Back, "simulated ad", "none"},
                      // Still offline: the panel stays over everything whatever the key.
                      KeyCase{"nointernet", Key::Back, "no internet", "no internet"},
                      KeyCase{"nointernet", Key::Confirm, "no internet", "no internet"}),
    [](const ::testing::TestParamInfo<KeyCase>& param) {
      return std::string(param.param.state) +
             (param.param.key == engine::Key::Back ? "Back" : "Enter");
    });

// A popup opens and answers through the Popup on its template's root: a template of the popup
// kind without one could be neither opened nor answered.
TEST_F(StartedStateTest, EveryPopupTemplateCarriesItsPopup) {
  Start("home");
  int popups = 0;
  for (auto rows : {ShellTemplates(), ScreenTemplates(), AdTemplates()}) {
    for (const TemplateRow& row : rows) {
      engine::Node* node = world->Prefabs().Instantiate(row.path);
      ASSERT_NE(node, nullptr) << row.path;
      EXPECT_EQ(node->GetComponent<Popup>() != nullptr, row.kind == TemplateKind::Popup)
          << row.path;
      popups += row.kind == TemplateKind::Popup;
      node->Destroy();
      world->FlushDestroyed();
    }
  }
  EXPECT_GT(popups, 0);
}

}  // namespace
