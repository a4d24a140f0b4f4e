#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

// The process-wide diagnostic log: every line is printed through spdlog (to stderr, so that the
// program's own output on stdout stays clean) and handed to the listeners, such as the developer
// panel. Static because log lines come from everywhere, before and after any world exists;
// listeners remove themselves with the id AddListener returned. A listener that logs does not
// hear its own lines (they are still printed), which keeps a panel from feeding itself.
class Log {
 public:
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

  static const char* LevelName(Level level);
};

}  // namespace engine
