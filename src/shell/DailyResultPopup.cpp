/*
 * Fills the daily result card from one Attempt and answers its share and home buttons. Show
 * creates the popup, hands it the attempt and only then opens it, so the card never opens
 * unfilled. SetAttempt keeps a copy before anything else, because ShowBoard and the share click
 * read the stored attempt and not the argument. An attempt without a result is a valid one: the
 * card then swaps its figures for the "not played" text.
 */
#include "shell/DailyResultPopup.h"

#include "core/CommaSeparated.h"
#include "core/Placeholders.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/Language.h"
#include "shell/NumberTiles.h"
#include "shell/ShellEvents.h"
#include "shell/ToastManager.h"

namespace {

constexpr int kRows = 8;
constexpr int kColumns = 5;
// Distance between the middles of neighbouring tiles; each tile is made 6 smaller, which leaves
// the gap.
constexpr float kCell = 84;

}  // namespace

DailyResultPopup::Attempt DailyResultPopup::Attempt::Today(engine::PrefStore& prefs,
                                                           const std::string& today) {
  // Practice stays false and the board empty here, so a card from this attempt shows no tiles
  // unless the caller fills the board in.
  Attempt attempt;
  attempt.date = today;
  attempt.result = DailyChallenge::ResultOf(prefs, today);
  attempt.streak = DailyChallenge::Streak(DailyChallenge::Results(prefs), today);
  return attempt;
}

std::string DailyResultPopup::ShareLine(const Attempt& attempt) {
  if (!attempt.result) return "Upmerge daily " + attempt.date;
  const DailyResult& result = *attempt.result;
  return "Upmerge daily " + attempt.date + (attempt.practice ? " (practice)" : "") + ": score " +
         result.score.ToString() + ", highest block " + result.highest.ToString() + ", " +
         std::to_string(result.moves) + " moves";
}

DailyResultPopup* DailyResultPopup::Show(const Attempt& attempt) {
  DailyResultPopup* popup = Create<DailyResultPopup>();
  if (!popup) return nullptr;
  popup->SetAttempt(attempt);
  popup->OpenOnStack();
  return popup;
}

void DailyResultPopup::SetAttempt(const Attempt& attempt) {
  m_attempt = attempt;
  const bool played = attempt.result.has_value();
  if (date) date->SetText(attempt.date);
  if (practice) practice->GetNode()->SetActive(played && attempt.practice);
  if (figures) figures->SetActive(played);
  if (notPlayed) notPlayed->GetNode()->SetActive(!played);
  if (shareButton) shareButton->SetActive(played);
  // Home's x is taken from the share button and not from its own, since an earlier unplayed
  // attempt may have left home at 0. With share at -200, home goes to 200 when played and to 0
  // when not.
  if (homeButton && shareButton) {
    const engine::Vec2 at = homeButton->GetAnchoredPosition();
    homeButton->SetAnchoredPosition({played ? -shareButton->GetAnchoredPosition().x : 0.0f, at.y});
  }
  if (played) {
    if (score) score->SetText(attempt.result->score.ToString());
    if (moves) moves->SetText(std::to_string(attempt.result->moves));
    NumberTiles::Get().Show(highest, attempt.result->highest);
  }
  if (streak) {
    streak->SetText(
        core::FillPlaceholders(Language::GetText(kStreakId), {std::to_string(attempt.streak)}));
  }
  ShowBoard();
}

void DailyResultPopup::ShowBoard() {
  if (!board) return;
  // Tiles of an earlier attempt go first, or a second SetAttempt would stack new ones on them.
  for (engine::Node* old : board->GetChildren()) {
    old->SetActive(false);
    old->Destroy();
  }
  const std::vector<std::string_view> cells = core::SplitCommas(m_attempt.board);
  // Only a text of exactly 8 * 5 = 40 cells is drawn; the indexing below relies on that count.
  // Otherwise the board is hidden whole.
  board->SetActive(cells.size() == static_cast<size_t>(kRows * kColumns));
  if (!board->IsActiveSelf()) return;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // Cells are stored row by row: row 2, column 3 is cell 2 * 5 + 3 = 13. One that doesn't
      // parse or isn't above zero stays empty.
      const std::optional<BigNum> value =
          BigNum::Parse(cells[static_cast<size_t>(row * kColumns + column)]);
      if (!value || !(*value > BigNum())) continue;
      // Row 0 lies by the launcher, at the bottom.
      engine::Node* tile = NumberTiles::Make(
          board, "cell", kCell - 6,
          {kCell * static_cast<float>(column - 2), kCell * (static_cast<float>(row) - 3.5f)});
      NumberTiles::Get().Show(tile, *value);
    }
  }
}

void DailyResultPopup::OnClickShare() {
  if (!m_attempt.result) return;
  engine::ISystem& system = GetWorld().GetPlatform().System();
  // When copying fails no toast comes up, so the toast always means the line was copied.
  if (!system.CopyToClipboard(ShareLine(m_attempt))) return;
  // The replay goes by file: it is what anyone can check with sim --replay.
  const std::string file = "replays/" + m_attempt.result->game + ".json";
  if (ToastManager* toasts = ToastManager::GetInstance())
    toasts->Show(core::FillPlaceholders(Language::GetText(kCopiedId), {file}), false);
}

void DailyResultPopup::OnClickHome() {
  Close([] { ShellEvents::RequestPage(HomePage::Main); });
}
