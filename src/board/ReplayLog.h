#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "board/Replay.h"

// Keeps the replay of the game in play in <folder>/<name>.json. Each save appends the commands
// added since the last one and writes the final line over, in one write on the spot: the file
// matches the store at every commit, and a save costs the same at the last command as at the
// first. The store keeps how many commands its saved game has (LocalData_ReplayCommands); a
// command written before a kill that the store never committed is dropped when the game goes
// on. Without a folder (a store in memory) the replay is kept in memory only. Owned by the board
// model.
class ReplayRecorder {
 public:
  ReplayRecorder() = default;
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void SetFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
  const std::filesystem::path& Folder() const { return m_folder; }

  void Begin(std::string name, uint64_t seed, nlohmann::ordered_json start);
  // The start is in the header, so the file is written anew (once a game).
  void SetStart(nlohmann::ordered_json keys, ReplayState state);
  // Goes on with the replay of that name: the one in memory, else its file, cut back to the
  // committed commands (-1: as many as it holds). False (nothing changed) when neither is there,
  // the file holds fewer commands than committed, or it is unreadable; an unreadable file is set
  // aside as <name>.json.unreadable-<n> with a warning, so the game goes on with a new replay.
  bool Continue(const std::string& name, int64_t committed = -1);
  bool Active() const { return !m_replay.name.empty(); }
  // The game ended or is being replaced: nothing more is recorded until the next Begin.
  void End();
  void Add(ReplayCommand command);
  // Sets the final state and writes what is new. A file that cannot be written is logged once
  // per game; the replay stays in memory and the file is written whole again once the game has
  // doubled its commands.
  void Save(ReplayState final);

  // How many replays are kept besides the record games and the saved games' own.
  static constexpr size_t kKeptRecent = 100;
  // Removes the replays of the folder beyond the `recent` last written, but those named in keep
  // (the record games, the games that may still go on). Returns how many it removed.
  size_t KeepWithin(size_t recent, const std::vector<std::string>& keep);

  const Replay& Current() const { return m_replay; }
  std::filesystem::path FileOf(std::string_view name) const;
  // Bytes written to replay files since this recorder was made.
  uint64_t BytesWritten() const { return m_bytesWritten; }

 private:
  void CloseFile();
  bool WriteWhole();
  bool WriteAt(uint64_t offset, const std::string& bytes);
  void Failed();

  std::filesystem::path m_folder;
  Replay m_replay;
  int m_fd = -1;
  bool m_needsWhole = true;  // the file does not hold what m_written says
  size_t m_written = 0;      // commands in the file
  uint64_t m_finalAt = 0;    // where the final line begins
  uint64_t m_end = 0;        // the file's size
  std::string m_lastFinal;   // the final line in the file
  bool m_warned = false;
  bool m_awaitingStart = false;  // begun, the header not known yet: nothing to write
  size_t m_retryAt = 0;          // after a failure: the command count to try the file again at
  uint64_t m_bytesWritten = 0;
};
