/*
 * Shows the final score and the record, and offers replay, home, a rewarded continue and sharing.
 * Open fills the texts through Load before the dialog is shown; Start then clears the saved game,
 * so it is gone even if no button is pressed. Replay and the rewarded continue store the game id
 * again, while home leaves it at 0. These three share m_closing; sharing keeps the dialog open. A
 * routine cycles through the tips meanwhile.
 */
#include "screen/G00203.h"

#include <algorithm>

#include "board/M002.h"
#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PrefabRegistry.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/GM.h"
#include "progress/GlobalEventHandle.h"
#include "progress/LanguageManager.h"
#include "shell/AdCalls.h"
#include "shell/DialogManager.h"

namespace {

constexpr int kUseProp = 6;  // ad kind of the rewarded continue after game over
constexpr int kContinueAward = 5;

}  // namespace

// Returns null when the prefab cannot be made, and also when it lacks this component, though in
// that case the node is still shown.
G00203* G00203::Open(const BigNum& score, const BigNum& maxScore) {
  engine::Node* node = engine::World::Current().Prefabs().Instantiate(kPrefab);
  if (node == nullptr) return nullptr;
  auto* dialog = node->GetComponent<G00203>();
  if (dialog) dialog->Load(score, maxScore);
  DialogManager::GetInstance()->show(node, true, "sound_eff_popup");
  return dialog;
}

// Replaces every point with a comma, so 1.5 is shown as 1,5.
std::string G00203::ScoreForm(const BigNum& value) {
  std::string text = value.ToString();
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// Only the saved id, the saved score and the finish count are reset. The board's own m_score is
// not touched here, as the rewarded continue may still resume that game.
void G00203::Start() {
  GM& gm = GM::GetInstance();
  gm.SetSavedGameID(0);
  gm.SaveScore(M002::kGameId, BigNum());
  if (M002* board = M002::GetInstance()) board->m_finishCount = 0;
  AudioManager::GetInstance()->PlayEffect("sound_eff_victory");
  PlayTips();
}

void G00203::OnDestroy() {
  // The fade targets the image and loops forever, so it has to be stopped by hand. Tweens on the
  // node are a separate target and need their own call.
  if (m_img_circle) engine::KillTweens(m_img_circle);
  if (m_img_circle) engine::KillTweens(m_img_circle->GetNode());
}

void G00203::Load(const BigNum& score, const BigNum& maxScore) {
  temp = ScoreForm(score);
  temp1 = kRecordPrefix + ScoreForm(maxScore);
  if (m_txt_score_value) m_txt_score_value->SetText(temp);
  if (m_txt_record_value) m_txt_record_value->SetText(temp1);
}

void G00203::OnClickAgain() {
  if (m_closing) return;
  m_closing = true;
  // The id is stored before the new game starts, the reverse of OnClickHome, which sets it to 0
  // first.
  GM::GetInstance().SetSavedGameID(M002::kGameId);
  if (M002* board = M002::GetInstance()) board->StartNewGame();
  AdCalls::Get().ShowInterstitial("GameOverToGame");
  DialogManager::GetInstance()->Close();
  AdCalls::Get().StartAdBreak();
}

// Clears the score in the board and in the save before starting a fresh game, so the old result is
// in neither. The page switch comes last, once the dialog has been told to close.
void G00203::OnClickHome() {
  if (m_closing) return;
  m_closing = true;
  GM& gm = GM::GetInstance();
  M002* board = M002::GetInstance();
  if (board) board->m_score = BigNum();
  gm.SaveScore(M002::kGameId, BigNum());
  gm.SetSavedGameID(0);
  gm.ResetToNewGame();
  if (board) board->StartNewGame();
  DialogManager::GetInstance()->Close();
  AdCalls::Get().ShowInterstitial("GameOverToHome");
  GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
}

// There is no callback for an ad without reward, so in that case the dialog simply stays open. The
// latch is set only on the reward and tested again there, because another button may have closed
// the dialog during the ad.
void G00203::OnClickAds() {
  if (m_closing) return;
  engine::Ref<G00203> self(this);
  AdCalls::Get().PlayRewarded(kUseProp, kContinueAward, [self] {
    G00203* dialog = self.Get();
    if (dialog == nullptr || dialog->m_closing) return;
    dialog->m_closing = true;
    GM::GetInstance().SetSavedGameID(M002::kGameId);
    DialogManager::GetInstance()->Close();
    if (M002* board = M002::GetInstance()) board->DoVedioRefresh.Raise();
  });
}

// The callback captures nothing from the dialog, so it works even after the dialog has closed.
// Gems are given for the first completed share only, and the flag is changed before they are
// added.
void G00203::OnClickShare() {
  const std::string text = "My score in Upmerge: " + temp;
  GetWorld().GetPlatform().System().Share(text, [](bool done) {
    if (!done) return;
    GM& gm = GM::GetInstance();
    if (!gm.isFirstShare()) return;
    gm.ResetFirstShare(1);
    gm.AddDiamond(kShareGems, true, AnimGemPosition::Center);
  });
}

void G00203::PlayTips() {
  if (m_img_circle == nullptr) return;
  StartRoutine([this]() -> engine::Routine { return Tips(); });
}

engine::Routine G00203::Tips() {
  engine::Node* circle = m_img_circle->GetNode();
  circle->SetActive(true);
  engine::KillTweens(m_img_circle);
  m_img_circle->SetAlpha(1);
  // Alpha swings from 1 to 0.2 and back, 0.8 seconds each way.
  engine::DoFade(m_img_circle, 0.2f, 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
  while (true) {
    circle->SetAnchoredPosition(m_tips_component[static_cast<size_t>(m_tip)]);
    if (m_txt_tips) m_txt_tips->SetText(m_tips_content[static_cast<size_t>(m_tip)]);
    co_await engine::Wait(kTipSeconds);
    // The index runs 0, 1, 2 and back to 0, so the position and text lists need three entries
    // each.
    m_tip = (m_tip + 1) % 3;
  }
}
