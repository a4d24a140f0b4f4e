// The popup stack: opening inside a mask with a scale-in, closing the newest first with its
// callback after the scale-out, the back key, popups that vanish on their own, modality for
// presses and keys.

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "engine/Platform.h"
#include "shell/DialogMask.h"
#include "shell/DialogStack.h"
#include "shell/Popup.h"
#include "shell/Popups.h"

namespace {

using engine::Node;
using engine::Ref;

// The waits in these tests bracket two animations: 0.45 s after Show a popup stands at full scale,
// and 0.45 s after Close the callback has run. Tests that wait 0.5 s start their next step from a
// settled stack.
class DialogTest : public ShellWorld {
 protected:
  DialogStack& Dialogs() { return *DialogStack::GetInstance(); }

  // Returns a plain pointer, so a test that asks about the popup after it may have been destroyed
  // holds it in a Ref<Node> instead.
  Node* Open(const std::string& name, bool ignoreBack = false) {
    Node* popup = MakePopup(name);
    Dialogs().Show(popup->GetComponent<Popup>(), ignoreBack, "sound_eff_popup");
    return popup;
  }
};

TEST_F(DialogTest, ShowPutsThePopupInAFreshMaskAndScalesItIn) {
  Node* popup = Open("first");
  Node* mask = popup->GetParent();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetName(), "mask");
  auto* dim = mask->GetComponent<engine::Image>();
  ASSERT_NE(dim, nullptr);
  EXPECT_NEAR(dim->GetAlpha(), 0.6f, 0.01f);
  // No frame has run since Show, so the zero scale is set by Show itself and the popup is not
  // drawn at full size before the tween starts.
  EXPECT_EQ(popup->GetLocalScale().x, 0.0f);
  EXPECT_TRUE(Dialogs().IsShow());
  EXPECT_EQ(ShotsOf("sound_eff_popup"), 1);

  Run(0.2);
  EXPECT_GT(popup->GetLocalScale().x, 0.0f);
  Run(0.25);
  EXPECT_FLOAT_EQ(popup->GetLocalScale().x, 1.0f);
}

TEST_F(DialogTest, CloseClosesTheNewerPopupAndCallsBackAfterTheAnimation) {
  Ref<Node> older = Open("older");
  Ref<Node> newer = Open("newer");
  // The mask is held separately because it is a node of its own, and the test must see both it and
  // the popup go.
  Ref<Node> newerMask = newer->GetParent();
  Run(0.5);

  int called = 0;
  Dialogs().Close([&] { ++called; });
  EXPECT_EQ(Dialogs().Top(), older.Get());  // popped at once
  // These two waits straddle the end of the scale-out: at 0.3 s the popup is still there and the
  // callback is pending, at 0.45 s the callback has run once.
  Run(0.3);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(Gone(newer));
  Run(0.15);
  EXPECT_EQ(called, 1);
  // Destruction is checked one frame after the callback, not in the same step.
  Frame();
  EXPECT_TRUE(Gone(newerMask));
  EXPECT_TRUE(Gone(newer));
  EXPECT_FALSE(Gone(older));
  EXPECT_TRUE(Dialogs().IsShow());
}

// The callback of a Close that finds nothing to close is dropped, not kept for later: a full
// second passes and it has still not run.
TEST_F(DialogTest, CloseOnAnEmptyStackIsIgnored) {
  int called = 0;
  Dialogs().Close([&] { ++called; });
  Run(1.0);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(Dialogs().IsShow());
  EXPECT_FALSE(Dialogs().TopIgnoresBack());
}

TEST_F(DialogTest, ASecondCloseDuringTheAnimationClosesTheNextPopup) {
  Ref<Node> older = Open("older");
  Ref<Node> newer = Open("newer");
  Run(0.5);
  std::vector<std::string> order;
  Dialogs().Close([&] { order.push_back("newer"); });
  Run(0.1);
  // The first Close took its popup off the stack at once, so this one finds the older popup on top
  // although the newer is still shrinking. The stack then counts as empty while two scale-outs run
  // side by side, the second ending 0.1 s after the first.
  Dialogs().Close([&] { order.push_back("older"); });
  EXPECT_FALSE(Dialogs().IsShow());
  Run(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"newer", "older"}));
  EXPECT_TRUE(Gone(older));
  EXPECT_TRUE(Gone(newer));
}

// Three states of the stack are tried in turn: empty, where the screen's action runs; a popup that
// ignores the key, where nothing happens; and a plain popup over it, which closes. The count stays
// at 1 after the first case because an open popup keeps the key from the screen even when it
// refuses to close.
TEST_F(DialogTest, BackKeyRespectsIgnoreBackAndRunsTheScreenActionWithoutPopups) {
  int actions = 0;
  auto action = [&] { ++actions; };

  Popups::AndroidBack(action);
  EXPECT_EQ(actions, 1);

  Ref<Node> guarded = Open("game over", true);
  Run(0.5);
  Popups::AndroidBack(action);
  Run(0.5);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(Gone(guarded));
  EXPECT_TRUE(Dialogs().TopIgnoresBack());

  Ref<Node> plain = Open("pause");
  Run(0.5);
  Popups::AndroidBack(action);
  Run(0.5);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(Gone(plain));
  EXPECT_FALSE(Gone(guarded));
}

TEST_F(DialogTest, APopupThatDestroysItselfLeavesNoRecordAndNoDimming) {
  Ref<Node> popup = Open("offer");
  Ref<Node> mask = popup->GetParent();
  Run(0.5);
  // Destroyed directly, without Close, so the stack has to notice the loss by itself. The record
  // is gone after one frame and the mask is checked after a second.
  popup->Destroy();
  Frame();
  EXPECT_FALSE(Dialogs().IsShow());
  Frame();
  EXPECT_TRUE(Gone(mask));

  int actions = 0;
  // A record left behind would make the stack look occupied and swallow this key, so the action
  // running shows that the state is really clear.
  Popups::AndroidBack([&] { ++actions; });
  EXPECT_EQ(actions, 1);
}

TEST_F(DialogTest, ShowingTheSamePopupTwiceKeepsOneRecord) {
  Node* popup = Open("twice");
  // Show is called again for a popup already on the stack. A second record would need a second
  // Close and would point at a node the first one destroys.
  Dialogs().Show(popup->GetComponent<Popup>(), false, "");
  EXPECT_EQ(Dialogs().Count(), 1);
}

// A component that opens a popup from inside the frame walk.
class Opener : public engine::Component {
 public:
  // The flag is set before anything is created, so later frames do not open further popups.
  void Update(float) override {
    if (opened) return;
    opened = true;
    popup = GetWorld().CreateNode("from update");
    popup->AddComponent<Popup>();
    DialogStack::GetInstance()->Show(popup.Get()->GetComponent<Popup>(), false, "");
  }
  bool opened = false;
  Ref<Node> popup;
};

TEST_F(DialogTest, APopupOpenedDuringTheFrameWalkOpensNormally) {
  Dialogs();  // the popup layer exists before the walk
  auto* opener = world->CreateNode("opener")->AddComponent<Opener>();
  Frame();
  ASSERT_TRUE(opener->opened);
  EXPECT_TRUE(Dialogs().IsShow());
  // The scale-in was started in the middle of a walk, and it must still be carried on by the
  // frames that follow.
  Run(0.5);
  EXPECT_FLOAT_EQ(opener->popup->GetLocalScale().x, 1.0f);
}

TEST_F(DialogTest, AnOpenPopupIsModal) {
  Node* under = world->CreateNode("under");
  under->SetSizeDelta({300, 300});
  under->AddComponent<engine::Image>();
  int clicks = 0;
  under->AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
  // The first tap proves that the button works, so the unchanged count later can be put down to
  // the popup.
  Frame();
  Tap(under);
  EXPECT_EQ(clicks, 1);

  Node* popup = Open("modal");
  popup->SetSizeDelta({100, 100});
  // Moved up by 500, the small popup spans 450 to 550 in its parent and does not lie over the 300
  // by 300 button. What stops the second tap is therefore the mask, not the popup's own area.
  popup->SetLocalPosition({0, 500, 0});
  Run(0.5);
  Tap(under);
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST_F(DialogTest, ExitGameAsksThePlatformToQuit) {
  // The OK handler is called directly on the popup that is returned, and the quit request must be
  // there without a frame having run.
  Popups::ShowConfirmOrCancel(Popups::ExitGame, nullptr, "TXT_NO_50052", true)->OnClickOk();
  EXPECT_TRUE(world->GetPlatform().HeadlessSystemOrNull()->QuitRequested());
}

}  // namespace

namespace {

TEST_F(DialogTest, ACloseCallbackMayOpenTheNextPopup) {
  Open("continue?", true);
  Run(0.5);
  Ref<Node> next;
  // The callback runs when the scale-out ends, inside the Run below. The count of 1 afterwards is
  // the new popup alone, and its reaching full scale shows that clearing away the old one does not
  // disturb it.
  Dialogs().Close([&] { next = Open("game over", true); });
  Run(0.45);
  ASSERT_TRUE(next);
  EXPECT_EQ(Dialogs().Count(), 1);
  Run(0.45);
  EXPECT_FLOAT_EQ(next->GetLocalScale().x, 1.0f);
  EXPECT_TRUE(Dialogs().TopIgnoresBack());
}

}  // namespace

namespace {

// Popups one move brings open one after another, each after the last has gone and a pause.
TEST_F(DialogTest, PopupsAskedForWhileOneIsOpenWaitTheirTurnsInOrder) {
  std::vector<std::string> opened;
  auto openLater = [&](const std::string& name) {
    // The name is captured by copy because a queued call runs long after openLater has returned
    // and its argument is gone; the list can be captured by reference as it lives as long as the
    // test.
    Dialogs().ShowWhenFree([&, name] {
      opened.push_back(name);
      Open(name);
    });
  };
  openLater("level up");
  EXPECT_EQ(opened, std::vector<std::string>{"level up"}) << "nothing open: at once";
  openLater("new highest");
  openLater("number added");
  EXPECT_EQ(Dialogs().Count(), 1);
  EXPECT_TRUE(Dialogs().HasWaiting());
  Run(0.5);

  Dialogs().Close();
  // Just past the scale-out, but still within the pause, so the stack is empty and the waiting
  // popup has not opened.
  Run(DialogStack::kCloseDuration + 0.02);
  EXPECT_FALSE(Dialogs().IsShow()) << "a pause between one popup and the next";
  EXPECT_EQ(opened.size(), 1u);
  Run(DialogStack::kQueuedPause);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(Dialogs().Top()->GetName(), "new highest");
  EXPECT_EQ(Dialogs().Count(), 1);
  Run(0.5);

  // A popup its close opens straight away comes first; the waiting one follows it.
  Dialogs().Close([&] { Open("reward"); });
  // Long enough for a waiting popup to open if the stack were free. The reward holds it back, and
  // because the reward was opened directly it adds nothing to the list, which stays at 2.
  Run(DialogStack::kCloseDuration + DialogStack::kQueuedPause + 0.05);
  EXPECT_EQ(Dialogs().Top()->GetName(), "reward");
  EXPECT_EQ(opened.size(), 2u);
  Dialogs().Close();
  Run(DialogStack::kCloseDuration + DialogStack::kQueuedPause + 0.05);
  EXPECT_EQ(opened, (std::vector<std::string>{"level up", "new highest", "number added"}));
  EXPECT_FALSE(Dialogs().HasWaiting());
}

}  // namespace

namespace {

TEST_F(DialogTest, APopupDestroyedWhileClosingStillCallsBackAndClearsItsMask) {
  Ref<Node> popup = Open("self-destroying");
  Ref<Node> mask = popup->GetParent();
  Run(0.5);
  int called = 0;
  Dialogs().Close([&] { ++called; });
  Run(0.1);
  // The popup goes 0.1 s into its scale-out. The end of the close must not depend on the node that
  // was being animated, or the callback would be lost and the mask would go on blocking the
  // screen.
  popup->Destroy();
  Run(0.5);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(Gone(mask));
}

}  // namespace

namespace {

// The screen under the popups: a drawn node that takes every key it is offered, and the back
// action that follows a back key nobody took.
class DialogKeysTest : public DialogTest {
 protected:
  class Screen : public engine::Component, public engine::KeyHandler {
   public:
    // The back key is recorded but reported as not taken, which lets it go on to onBack; a true
    // here would keep screenBacks at zero.
    bool OnKeyDown(engine::Key key) override {
      keys.push_back(key);
      return key != engine::Key::Back;
    }
    std::vector<engine::Key> keys;
  };

  DialogKeysTest() {
    Node* node = world->CreateNode("screen");
    node->SetSizeDelta({1080, 1920});
    node->AddComponent<engine::Image>();
    screen = node->AddComponent<Screen>();
    world->GetInput().onBack.Add([this] { ++screenBacks; });
  }
  // A popup that draws something, opened on the stack.
  Node* OpenDrawn(const std::string& name, bool ignoreBack = false) {
    Node* popup = MakePopup(name);
    popup->AddComponent<engine::Image>();
    Dialogs().Show(popup->GetComponent<Popup>(), ignoreBack, "");
    Run(0.5);
    return popup;
  }
  void PressAll() {
    for (engine::Key key : {engine::Key::Digit1, engine::Key::Confirm, engine::Key::Back})
      world->GetInput().KeyDown(key);
  }
  Screen* screen = nullptr;
  int screenBacks = 0;
};

TEST_F(DialogKeysTest, NoKeyReachesTheScreenUnderAnOpenPopup) {
  // Each way a popup is open: on the stack, ignoring the back key, or in a mask of its own.
  OpenDrawn("ignores back", true);
  PressAll();
  Node* own = MakePopup("own mask");
  own->AddComponent<engine::Image>();
  // This popup is only put in a mask and never passed to Show, so the stack has no record of it
  // and back cannot close it.
  own->SetParent(Dialogs().CreateMask(), false);
  PressAll();
  EXPECT_TRUE(screen->keys.empty());
  EXPECT_EQ(screenBacks, 0);
  EXPECT_FALSE(Gone(own)) << "nothing answers for it: it stays until it closes itself";
  EXPECT_TRUE(Dialogs().IsShow());
}

TEST_F(DialogKeysTest, BackClosesThePopupOnTopAndTheNextBackReachesTheScreen) {
  Ref<Node> older = OpenDrawn("older");
  Ref<Node> newer = OpenDrawn("newer");
  world->GetInput().Back();
  EXPECT_EQ(Dialogs().Top(), older.Get());
  // The closing popup's mask still holds the keys until it is gone.
  world->GetInput().Back();
  EXPECT_EQ(Dialogs().Top(), older.Get());
  Run(0.5);
  EXPECT_TRUE(Gone(newer));
  world->GetInput().Back();
  Run(0.5);
  EXPECT_TRUE(Gone(older));
  EXPECT_EQ(screenBacks, 0);
  world->GetInput().KeyDown(engine::Key::Digit1);
  world->GetInput().Back();
  EXPECT_EQ(screen->keys, (std::vector<engine::Key>{engine::Key::Digit1, engine::Key::Back}));
  EXPECT_EQ(screenBacks, 1);
}

// A popup that writes down the answers its mask hands it.
class AnsweringPopup : public Popup {
 public:
  bool Confirm() override { return Note(engine::Key::Confirm); }
  bool Back() override { return Note(engine::Key::Back); }
  std::vector<std::pair<std::string, engine::Key>>* answered = nullptr;

 private:
  // Returning true tells the mask that the key was answered, so the stack does not close the popup
  // as well. The node's name is stored to tell two open popups apart.
  bool Note(engine::Key key) {
    answered->emplace_back(GetNode()->GetName(), key);
    return true;
  }
};

TEST_F(DialogKeysTest, EnterAndBackReachThePopupThroughItsMask) {
  std::vector<std::pair<std::string, engine::Key>> answered;
  auto make = [&](const std::string& name) {
    Node* node = world->CreateNode(name);
    node->SetSizeDelta({600, 400});
    node->AddComponent<engine::Image>();
    auto* popup = node->AddComponent<AnsweringPopup>();
    // Must be set before a key arrives, since Note writes through this pointer without a check.
    popup->answered = &answered;
    return popup;
  };
  Dialogs().Show(make("offer"), false, "");
  Run(0.5);
  Node* notice = make("notice")->GetNode();
  notice->SetParent(Dialogs().CreateMask(), false);
  world->GetInput().KeyDown(engine::Key::Confirm);
  world->GetInput().KeyDown(engine::Key::Digit2);  // the mask keeps it; no answer asked
  world->GetInput().Back();
  notice->GetParent()->Destroy();  // as the notice closes itself, with its mask
  Run(0.5);
  world->GetInput().Back();
  // The notice lies above the offer and gets Confirm and the first Back; once its mask is
  // destroyed, the next Back goes to the offer. Digit2 leaves no entry.
  EXPECT_EQ(answered,
            (std::vector<std::pair<std::string, engine::Key>>{{"notice", engine::Key::Confirm},
                                                              {"notice", engine::Key::Back},
                                                              {"offer", engine::Key::Back}}));
  EXPECT_TRUE(Dialogs().IsShow()) << "answered: the stack leaves the closing to the popup";

  // A popup with no answers of its own closes on the back key.
  OpenDrawn("plain");
  world->GetInput().Back();
  // The one left is the offer, which answered its Back and so stayed open.
  EXPECT_EQ(Dialogs().Count(), 1);
  EXPECT_TRUE(screen->keys.empty());
}

}  // namespace
