// The developer panel exists in development builds only.
#ifdef UPMERGE_DEVELOPER_PANEL

#include "shell/DeveloperPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ShellFixture.h"
#include "engine/Button.h"
#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "shell/LayoutKit.h"

namespace {

// Lines go in through the engine log or Post, and the tests read them back from the panel's
// records and from the rows on screen. The fixture creates and opens one panel, which starts
// locked, so tests that need its controls unlock it first. Rows can be hidden by category without
// losing their records, which is why records and shown texts are checked separately.
class DeveloperPanelTest : public ShellWorld {
 protected:
  DeveloperPanelTest() {
    panel = DeveloperPanel::Create(*world);
    panel->Open();
    Frame();
  }

  // The texts of the lines on show, oldest first.
  std::vector<std::string> ShownTexts() const {
    // Walks the records in order and keeps those whose row is active along with all its parents,
    // so rows of a hidden category drop out. A record whose row no longer exists is skipped.
    std::vector<std::string> texts;
    for (const DeveloperPanel::Message& message : panel->Messages()) {
      engine::Text* line = message.line.Get();
      if (line && line->GetNode()->IsActiveInHierarchy()) texts.push_back(line->GetText());
    }
    return texts;
  }

  DeveloperPanel* panel = nullptr;
};

TEST_F(DeveloperPanelTest, EachLevelReachesTheListInItsCategoryAndColour) {
  struct Case {
    engine::Log::Level level;
    const char* category;
    engine::Color color;
  };
  const Case cases[] = {
      {engine::Log::Level::Info, DeveloperPanel::kCategoryLog, engine::Color::White()},
      {engine::Log::Level::Warning, DeveloperPanel::kCategoryWarning, {0.9f, 0.9f, 0.4f, 1}},
      {engine::Log::Level::Error, DeveloperPanel::kCategoryError, {1, 0.4f, 0.4f, 1}},
  };
  for (const Case& c : cases) {
    // The category is part of the text, so the three lines differ and none is counted as a repeat
    // of another.
    const std::string text = std::string("a line at ") + c.category;
    engine::Log::Write(c.level, text);
    ASSERT_FALSE(panel->Messages().empty());
    // Taken anew on each turn, since writing the next line changes the list this refers into.
    const DeveloperPanel::Message& last = panel->Messages().back();
    EXPECT_EQ(last.category, c.category);
    EXPECT_EQ(last.text, text);
    ASSERT_NE(last.line.Get(), nullptr);
    EXPECT_EQ(last.line->GetText(), text);
    EXPECT_EQ(last.line->GetColor(), c.color) << c.category;
    EXPECT_TRUE(panel->IsCategoryShown(c.category));
  }
  EXPECT_EQ(panel->Messages().size(), 3u);
  EXPECT_EQ(panel->Categories().size(), 3u);
}

TEST_F(DeveloperPanelTest, ARepeatedLineCountsOnOneRowAtTheFoot) {
  engine::Log::Info("again");
  engine::Log::Info("between");
  engine::Log::Info("again");
  // Three writes leave two records: the second "again" raises the count of the first and moves it
  // below "between".
  ASSERT_EQ(panel->Messages().size(), 2u);
  EXPECT_EQ(panel->Messages().back().repeats, 2);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"between", "again  (x2)"}));
}

TEST_F(DeveloperPanelTest, CategoriesFilterTheListAndTheirButtonsFade) {
  panel->Unlock();  // the category buttons show only while unlocked
  engine::Log::Info("plain");
  engine::Log::Warning("careful");
  engine::Log::Error("broken");

  const engine::Button* warnings = panel->Categories().at("Warning").button.Get();
  ASSERT_NE(warnings, nullptr);
  // Categories gives a read-only view, while a click needs a button that can change.
  const_cast<engine::Button*>(warnings)->Click();
  EXPECT_FALSE(panel->IsCategoryShown("Warning"));
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"plain", "broken"}));
  // Half alpha marks the button of a hidden category; full alpha returns with the category.
  EXPECT_FLOAT_EQ(warnings->GetNode()->GetComponent<engine::Image>()->GetColor().a, 0.5f);

  panel->hideAllButton->Click();
  EXPECT_TRUE(ShownTexts().empty());
  // A line of a hidden category is kept, and shows once its category does.
  engine::Log::Warning("while hidden");
  EXPECT_TRUE(ShownTexts().empty());
  panel->showAllButton->Click();
  // The line logged while everything was hidden takes its place in logging order.
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"plain", "careful", "broken", "while hidden"}));
  EXPECT_FLOAT_EQ(warnings->GetNode()->GetComponent<engine::Image>()->GetColor().a, 1.0f);
}

TEST_F(DeveloperPanelTest, ClearRemovesEveryLineAndTheListGoesOn) {
  engine::Log::Info("one");
  engine::Log::Error("two");
  // A Ref can still be asked about the row after the clear destroys it, where a plain pointer
  // would dangle.
  const engine::Ref<engine::Node> first(panel->Messages().front().line->GetNode());
  panel->Unlock();
  panel->clearButton->Click();
  Frame();
  EXPECT_TRUE(panel->Messages().empty());
  EXPECT_TRUE(Gone(first));
  // A line logged before the clear comes back as new, not as a repeat.
  engine::Log::Info("one");
  ASSERT_EQ(panel->Messages().size(), 1u);
  EXPECT_EQ(panel->Messages().back().repeats, 1);
}

TEST_F(DeveloperPanelTest, TheDefaultLogButtonStopsAndResumesTheEngineLog) {
  panel->Unlock();
  auto* image = panel->deflogButton->GetNode()->GetComponent<engine::Image>();
  EXPECT_EQ(image->GetColor(), engine::Color::White());
  panel->deflogButton->Click();
  // Green on the button means the engine log is being ignored, and white that it is taken.
  EXPECT_TRUE(panel->IgnoresDefaultLog());
  EXPECT_EQ(image->GetColor(), layout::kGreen);
  engine::Log::Error("not taken");
  // A line written while the log is ignored is not recorded at all, so the count below starts from
  // zero.
  EXPECT_TRUE(panel->Messages().empty());
  // Lines posted by name still arrive.
  panel->Post("boot", DeveloperPanel::kCategorySystem, "ready");
  ASSERT_EQ(panel->Messages().size(), 1u);
  EXPECT_EQ(panel->Messages().back().line->GetColor(), (engine::Color{0.4f, 1, 0.6f, 1}));
  panel->deflogButton->Click();
  engine::Log::Error("taken");
  EXPECT_EQ(panel->Messages().back().text, "taken");
}

// A button under the panel, as the game's would be.
TEST_F(DeveloperPanelTest, LockedTouchesPassThroughAndUnlockedThePanelTakesThem) {
  // This button fills the scene below the panel, so its count tells who took a press. Every tap
  // aims at the same list, and the count goes 1, 1, 2, 3 as the panel is locked, unlocked, locked
  // and closed.
  engine::Node* under = layout::MakeStretch(world->SceneRoot(), "under");
  layout::AddImage(under, "", engine::Color::Black(), true);
  int pressed = 0;
  under->AddComponent<engine::Button>()->onClick.Add([&pressed] { ++pressed; });
  engine::Log::Info("a line over the game");
  Frame();
  engine::Node* list = panel->logContent;

  // The panel starts locked: faded, its controls away, presses reach the game.
  ASSERT_TRUE(panel->IsLocked());
  EXPECT_FLOAT_EQ(panel->group->GetAlpha(), DeveloperPanel::kLockedAlpha);
  EXPECT_FALSE(panel->controlPanel->IsActiveSelf());
  EXPECT_TRUE(panel->unlockPanel->IsActiveSelf());
  Tap(list);
  EXPECT_EQ(pressed, 1);

  // The unlock button has to take presses even while the rest of the locked panel lets them
  // through.
  Tap(panel->unlockButton->GetNode());
  EXPECT_FALSE(panel->IsLocked());
  EXPECT_FLOAT_EQ(panel->group->GetAlpha(), 1.0f);
  EXPECT_TRUE(panel->controlPanel->IsActiveInHierarchy());
  EXPECT_FALSE(panel->unlockPanel->IsActiveSelf());
  Tap(list);
  EXPECT_EQ(pressed, 1);

  Tap(panel->lockButton->GetNode());
  EXPECT_TRUE(panel->IsLocked());
  Tap(list);
  EXPECT_EQ(pressed, 2);

  // Closed, the panel is out of the way whatever its lock.
  panel->Unlock();
  // Closing from the unlocked state is the harder case, since an unlocked panel takes presses
  // while it is open.
  Tap(panel->closeButton->GetNode());
  EXPECT_FALSE(panel->IsOpen());
  Tap(list);
  EXPECT_EQ(pressed, 3);
}

TEST_F(DeveloperPanelTest, TheListKeepsTheNewestLinesUpToItsBound) {
  const std::size_t extra = 15;
  for (std::size_t i = 0; i < DeveloperPanel::kMaxMessages + extra; ++i)
    engine::Log::Info("line " + std::to_string(i));
  Frame();
  ASSERT_EQ(panel->Messages().size(), DeveloperPanel::kMaxMessages);
  EXPECT_EQ(panel->Messages().front().text, "line " + std::to_string(extra));
  // Dropping a record must also remove its row, or the content would keep growing past the bound.
  EXPECT_EQ(static_cast<std::size_t>(panel->logContent->GetChildCount()),
            DeveloperPanel::kMaxMessages);
  EXPECT_EQ(ShownTexts().size(), DeveloperPanel::kMaxMessages);
}

TEST_F(DeveloperPanelTest, TheListFollowsNewLinesUnlessScrolledAway) {
  panel->Unlock();
  for (int i = 0; i < 60; ++i)
    engine::Log::Info("line " + std::to_string(i));
  Frame();
  engine::ScrollView* view = panel->logView;
  // Without anything to scroll, the positions below would prove nothing, so the test stops here if
  // 60 lines fit the view.
  ASSERT_GT(view->ScrollRange(), 0.0f);
  // Position 1 is the foot of the list, where new lines arrive, and 0 is the top.
  EXPECT_FLOAT_EQ(view->GetNormalizedPosition(), 1.0f);

  // Reading older lines: a new one does not pull the list away from them.
  view->SetNormalizedPosition(0);
  engine::Log::Info("while reading");
  Frame();
  EXPECT_FLOAT_EQ(view->GetNormalizedPosition(), 0.0f);

  view->SetNormalizedPosition(1);
  // The range must grow for the next check to mean something. If it went from 600 to 620 and the
  // view stayed put, the position would fall to 600 / 620, about 0.97, instead of 1.
  const float range = view->ScrollRange();
  engine::Log::Info("back at the foot");
  Frame();
  EXPECT_GT(view->ScrollRange(), range);
  EXPECT_FLOAT_EQ(view->GetNormalizedPosition(), 1.0f);
}

TEST_F(DeveloperPanelTest, DelegateButtonsRunTheirActionsWhileUnlockedAndShown) {
  int gems = 0;
  int resets = 0;
  panel->AddDelegate("Add gems", [&gems] { gems += 100; });
  panel->AddDelegate("Add gems", [&gems] { gems += 1; });  // the same button, a second action
  panel->AddDelegate("Reset", [&resets] { ++resets; });
  engine::Button* add = panel->DelegateButton("Add gems");
  ASSERT_NE(add, nullptr);
  // Another name makes another button, while a repeated name adds its action to the button already
  // there.
  EXPECT_NE(add, panel->DelegateButton("Reset"));
  EXPECT_TRUE(panel->IsCategoryShown(DeveloperPanel::kDelegatesCategory));

  // Locked (as it starts), the buttons are away.
  EXPECT_FALSE(add->GetNode()->IsActiveSelf());
  panel->Unlock();
  ASSERT_TRUE(add->GetNode()->IsActiveInHierarchy());
  Tap(add->GetNode());
  // One tap runs both actions: 100 + 1.
  EXPECT_EQ(gems, 101);

  // A delegate button needs both conditions, an unlocked panel and a shown category. Here the
  // category alone is taken away, and further down the lock alone.
  panel->SetCategoryShown(DeveloperPanel::kDelegatesCategory, false);
  EXPECT_FALSE(add->GetNode()->IsActiveSelf());
  panel->ShowAll();
  Tap(panel->DelegateButton("Reset")->GetNode());
  EXPECT_EQ(resets, 1);
  panel->Lock();
  EXPECT_FALSE(add->GetNode()->IsActiveSelf());
}

TEST_F(DeveloperPanelTest, LinesFromAnotherThreadArriveWithTheNextFrame) {
  // Joining first means the write has finished, so the empty list below shows the line being held
  // for the frame and not a thread that has yet to run.
  std::thread([] { engine::Log::Warning("from a worker"); }).join();
  EXPECT_TRUE(panel->Messages().empty());
  Frame();
  ASSERT_EQ(panel->Messages().size(), 1u);
  EXPECT_EQ(panel->Messages().back().category, "Warning");
}

TEST_F(DeveloperPanelTest, ADestroyedPanelHearsNoMoreLines) {
  engine::Log::Info("before");
  panel->GetNode()->Destroy();
  Frame();
  EXPECT_EQ(DeveloperPanel::GetInstance(), nullptr);
  // The listener went with the panel: these reach no freed panel.
  engine::Log::Info("after");
  // Both ways in are tried after the destruction, the direct one and the one that waits for a
  // frame.
  std::thread([] { engine::Log::Error("after, elsewhere"); }).join();
  Frame();
  // A new panel starts empty and hears only its own lines.
  DeveloperPanel* again = DeveloperPanel::Create(*world);
  EXPECT_TRUE(again->Messages().empty());
  engine::Log::Info("new");
  EXPECT_EQ(again->Messages().size(), 1u);
}

TEST_F(DeveloperPanelTest, CreateKeepsOnePanelAcrossScenes) {
  // A second Create hands back the panel already there instead of building another.
  EXPECT_EQ(DeveloperPanel::Create(*world), panel);
  // Hanging from the persistent root, and not the scene's, is what lets the panel outlive a scene.
  EXPECT_EQ(panel->GetNode()->GetParent(), world->PersistentRoot());
}

}  // namespace

#endif  // UPMERGE_DEVELOPER_PANEL
