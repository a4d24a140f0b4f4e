/*
 * Checks how the log hands lines to its listeners, how it cuts and quotes long text, and how it
 * strips rich-text marks from what it prints. Listeners and the print level belong to the whole
 * process, so each test has to put back what it changes. Most tests do so through a recorder that
 * listens for as long as it lives, then compare the lines it kept with those logged.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Log;
using Line = std::pair<Log::Level, std::string>;

// Records every line while alive, and leaves the log as it found it.
class LogRecorder {
 public:
  // The listener holds a pointer to this recorder, so the recorder must not be copied or moved.
  // The text arrives as a view and is copied, because the view need not outlive the call.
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

// The second listener stays on and still gets "two", which shows that the silence comes from the
// removal and not from the log.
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
  // self is captured by reference because the id is known only after AddListener returns; the
  // first call comes later, when it is set.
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
  // Put back before the assertions, since an ASSERT that fails leaves the test at once and would
  // keep the level changed for later tests.
  Log::SetPrintLevel(Log::Level::Info);
  ASSERT_EQ(recorder.lines.size(), 1u);
  EXPECT_STREQ(Log::LevelName(Log::Level::Warning), "warning");
}

// What reaches the listeners for a line of each length around the limit.
struct CutCase {
  const char* what;
  std::string message;
  std::string expected;

  friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.what; }
};

class LineLength : public ::testing::TestWithParam<CutCase> {};

TEST_P(LineLength, LongLinesAreCutWithAMarkerOfWhatWasLeftOut) {
  const CutCase& c = GetParam();
  LogRecorder recorder;
  Log::Warning(c.message);
  ASSERT_EQ(recorder.lines.size(), 1u);
  EXPECT_EQ(recorder.lines[0].second, c.expected);
}

const std::string kLimit(Log::kMaxLineLength, 'a');
// The marker comes on top of the limit, so a cut line is longer than kMaxLineLength. In the last
// case the two-byte character straddles the limit, so the cut moves back one byte and leaves out 2
// + 4 = 6 bytes.
INSTANTIATE_TEST_SUITE_P(
    Log, LineLength,
    ::testing::Values(
        CutCase{"short", "short", "short"}, CutCase{"at_the_limit", kLimit, kLimit},
        CutCase{"one_over", kLimit + "z", kLimit + " [... 1 more bytes cut]"},
        CutCase{"one_megabyte", std::string(1 << 20, 'x'),
                std::string(Log::kMaxLineLength, 'x') + " [... " +
                    std::to_string((1 << 20) - Log::kMaxLineLength) + " more bytes cut]"},
        CutCase{"never_splits_a_character",
                std::string(Log::kMaxLineLength - 1, 'd') + "\xC3\xA9" + "tail",
                std::string(Log::kMaxLineLength - 1, 'd') + " [... 6 more bytes cut]"}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(LogTest, QuoteKeepsShortValuesWholeAndCutsLongOnes) {
  EXPECT_EQ(Log::Quote("2026-03-10"), "\"2026-03-10\"");
  EXPECT_EQ(Log::Quote(""), "\"\"");
  const std::string huge(1 << 20, 'q');
  EXPECT_EQ(Log::Quote(huge),
            "\"" + std::string(Log::kExcerptLength, 'q') + "...\" (1048576 bytes)");
  // A limit of 3 would split the two-byte character, so only "ab" is kept; the size given is that
  // of the whole value, 5 bytes.
  EXPECT_EQ(Log::Quote("ab\xC3\xA9z", 3), "\"ab...\" (5 bytes)");
}

}  // namespace

namespace {

// Printed lines carry no rich-text marks; what is not a mark stays as it was.
TEST(LogTest, PrintedLinesLeaveTheColourMarksOut) {
  // Only known, closed marks are removed: comparison signs, unknown tags and an unfinished mark
  // stay in the text.
  struct Case {
    const char* line;
    const char* printed;
  };
  const Case cases[] = {
      {"<color=green>305 no. of diamonds</color>", "305 no. of diamonds"},
      {"<color=#ff0000>red</color> and <b>bold</b>", "red and bold"},
      {"<size=40>big</size><i>slant</i>", "bigslant"},
      {"2 < 3 and 5 > 4", "2 < 3 and 5 > 4"},
      {"<unknown> tag and an open <color", "<unknown> tag and an open <color"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Log::PlainText(c.line), c.printed) << c.line;

  // Goes through the real output on stderr, to show that Info itself strips the marks and not just
  // PlainText. It searches the output instead of comparing it whole, so anything else printed on
  // the line does not matter.
  testing::internal::CaptureStderr();
  Log::Info("<color=green>CHANGING MAP PREF</color>");
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("CHANGING MAP PREF"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("<color"), std::string::npos) << printed;
}

}  // namespace
