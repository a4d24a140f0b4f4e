#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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

// A whole game: its name, the seed its random source started from, its start (the stored keys of
// the game: SavedGameKeys, the best, the guide flag and the remote values in force; and the state
// it starts from), its commands in order and the state after the last one.
struct Replay {
  static constexpr int kVersion = 1;

  std::string name;
  uint64_t seed = 0;
  nlohmann::ordered_json start = nlohmann::ordered_json::object();
  ReplayState startState;
  std::vector<ReplayCommand> commands;
  ReplayState final;

  std::string ToText() const;
  // The file's text around commandLines (the commands' lines, each but the last ending in ",").
  std::string Compose(std::string_view commandLines) const;
  // A replay file's text; nothing (with the reason in error) for anything that is not one.
  static std::optional<Replay> Parse(std::string_view text, std::string& error);
  // Replay names become file names: letters, digits and '-' only, 1 to 64 of them.
  static bool IsValidName(std::string_view name);
};

// Keeps the replay of the game in play and writes it to <folder>/<name>.json after every command
// (write to a temporary file, then rename, so a file is always whole). The writing happens on a
// worker thread of its own so that a move never waits for the disk; texts queued for one file
// while it is busy collapse into the newest, which holds all of them. Without a folder (a store in
// memory) the replay is kept in memory only. Owned by the board model.
class ReplayRecorder {
 public:
  ReplayRecorder() = default;
  ~ReplayRecorder();  // writes what is queued first
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void SetFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
  const std::filesystem::path& Folder() const { return m_folder; }

  void Begin(std::string name, uint64_t seed, nlohmann::ordered_json start);
  void SetStart(nlohmann::ordered_json keys, ReplayState state) {
    m_replay.start = std::move(keys);
    m_replay.startState = std::move(state);
  }
  // Goes on with the replay of that name: the one in memory, else its file. False (nothing
  // changed) when neither is there or the file is unreadable.
  bool Continue(const std::string& name);
  bool Active() const { return !m_replay.name.empty(); }
  // The game ended or is being replaced: nothing more is recorded until the next Begin.
  void End() {
    m_replay = Replay();
    m_lines.clear();
  }
  void Add(ReplayCommand command);
  // Sets the final state and queues the file's text for writing. A file that cannot be written
  // is logged once per game; the replay stays in memory.
  void Save(ReplayState final);
  // Returns once every queued text is on disk (or failed).
  void Flush();

  const Replay& Current() const { return m_replay; }
  std::filesystem::path FileOf(std::string_view name) const;

 private:
  std::filesystem::path m_folder;
  void CacheLines();

  void WriteQueued();

  Replay m_replay;
  // The commands' lines as the file holds them, so that a save writes them without redoing them.
  std::string m_lines;

  // The writer: texts waiting per file, whether one is being written, the warning's flag.
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::map<std::filesystem::path, std::string> m_queued;
  bool m_writing = false;
  bool m_stopping = false;
  bool m_warned = false;
  std::thread m_writer;
};
