#pragma once

#include <optional>
#include <string>

#include "progress/DailyChallenge.h"
#include "shell/Popup.h"

namespace engine {
class Node;
class PrefStore;
class Text;
}  // namespace engine

// The card of a day's challenge ("Prefabs/DailyResult"), shown when a day's game ends and from the
// home screen's entry: the day, its board and figures (score, highest block, moves), "Practice"
// over an attempt after the day's first, the streak, a share button that copies a short line of
// the result and names the replay file beside it, and the way back home (its close and Back).
class DailyResultPopup : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/DailyResult";
  static constexpr const char* kTitleId = "TXT_NO_10400";
  static constexpr const char* kPracticeId = "TXT_NO_10414";
  static constexpr const char* kTodayId = "TXT_NO_10415";
  static constexpr const char* kNotPlayedId = "TXT_NO_10416";
  static constexpr const char* kStreakId = "TXT_NO_10413";
  static constexpr const char* kCopiedId = "TXT_NO_10419";

  // What the card shows: a day, the attempt's figures (none while the day is unplayed), whether it
  // was practice, the streak, the final board's stored text (empty: no board) and the replay's
  // file name.
  struct Attempt {
    std::string date;
    std::optional<DailyResult> result;
    bool practice = false;
    int streak = 0;
    std::string board;
    // The day's result as stored, with the streak up to today.
    static Attempt Today(engine::PrefStore& prefs, const std::string& today);
  };

  // The line the share button copies: the date, score, highest block and moves.
  static std::string ShareLine(const Attempt& attempt);
  static DailyResultPopup* Show(const Attempt& attempt);

  void SetAttempt(const Attempt& attempt);
  const Attempt& Shown() const { return m_attempt; }
  bool Confirm() override { return Close(); }
  const char* Name() const override { return "daily result"; }
  void OnClickShare();
  void OnClickHome();

  // Scene parts made by the template.
  engine::Text* date = nullptr;
  engine::Text* practice = nullptr;
  engine::Text* score = nullptr;
  engine::Text* moves = nullptr;
  engine::Text* streak = nullptr;
  engine::Text* notPlayed = nullptr;
  engine::Node* highest = nullptr;  // a number tile
  engine::Node* figures = nullptr;  // score, highest block and moves, hidden while unplayed
  engine::Node* board = nullptr;    // where the final board's tiles go
  engine::Node* shareButton = nullptr;
  engine::Node* homeButton = nullptr;  // alone in the middle while there is nothing to share

 private:
  void ShowBoard();
  Attempt m_attempt;
};

namespace templates {
engine::Node* BuildDailyResult(engine::Node* parent);
}  // namespace templates
