// scripts/deps.sh, play.sh and test.sh run from a copy of the scripts, with stand-ins on PATH for
// dpkg-query, apt-get, sudo, id, cmake and ctest: which packages each asks for, that it names them
// before anything runs as root, and what reaches the game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ParamNames.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The stand-ins print what they were asked in brackets on standard error, which the scripts never
// send away, into the same output as the scripts.
constexpr const char* kFakes[][2] = {
    {"dpkg-query", R"(#!/bin/sh
for pkg; do :; done
grep -qx -- "$pkg" "$FAKE_ROOT/installed" && echo 'install ok installed'
)"},
    {"apt-get", R"(#!/bin/sh
echo "[apt-get $*]" >&2
)"},
    {"id", R"(#!/bin/sh
echo "$FAKE_UID"
)"},
    {"sudo", R"(#!/bin/sh
if [ "$1" = -n ]; then [ "$FAKE_SUDO" = yes ]; exit; fi
echo "[sudo]" >&2
exec "$@"
)"},
    {"cmake", R"(#!/bin/sh
echo "[cmake $*]" >&2
if [ "$1" = --build ]; then
  mkdir -p "build/$3/src"
  cat > "build/$3/src/upmerge" <<'END'
#!/bin/sh
{ printf '[upmerge'; for a; do printf ' <%s>' "$a"; done; echo ']'; } >&2
END
  chmod +x "build/$3/src/upmerge"
fi
)"},
    {"ctest", R"(#!/bin/sh
echo "[ctest $*]" >&2
)"},
};

struct ScriptRun {
  // Stays -1 when the shell could not be started or the command did not exit by itself, so it
  // never matches the 0, 1 or 2 a test expects.
  int status = -1;
  std::string out;  // standard output and error together, in order
};

// Splits at spaces and newlines alike, so a package list printed one per line and the arguments of
// an install line come out as vectors that can be compared directly. Empty text gives an empty
// vector.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

bool Contains(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

class SetUpScripts : public ::testing::Test {
 protected:
  SetUpScripts() {
    fs::create_directories(dir / "scripts");
    fs::create_directories(dir / "fakes");
    for (const char* script : {"deps.sh", "play.sh", "test.sh"})
      fs::copy_file(fs::path(UPMERGE_SCRIPTS_DIR) / script, dir / "scripts" / script);
    for (const auto& [name, text] : kFakes) {
      std::ofstream(dir / "fakes" / name) << text;
      fs::permissions(dir / "fakes" / name, fs::perms::owner_all, fs::perm_options::add);
    }
    // Starts with nothing installed, so a test that sets no packages sees the whole list as
    // missing.
    SetInstalled({});
  }

  void SetInstalled(const std::vector<std::string>& packages) {
    std::ofstream out(dir / "installed");
    for (const std::string& package : packages)
      out << package << "\n";
  }

  // Runs a script of the copy with no terminal, as root unless uid says otherwise.
  ScriptRun Start(const std::string& command, int uid = 0, bool sudoWithoutPassword = false) {
    // The command is pasted in unquoted, so the shell parses any quotes it carries: '/tmp/a save'
    // arrives as a single argument.
    return Read("cd '" + dir.String() + "' && " + Environment(uid, sudoWithoutPassword) + " bash " +
                command + " </dev/null 2>&1");
  }

  // Runs it at a terminal of its own (util-linux's script), as a user without passwordless sudo.
  ScriptRun StartAtTerminal(const std::string& command) {
    // The command line goes into a file because Environment already uses single quotes, which
    // would end the quoted argument of script -c too early.
    std::ofstream(dir / "at-terminal.sh")
        << Environment(1000, false) << " bash " << command << " 2>&1\n";
    // With -e, script exits with the status of the command it ran, so run.status means the same as
    // after Start. With -q it leaves out its own start and end messages.
    ScriptRun run = Read("cd '" + dir.String() +
                         "' && script -qec 'sh at-terminal.sh' /dev/null </dev/null 2>&1");
    // A terminal turns each newline into a carriage return and a newline. Dropping the former
    // makes this output read like that of Start.
    run.out.erase(std::remove(run.out.begin(), run.out.end(), '\r'), run.out.end());
    return run;
  }

  std::string Environment(int uid, bool sudoWithoutPassword) const {
    return "env PATH='" + (dir / "fakes").string() + ":/usr/bin:/bin' FAKE_ROOT='" + dir.String() +
           "' FAKE_UID=" + std::to_string(uid) +
           " FAKE_SUDO=" + (sudoWithoutPassword ? "yes" : "no");
  }

  static ScriptRun Read(const std::string& line) {
    ScriptRun run;
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    // Reads to the end of the output before pclose waits, since a child facing a full pipe would
    // never exit. A line longer than 511 characters arrives in pieces that are joined again here.
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
      run.out += buffer;
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, so it has to be unpacked. A command ended
    // by a signal counts as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  // Takes the expected packages from deps.sh itself, so the tests need no second copy of the list.
  // Standard error is part of the output, so a stray message would be counted as packages.
  std::vector<std::string> List(const std::string& use) {
    const ScriptRun run = Start("scripts/deps.sh " + use + " --list");
    EXPECT_EQ(run.status, 0) << run.out;
    return Words(run.out);
  }

  // The packages of the one install the output shows; empty when there was none.
  static std::vector<std::string> Installed(const std::string& out) {
    // The flags belong to the mark, so it must follow the way deps.sh calls apt-get. From
    // "[apt-get install -y -qq cmake g++]" the result is cmake and g++.
    const std::string mark = "[apt-get install -y -qq ";
    const std::size_t at = out.find(mark);
    if (at == std::string::npos) return {};
    const std::size_t start = at + mark.size();
    return Words(out.substr(start, out.find(']', start) - start));
  }

  TempDir dir{"upmerge-setup"};
};

TEST_F(SetUpScripts, PlayingNeedsNoneOfTheTestAndPackagingTools) {
  const std::vector<std::string> play = List("play");
  for (const char* tool : {"googletest", "libgtest-dev", "libgmock-dev", "libbenchmark-dev", "xvfb",
                           "xdotool", "appstream", "desktop-file-utils", "clang-format"})
    EXPECT_FALSE(Contains(play, tool)) << tool;
  for (const char* needed : {"g++", "cmake", "libsdl2-dev", "fonts-noto-core"})
    EXPECT_TRUE(Contains(play, needed)) << needed;
  const std::vector<std::string> everything = List("test");
  for (const std::string& package : play)
    EXPECT_TRUE(Contains(everything, package)) << package << ": the test command installs it too";
  EXPECT_GT(everything.size(), play.size());
}

TEST_F(SetUpScripts, NamesTheMissingPackagesBeforeInstallingThemAsRoot) {
  const std::vector<std::string> play = List("play");
  const ScriptRun run = Start("scripts/deps.sh play");
  EXPECT_EQ(run.status, 0) << run.out;
  // Nothing is installed here, so the install has to ask for the full list, in the same order.
  EXPECT_EQ(Installed(run.out), play);
  // The last package stands for the end of the list: it has to be named before the first apt-get
  // call.
  const std::size_t named = run.out.find(play.back());
  ASSERT_NE(named, std::string::npos) << run.out;
  EXPECT_LT(named, run.out.find("[apt-get update")) << run.out;
}

TEST_F(SetUpScripts, TheTestCommandInstallsOnlyWhatPlayingLeftOut) {
  const std::vector<std::string> play = List("play");
  SetInstalled(play);
  const ScriptRun run = Start("scripts/deps.sh test");
  EXPECT_EQ(run.status, 0) << run.out;
  const std::vector<std::string> installed = Installed(run.out);
  // Without this check the loop below would pass on an empty install.
  EXPECT_FALSE(installed.empty()) << run.out;
  for (const std::string& package : installed)
    EXPECT_FALSE(Contains(play, package)) << package << " was there already";
}

TEST_F(SetUpScripts, NothingMissingIsSilentAndAsksForNothing) {
  // The list is read while the installed file is still empty, and only then written into it. It
  // covers play as well, whose packages are all part of the test list.
  SetInstalled(List("test"));
  for (const char* use : {"play", "test"}) {
    // This user has neither root nor passwordless sudo, so a single missing package could not go
    // unnoticed.
    const ScriptRun run = Start(std::string("scripts/deps.sh ") + use, 1000);
    EXPECT_EQ(run.status, 0) << use;
    EXPECT_EQ(run.out, "") << use;
  }
}

TEST_F(SetUpScripts, AUserAsksSudoAfterTheListAndWithoutItIsToldWhatToInstall) {
  const std::vector<std::string> play = List("play");
  const ScriptRun withSudo = Start("scripts/deps.sh play", 1000, true);
  EXPECT_EQ(withSudo.status, 0) << withSudo.out;
  EXPECT_LT(withSudo.out.find(play.back()), withSudo.out.find("[sudo]")) << withSudo.out;
  EXPECT_EQ(Installed(withSudo.out), play);

  const ScriptRun without = Start("scripts/deps.sh play", 1000, false);
  EXPECT_EQ(without.status, 1) << without.out;
  EXPECT_EQ(without.out.find("[apt-get"), std::string::npos) << without.out;
  EXPECT_NE(without.out.find("apt-get install " + play.front()), std::string::npos) << without.out;
}

TEST_F(SetUpScripts, AtATerminalSudoAsksForThePasswordOnlyAfterTheList) {
  const std::vector<std::string> play = List("play");
  // The sudo -n probe fails here as it does in the refused run without a terminal. The terminal is
  // what lets the script go on to a plain sudo.
  const ScriptRun run = StartAtTerminal("scripts/deps.sh play");
  EXPECT_EQ(run.status, 0) << run.out;
  const std::size_t named = run.out.find(play.back());
  ASSERT_NE(named, std::string::npos) << run.out;
  EXPECT_LT(named, run.out.find("[sudo]")) << run.out;
  EXPECT_EQ(Installed(run.out), play);
}

TEST_F(SetUpScripts, AnUnknownUseIsRefused) {
  // Status 2 keeps a wrong argument apart from the 1 given when packages are missing and cannot be
  // installed.
  EXPECT_EQ(Start("scripts/deps.sh everything").status, 2);
}

struct CommandCase {
  const char* name;
  const char* command;
  const char* depsUse;             // the packages it must find installed to ask for none
  // Each entry is matched as a piece of the output: with its closing bracket it fixes the whole
  // call, without it further arguments may follow.
  std::vector<const char*> shown;  // what the stand-ins must have been asked, in this order

  // googletest finds this through the argument's type and shows the command instead of the bytes
  // of the struct.
  friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.command; }
};

// SetUpScripts already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SetUpCommand : public SetUpScripts, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SetUpCommand, AsksForItsPackagesAndRunsItsBuild) {
  const CommandCase& c = GetParam();
  // Exactly the packages of this use are present, so any apt-get call means the command wanted
  // something beyond them.
  SetInstalled(List(c.depsUse));
  const ScriptRun run = Start(c.command);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("[apt-get"), std::string::npos)
      << "asked for more than " << c.depsUse << ":\n"
      << run.out;
  std::size_t from = 0;
  for (const char* step : c.shown) {
    const std::size_t at = run.out.find(step, from);
    EXPECT_NE(at, std::string::npos) << step << " missing or out of order in\n" << run.out;
    // The next search starts at this match, not after it, so neighbouring steps must differ or one
    // call would satisfy both. A missing step leaves the position alone, and the later ones are
    // still checked.
    if (at != std::string::npos) from = at;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SetUpCommand,
    ::testing::Values(
        CommandCase{"PlayWithAFreshSave",
                    "scripts/play.sh --data-dir '/tmp/a save' --lang ja",
                    "play",
                    {"[cmake --preset package", "[cmake --build --preset package --target upmerge",
                     "[upmerge <--data-dir> </tmp/a save> <--lang> <ja>]"}},
        CommandCase{"PlayAsItIs",
                    "scripts/play.sh",
                    "play",
                    {"[cmake --build --preset package", "[upmerge]"}},
        CommandCase{"TestTheCiPreset",
                    "scripts/test.sh",
                    "test",
                    {"[cmake --preset ci]", "[cmake --build --preset ci", "[ctest --preset ci]"}},
        CommandCase{"TestAnotherPreset",
                    "scripts/test.sh asan",
                    "test",
                    {"[cmake --preset asan]", "[ctest --preset asan]"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
