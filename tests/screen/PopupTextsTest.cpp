// What the game screen's popups show from data: the game-over dialog's score and record in the
// top bar's score text, and the level-up reward taken from the level's own row.

#include <string>

#include "PopupWorld.h"
#include "engine/Text.h"
#include "screen/GameOverDialog.h"
#include "screen/LevelUp.h"
#include "shell/DialogStack.h"
#include "shell/Popup.h"

namespace {

using PopupTexts = PopupWorld;

TEST_F(PopupTexts, GameOverShowsScoreAndRecordInTheScoreText) {
  struct Case {
    double score;
    double record;
    const char* scoreText;
    const char* recordText;
  };
  const Case cases[] = {
      {14360, 14360, "14,360", "Highest Score: 14,360"},
      {7919, 2000, "7,919", "Highest Score: 2,000"},
      {512, 1000, "512", "Highest Score: 1K"},
      {2048000, 3.5e9, "2M", "Highest Score: 4B"},
  };
  DesignData::LoadConfig();  // the record's words come from the text table
  for (const Case& c : cases) {
    GameOverDialog* dialog = GameOverDialog::Open(BigNum(c.score), BigNum(c.record));
    ASSERT_NE(dialog, nullptr);
    Run(0.5);
    EXPECT_EQ(dialog->m_txt_score_value->GetText(), c.scoreText);
    EXPECT_EQ(dialog->m_txt_record_value->GetText(), c.recordText);
    DialogStack::GetInstance()->Close();
    Run(0.5);
  }
}

// Rows are found by their key: a Lv field that names another level must not pick that row.
TEST_F(PopupTexts, LevelUpPaysTheRowOfItsLevelWhateverItsLvField) {
  OpenGame({}, 2, 4);
  auto& levels = DesignData::Levels();
  levels.Clear();
  LevelRow third;
  third.ID = 3;
  third.Lv = 7;
  third.Exp = 100;
  third.Item = 40;
  LevelRow seventh;
  seventh.ID = 7;
  seventh.Lv = 3;
  seventh.Exp = 300;
  seventh.Item = 11;
  levels.Set("3", third);
  levels.Set("7", seventh);

  PlayerProfile& gm = PlayerProfile::GetInstance();
  gm.lv = 3;
  SetGems(0);
  engine::Node* node = world->Prefabs().Instantiate(LevelUp::kPrefab);
  ASSERT_NE(node, nullptr);
  DialogStack::GetInstance()->Show(node->GetComponent<Popup>(), false, "sound_eff_popup");
  Frame();
  auto* popup = node->GetComponent<LevelUp>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_txt_lv_value->GetText(), "Level 3");
  EXPECT_EQ(popup->m_txt_awards->GetText(), "+40");
  popup->OnClickOK();
  Run(2.0);
  EXPECT_EQ(gm.gemBalance, 40);
}

}  // namespace
