/*
 * Runs the program with faulty arguments and checks its exit status and error text. A table row
 * holds the arguments to append to a fresh data directory option; one shared test body runs them
 * and expects status 2, the row's phrase in the error output and no preference store on disk. Two
 * separate tests cover the largest seed that is still accepted and a data directory path already
 * taken by a plain file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct BadCommandLine {
  const char* name;
  std::vector<std::string> args;  // after --data-dir DIR
  // Matched as a substring of the error output, so a row pins the part that names its fault and
  // leaves the rest of the wording free.
  const char* says;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCommandLine.
void PrintTo(const BadCommandLine& c, std::ostream* os) {
  *os << c.name;
}

class BadCommandLines : public testing::TestWithParam<BadCommandLine> {};

// Whatever the fault, bad usage is one status, says what was wrong and leaves no store behind.
TEST_P(BadCommandLines, ExitTwoWithTheReason) {
  TempDir temp("upmerge-usage");
  // Named here but not created, so a store found in it later can only be the program's work.
  const fs::path dataDir = temp / "data";
  std::vector<std::string> args = {"--data-dir", dataDir.string()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const RunResult run = RunProgram(args);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_THAT(run.err, testing::HasSubstr(GetParam().says));
  EXPECT_FALSE(fs::exists(dataDir / "prefs.sqlite3"));
}

INSTANTIATE_TEST_SUITE_P(
    Usage, BadCommandLines,
    testing::Values(
        BadCommandLine{"UnknownOption", {"--frobnicate"}, "--frobnicate"},
        BadCommandLine{"UnknownCommand", {"prefs", "frobnicate"}, "subcommand"},
        BadCommandLine{"MissingValue", {"prefs", "set", "only-key"}, "VALUE"},
        BadCommandLine{"ColumnOutOfRange", {"sim", "--drop", "6"}, "--drop"},
        BadCommandLine{"NegativeSeed", {"sim", "--seed", "-1"}, "\"-1\" is not a number"},
        BadCommandLine{"SeedPastTwoToThe64",
                       {"sim", "--seed", "18446744073709551616"},
                       "is not a number from 0 to 18446744073709551615"},
        BadCommandLine{"SeedInExponentForm", {"sim", "--seed", "1e23"}, "\"1e23\" is not"},
        BadCommandLine{"SeedAsAPower", {"sim", "--seed", "2^64"}, "\"2^64\" is not"},
        BadCommandLine{"SeedWithASign", {"sim", "--seed", "+5"}, "\"+5\" is not"},
        BadCommandLine{"EmptySeed", {"sim", "--seed", ""}, "is not a number"},
        BadCommandLine{"ScreenshotSeed",
                       {"--screenshot", "never.png", "--seed", "-1"},
                       "\"-1\" is not a number"},
        BadCommandLine{"EmptyReplay", {"sim", "--replay", ""}, "--replay needs a file"},
        BadCommandLine{"EmptyKey", {"prefs", "set", "", "v"}, "needs a key"}),
    [](const auto& p) { return std::string(p.param.name); });

// 18446744073709551615 is 2^64 - 1, one below the number the SeedPastTwoToThe64 row has refused.
// The drop makes the run play a move, so success shows in the output as well as in the status.
TEST(SeedOption, TakesTheLargest64BitNumber) {
  TempDir temp("upmerge-seed");
  const RunResult run = RunProgram({"--data-dir", (temp / "data").string(), "sim", "--seed",
                                    "18446744073709551615", "--drop", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("\"move\":1"));
}

// A data directory that is a file: the reading commands name it instead of finding no value.
TEST(DataDirIsAFile, ReadingCommandsSaySo) {
  TempDir temp("upmerge-dir-file");
  const fs::path file = temp / "data";
  // The unnamed stream is destroyed at the end of this statement, which writes and closes the file
  // before a command looks at it.
  std::ofstream(file) << "not a directory";
  for (const std::vector<std::string>& command : {std::vector<std::string>{"prefs", "get", "k"},
                                                  {"prefs", "list"},
                                                  {"prefs", "set", "k", "v"}}) {
    std::vector<std::string> args = {"--data-dir", file.string()};
    args.insert(args.end(), command.begin(), command.end());
    const RunResult run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 2) << command[1];
    EXPECT_THAT(run.err, testing::HasSubstr("is not a directory")) << command[1];
  }
}

}  // namespace
