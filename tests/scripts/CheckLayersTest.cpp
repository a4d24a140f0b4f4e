// scripts/check_layers.sh run on small src/ trees in a fresh directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

#include "support/ParamNames.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means no exit code was obtained: the pipe did not open, or the shell did not exit
// normally.
struct Outcome {
  int status = -1;
  std::string out;  // stdout only: the violation lines
};

// Gives each test its own temporary directory, removed afterwards. Tests add files with Write and
// then run the script over the tree with Check. If the directory could not be made, root stays
// empty, so tests assert on it before writing: with an empty root the paths would be relative to
// the working directory.
class LayerTree : public ::testing::Test {
 protected:
  LayerTree() {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer; the string
    // holds the real path only after the call succeeds.
    std::string pattern = (fs::temp_directory_path() / "upmerge-layers-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) root = pattern;
  }
  ~LayerTree() override {
    // The overload taking an error code reports a failed removal there instead of throwing, which
    // in a destructor would end the test program.
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
  }

  // Creates the missing parent folders first, because a file stream doesn't. The stream is a
  // temporary, so the text is flushed and the file closed by the end of the statement, before the
  // script can read it.
  void Write(const std::string& file, const std::string& text) {
    const fs::path path = root / file;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  // Runs the script through the shell and collects its output and exit code. The paths are in
  // single quotes, while args goes in unquoted so that "--deps extra" arrives as two words.
  Outcome Check(const std::string& args = "") {
    const std::string command = "bash '" UPMERGE_SCRIPTS_DIR "/check_layers.sh' --root '" +
                                root.string() + "' " + args + " 2>/dev/null";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[512];
    // A line longer than 511 characters comes in several pieces, which appending joins again.
    // Reading to the end before pclose keeps the script from writing to a closed pipe.
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
      outcome.out += buffer;
    // pclose returns a wait status, not the exit code itself, so it has to be unpacked; a shell
    // ended by a signal gives -1.
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
  }

  fs::path root;
};

struct IncludeCase {
  const char* file;
  const char* line;
  const char* reported;  // empty: the include is allowed
};

// GoogleTest finds this by argument type and uses it to describe a failing case; without it the
// struct would be printed as raw bytes.
void PrintTo(const IncludeCase& c, std::ostream* os) {
  *os << c.file << ": " << c.line;
}

class OneInclude : public LayerTree, public ::testing::WithParamInterface<IncludeCase> {};

// The tree holds one file with one include, so the whole output must be either empty with status 0
// or exactly the expected line with status 1.
TEST_P(OneInclude, IsReportedOnlyWhenTheTableForbidsIt) {
  const IncludeCase& c = GetParam();
  ASSERT_FALSE(root.empty());
  Write(c.file, std::string(c.line) + "\n");
  const Outcome outcome = Check();
  const std::string reported = c.reported;
  EXPECT_EQ(outcome.out, reported.empty() ? "" : reported + "\n") << c.line;
  EXPECT_EQ(outcome.status, reported.empty() ? 0 : 1) << c.line;
}

// Both sides of the layer rules, plus the forms of the line itself: spaces around the # still
// count as an include, a commented-out one does not, and an angle-bracket include is reported for
// SDL but not for the JSON library.
INSTANTIATE_TEST_SUITE_P(
    Layers, OneInclude,
    ::testing::Values(
        IncludeCase{"src/board/Rules.cpp", "#include \"progress/PlayerProfile.h\"", ""},
        IncludeCase{"src/board/Rules.cpp", "#include \"board/Grid.h\"", ""},
        IncludeCase{"src/board/Rules.cpp", "#include \"screen/GameScreen.h\"",
                    "src/board/Rules.cpp:1: screen/GameScreen.h: board may include only core, "
                    "engine, progress"},
        IncludeCase{"src/board/Rules.h", "  #  include \"shell/Toast.h\"",
                    "src/board/Rules.h:1: shell/Toast.h: board may include only core, engine, "
                    "progress"},
        IncludeCase{"src/board/Rules.cpp", "// #include \"screen/GameScreen.h\"", ""},
        IncludeCase{"src/board/Rules.cpp", "#include <nlohmann/json.hpp>", ""},
        IncludeCase{"src/shell/Home.cpp", "#include \"board/BoardModel.h\"", ""},
        IncludeCase{"src/shell/Home.cpp", "#include \"screen/GameScreen.h\"",
                    "src/shell/Home.cpp:1: screen/GameScreen.h: shell may include only core, "
                    "engine, progress, board"},
        IncludeCase{"src/screen/Dialog.cpp", "#include \"shell/AdCalls.h\"", ""},
        IncludeCase{"src/screen/Dialog.cpp", "#include \"ads/AdManager.h\"",
                    "src/screen/Dialog.cpp:1: ads/AdManager.h: screen may include only core, "
                    "engine, progress, board, shell"},
        IncludeCase{"src/ads/Ads.cpp", "#include \"shell/AdCalls.h\"", ""},
        IncludeCase{"src/ads/Ads.cpp", "#include \"board/BoardModel.h\"",
                    "src/ads/Ads.cpp:1: board/BoardModel.h: ads may include only core, engine, "
                    "progress, shell"},
        IncludeCase{"src/ads/Ads.cpp", "#include \"screen/GameScreen.h\"",
                    "src/ads/Ads.cpp:1: screen/GameScreen.h: ads may include only core, engine, "
                    "progress, shell"},
        IncludeCase{"src/progress/Profile.h", "#include \"board/BoardModel.h\"",
                    "src/progress/Profile.h:1: board/BoardModel.h: progress may include only "
                    "core, engine"},
        IncludeCase{"src/core/BigNum.h", "#include \"engine/Log.h\"",
                    "src/core/BigNum.h:1: engine/Log.h: core includes no other folder"},
        IncludeCase{"src/engine/Input.cpp", "#include <SDL.h>",
                    "src/engine/Input.cpp:1: SDL.h: only sdl, app, web include SDL"},
        IncludeCase{"src/screen/View.cpp", "#include <SDL2/SDL_ttf.h>",
                    "src/screen/View.cpp:1: SDL2/SDL_ttf.h: only sdl, app, web include SDL"},
        IncludeCase{"src/sdl/Window.cpp", "#include <SDL.h>", ""},
        IncludeCase{"src/sdl/Window.cpp", "#include \"board/BoardModel.h\"",
                    "src/sdl/Window.cpp:1: board/BoardModel.h: sdl may include only core, engine"},
        IncludeCase{"src/app/Main.cpp", "#include \"screen/GameScreen.h\"", ""},
        IncludeCase{"src/app/Main.cpp", "#include \"sdl/GameWindow.h\"", ""}),
    [](const ::testing::TestParamInfo<IncludeCase>& p) {
      // Several cases share a file, so the name needs the include line too: GoogleTest requires
      // unique names within a suite.
      std::string_view file = p.param.file;
      // rfind with position 0 can match only at the start, so this drops the four characters of
      // "src/" only when the path begins with them.
      file.remove_prefix(file.rfind("src/", 0) == 0 ? 4 : 0);
      return testsupport::ParamName(file) + "_" + testsupport::ParamName(p.param.line) +
             (*p.param.reported == '\0' ? "_Allowed" : "_Reported");
    });

TEST_F(LayerTree, ReportsEveryWrongIncludeOnItsOwnLineInFileOrder) {
  ASSERT_FALSE(root.empty());
  Write("src/shell/Pause.cpp",
        "#include \"shell/Pause.h\"\n"
        "#include \"screen/GameScreen.h\"\n"
        "#include \"board/BoardModel.h\"\n"
        "#include \"ads/AdManager.h\"\n");
  Write("src/progress/Tasks.cpp", "#include \"shell/Toast.h\"\n");
  const Outcome outcome = Check();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out,
            "src/progress/Tasks.cpp:1: shell/Toast.h: progress may include only core, engine\n"
            "src/shell/Pause.cpp:2: screen/GameScreen.h: shell may include only core, engine, "
            "progress, board\n"
            "src/shell/Pause.cpp:4: ads/AdManager.h: shell may include only core, engine, "
            "progress, board\n");
  // Asked about one folder, it reads only that one.
  EXPECT_EQ(Check("progress").out,
            "src/progress/Tasks.cpp:1: shell/Toast.h: progress may include only core, engine\n");
}

// The include of core is one that other folders may make, so the failure comes from the folder
// itself. The plain check reports it with status 1, while a --deps query for it exits with 2.
TEST_F(LayerTree, AFolderOutsideTheTableFails) {
  ASSERT_FALSE(root.empty());
  Write("src/extra/Thing.cpp", "#include \"core/BigNum.h\"\n");
  const Outcome outcome = Check();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "src/extra: no row in the layer table of scripts/check_layers.sh\n");
  EXPECT_EQ(Check("--deps extra").status, 2) << "the build must not link a folder it cannot place";
}

}  // namespace
