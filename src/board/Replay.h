#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The state a replay compares: the stored board and queue texts, the score in display form, the
// random source's state text and the coin cell.
struct ReplayState {
  std::string board;
  std::string queue;
  std::string score;
  std::string random;
  int coin = -1;

  bool operator==(const ReplayState&) const = default;
  // The names of the fields that differ from other ("board", "queue", …), empty when none do.
  std::vector<std::string> Differences(const ReplayState& other) const;
};

// One command of a game as the board model applied it. A continue names what paid for it
// ("gems", "ad", "gameover-ad"); a power-up bought in the continue dialog is the swap or hammer
// that follows, marked with continued. A resume is the game loaded again from the store (the
// program closed and opened, or the second chance) with the state it was loaded with.
struct ReplayCommand {
  enum class Kind { Drop, Swap, Hammer, Undo, Continue, DoubleIt, Resume };

  Kind kind = Kind::Drop;
  int column = -1;  // drop: 0..4
  int row = -1;     // drop: the landing row
  int cell = -1;    // swap's first cell, hammer, continue's cleared row, double-it
  int other = -1;   // swap's second cell
  int price = 0;    // gems paid
  std::string paidWith;
  bool continued = false;
  ReplayState state;  // resume

  bool operator==(const ReplayCommand&) const = default;
  static const char* KindName(Kind kind);
  // The command as one line of the file's JSON.
  std::string ToLine() const;
};

// Where the pieces of a replay file lie: the byte after its header line and after each command
// line. A file of the old whole-JSON form has none (log is false).
struct ReplayLayout {
  bool log = false;
  size_t headerEnd = 0;
  std::vector<size_t> commandEnds;
};

// A whole game: its name, the seed its random source started from, its start (the stored keys of
// the game: SavedGameKeys, the best, the guide flag and the remote values in force; and the state
// it starts from), its commands in order and the state after the last one (none when the file
// ends before it, as after a kill).
//
// The file is a log: a header line (version, name, seed, start), one JSON line per command, then
// the final state as the last line ({"final": …}). Commands are only ever appended; the final line
// is written over at each save. A last line cut off on the way (a full disk, a kill while it was
// being written over) is ignored on reading. Files of version 1 (one JSON object) still read.
struct Replay {
  static constexpr int kVersion = 2;
  // Nesting deeper than this is no replay (and would exhaust the stack of a recursive reader).
  static constexpr int kMaxDepth = 32;

  std::string name;
  uint64_t seed = 0;
  nlohmann::ordered_json start = nlohmann::ordered_json::object();
  ReplayState startState;
  std::vector<ReplayCommand> commands;
  std::optional<ReplayState> final;

  // The whole file's text.
  std::string ToText() const;
  std::string HeaderLine() const;
  static std::string FinalLine(const ReplayState& state);
  // A replay file's text; nothing (with the reason in error) for anything that is not one. layout,
  // when given, receives where the pieces lie.
  static std::optional<Replay> Parse(std::string_view text, std::string& error,
                                     ReplayLayout* layout = nullptr);
  // Reads a file; every I/O failure (missing, a directory, unreadable) is an error, never thrown.
  static bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& error);
  // Replay names become file names: letters, digits and '-' only, 1 to 64 of them.
  static bool IsValidName(std::string_view name);
};
