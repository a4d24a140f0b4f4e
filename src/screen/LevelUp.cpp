#include "screen/LevelUp.h"

#include <string>

#include "board/BoardModel.h"
#include "engine/Ease.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "shell/DialogStack.h"

namespace {

// Rows are keyed by level; the Lv field is display data and may disagree with the key.
const LevelRow* RowOfLevel(int32_t level) {
  return DesignData::Levels().Find(level);
}

}  // namespace

void LevelUp::Start() {
  const int32_t level = PlayerProfile::GetInstance().lv;
  if (m_txt_lv_value) m_txt_lv_value->SetText("Level " + std::to_string(level));
  const LevelRow* row = RowOfLevel(level);
  if (m_txt_awards) {
    m_txt_awards->GetNode()->SetActive(row != nullptr);
    if (row) m_txt_awards->SetText("+" + std::to_string(row->Item));
  }
  if (m_img_cirlce) {
    engine::Node* glow = m_img_cirlce->GetNode();
    engine::Sequence loop = engine::Sequence::Create();
    loop.AppendCallback([glow, image = m_img_cirlce] {
      glow->SetLocalScale(0.8f);
      image->SetAlpha(1);
    });
    loop.Append(engine::DoFade(m_img_cirlce, 0.0f, 1.0f).SetEase(engine::Ease::Linear));
    loop.Join(engine::DoScale(glow, 1.2f, 1.0f).SetEase(engine::Ease::Linear));
    loop.AppendInterval(1.0f);
    loop.SetLoops(-1).SetTarget(glow);
  }
}

void LevelUp::OnDestroy() {
  if (m_img_cirlce) engine::KillTweens(m_img_cirlce->GetNode());
}

void LevelUp::OnClickOK() {
  if (m_closing) return;
  m_closing = true;
  PlayerProfile& gm = PlayerProfile::GetInstance();
  if (const LevelRow* row = RowOfLevel(gm.lv)) gm.AddGems(row->Item, true, AnimGemPosition::Center);
  if (gm.m_gameId == BoardModel::kGameId) {
    if (BoardModel* board = BoardModel::GetInstance()) board->m_isPaused = false;
  }
  DialogStack::GetInstance()->Close();
}
