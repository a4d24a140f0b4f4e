#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The process-wide diagnostic log: every line is printed through spdlog (to stderr, so that the
// program's own output on stdout stays clean) and handed to the listeners, such as the developer
// panel. Static because log lines come from everywhere, before and after any world exists;
// listeners remove themselves with the id AddListener returned. A listener that logs does not
// hear its own lines (they are still printed), which keeps a panel from feeding itself. A line
// longer than kMaxLineLength is cut there and says how much was left out, so that one huge value
// cannot flood the console or a listener.
class Log {
 public:
  static constexpr std::size_t kMaxLineLength = 2000;
  static constexpr std::size_t kExcerptLength = 80;

  enum class Level { Info, Warning, Error };
  using ListenerId = std::uint64_t;
  using Listener = std::function<void(Level, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(Level level, std::string_view message);

  static ListenerId AddListener(Listener listener);
  static void RemoveListener(ListenerId id);

  // Lines below this level are not printed (listeners still hear them); tests quieten the console.
  static void SetPrintLevel(Level level);
  static Level PrintLevel();

  static const char* LevelName(Level level);

  // A stored or outside value ready to quote in a line: in double quotes, and when longer than
  // length cut there with its full size after it: "abc..." (1048576 bytes).
  static std::string Quote(std::string_view value, std::size_t length = kExcerptLength);
  // message itself, or its first kMaxLineLength bytes and a marker of what was cut.
  static std::string CutLine(std::string_view message);
  // message without the rich-text marks that colour it on screen (<color=..>, </color>, <b>,
  // <i>, <size=..> and their ends): how a line is printed.
  static std::string PlainText(std::string_view message);
};

}  // namespace engine
