// The notation key: the names and powers it lists come from BigNum, a value's own name is marked
// and scrolled into sight, it opens through the dialog stack by its template path as the settings
// open it, and its close button and Back close it. Its texts exist in every language.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/BigNum.h"
#include "core/ExactDigits.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PrefabRegistry.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "shell/DialogStack.h"
#include "shell/NotationKeyPopup.h"
#include "shell/Popup.h"
#include "shell/Popups.h"
#include "support/LayoutChecks.h"
#include "support/PowerOfTwo.h"

namespace {

using engine::Node;

// Opens the notation key with or without a value and checks its rows, marks and texts against
// BigNum and the text table. The static helpers ListedMagnitudes, EntryOf and ValueLine are tested
// without a popup; the other tests open one, let it settle and read its nodes. A value decides
// which row is marked, what the summary says and where the list scrolls. Popups go through the
// shared DialogStack, so a test that opens several closes each before the next.
class NotationKeyTest : public ShellWorld {
 protected:
  // Opened and scaled in.
  NotationKeyPopup* Open(const std::optional<BigNum>& value) {
    // An empty optional opens the key without a value. The half second must pass before boxes are
    // measured, as the popup is still scaling until then.
    NotationKeyPopup* popup = NotationKeyPopup::Show(value);
    Run(0.5);
    return popup;
  }
  static std::string TextAt(Node* row, const std::string& child) {
    Node* node = row ? row->Find(child) : nullptr;
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string("<none>");
  }
};

TEST_F(NotationKeyTest, ListsEveryNamedMagnitudeAndTheFirstLetterNamesOfEachLength) {
  const std::vector<int32_t> plain = NotationKeyPopup::ListedMagnitudes(std::nullopt);
  // A magnitude counts factors of a thousand. Single letters start at 6, so z is 6 + 25 = 31 and
  // aa is 32; the 676 two-letter names end with zz at 32 + 675 = 707, and aaa follows at 708.
  EXPECT_EQ(plain, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 31, 32, 33, 707, 708}));
  std::vector<std::string> names;
  for (int32_t m : plain)
    names.push_back(BigNum::MagnitudeName(m));
  EXPECT_EQ(names, (std::vector<std::string>{"K", "M", "B", "T", "Q", "a", "b", "c", "z", "aa",
                                             "ab", "zz", "aaa"}));

  // A marked magnitude joins in order, once; one without a name adds nothing.
  const std::vector<int32_t> marked = NotationKeyPopup::ListedMagnitudes(100);
  EXPECT_TRUE(std::is_sorted(marked.begin(), marked.end()));
  EXPECT_EQ(std::count(marked.begin(), marked.end(), 100), 1);
  // Magnitude 6 is already listed and 0 has no name, so neither may change the list.
  EXPECT_EQ(NotationKeyPopup::ListedMagnitudes(6), plain);
  EXPECT_EQ(NotationKeyPopup::ListedMagnitudes(0), plain);
}

TEST_F(NotationKeyTest, EntriesSpellTheNamePowerAndMeaning) {
  struct Case {
    int32_t magnitude;
    const char* name;
    const char* power;
    const char* wordId;
    const char* previousName;  // a letter name reads as 1 000 of this one
  };
  // The power is three times the magnitude, so 5 stands for 15 and 708 for 2124. An entry has
  // either a word id or a previous name, never both; the previous name is the one a magnitude
  // lower, such as zz for aaa.
  const Case cases[] = {
      {1, "K", "10\xC2\xB3", "TXT_NO_10362", nullptr},
      {5, "Q", "10\xC2\xB9\xE2\x81\xB5", "TXT_NO_10366", nullptr},
      {6, "a", "10\xC2\xB9\xE2\x81\xB8", "", "Q"},
      {32, "aa", "10\xE2\x81\xB9\xE2\x81\xB6", "", "z"},
      {708, "aaa", "10\xC2\xB2\xC2\xB9\xC2\xB2\xE2\x81\xB4", "", "zz"},
  };
  for (const Case& c : cases) {
    const NotationKeyPopup::Entry entry = NotationKeyPopup::EntryOf(c.magnitude);
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(entry.power, c.power) << c.name;
    EXPECT_EQ(entry.wordId, c.wordId) << c.name;
    // Built with the shared separator constant, so the expected text follows the game's digit
    // grouping. Without a previous name the entry must leave this field empty.
    const std::string times =
        c.previousName ? "1" + std::string(core::kDigitGroupSeparator) + "000 " + c.previousName
                       : "";
    EXPECT_EQ(entry.timesPrevious, times) << c.name;
  }
}

TEST_F(NotationKeyTest, ValueLineWritesTheValueInTheNotationAndAsAPowerOfTen) {
  // Two to the 100th is about 1.267 times ten to the 30th; 30 / 3 is magnitude 10, four letters
  // after a, hence e. Trailing zeros are dropped, as 2000 shows, and below a thousand the power
  // part is left out.
  EXPECT_EQ(NotationKeyPopup::ValueLine(PowerOfTwo(100)),
            "1.267e = 1.267 \xC3\x97 10\xC2\xB3\xE2\x81\xB0");
  EXPECT_EQ(NotationKeyPopup::ValueLine(BigNum(2048)), "2.048K = 2.048 \xC3\x97 10\xC2\xB3");
  EXPECT_EQ(NotationKeyPopup::ValueLine(BigNum(2000)), "2K = 2 \xC3\x97 10\xC2\xB3");
  EXPECT_EQ(NotationKeyPopup::ValueLine(BigNum(512)), "512");
}

// As the settings open it: by its template path through the dialog stack, without a value.
TEST_F(NotationKeyTest, OpenedByItsTemplatePathItMarksNothingAndClosesByButtonAndBack) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "close button");
    // Created from the template instead of through Show, so no value is ever set; the popup must
    // be complete without one.
    Node* node = world->Prefabs().Instantiate(NotationKeyPopup::kPrefab);
    ASSERT_NE(node, nullptr);
    DialogStack::GetInstance()->Show(node->GetComponent<Popup>(), false, Popups::kPopupSound);
    Run(0.5);
    auto* popup = node->GetComponent<NotationKeyPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->MarkedRow(), nullptr);
    EXPECT_FALSE(popup->summaryValue->GetNode()->IsActiveInHierarchy());
    EXPECT_EQ(popup->summaryNote->GetText(), Language::GetText(NotationKeyPopup::kStepRuleId));
    // The named rows carry their words in the current language.
    Node* k = popup->content->Find("row_K");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(TextAt(k, "meaning"), Language::GetText("TXT_NO_10362"));
    EXPECT_EQ(TextAt(k, "power"), "10\xC2\xB3");

    if (byKey)
      world->GetInput().Back();
    else
      Tap(node->Find("panel/btn_close"));
    // Time for the closing to finish; the second pass needs an empty stack as well.
    Run(0.5);
    EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  }
}

TEST_F(NotationKeyTest, AValueMarksItsRowWritesItThereAndScrollsItIntoSight) {
  struct Case {
    int exponent;
    const char* row;
  };
  // A named magnitude, a listed letter name, and names between and far past the examples.
  const Case cases[] = {
      {20, "row_M"}, {60, "row_a"}, {100, "row_e"}, {1000, "row_cq"}, {2200, "row_hg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const BigNum value = PowerOfTwo(c.exponent);
    NotationKeyPopup* popup = Open(value);
    ASSERT_NE(popup, nullptr);
    Node* marked = popup->MarkedRow();
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->GetName(), c.row);
    // Searches for the value instead of comparing the whole text, since the label may hold other
    // words around it.
    EXPECT_NE(TextAt(marked, "value").find(value.ToString()), std::string::npos)
        << TextAt(marked, "value");
    EXPECT_EQ(popup->summaryValue->GetText(), NotationKeyPopup::ValueLine(value));
    EXPECT_TRUE(
        layout_checks::WorldBox(marked).Inside(layout_checks::WorldBox(popup->list->GetNode())))
        << "the marked row is out of sight";
    // M and a are listed even without a value, so marking them must reuse the existing row; a
    // second row of the same name would make this 2.
    int markedRows = 0;
    for (Node* row : popup->Rows())
      markedRows += row->GetName() == c.row ? 1 : 0;
    EXPECT_EQ(markedRows, 1);
    DialogStack::GetInstance()->Close();
    Run(0.5);
  }
}

TEST_F(NotationKeyTest, AValueBelowAThousandIsExplainedAsWrittenInFull) {
  NotationKeyPopup* popup = Open(BigNum(512));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->MarkedRow(), nullptr);
  // Stops the test on an empty list, as front() on an empty vector is undefined.
  ASSERT_FALSE(popup->Rows().empty());
  EXPECT_EQ(TextAt(popup->Rows().front(), "text"),
            Language::GetText(NotationKeyPopup::kPlainRuleId));
}

// A value given after the rows exist rebuilds them instead of adding a second set.
TEST_F(NotationKeyTest, SettingAValueLaterRebuildsTheRows) {
  NotationKeyPopup* popup = Open(std::nullopt);
  const std::size_t before = popup->Rows().size();
  // Magnitude 100 is not among the standing examples, so the rebuilt list must be longer than the
  // first one.
  popup->SetValue(PowerOfTwo(1000));
  Frame();
  EXPECT_NE(popup->MarkedRow(), nullptr);
  EXPECT_GT(popup->Rows().size(), before);
  // Any old row left under the content node would make the child count exceed the list of rows.
  // The frame before it gives removed nodes time to go.
  EXPECT_EQ(popup->content->GetChildCount(), static_cast<int>(popup->Rows().size()));
}

TEST_F(NotationKeyTest, EveryTextHasEveryLanguage) {
  std::vector<std::string> ids(NotationKeyPopup::kWordIds.begin(),
                               NotationKeyPopup::kWordIds.end());
  // Adds the ids that are not in kWordIds, so a new text of the popup has to be added here to be
  // covered.
  ids.insert(ids.end(), {NotationKeyPopup::kTitleId, NotationKeyPopup::kLettersRuleId,
                         NotationKeyPopup::kStepRuleId, NotationKeyPopup::kPlainRuleId,
                         NotationKeyPopup::kYourBlockId, "TXT_NO_10361"});
  for (const std::string& id : ids) {
    const TextRow* row = DesignData::Texts().Find(id);
    ASSERT_NE(row, nullptr) << id;
    for (const std::string* text : {&row->L_EN, &row->L_ZH_CN, &row->L_ZH_TW, &row->L_ID,
                                    &row->L_PT, &row->L_JP, &row->L_RU, &row->L_HI})
      EXPECT_FALSE(text->empty()) << id;
  }
  // The Russian text must keep its {0} placeholder, or there would be no place to insert anything.
  EXPECT_NE(DesignData::Texts().Find("TXT_NO_10361")->L_RU.find("{0}"), std::string::npos);
}

}  // namespace
