// The game screen played with the keyboard: the number keys drop into the columns while nothing
// is over the board, and Enter and Back on the game's notices answer the notice itself.

#include <ostream>
#include <string>

#include "PopupWorld.h"
#include "engine/Input.h"
#include "engine/KeyHandler.h"
#include "screen/NumberAddedPopup.h"
#include "screen/NumberRemovedNotice.h"
#include "shell/DialogStack.h"
#include "shell/Pause.h"

namespace {

// Sends keys through the world's input and checks what they reached: a column of the board, the
// pause dialog or one of the notices. Whatever is in front must take the key, so the tests look
// both for the expected effect and for the absence of one on the game beneath. Two parameterised
// suites repeat the same steps for each digit and for both answering keys.
class KeyboardTest : public PopupWorld {
 protected:
  // False when the stack is empty and also when another dialog is on top.
  bool PauseOpen() const {
    engine::Node* top = DialogStack::GetInstance()->Top();
    return top && top->GetComponentInChildren<Pause>();
  }
};

struct DigitCase {
  int digit;
  int column;  // -1: no drop
};

// Stands in the namespace of DigitCase because gtest finds it by argument-dependent lookup. The
// case {6, -1} prints as "key 6 drops nothing".
void PrintTo(const DigitCase& c, std::ostream* os) {
  *os << "key " << c.digit;
  if (c.column < 0)
    *os << " drops nothing";
  else
    *os << " drops into column " << c.column;
}

class NumberKey : public KeyboardTest, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(NumberKey, DropsIntoItsColumnFromTheLeftOrNowhere) {
  OpenGame({}, 2, 4);
  Press(engine::DigitKey(GetParam().digit));
  // Checks all five columns, not just the target: key 3 must fill column 2 and leave the others
  // empty. A column of -1 equals no col, so then every column must be empty.
  for (int col = 0; col < 5; ++col)
    EXPECT_EQ(ColumnHasBlock(col), col == GetParam().column) << "column " << col + 1;
}

// Keys 0 and 6 lie directly outside the range 1 to 5.
INSTANTIATE_TEST_SUITE_P(Digits, NumberKey,
                         ::testing::Values(DigitCase{1, 0}, DigitCase{2, 1}, DigitCase{3, 2},
                                           DigitCase{4, 3}, DigitCase{5, 4}, DigitCase{0, -1},
                                           DigitCase{6, -1}, DigitCase{9, -1}),
                         [](const auto& p) { return "Key" + std::to_string(p.param.digit); });

TEST_F(KeyboardTest, BackPausesAndNumberKeysDropNothingWhileThePauseIsOpen) {
  OpenGame({}, 2, 4);
  Press(engine::Key::Back);
  ASSERT_TRUE(PauseOpen());
  Press(engine::Key::Digit3);
  EXPECT_FALSE(ColumnHasBlock(2));
  Press(engine::Key::Back);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  EXPECT_FALSE(board->IsPaused());
  // The same key as before, so the earlier refusal came from the open pause and not from the key
  // or the column.
  Press(engine::Key::Digit3);
  EXPECT_TRUE(ColumnHasBlock(2));
}

// The notices' own way out, by either key; never the pause of the game beneath.
struct NoticeKeyCase {
  // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
  // or underscores.
  const char* name;
  engine::Key key;
};

void PrintTo(const NoticeKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class NoticeKeys : public KeyboardTest, public ::testing::WithParamInterface<NoticeKeyCase> {};

TEST_P(NoticeKeys, CloseTheRemovedNumberNoticeAndNeverOpenThePause) {
  OpenGame({}, 2, 4);
  // The Ref turns false once the notice is destroyed, which the test checks below; a plain pointer
  // would be left dangling.
  engine::Ref<NumberRemovedNotice> notice = NumberRemovedNotice::RemoveOldNumber(BigNum(4));
  ASSERT_TRUE(notice);
  Run(0.5);
  // Three quick presses: the first closes it, the others land on it while it closes.
  for (int i = 0; i < 3; ++i) {
    // Raw key events one frame apart, so the second and third arrive before the closing animation
    // has ended.
    world->GetInput().KeyDown(GetParam().key);
    Frame();
  }
  Run(0.6);
  EXPECT_FALSE(notice);
  EXPECT_FALSE(PauseOpen());
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  EXPECT_FALSE(board->IsPaused());
}

TEST_P(NoticeKeys, TheAddedNumberPopupLeadsToTheRemovedNumberNotice) {
  OpenGame({}, 2, 4);
  ASSERT_NE(NumberAddedPopup::Open(nullptr), nullptr);
  Run(0.5);
  // One press must do two things: remove the popup and open the notice. The second press then
  // answers that notice.
  Press(GetParam().key);
  EXPECT_FALSE(PauseOpen());
  EXPECT_FALSE(board->IsPaused());
  EXPECT_EQ(world->FindComponents<NumberAddedPopup>().size(), 0u);
  ASSERT_EQ(world->FindComponents<NumberRemovedNotice>().size(), 1u)
      << "the popup's own button leads on to the notice";
  Press(GetParam().key);
  EXPECT_EQ(world->FindComponents<NumberRemovedNotice>().size(), 0u);
  EXPECT_FALSE(PauseOpen());
  EXPECT_FALSE(board->IsPaused());
}

INSTANTIATE_TEST_SUITE_P(Keys, NoticeKeys,
                         ::testing::Values(NoticeKeyCase{"Enter", engine::Key::Confirm},
                                           NoticeKeyCase{"Back", engine::Key::Back}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
