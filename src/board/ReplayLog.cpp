/*
 * Turns a recorded game into JSON text and back, and keeps its file current through a background
 * thread. The recorder stores each command both as data and as a finished line, so Save only joins
 * the lines with the head and the final state and queues the text for the writer. The mutex guards
 * the queue and the flags shared with the writer; the replay and its lines are used without it, so
 * recording calls must not run concurrently.
 */
#include "board/ReplayLog.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t kMaxNameLength = 64;

// Writes text to target whole: to a temporary file first, then renamed into place. The old file
// is removed first: a rename over an existing file makes the file system flush the new data at
// once. A stop in between leaves the new text whole under the temporary name, which
// ReplayRecorder::Continue reads.
bool WriteWhole(const std::filesystem::path& target, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  bool ok = false;
  if (std::FILE* file = std::fopen(temporary.c_str(), "wb")) {
    // Buffered data may fail to reach the disk only at the close, so both results count. The close
    // stands first in its condition so that it runs even after a short write.
    ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fclose(file) == 0 && ok;
  }
  if (ok) {
    // A missing old file is no error here, and the rename sets ec anew, so ok depends on the
    // rename alone.
    std::filesystem::remove(target, ec);
    std::filesystem::rename(temporary, target, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(temporary, ec);
  return ok;
}

// Used in both directions: KindName writes these names and Reader::Command looks them up. A new
// kind needs an entry here, and a changed name makes files with the old one unreadable.
const struct {
  ReplayCommand::Kind kind;
  const char* name;
} kKindNames[] = {
    {ReplayCommand::Kind::Drop, "drop"},         {ReplayCommand::Kind::Swap, "swap"},
    {ReplayCommand::Kind::Hammer, "hammer"},     {ReplayCommand::Kind::Undo, "undo"},
    {ReplayCommand::Kind::Continue, "continue"}, {ReplayCommand::Kind::DoubleIt, "double"},
    {ReplayCommand::Kind::Resume, "resume"},
};

// Writes compact text on a single line, as the one-command-a-line layout requires. Invalid UTF-8
// is replaced, where the library's default would throw.
std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Json StateToJson(const ReplayState& state) {
  Json out;
  out["board"] = state.board;
  out["queue"] = state.queue;
  out["score"] = state.score;
  out["coin"] = state.coin;
  out["random"] = state.random;
  return out;
}

// A reader that names the first field it could not take.
class Reader {
 public:
  // The text is held by reference and must outlive the reader; being empty means that nothing has
  // failed yet.
  explicit Reader(std::string& error) : m_error(error) {}

  // Keeps the first message and returns false, so a caller can report and leave in one statement.
  bool Fail(const std::string& what) {
    if (m_error.empty()) m_error = what;
    return false;
  }

  bool Text(const Json& object, const char* key, std::string& out, const std::string& where) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string())
      return Fail(where + ": \"" + key + "\" is missing or not a text");
    out = found->get<std::string>();
    return true;
  }

  // Both bounds are included, and out is left alone on failure.
  bool Int(const Json& object, const char* key, int lowest, int highest, int& out,
           const std::string& where) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
      return Fail(where + ": \"" + key + "\" is missing or not a whole number");
    // Read as 64 bits and compared before narrowing: a column of 4294967299 is refused, where a
    // direct cast to int would typically give 3.
    const int64_t value = found->get<int64_t>();
    if (value < lowest || value > highest)
      return Fail(where + ": \"" + key + "\" is out of range (" + std::to_string(value) + ")");
    out = static_cast<int>(value);
    return true;
  }

  // The checks stop at the first failure, so out may then be partly filled. A coin of -1 means
  // that no cell holds one.
  bool State(const Json& object, ReplayState& out, const std::string& where) {
    if (!object.is_object()) return Fail(where + " is not an object");
    return Text(object, "board", out.board, where) && Text(object, "queue", out.queue, where) &&
           Text(object, "score", out.score, where) && Text(object, "random", out.random, where) &&
           Int(object, "coin", -1, 39, out.coin, where);
  }

  // The kind decides which other fields are required; those it does not use keep their defaults,
  // and extra keys in the object are ignored.
  bool Command(const Json& object, ReplayCommand& out, const std::string& where) {
    if (!object.is_object()) return Fail(where + " is not an object");
    std::string kind;
    if (!Text(object, "do", kind, where)) return false;
    bool known = false;
    for (const auto& entry : kKindNames) {
      if (kind == entry.name) {
        out.kind = entry.kind;
        known = true;
      }
    }
    if (!known) return Fail(where + ": unknown command \"" + kind + "\"");
    // Eight rows of five columns, which gives the cell range 0 to 39.
    constexpr int kCells = 40;
    constexpr int kMost = std::numeric_limits<int>::max();
    switch (out.kind) {
      case ReplayCommand::Kind::Drop:
        return Int(object, "col", 0, 4, out.column, where) &&
               Int(object, "row", 0, 7, out.row, where);
      case ReplayCommand::Kind::Swap:
        return Int(object, "cell", 0, kCells - 1, out.cell, where) &&
               Int(object, "other", 0, kCells - 1, out.other, where) &&
               Int(object, "price", 0, kMost, out.price, where) && Continued(object, out, where);
      case ReplayCommand::Kind::Hammer:
        return Int(object, "cell", 0, kCells - 1, out.cell, where) &&
               Int(object, "price", 0, kMost, out.price, where) && Continued(object, out, where);
      case ReplayCommand::Kind::Undo:
        return Int(object, "price", 0, kMost, out.price, where);
      case ReplayCommand::Kind::Continue:
        return Int(object, "cell", 0, kCells - 1, out.cell, where) &&
               Text(object, "paid", out.paidWith, where);
      case ReplayCommand::Kind::DoubleIt:
        return Int(object, "cell", 0, kCells - 1, out.cell, where) &&
               Int(object, "price", 0, kMost, out.price, where);
      case ReplayCommand::Kind::Resume: {
        auto state = object.find("state");
        if (state == object.end()) return Fail(where + ": \"state\" is missing");
        // The longer place name makes an error read like: command 3 state: "score" is missing or
        // not a text.
        return State(*state, out.state, where + " state");
      }
    }
    return false;
  }

 private:
  // An optional field: when it is absent, out keeps its default. ToLine writes it only when true.
  bool Continued(const Json& object, ReplayCommand& out, const std::string& where) {
    auto found = object.find("continued");
    if (found == object.end()) return true;
    if (!found->is_boolean()) return Fail(where + ": \"continued\" is not true or false");
    out.continued = found->get<bool>();
    return true;
  }

  std::string& m_error;
};

}  // namespace

// Lists the differing fields in a fixed order; an empty list means that the two states are equal.
std::vector<std::string> ReplayState::Differences(const ReplayState& other) const {
  std::vector<std::string> names;
  if (board != other.board) names.emplace_back("board");
  if (queue != other.queue) names.emplace_back("queue");
  if (score != other.score) names.emplace_back("score");
  if (coin != other.coin) names.emplace_back("coin");
  if (random != other.random) names.emplace_back("random");
  return names;
}

const char* ReplayCommand::KindName(Kind kind) {
  for (const auto& entry : kKindNames) {
    if (entry.kind == kind) return entry.name;
  }
  // This text is in no table entry, so Reader::Command refuses a line that carries it.
  return "?";
}

// The keys written for each kind must stay the ones Reader::Command asks for, or the replay cannot
// be read back.
std::string ReplayCommand::ToLine() const {
  Json item;
  item["do"] = KindName(kind);
  switch (kind) {
    case Kind::Drop:
      item["col"] = column;
      item["row"] = row;
      break;
    case Kind::Swap:
      item["cell"] = cell;
      item["other"] = other;
      item["price"] = price;
      if (continued) item["continued"] = true;
      break;
    case Kind::Hammer:
      item["cell"] = cell;
      item["price"] = price;
      if (continued) item["continued"] = true;
      break;
    case Kind::Undo:
      item["price"] = price;
      break;
    case Kind::Continue:
      item["cell"] = cell;
      item["paid"] = paidWith;
      break;
    case Kind::DoubleIt:
      item["cell"] = cell;
      item["price"] = price;
      break;
    case Kind::Resume:
      item["state"] = StateToJson(state);
      break;
  }
  return Dump(item);
}

// Expects commandLines to be empty or to end with a line break, with a comma after each command
// but the last. ToText, CacheLines and Add all produce this shape.
std::string Replay::Compose(std::string_view commandLines) const {
  // Whole JSON with one command a line: a long game's file reads (and diffs) line by line.
  Json head;
  head["version"] = kVersion;
  head["name"] = name;
  head["seed"] = seed;
  head["start"]["keys"] = start;
  head["start"]["state"] = StateToJson(startState);
  std::string text = Dump(head);
  // The object is reopened so that the commands and the final state can follow as further keys of
  // it.
  text.pop_back();  // the closing brace
  text += ",\n\"commands\": [\n";
  text += commandLines;
  text += "],\n\"final\": " + Dump(StateToJson(final)) + "}\n";
  return text;
}

std::string Replay::ToText() const {
  std::string lines;
  for (size_t i = 0; i < commands.size(); ++i)
    lines += commands[i].ToLine() + (i + 1 < commands.size() ? ",\n" : "\n");
  return Compose(lines);
}

// Takes the whole text or nothing: the first field that fails leaves its message in error and
// gives nullopt. The result is built in a local replay, so a caller never sees a half-read one.
std::optional<Replay> Replay::Parse(std::string_view text, std::string& error) {
  error.clear();
  Reader read(error);
  // The last argument turns exceptions off; broken text comes back as a discarded value, tested
  // next.
  const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    read.Fail("not JSON");
    return std::nullopt;
  }
  if (!doc.is_object()) {
    read.Fail("not a JSON object");
    return std::nullopt;
  }
  Replay replay;
  int version = 0;
  // Older versions are accepted and newer ones refused.
  if (!read.Int(doc, "version", 1, kVersion, version, "the replay")) return std::nullopt;
  if (!read.Text(doc, "name", replay.name, "the replay")) return std::nullopt;
  auto seed = doc.find("seed");
  // The seed may use all 64 bits, which Int could not hold. A negative or fractional number is
  // refused here.
  if (seed == doc.end() || !seed->is_number_unsigned()) {
    read.Fail("the replay: \"seed\" is missing or not a whole number");
    return std::nullopt;
  }
  replay.seed = seed->get<uint64_t>();
  auto start = doc.find("start");
  if (start == doc.end() || !start->is_object()) {
    read.Fail("the replay: \"start\" is missing or not an object");
    return std::nullopt;
  }
  auto keys = start->find("keys");
  if (keys == start->end() || !keys->is_object()) {
    read.Fail("the start: \"keys\" is missing or not an object");
    return std::nullopt;
  }
  // Only the object itself is checked; its entries are taken over as they are.
  replay.start = *keys;
  auto startState = start->find("state");
  if (startState == start->end()) {
    read.Fail("the start: \"state\" is missing");
    return std::nullopt;
  }
  if (!read.State(*startState, replay.startState, "the start state")) return std::nullopt;
  auto commands = doc.find("commands");
  if (commands == doc.end() || !commands->is_array()) {
    read.Fail("the replay: \"commands\" is missing or not a list");
    return std::nullopt;
  }
  for (size_t i = 0; i < commands->size(); ++i) {
    ReplayCommand command;
    // Messages count commands from 1, so the entry at index 0 is called command 1.
    if (!read.Command((*commands)[i], command, "command " + std::to_string(i + 1)))
      return std::nullopt;
    replay.commands.push_back(std::move(command));
  }
  auto final = doc.find("final");
  if (final == doc.end()) {
    read.Fail("the replay: \"final\" is missing");
    return std::nullopt;
  }
  if (!read.State(*final, replay.final, "the final state")) return std::nullopt;
  return replay;
}

// The name becomes a file name in FileOf. Only ASCII letters, digits and hyphens pass, so it can
// hold neither a dot nor a path separator.
bool Replay::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    const bool ok =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

// --- recorder

void ReplayRecorder::Begin(std::string name, uint64_t seed, nlohmann::ordered_json start) {
  m_replay = Replay();
  m_replay.name = std::move(name);
  m_replay.seed = seed;
  m_replay.start = std::move(start);
  m_lines.clear();
  // The writer thread reads and sets the flag, so even this reset needs the lock.
  const std::lock_guard lock(m_mutex);
  m_warned = false;
}

// Takes up a stored recording so that further commands are appended to it. When it returns false
// the recording in memory is unchanged; when the name is already the current one there is nothing
// to load.
bool ReplayRecorder::Continue(const std::string& name) {
  if (!Replay::IsValidName(name)) return false;
  if (m_replay.name == name) return true;
  if (m_folder.empty()) return false;
  Flush();  // the file may still be on its way
  std::filesystem::path path = FileOf(name);
  // A save that stopped between removing the old file and renaming the new one left the new one
  // whole under its temporary name.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) path += ".tmp";
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::optional<Replay> replay = Replay::Parse(text, error);
  if (!replay) {
    engine::Log::Warning("The replay " + engine::Log::Quote(name) + " is unreadable (" + error +
                         ")");
    return false;
  }
  m_replay = std::move(*replay);
  // The name asked for wins over the one stored in the file, so later saves go back to the same
  // path.
  m_replay.name = name;
  // Add and Save work on the cached lines, which must match the commands just loaded.
  CacheLines();
  const std::lock_guard lock(m_mutex);
  m_warned = false;
  return true;
}

void ReplayRecorder::Add(ReplayCommand command) {
  if (!Active()) return;
  // The comma goes in front of the final line break: "A\n" becomes "A,\n" and, with the new
  // command, "A,\nB\n". Earlier commands are not written out again.
  if (!m_lines.empty()) m_lines.insert(m_lines.size() - 1, ",");
  m_lines += command.ToLine() + "\n";
  m_replay.commands.push_back(std::move(command));
}

void ReplayRecorder::CacheLines() {
  m_lines.clear();
  for (size_t i = 0; i < m_replay.commands.size(); ++i)
    m_lines += m_replay.commands[i].ToLine() + (i + 1 < m_replay.commands.size() ? ",\n" : "\n");
}

std::filesystem::path ReplayRecorder::FileOf(std::string_view name) const {
  return m_folder / (std::string(name) + ".json");
}

// The final state is kept in memory even when there is no folder to write to.
void ReplayRecorder::Save(ReplayState final) {
  if (!Active()) return;
  m_replay.final = std::move(final);
  if (m_folder.empty()) return;
  std::string text = m_replay.Compose(m_lines);
  const std::lock_guard lock(m_mutex);
  // Queued by path, so a newer save replaces one the writer has not taken yet, and only the latest
  // text is written.
  m_queued[FileOf(m_replay.name)] = std::move(text);
  if (!m_writer.joinable()) m_writer = std::thread([this] { WriteQueued(); });
  m_wake.notify_one();
}

// Blocks until the disk is up to date. An empty queue is not enough, since the writer removes an
// entry before it writes it.
void ReplayRecorder::Flush() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_queued.empty() && !m_writing; });
}

ReplayRecorder::~ReplayRecorder() {
  {
    // Set under the lock, so that the writer cannot miss the wake-up between testing its condition
    // and going to sleep.
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  // The writer empties the queue before it returns, so saves still queued are attempted before the
  // members go.
  if (m_writer.joinable()) m_writer.join();
}

void ReplayRecorder::WriteQueued() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stopping || !m_queued.empty(); });
    if (m_queued.empty()) return;  // stopping with nothing left
    auto first = m_queued.begin();
    const std::filesystem::path target = first->first;
    const std::string text = std::move(first->second);
    m_queued.erase(first);
    // Set before the lock is released, so that Flush never sees an empty queue while a write is
    // under way. The write itself runs unlocked and does not hold up Save.
    m_writing = true;
    lock.unlock();
    const bool ok = WriteWhole(target, text);
    lock.lock();
    m_writing = false;
    // One warning for each recording: the flag stays set until Begin or a load in Continue clears
    // it.
    if (!ok && !m_warned) {
      m_warned = true;
      engine::Log::Warning("The replay " + engine::Log::Quote(target.string()) +
                           " cannot be written; it is kept in memory");
    }
    m_idle.notify_all();
  }
}
