#pragma once

#include <string>
#include <vector>

#include "core/BigNum.h"

namespace engine {
class PrefStore;
}

// The player's record games, whose replays are kept however many games follow: every game that
// raised the best score or made a block higher than any game before. Stored as one JSON text
// (LocalData_ReplayRecords: the highest block so far and the record games' replay names); an
// unreadable text starts again empty, with a warning. Used by the board model.
class ReplayRecords {
 public:
  static ReplayRecords Read(engine::PrefStore& prefs);
  void Write(engine::PrefStore& prefs) const;

  const BigNum& HighestBlock() const { return m_highest; }
  void SetHighestBlock(const BigNum& value) { m_highest = value; }
  const std::vector<std::string>& Games() const { return m_games; }
  bool Has(const std::string& name) const;
  // Adds name once; false when it was there.
  bool Add(const std::string& name);

 private:
  BigNum m_highest;
  std::vector<std::string> m_games;
};
