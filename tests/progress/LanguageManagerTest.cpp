// The interface language: start-up codes, the column each language shows, missing ids, labels
// that follow a change of language with their suffix and line spacing.

#include <gtest/gtest.h>

#include <string>

#include "ProgressFixture.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "progress/StoredKeys.h"

namespace {

// Drives the interface language from a stored or device code through to the text on labels. The
// constructor loads the language table first, because the shared Language object and the expected
// strings both read from it. Set stores a choice and updates labels that already exist, while a
// repeated Init reads the code again, as the next start would. MakeLabel builds a node with a text
// and a LanguageComponent and runs a frame so that the component has started. Expected texts come
// from the table by column, so the tests check which column is shown and not its wording.
class LanguageTest : public ProgressWorld {
 protected:
  LanguageTest() { DesignData::LoadLanguage(); }

  // The world has to run on the headless platform, whose system object takes the code. Call this
  // before Init, which is what reads it.
  void SetDevice(const std::string& code) {
    world->GetPlatform().HeadlessSystemOrNull()->SetDeviceLanguage(code);
  }

  // A label node with a text and a language component, started by one frame.
  engine::Text* MakeLabel(const std::string& id, const std::string& suffix = "") {
    engine::Node* node = world->CreateNode("label");
    auto* text = node->AddComponent<engine::Text>();
    auto* language = node->AddComponent<LanguageComponent>(id, suffix);
    // The two spacings differ so that a test can tell which one was applied. They are set before
    // the frame, because the component already picks one when it starts.
    language->m_linespace_ru = 0.8f;
    language->m_linespace_default = 1.2f;
    world->Frame(1.0 / 60);
    return text;
  }

  // The column is a pointer to a member of TextRow, so one helper serves every language. The id
  // must be in the table, since the row found is dereferenced directly.
  static std::string Text(const std::string& id, std::string TextRow::*column) {
    return DesignData::Texts().Find(id)->*column;
  }
};

TEST_F(LanguageTest, StartUpCodeIsNormalised) {
  struct Case {
    int32_t stored;
    int32_t start;
  };
  // The seven languages of the settings start as chosen; plain Chinese is the simplified one.
  const Case cases[] = {{6, 40},  {10, 10}, {20, 20}, {22, 22}, {28, 28},
                        {30, 30}, {40, 40}, {41, 41}, {14, 10}, {-1, 10}};
  // Code 6 becomes 40, and codes matching no listed language, such as 14 and -1, become 10. Id()
  // gives the corrected code while the stored number stays as it was.
  for (const Case& c : cases) {
    Prefs().SetInt(StoredKeys::LanguageId, c.stored);
    Language::GetInstance().Init();
    EXPECT_EQ(Language::GetInstance().Id(), c.start) << "stored " << c.stored;
    // The stored choice itself is kept.
    EXPECT_EQ(Prefs().GetInt(StoredKeys::LanguageId, 0), c.stored);
  }
}

TEST_F(LanguageTest, DeviceLanguageDecidesWhileNothingIsStored) {
  struct Case {
    const char* device;
    int32_t start;
  };
  // Region tags are accepted with a hyphen or an underscore, and "in" counts as Indonesian just
  // like "id". Chinese is simplified unless the tag says Hant or TW. French and an empty code end
  // at English, 10.
  const Case cases[] = {{"ja", 22},      {"ru-RU", 30}, {"zh-Hans", 40}, {"zh", 40},
                        {"zh-Hant", 41}, {"zh-TW", 41}, {"pt-BR", 28},   {"id", 20},
                        {"in_ID", 20},   {"en-GB", 10}, {"fr", 10},      {"", 10}};
  for (const Case& c : cases) {
    SetDevice(c.device);
    Language::GetInstance().Init();
    EXPECT_EQ(Language::GetInstance().Id(), c.start) << c.device;
    // Init must not store the code it took from the device. If it did, the "ja" of the first pass
    // would be read back as a choice, and "ru-RU" would still start as 22.
    EXPECT_FALSE(Prefs().HasKey(StoredKeys::LanguageId));
  }
}

TEST_F(LanguageTest, EachLanguageShowsItsColumn) {
  struct Case {
    int32_t code;
    std::string TextRow::*column;
  };
  // Codes 6, 40 and 41 share the one Chinese column. Code 99 belongs to no language and shows
  // English.
  const Case cases[] = {
      {6, &TextRow::L_ZH_CN},  {10, &TextRow::L_EN},    {20, &TextRow::L_ID},
      {22, &TextRow::L_JP},    {28, &TextRow::L_PT},    {30, &TextRow::L_RU},
      {40, &TextRow::L_ZH_CN}, {41, &TextRow::L_ZH_CN}, {99, &TextRow::L_EN},
  };
  for (const Case& c : cases) {
    // Init is not called here, so Set and GetText between them have to find a column even for 6
    // and 99.
    Language::GetInstance().Set(c.code);
    EXPECT_EQ(Language::GetText("TXT_NO_10002"), Text("TXT_NO_10002", c.column)) << c.code;
  }
}

TEST_F(LanguageTest, MissingIdentifierIsNamedInTheText) {
  EXPECT_EQ(Language::GetText("TXT_NO_99999"), "ERROR NO TXT_NO_99999");
  // Identifiers are case-sensitive keys.
  EXPECT_EQ(Language::GetText("txt_no_10001"), "ERROR NO txt_no_10001");
  // A label goes through the same lookup, so a missing id shows up on the screen as well.
  engine::Text* label = MakeLabel("TXT_NO_99998");
  EXPECT_EQ(label->GetText(), "ERROR NO TXT_NO_99998");
}

TEST_F(LanguageTest, PopupChoiceSwitchesEveryLabelAndHoldsAfterARestart) {
  SetDevice("en");
  engine::Text* play = MakeLabel("TXT_NO_10001");
  // The suffix is joined on after the translation, so it has to come back each time the language
  // changes.
  engine::Text* score = MakeLabel("TXT_NO_10009", ":");
  EXPECT_EQ(play->GetText(), Text("TXT_NO_10001", &TextRow::L_EN));
  EXPECT_EQ(score->GetText(), Text("TXT_NO_10009", &TextRow::L_EN) + ":");
  EXPECT_EQ(play->GetFont(), "font/TiltWarp-Regular");

  struct Case {
    int32_t code;
    std::string TextRow::*column;
  };
  // Portuguese, Indonesian and traditional Chinese hold over a restart as Japanese does.
  const Case cases[] = {{Language::kPortuguese, &TextRow::L_PT},
                        {Language::kIndonesian, &TextRow::L_ID},
                        {Language::kChineseTraditional, &TextRow::L_ZH_CN},
                        {Language::kJapanese, &TextRow::L_JP}};
  for (const Case& c : cases) {
    // Both labels were made before the loop, so this call has to reach labels that are already
    // showing a text.
    Language::GetInstance().Set(c.code);
    EXPECT_EQ(play->GetText(), Text("TXT_NO_10001", c.column)) << c.code;
    EXPECT_EQ(score->GetText(), Text("TXT_NO_10009", c.column) + ":") << c.code;
    EXPECT_EQ(Prefs().GetInt(StoredKeys::LanguageId, 0), c.code);

    // Reads the stored code again into the same object. Id() then shows that the choice came back
    // from the store.
    Language::GetInstance().Init();  // the next start
    EXPECT_EQ(Language::GetInstance().Id(), c.code);
    EXPECT_EQ(Language::GetText("TXT_NO_10001"), Text("TXT_NO_10001", c.column)) << c.code;
  }
}

TEST_F(LanguageTest, RussianSurvivesARestartWithItsLineSpacing) {
  Language::GetInstance().Set(Language::kRussian);
  Language::GetInstance().Init();  // the next start
  // Made after Russian is in force, so the 0.8 spacing must come from the component's own start
  // and not from a change of language.
  engine::Text* label = MakeLabel("TXT_NO_10008");
  EXPECT_EQ(label->GetText(), Text("TXT_NO_10008", &TextRow::L_RU));
  EXPECT_FLOAT_EQ(label->GetLineSpacing(), 0.8f);

  // The living label now has to move from the Russian spacing, 0.8, to the default one, 1.2, which
  // English uses.
  Language::GetInstance().Set(Language::kEnglish);
  EXPECT_FLOAT_EQ(label->GetLineSpacing(), 1.2f);
}

TEST_F(LanguageTest, SetTextShowsAnotherIdAndADestroyedLabelIsLeftAlone) {
  engine::Text* label = MakeLabel("TXT_NO_10001");
  auto* language = label->GetComponent<LanguageComponent>();
  language->SetText("TXT_NO_10016");
  EXPECT_EQ(label->GetText(), Text("TXT_NO_10016", &TextRow::L_EN));

  // A second, living label shows that the change of language still reaches the labels that remain.
  engine::Text* other = MakeLabel("TXT_NO_10017");
  label->GetNode()->Destroy();
  // Runs a frame between Destroy and the change of language, so that the destruction has been
  // carried out by then.
  world->Frame(1.0 / 60);
  Language::GetInstance().Set(Language::kJapanese);  // must not reach the destroyed label
  EXPECT_EQ(other->GetText(), Text("TXT_NO_10017", &TextRow::L_JP));
}

TEST_F(LanguageTest, ADisabledLabelKeepsItsPlainText) {
  engine::Text* label = MakeLabel("TXT_NO_10001");
  // Disabled before the plain text is set. From then on a change of language must leave the text
  // component alone, or "12 gems" would turn back into the translation.
  label->GetComponent<LanguageComponent>()->SetEnabled(false);
  label->SetText("12 gems");
  Language::GetInstance().Set(Language::kRussian);
  EXPECT_EQ(label->GetText(), "12 gems");
}

}  // namespace
