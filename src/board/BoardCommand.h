#pragma once

// The parts of BoardModel that its files share (BoardModel.cpp: the game's lifecycle, the rules
// and the queue; BoardCommands.cpp: the player's commands and the game's state; BoardSaving.cpp:
// the saved game and the replay). Nothing outside these files includes it.

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "board/BoardModel.h"
#include "board/MoveStep.h"
#include "core/BigNum.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/EventHub.h"
#include "progress/ProgressEnv.h"

namespace board_model {

inline engine::PrefStore& Prefs() {
  return engine::World::Current().Prefs();
}

// A stored cell or slot: a number text as the board writes them ("1e300" is none).
inline std::optional<BigNum> ParseStoredValue(std::string_view piece) {
  return progress::ParseStoredNumber(piece);
}

}  // namespace board_model

// One command in progress: its writes go to the store in one transaction, and its steps are
// recorded with the state after each and the announcements made on the way.
class BoardModel::Command {
 public:
  explicit Command(BoardModel& board)
      : m_board(board), m_transaction(engine::World::Current().Prefs()) {
    m_board.m_command = this;
    m_holds = board.m_announcesWithSteps && !EventHub::IsHolding();
    if (m_holds) EventHub::Hold(true);
  }

  ~Command() {
    if (m_holds) {
      // Whatever was announced after the last step goes with it.
      std::vector<std::function<void()>> late = EventHub::TakeHeld();
      EventHub::Hold(false);
      if (!m_report.steps.empty()) {
        auto& notices = m_report.steps.back().notices;
        for (auto& notice : late)
          notices.push_back(std::move(notice));
      }
    }
    m_board.m_command = nullptr;
  }

  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  MoveStep& Record(MoveStep::Kind kind) {
    MoveStep step;
    step.kind = kind;
    step.board = m_board.m_cells;
    step.score = m_board.m_score;
    step.current = m_board.CurrentNumber();
    step.next = m_board.NextNumber();
    step.coin = m_board.m_coinIndex;
    if (m_holds) step.notices = EventHub::TakeHeld();
    m_report.steps.push_back(std::move(step));
    return m_report.steps.back();
  }

  // Saves the result; the transaction commits when the command ends.
  MoveReport Finish() {
    m_report.accepted = true;
    m_report.refusal = Refusal::None;
    m_board.SaveGame();
    if (m_holds && !m_report.steps.empty()) {
      for (auto& notice : EventHub::TakeHeld())
        m_report.steps.back().notices.push_back(std::move(notice));
    }
    m_board.CommandApplied.Raise(m_report);
    return std::move(m_report);
  }

  MoveReport& Report() { return m_report; }

 private:
  BoardModel& m_board;
  engine::PrefStore::Transaction m_transaction;
  MoveReport m_report;
  bool m_holds = false;
};
