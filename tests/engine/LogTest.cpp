#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Log;
using Line = std::pair<Log::Level, std::string>;

// Records every line while alive, and leaves the log as it found it.
class LogRecorder {
 public:
  LogRecorder() {
    id = Log::AddListener([this](Log::Level level, std::string_view text) {
      lines.emplace_back(level, std::string(text));
    });
  }
  ~LogRecorder() { Log::RemoveListener(id); }
  std::vector<Line> lines;
  Log::ListenerId id = 0;
};

TEST(LogTest, ListenersHearEveryLevelInOrder) {
  LogRecorder recorder;
  Log::Info("<color=green>CHANGING MAP PREF</color>");
  Log::Warning("careful");
  Log::Error("broken");
  EXPECT_EQ(recorder.lines,
            (std::vector<Line>{{Log::Level::Info, "<color=green>CHANGING MAP PREF</color>"},
                               {Log::Level::Warning, "careful"},
                               {Log::Level::Error, "broken"}}));
}

TEST(LogTest, RemovedListenerHearsNothingMore) {
  LogRecorder kept;
  std::vector<std::string> removedHeard;
  const auto id =
      Log::AddListener([&](Log::Level, std::string_view text) { removedHeard.emplace_back(text); });
  Log::Info("one");
  Log::RemoveListener(id);
  Log::Info("two");
  EXPECT_EQ(removedHeard, std::vector<std::string>{"one"});
  ASSERT_EQ(kept.lines.size(), 2u);
  EXPECT_EQ(kept.lines[1].second, "two");
}

TEST(LogTest, ListenerMayLogAndRemoveItselfWithoutDeadlock) {
  LogRecorder outer;
  int calls = 0;
  Log::ListenerId self = 0;
  self = Log::AddListener([&](Log::Level, std::string_view) {
    ++calls;
    Log::Warning("from inside a listener");
    Log::RemoveListener(self);
  });
  Log::Info("first");
  Log::Info("second");
  EXPECT_EQ(calls, 1);
  // The line logged inside a listener is printed but not fed back to the listeners.
  ASSERT_EQ(outer.lines.size(), 2u);
  EXPECT_EQ(outer.lines[0].second, "first");
  EXPECT_EQ(outer.lines[1].second, "second");
}

TEST(LogTest, PrintLevelDoesNotFilterListeners) {
  LogRecorder recorder;
  Log::SetPrintLevel(Log::Level::Error);
  Log::Info("quiet");
  Log::SetPrintLevel(Log::Level::Info);
  ASSERT_EQ(recorder.lines.size(), 1u);
  EXPECT_STREQ(Log::LevelName(Log::Level::Warning), "warning");
}

}  // namespace
