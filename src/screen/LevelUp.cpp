#include "screen/LevelUp.h"

#include <string>

#include "board/M002.h"
#include "engine/Ease.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "progress/Configs.h"
#include "progress/GM.h"
#include "shell/DialogManager.h"

namespace {

const TPlayer* LevelRow(int32_t level) {
  for (const auto& [key, row] : Configs::TPlayers()) {
    if (row.Lv == level) return &row;
  }
  return nullptr;
}

}  // namespace

void LevelUp::Start() {
  const int32_t level = GM::GetInstance().lv;
  if (m_txt_lv_value) m_txt_lv_value->SetText("Level " + std::to_string(level));
  const TPlayer* row = LevelRow(level);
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
  GM& gm = GM::GetInstance();
  if (const TPlayer* row = LevelRow(gm.lv)) gm.AddDiamond(row->Item, true, AnimGemPosition::Center);
  if (gm.m_gameId == M002::kGameId) {
    if (M002* board = M002::GetInstance()) board->m_isPuase = false;
  }
  DialogManager::GetInstance()->Close();
}
