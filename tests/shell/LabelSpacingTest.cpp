#include <gtest/gtest.h>

#include <memory>

#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "shell/LayoutKit.h"

namespace {

// Every label of the game's layout takes its Russian line spacing in Russian, from its first
// frame and on a switch, and its own spacing in any other language.
TEST(LabelSpacing, RussianSpacingReachesTheLayoutsLabels) {
  engine::World world;
  DesignData::LoadLanguage();
  const struct {
    int32_t language;
    float spacing;
  } cases[] = {{Language::kRussian, layout::kRussianLineSpacing},
               {Language::kEnglish, 1.0f},
               {Language::kJapanese, 1.0f},
               {Language::kRussian, layout::kRussianLineSpacing}};
  engine::Text* early = nullptr;
  for (const auto& c : cases) {
    Language::GetInstance().Set(c.language);
    engine::Text* made = layout::MakeLabel(world.SceneRoot(), "label", "TXT_NO_10001", {400, 80},
                                           {0, 0}, 40, layout::kInk);
    if (!early) early = made;
    world.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(made->GetLineSpacing(), c.spacing) << c.language << ": a new label";
    EXPECT_FLOAT_EQ(early->GetLineSpacing(), c.spacing) << c.language << ": after a switch";
  }
}

}  // namespace
