#include "board/ReplayLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/Log.h"

namespace {

// Where an unreadable replay goes: beside it, under a name no game takes.
std::filesystem::path SetAsideName(const std::filesystem::path& file) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::filesystem::path aside = file;
    aside += ".unreadable-" + std::to_string(n);
    if (!std::filesystem::exists(aside, ec) || n >= 1000) return aside;
  }
}

}  // namespace

ReplayRecorder::~ReplayRecorder() {
  CloseFile();
}

void ReplayRecorder::CloseFile() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_needsWhole = true;
  m_written = 0;
  m_finalAt = 0;
  m_end = 0;
  m_lastFinal.clear();
}

void ReplayRecorder::Begin(std::string name, uint64_t seed, nlohmann::ordered_json start) {
  End();
  m_replay.name = std::move(name);
  m_replay.seed = seed;
  m_replay.start = std::move(start);
  m_warned = false;
  m_awaitingStart = true;
  m_retryAt = 0;
}

void ReplayRecorder::SetStart(nlohmann::ordered_json keys, ReplayState state) {
  m_replay.start = std::move(keys);
  m_replay.startState = std::move(state);
  // The header changed: the file is written anew with the next save.
  m_needsWhole = true;
  m_awaitingStart = false;
}

void ReplayRecorder::End() {
  CloseFile();
  m_replay = Replay();
  m_awaitingStart = false;
  m_retryAt = 0;
}

std::filesystem::path ReplayRecorder::FileOf(std::string_view name) const {
  return m_folder / (std::string(name) + ".json");
}

bool ReplayRecorder::Continue(const std::string& name, int64_t committed) {
  if (!Replay::IsValidName(name)) return false;
  if (m_replay.name == name) return true;
  if (m_folder.empty()) return false;
  const std::filesystem::path path = FileOf(name);
  std::error_code ec;
  // A save of the older whole-file writer that stopped between removing the old file and
  // renaming the new one left the new one whole under its temporary name.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  if (!std::filesystem::exists(path, ec) && std::filesystem::exists(temporary, ec))
    std::filesystem::rename(temporary, path, ec);
  std::string text, error;
  if (!std::filesystem::exists(path, ec)) return false;
  ReplayLayout layout;
  std::optional<Replay> replay;
  if (Replay::ReadFile(path, text, error)) replay = Replay::Parse(text, error, &layout);
  text = std::string();
  if (!replay) {
    const std::filesystem::path aside = SetAsideName(path);
    std::filesystem::rename(path, aside, ec);
    engine::Log::Warning(
        "The replay " + engine::Log::Quote(name) + " is unreadable (" + error + "); " +
        (ec ? std::string("it is left where it is")
            : "it is set aside as " + engine::Log::Quote(aside.filename().string())) +
        " and a replay begins from here");
    return false;
  }
  const size_t held = replay->commands.size();
  if (committed >= 0 && held < static_cast<size_t>(committed)) {
    engine::Log::Warning("The replay " + engine::Log::Quote(name) + " holds " +
                         std::to_string(held) + " of the saved game's " +
                         std::to_string(committed) + " commands; a replay begins from here");
    return false;
  }
  CloseFile();
  m_replay = std::move(*replay);
  m_replay.name = name;
  m_awaitingStart = false;
  m_retryAt = 0;
  // Commands the store never committed (written just before a kill) are not the game's.
  const size_t keep = committed >= 0 ? static_cast<size_t>(committed) : held;
  m_replay.commands.resize(keep);
  if (keep < held) m_replay.final.reset();
  m_warned = false;
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;  // kept in memory; the next save writes the file whole
  m_fd = fd;
  if (layout.log) {
    // Goes on after the last kept command: the final line is written again with the next save.
    m_finalAt = keep == 0 ? layout.headerEnd : layout.commandEnds[keep - 1];
    if (::ftruncate(m_fd, static_cast<off_t>(m_finalAt)) == 0) {
      m_end = m_finalAt;
      m_written = keep;
      m_needsWhole = false;
    }
  }
  return true;
}

void ReplayRecorder::Add(ReplayCommand command) {
  if (!Active()) return;
  m_replay.commands.push_back(std::move(command));
}

bool ReplayRecorder::WriteAt(uint64_t offset, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
    m_bytesWritten += static_cast<uint64_t>(n);
  }
  return true;
}

bool ReplayRecorder::WriteWhole() {
  CloseFile();
  std::error_code ec;
  std::filesystem::create_directories(m_folder, ec);
  const std::filesystem::path path = FileOf(m_replay.name);
  m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (m_fd < 0) return false;
  std::string text = m_replay.HeaderLine();
  for (const ReplayCommand& command : m_replay.commands)
    text += command.ToLine() + "\n";
  const uint64_t finalAt = text.size();
  const std::string finalLine = Replay::FinalLine(m_replay.final.value_or(ReplayState()));
  text += finalLine;
  if (!WriteAt(0, text)) return false;
  m_needsWhole = false;
  m_written = m_replay.commands.size();
  m_finalAt = finalAt;
  m_end = text.size();
  m_lastFinal = finalLine;
  return true;
}

void ReplayRecorder::Failed() {
  CloseFile();
  // A folder that cannot be written (read-only, full) is tried again as the game doubles, so
  // that rewriting the whole file stays a constant cost a move.
  m_retryAt = std::max<size_t>(m_replay.commands.size() * 2, m_replay.commands.size() + 16);
  if (m_warned) return;
  m_warned = true;
  engine::Log::Warning("The replay " + engine::Log::Quote(FileOf(m_replay.name).string()) +
                       " cannot be written; it is kept in memory");
}

void ReplayRecorder::Save(ReplayState final) {
  if (!Active()) return;
  m_replay.final = std::move(final);
  if (m_folder.empty() || m_awaitingStart) return;
  if (m_needsWhole || m_fd < 0) {
    if (m_replay.commands.size() < m_retryAt) return;
    if (WriteWhole()) {
      m_retryAt = 0;
    } else {
      Failed();
    }
    return;
  }
  std::string bytes;
  for (size_t i = m_written; i < m_replay.commands.size(); ++i)
    bytes += m_replay.commands[i].ToLine() + "\n";
  const std::string finalLine = Replay::FinalLine(*m_replay.final);
  if (bytes.empty() && finalLine == m_lastFinal) return;
  const size_t lines = bytes.size();
  bytes += finalLine;
  // One write over the old final line: a kill leaves either the old final or the new lines.
  if (!WriteAt(m_finalAt, bytes)) {
    Failed();
    return;
  }
  m_finalAt += lines;
  m_written = m_replay.commands.size();
  const uint64_t end = m_finalAt + finalLine.size();
  // What is left of a longer old final line is cut off; a kill before that leaves it as a last
  // line that reads as nothing.
  if (end < m_end && ::ftruncate(m_fd, static_cast<off_t>(end)) != 0) {
    Failed();
    return;
  }
  m_end = end;
  m_lastFinal = finalLine;
}

size_t ReplayRecorder::KeepWithin(size_t recent, const std::vector<std::string>& keep) {
  if (m_folder.empty()) return 0;
  std::error_code ec;
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
  for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    if (path.extension() != ".json" || !it->is_regular_file(ec)) continue;
    if (!Replay::IsValidName(path.stem().string())) continue;
    files.emplace_back(it->last_write_time(ec), path);
  }
  if (files.size() <= recent) return 0;
  // Newest first: the games played last are kept.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  size_t removed = 0;
  for (size_t i = recent; i < files.size(); ++i) {
    const std::string name = files[i].second.stem().string();
    if (name == m_replay.name || std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
    if (std::filesystem::remove(files[i].second, ec)) ++removed;
  }
  return removed;
}
