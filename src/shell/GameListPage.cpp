/*
 * Fills the record block, best score, guide finger and resume entry with values read from the
 * stores. Start subscribes to changes, builds the resume button, loads the values and then
 * animates; later showings repeat only the load and the record animation through OnEnable.
 * Resuming runs from OnClickResume through a confirmation to ResumeKeptGame, which restores the
 * save before the start button opens the game.
 */
#include "shell/GameListPage.h"

#include <algorithm>

#include "board/BoardModel.h"
#include "board/ReplayRecords.h"
#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/EventHub.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "progress/SecondChance.h"
#include "shell/ConfirmPopup.h"
#include "shell/GameStartButton.h"
#include "shell/LayoutKit.h"
#include "shell/NumberTiles.h"
#include "shell/Popups.h"
#include "shell/RollingCounter.h"

GameListPage* GameListPage::GetInstance() {
  engine::World* world = engine::World::TryCurrent();
  return world ? world->Live<GameListPage>() : nullptr;
}

void GameListPage::Start() {
  m_started = true;
  // PlayGuideAni and its loop put the finger back here, so the place is read before anything moves
  // it.
  if (m_img_finger) m_fingerStart = m_img_finger->GetLocalPosition();
  m_achievementsChanged =
      EventHub::AchievementsChanged().Subscribe([this](int32_t type) { RefreshRecord(type); });
  m_maxScoreChanged = EventHub::OnRefreshMaxScoreHandle().Subscribe(
      [this](const std::vector<std::string>& texts) { RefreshMaxScore(texts); });
  GetWorld().SetLive(this);
  // The button must exist before Init, as RefreshSecondChance does nothing without it, and Init
  // must precede PlayRecordAni, which animates to the m_record_number set there.
  BuildResumeEntry();
  Init();
  PlayRecordAni();
  PlayerProfile& gm = PlayerProfile::GetInstance();
  if (gm.IsFirstGame()) {
    gm.SetFristGame();
    PlayGuideAni();
  } else if (m_img_finger) {
    m_img_finger->SetActive(false);
  }
}

void GameListPage::OnEnable() {
  // The first showing animates from Start, once the record is read.
  if (m_started) {
    Init();
    PlayRecordAni();
  }
}

void GameListPage::OnDestroy() {
  GetWorld().ClearLive(this);
}

void GameListPage::Init() {
  RefreshRecord(kRecordAchievement);
  RefreshSecondChance();
  const PlayerProfile& gm = PlayerProfile::GetInstance();
  // RefreshMaxScore reads the second text, so this game's record has to stay in the middle.
  RefreshMaxScore({gm.GetScoreRecord(1).ToString(),
                   gm.GetScoreRecord(BoardModel::kGameId).ToString(),
                   gm.GetScoreRecord(3).ToString()});
}

BigNum GameListPage::RecordBlock() {
  const BigNum kept = ReplayRecords::Read(engine::World::Current().Prefs()).HighestBlock();
  const BigNum made = AchievementProgress::GetInstance().Get(kRecordAchievement).value;
  return std::max(kept, made);
}

void GameListPage::RefreshRecord(int type) {
  // Either type leads to the same reading of achievement 6 and the kept record. The floor wins
  // over small blocks: a best of 32 is shown as 64, 2048 as itself.
  if (type != 3 && type != kRecordAchievement) return;
  m_record_number = std::max(BigNum(kRecordFloor), RecordBlock());
  NumberTiles::Get().Show(m_maxNumber02, m_record_number);
}

void GameListPage::RefreshMaxScore(const std::vector<std::string>& texts) {
  // A list too short to hold this game leaves the display alone, whereas a text that does not
  // parse shows as a score of 0.
  if (texts.size() < 2) return;
  const auto best = BigNum::Parse(texts[1]);
  tempMaxScore = RollingCounter::ScoreText(best ? *best : BigNum(0));
  std::string shown = tempMaxScore;
  // Only the shown copy gets commas; tempMaxScore keeps its dots.
  std::replace(shown.begin(), shown.end(), '.', ',');
  if (highScoreText) highScoreText->SetText(shown);
}

void GameListPage::PlayRecordAni() {
  NumberTiles::Get().PlayRecord(m_maxNumber02, m_record_number);
}

void GameListPage::PlayGuideAni() {
  if (!m_img_finger) return;
  // Ends a running loop first, so two tweens never fight over the finger. One round rises 200
  // units in 1.5 s, for instance from y 100 to 300, then snaps back.
  engine::KillTweens(m_img_finger);
  m_img_finger->SetActive(true);
  m_img_finger->SetLocalPosition(m_fingerStart);
  engine::Sequence guide = engine::Sequence::Create();
  guide.Append(engine::DoLocalMoveY(m_img_finger, m_fingerStart.y + kGuideDistance, kGuideSeconds)
                   .SetEase(engine::Ease::OutQuad));
  guide.AppendCallback(
      [finger = m_img_finger, start = m_fingerStart] { finger->SetLocalPosition(start); });
  // The finger is the sequence's target so that KillTweens in StopGuideAni reaches this endless
  // loop.
  guide.SetLoops(-1).SetTarget(m_img_finger).BindTo(this);
}

void GameListPage::StopGuideAni() {
  if (!m_img_finger) return;
  engine::KillTweens(m_img_finger);
  m_img_finger->SetActive(false);
}

bool GameListPage::IsGuiding() const {
  return m_img_finger && m_img_finger->IsActiveSelf();
}

// --- the second chance

namespace {

// Under the card (which ends 540 below the page's middle), above the bottom bar.
constexpr engine::Vec2 kResumeSize{760, 140};
constexpr engine::Vec2 kResumePosition{0, -655};

}  // namespace

void GameListPage::BuildResumeEntry() {
  if (m_resumeButton) return;
  m_resumeButton = layout::MakeButton(GetNode(), "btn_resume", kResumeSize, kResumePosition,
                                      layout::kOrange, "#", "undo", &m_resumeLabel);
  layout::OnClick(m_resumeButton, this, &GameListPage::OnClickResume);
  m_resumeButton->GetNode()->SetActive(false);
}

void GameListPage::RefreshSecondChance() {
  if (!m_resumeButton) return;
  const bool offered = SecondChance::IsOffered();
  m_resumeButton->GetNode()->SetActive(offered);
  if (!offered || !m_resumeLabel) return;
  std::string score = RollingCounter::ScoreText(SecondChance::KeptScore());
  std::replace(score.begin(), score.end(), '.', ',');
  m_resumeLabel->SetText(Language::GetText(kResumeTextId) + "  " + score);
}

void GameListPage::OnClickResume() {
  // The offer may have ended since the entry was drawn; refreshing then hides it.
  if (!SecondChance::IsOffered()) {
    RefreshSecondChance();
    return;
  }
  // The callback holds a Ref instead of this, because the page may be gone by the time the player
  // answers.
  ConfirmPopup* confirm = Popups::ShowConfirmOrCancel(
      [ref = engine::Ref<GameListPage>(this)] {
        if (GameListPage* page = ref.Get()) page->ResumeKeptGame();
      },
      nullptr, kResumeConfirmTextId, true);
  if (confirm) confirm->SetType(ConfirmPopup::ConfirmType::OkAndCancel);
}

void GameListPage::ResumeKeptGame() {
  const bool restored = SecondChance::Restore();
  // Runs even when Restore fails, so the entry follows the offer as it now stands.
  RefreshSecondChance();
  if (!restored) return;
  // A game screen already built holds the new game: it loads the kept one and draws it.
  if (BoardModel* board = BoardModel::GetInstance()) board->ReloadSavedGame();
  engine::Node* start = GetNode()->Find("m_node002/btn_start");
  GameStartButton* button = start ? start->GetComponent<GameStartButton>() : nullptr;
  if (!button) return;
  button->HomeToGameAds();
  button->PlayGame(button->page);
}
