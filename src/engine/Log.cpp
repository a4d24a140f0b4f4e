#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/Event.h"

namespace engine {
namespace {

// One lock guards the listener list; the remote-configuration worker may log off the main thread.
struct LogState {
  std::mutex mutex;
  core::Event<Log::Level, std::string_view> listeners;
  std::shared_ptr<spdlog::logger> printer;
  Log::Level printLevel = Log::Level::Info;
};

LogState& State() {
  static LogState* state = [] {
    auto* s = new LogState;  // never destroyed: lines may be logged during static teardown
    // Kept out of spdlog's registry so no other logger name can clash with it.
    s->printer = std::make_shared<spdlog::logger>(
        "upmerge", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    s->printer->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    s->printer->set_level(spdlog::level::info);
    return s;
  }();
  return *state;
}

thread_local bool t_inListener = false;

spdlog::level::level_enum ToSpdlog(Log::Level level) {
  switch (level) {
    case Log::Level::Info:
      return spdlog::level::info;
    case Log::Level::Warning:
      return spdlog::level::warn;
    case Log::Level::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

// The largest cut at or below length that does not split a UTF-8 sequence.
std::size_t CharacterBoundary(std::string_view text, std::size_t length) {
  if (length >= text.size()) return text.size();
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    --length;
  return length;
}

// The length of a rich-text mark at the start of text ("<color=green>", "</b>"), 0 for none.
std::size_t MarkLength(std::string_view text) {
  if (text.size() < 3 || text[0] != '<') return 0;
  const std::size_t end = text.find('>');
  if (end == std::string_view::npos) return 0;
  std::string_view tag = text.substr(1, end - 1);
  if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
  tag = tag.substr(0, tag.find('='));
  for (std::string_view known : {"color", "b", "i", "size"})
    if (tag == known) return end + 1;
  return 0;
}

}  // namespace

std::string Log::PlainText(std::string_view message) {
  std::string plain;
  plain.reserve(message.size());
  for (std::size_t i = 0; i < message.size();) {
    const std::size_t mark = message[i] == '<' ? MarkLength(message.substr(i)) : 0;
    if (mark > 0) {
      i += mark;
    } else {
      plain += message[i++];
    }
  }
  return plain;
}

void Log::Info(std::string_view message) {
  Write(Level::Info, message);
}
void Log::Warning(std::string_view message) {
  Write(Level::Warning, message);
}
void Log::Error(std::string_view message) {
  Write(Level::Error, message);
}

void Log::Write(Level level, std::string_view message) {
  std::string cut;
  if (message.size() > kMaxLineLength) {
    cut = CutLine(message);
    message = cut;
  }
  LogState& state = State();
  if (state.printer->should_log(ToSpdlog(level)))
    state.printer->log(ToSpdlog(level), "{}", PlainText(message));
  if (t_inListener) return;
  // Listeners run under the lock so none is called after RemoveListener returned; the recursion
  // guard above keeps a listener that logs from deadlocking.
  std::lock_guard lock(state.mutex);
  t_inListener = true;
  try {
    state.listeners.Raise(level, message);
  } catch (...) {
    t_inListener = false;
    throw;
  }
  t_inListener = false;
}

Log::ListenerId Log::AddListener(Listener listener) {
  LogState& state = State();
  if (t_inListener) return state.listeners.Add(std::move(listener));
  std::lock_guard lock(state.mutex);
  return state.listeners.Add(std::move(listener));
}

void Log::RemoveListener(ListenerId id) {
  LogState& state = State();
  if (t_inListener) {
    state.listeners.Remove(id);
    return;
  }
  std::lock_guard lock(state.mutex);
  state.listeners.Remove(id);
}

void Log::SetPrintLevel(Level level) {
  State().printer->set_level(ToSpdlog(level));
  State().printLevel = level;
}

Log::Level Log::PrintLevel() {
  return State().printLevel;
}

const char* Log::LevelName(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "info";
}

std::string Log::CutLine(std::string_view message) {
  if (message.size() <= kMaxLineLength) return std::string(message);
  const std::size_t kept = CharacterBoundary(message, kMaxLineLength);
  std::string line(message.substr(0, kept));
  line += " [... " + std::to_string(message.size() - kept) + " more bytes cut]";
  return line;
}

std::string Log::Quote(std::string_view value, std::size_t length) {
  if (value.size() <= length) return "\"" + std::string(value) + "\"";
  const std::size_t kept = CharacterBoundary(value, length);
  return "\"" + std::string(value.substr(0, kept)) + "...\" (" + std::to_string(value.size()) +
         " bytes)";
}

}  // namespace engine
