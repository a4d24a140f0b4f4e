/*
 * Turns a replay into text and back, and loads such text from disk. Parse looks at the first line
 * to tell a log from a version 1 file and hands over to ParseLog or ParseWhole; both take their
 * fields through a Reader that writes into the caller's error string. Reading is strict except at
 * the end of a log, where a damaged last line is dropped and the rest kept. ToLine and
 * Reader::Command must use the same fields for each kind, or a written command cannot be read
 * back.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "board/Replay.h"
#include "progress/BoundedJson.h"

// The replay file's text: writing it out and reading it back.

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t kMaxNameLength = 64;

// Used in both directions: KindName looks up the text, Reader::Command the kind. A kind without an
// entry would be written as "?" and refused on reading.
const struct {
  ReplayCommand::Kind kind;
  const char* name;
} kKindNames[] = {
    {ReplayCommand::Kind::Drop, "drop"},         {ReplayCommand::Kind::Swap, "swap"},
    {ReplayCommand::Kind::Hammer, "hammer"},     {ReplayCommand::Kind::Undo, "undo"},
    {ReplayCommand::Kind::Continue, "continue"}, {ReplayCommand::Kind::DoubleIt, "double"},
    {ReplayCommand::Kind::Resume, "resume"},
};

// Indent -1 puts the value on one line, and JSON escapes line breaks inside strings, so a record
// never spans two lines of the log. The replace handler swaps invalid UTF-8 for a substitute
// character where the default would throw.
std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// An ordered_json keeps insertion order, so equal states give equal text. ReplayRecorder::Save
// compares final lines this way to skip a write that changes nothing.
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
  // The string must outlive the reader and be empty at the start, since Fail keeps a text that is
  // already there.
  explicit Reader(std::string& error) : m_error(error) {}

  // Returns false so that a check can fail and leave its method in one statement.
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

  bool Int(const Json& object, const char* key, int lowest, int highest, int& out,
           const std::string& where) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
      return Fail(where + ": \"" + key + "\" is missing or not a whole number");
    // The range is checked on 64 bits before narrowing: 4294967296 is refused here, while a cast
    // to int first would make it 0.
    const int64_t value = found->get<int64_t>();
    if (value < lowest || value > highest)
      return Fail(where + ": \"" + key + "\" is out of range (" + std::to_string(value) + ")");
    out = static_cast<int>(value);
    return true;
  }

  // The chain stops at the first field that fails, with the earlier ones already stored, so out is
  // complete only when this returns true. The coin may be -1, the default in ReplayState, or 0 to
  // 39.
  bool State(const Json& object, ReplayState& out, const std::string& where) {
    if (!object.is_object()) return Fail(where + " is not an object");
    return Text(object, "board", out.board, where) && Text(object, "queue", out.queue, where) &&
           Text(object, "score", out.score, where) && Text(object, "random", out.random, where) &&
           Int(object, "coin", -1, 39, out.coin, where);
  }

  // Reads "do" first, then only the fields of that kind. The other members of out are not touched,
  // so callers pass a fresh command.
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
        return State(*state, out.state, where + " state");
      }
    }
    return false;
  }

 private:
  // ToLine writes this field only when it is true, so a missing one is no error and leaves the
  // default false.
  bool Continued(const Json& object, ReplayCommand& out, const std::string& where) {
    auto found = object.find("continued");
    if (found == object.end()) return true;
    if (!found->is_boolean()) return Fail(where + ": \"continued\" is not true or false");
    out.continued = found->get<bool>();
    return true;
  }

  std::string& m_error;
};

// Parses one JSON text; nesting beyond Replay::kMaxDepth is refused before anything that deep
// is built (the values' own copies and destruction recurse).
bool ParseBounded(std::string_view text, Json& out, std::string& error) {
  progress::JsonReading reading = progress::JsonReading::Read;
  // The reader reports through reading, so too deep and not JSON get their own messages. On
  // success error is left as it was.
  out = progress::ParseBoundedJson<Json>(text, Replay::kMaxDepth, &reading);
  if (reading == progress::JsonReading::TooDeep) {
    error = "nested deeper than " + std::to_string(Replay::kMaxDepth) + " levels";
    out = Json();
    return false;
  }
  if (reading == progress::JsonReading::NotJson) {
    error = "not JSON";
    return false;
  }
  return true;
}

// The header's fields, shared by both versions (version 1 holds the commands in the same object).
bool ReadHeader(Reader& read, const Json& doc, Replay& replay, int& version) {
  if (!doc.is_object()) return read.Fail("not a JSON object");
  // A version above kVersion is refused here, before any other field is looked at.
  if (!read.Int(doc, "version", 1, Replay::kVersion, version, "the replay")) return false;
  if (!read.Text(doc, "name", replay.name, "the replay")) return false;
  auto seed = doc.find("seed");
  // Int would cut the seed down to an int; this takes the full 64 bits and refuses negative
  // numbers and fractions.
  if (seed == doc.end() || !seed->is_number_unsigned())
    return read.Fail("the replay: \"seed\" is missing or not a whole number");
  replay.seed = seed->get<uint64_t>();
  auto start = doc.find("start");
  if (start == doc.end() || !start->is_object())
    return read.Fail("the replay: \"start\" is missing or not an object");
  auto keys = start->find("keys");
  if (keys == start->end() || !keys->is_object())
    return read.Fail("the start: \"keys\" is missing or not an object");
  // The keys are copied as they stand; only their being an object has been checked.
  replay.start = *keys;
  auto startState = start->find("state");
  if (startState == start->end()) return read.Fail("the start: \"state\" is missing");
  return read.State(*startState, replay.startState, "the start state");
}

// Version 1: one JSON object with the commands in a list and the final state.
std::optional<Replay> ParseWhole(const Json& doc, std::string& error) {
  Reader read(error);
  Replay replay;
  int version = 0;
  if (!ReadHeader(read, doc, replay, version)) return std::nullopt;
  auto commands = doc.find("commands");
  if (commands == doc.end() || !commands->is_array()) {
    read.Fail("the replay: \"commands\" is missing or not a list");
    return std::nullopt;
  }
  for (size_t i = 0; i < commands->size(); ++i) {
    ReplayCommand command;
    // Numbered from 1 in messages: the entry at index 0 is "command 1".
    if (!read.Command((*commands)[i], command, "command " + std::to_string(i + 1)))
      return std::nullopt;
    replay.commands.push_back(std::move(command));
  }
  auto final = doc.find("final");
  if (final == doc.end()) {
    read.Fail("the replay: \"final\" is missing");
    return std::nullopt;
  }
  replay.final.emplace();
  if (!read.State(*final, *replay.final, "the final state")) return std::nullopt;
  return replay;
}

// Version 2: the header line, a line per command, the final line; a last line that is cut off or
// unreadable is left out.
std::optional<Replay> ParseLog(std::string_view text, Replay replay, size_t headerEnd,
                               std::string& error, ReplayLayout* layout) {
  Reader read(error);
  if (layout) {
    layout->log = true;
    layout->headerEnd = headerEnd;
  }
  size_t at = headerEnd;
  while (at < text.size()) {
    // Here at is the start of a line and end the byte after its newline. In a text of 150 bytes
    // whose newline is at 149, end is 150 and the line counts as the last.
    const size_t newline = text.find('\n', at);
    const bool whole = newline != std::string_view::npos;
    const size_t end = whole ? newline + 1 : text.size();
    const bool last = end >= text.size();
    const std::string_view line = text.substr(at, end - at);
    const std::string where = "command " + std::to_string(replay.commands.size() + 1);
    Json item;
    // Kept apart from error, so that a cut-off last line leaves no message behind when the replay
    // is accepted.
    std::string jsonError;
    // A line without its newline counts as cut off even if it would parse.
    if (!whole || !ParseBounded(line, item, jsonError)) {
      if (last) break;  // cut off
      read.Fail(where + ": " + (whole ? jsonError : "cut off"));
      return std::nullopt;
    }
    if (replay.final) {
      if (last) break;  // what is left of an older, longer final line
      read.Fail(where + " comes after the final state");
      return std::nullopt;
    }
    if (item.is_object() && item.contains("final")) {
      replay.final.emplace();
      if (!read.State(item["final"], *replay.final, "the final state")) {
        if (last) {
          // State may have filled some fields before it failed. The half-read state is dropped and
          // the reader's message cleared, because the commands before it still make a valid
          // result.
          replay.final.reset();
          error.clear();
          break;
        }
        return std::nullopt;
      }
    } else {
      ReplayCommand command;
      if (!read.Command(item, command, where)) {
        if (last) {
          error.clear();
          break;
        }
        return std::nullopt;
      }
      replay.commands.push_back(std::move(command));
      // One entry per command, so commandEnds[i] belongs to commands[i]. After a header of 100
      // bytes, a first command line of 30 gives 130, the place where ReplayRecorder::Continue
      // would cut the file to keep one command.
      if (layout) layout->commandEnds.push_back(end);
    }
    at = end;
  }
  return replay;
}

}  // namespace

// The defaulted operator== takes in a new field by itself, but this list does not: each field
// needs its own line here, or two unequal states could show no difference.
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
  return "?";
}

// Returns the line without its newline, which the callers add. Values are not checked here, so a
// drop must already have its column in 0 to 4 and its row in 0 to 7 to be readable later.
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

// Writes kVersion whatever form the replay was read from, so a version 1 game is written out as a
// log.
std::string Replay::HeaderLine() const {
  Json head;
  head["version"] = kVersion;
  head["name"] = name;
  head["seed"] = seed;
  head["start"]["keys"] = start;
  head["start"]["state"] = StateToJson(startState);
  return Dump(head) + "\n";
}

std::string Replay::FinalLine(const ReplayState& state) {
  Json line;
  line["final"] = StateToJson(state);
  return Dump(line) + "\n";
}

std::string Replay::ToText() const {
  std::string text = HeaderLine();
  for (const ReplayCommand& command : commands)
    text += command.ToLine() + "\n";
  // Without a final state the text ends after the last command, which ParseLog accepts.
  if (final) text += FinalLine(*final);
  return text;
}

std::optional<Replay> Replay::Parse(std::string_view text, std::string& error,
                                    ReplayLayout* layout) {
  error.clear();
  // Version 1 files leave these defaults in place, so log stays false for them.
  if (layout) *layout = ReplayLayout();
  // A log's header is its first line and a whole object; version 1 spans the file.
  const size_t newline = text.find('\n');
  // A version 1 file spread over several lines fails to parse at its first line, and one on a
  // single line is told by its version; both fall through to the whole parse. The first attempt's
  // reason is ignored, as it says nothing about the whole text.
  if (newline != std::string_view::npos) {
    Json head;
    std::string ignored;
    if (ParseBounded(text.substr(0, newline + 1), head, ignored) && head.is_object() &&
        head.contains("version") && head["version"] != 1) {
      Reader read(error);
      Replay replay;
      int version = 0;
      // Once the first line is an object with a version other than 1, a bad header is final: the
      // text is not tried as version 1.
      if (!ReadHeader(read, head, replay, version)) return std::nullopt;
      return ParseLog(text, std::move(replay), newline + 1, error, layout);
    }
  }
  Json doc;
  if (!ParseBounded(text, doc, error)) return std::nullopt;
  return ParseWhole(doc, error);
}

// When this returns false, text is empty and error holds the reason.
bool Replay::ReadFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  text.clear();
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "it does not exist";
    return false;
  }
  // Checked before opening, because fopen on a named pipe would wait for a writer.
  if (!std::filesystem::is_regular_file(status)) {
    error = std::filesystem::is_directory(status) ? "it is a directory" : "it is no plain file";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[1 << 16];
  size_t got = 0;
  // A count of 0 means either the end of the file or an error; ferror tells them apart afterwards.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  const int readError = errno;
  std::fclose(file);
  if (failed) {
    error = std::strerror(readError);
    text.clear();
    return false;
  }
  return true;
}

// Dots and slashes are refused, so the path ReplayRecorder::FileOf builds from a name stays
// directly in its folder. The explicit ranges do not depend on the locale and refuse every byte
// outside ASCII.
bool Replay::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    const bool ok =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}
