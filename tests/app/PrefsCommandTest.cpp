/*
 * Checks the prefs command from outside, by running the whole program once per step and looking at
 * its exit status and output. Nothing is kept in memory between runs, so what one step writes
 * reaches the next only through the store file in a temporary directory. Where the output alone
 * would not prove enough, a test opens the store itself, or prepares the directory with broken or
 * blocking files first. A missing key ends with status 1, a refused integer or an unusable data
 * directory with 2.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "engine/PrefStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary directory. The data directory inside it is only named here, not
// created, so the first set has to make it; tests that need it beforehand create it themselves.
class PrefsCommandTest : public testing::Test {
 protected:
  // The global option has to come before the command word: {"get", "k"} runs as --data-dir <dir>
  // prefs get k. The vector is taken by value because it is extended here.
  RunResult Prefs(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", m_dataDir, "prefs"});
    return RunProgram(args);
  }

  TempDir m_temp{"upmerge-cli"};
  // Members are initialised in the order they are declared, and each of these paths is built from
  // the one before, so the order must stay.
  fs::path m_root = m_temp.Path();
  std::string m_dataDir = (m_root / "data").string();
};

TEST_F(PrefsCommandTest, SetIntThenGetPrintsIt) {
  RunResult set = Prefs({"set", "k", "5", "--int"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  RunResult get = Prefs({"get", "k"});
  EXPECT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.out, "5\n");
  // Stored as an integer, visible as such to the game.
  auto store = engine::PrefStore::Open(engine::PrefStore::PathIn(m_dataDir));
  // The fallback of -1 differs from the stored 5, so a lookup that finds no integer cannot pass.
  EXPECT_EQ(store->GetInt("k", -1), 5);
}

// Covers quotes, line breaks, non-ASCII text, separators, outer spaces, a number given as text and
// values that look like options.
TEST_F(PrefsCommandTest, TextsRoundTripUnchanged) {
  const std::vector<std::string> texts = {
      "say \"hi\", then 'bye'",
      "first line\nsecond line\n",
      "Größe 数字 🎲 ½",
      "a,b,,c",
      "  padded  ",
      "back\\slash\ttab",
      "",
      "5",
      "-starts with a dash",
      "--looks-like-an-option",
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // A key of its own for each text keeps an earlier value from hiding a set that stored nothing.
    const std::string key = "text" + std::to_string(i);
    // "--" ends the options, so any value is taken as it stands.
    RunResult set = Prefs({"set", key, "--", texts[i]});
    ASSERT_EQ(set.exitCode, 0) << texts[i] << ": " << set.err;
    RunResult get = Prefs({"get", key});
    EXPECT_EQ(get.exitCode, 0);
    // get adds exactly one newline and strips none, so the text that already ends in one is
    // printed with two.
    EXPECT_EQ(get.out, texts[i] + "\n");
  }
  // Without "--" a value still passes unchanged as long as it does not look like an option.
  RunResult plain = Prefs({"set", "q", "x,\"y\"\nz"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(Prefs({"get", "q"}).out, "x,\"y\"\nz\n");
}

// The status is what tells an absent key from an empty text: the first exits 1 with no output, the
// second exits 0 and prints a bare newline.
TEST_F(PrefsCommandTest, MissingKeyExitsOne) {
  RunResult get = Prefs({"get", "absent"});
  EXPECT_EQ(get.exitCode, 1);
  EXPECT_EQ(get.out, "");
  EXPECT_EQ(Prefs({"delete", "absent"}).exitCode, 1);
}

TEST_F(PrefsCommandTest, IntValuesMustBe32BitIntegers) {
  struct Case {
    // The argument as typed; printed is the form that get returns, which may differ: "+7" comes
    // back as "7". For refused values printed is not looked at.
    const char* text;
    bool ok;
    const char* printed;
  };
  // 2147483647 is the largest 32-bit integer and passes, one more is refused. At the lower end
  // -2147483648 itself still passes. Fractions and surrounding spaces are refused, not trimmed or
  // rounded.
  const Case cases[] = {{"0", true, "0"},
                        {"-5", true, "-5"},
                        {"+7", true, "7"},
                        {"2147483647", true, "2147483647"},
                        {"-2147483648", true, "-2147483648"},
                        {"2147483648", false, ""},
                        {"99999999999", false, ""},
                        {"5.0", false, ""},
                        {"x", false, ""},
                        {" 5", false, ""},
                        {"5 ", false, ""},
                        {"", false, ""}};
  for (const Case& c : cases) {
    // --int has to stand before "--", since after it everything is a plain value. The "--" is what
    // lets "-5" through as a number.
    RunResult set = Prefs({"set", "n", "--int", "--", c.text});
    if (!c.ok) {
      EXPECT_EQ(set.exitCode, 2) << "'" << c.text << "'";
      // A refused value must leave no trace. The key is absent at the start of every round, so
      // status 1 here proves that nothing was written.
      EXPECT_EQ(Prefs({"get", "n"}).exitCode, 1) << "'" << c.text << "' was stored";
      continue;
    }
    ASSERT_EQ(set.exitCode, 0) << c.text << ": " << set.err;
    EXPECT_EQ(Prefs({"get", "n"}).out, std::string(c.printed) + "\n");
    // Clears the key for the next round; otherwise a refused case would find the value of an
    // accepted one.
    ASSERT_EQ(Prefs({"delete", "n"}).exitCode, 0);
  }
}

// The keys are set in the order b, a, c and expected as a, b, c, so the listing is sorted by key
// and not by time of writing.
TEST_F(PrefsCommandTest, ListShowsEveryKeyWithKindOnOneLineEach) {
  ASSERT_EQ(Prefs({"set", "b", "12", "--int"}).exitCode, 0);
  ASSERT_EQ(Prefs({"set", "a", "two\nlines\\"}).exitCode, 0);
  ASSERT_EQ(Prefs({"set", "c", "12"}).exitCode, 0);
  RunResult list = Prefs({"list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // In the listing a newline becomes backslash-n and a backslash is doubled, so a row never breaks
  // over two lines. Keys b and c both hold 12 and differ only in the kind column.
  EXPECT_EQ(list.out, "a\ttext\ttwo\\nlines\\\\\nb\tint\t12\nc\ttext\t12\n");
  // get still prints the raw text.
  EXPECT_EQ(Prefs({"get", "a"}).out, "two\nlines\\\n");
}

TEST_F(PrefsCommandTest, DeleteRemovesTheKey) {
  ASSERT_EQ(Prefs({"set", "k", "v"}).exitCode, 0);
  ASSERT_EQ(Prefs({"set", "other", "w"}).exitCode, 0);
  EXPECT_EQ(Prefs({"delete", "k"}).exitCode, 0);
  EXPECT_EQ(Prefs({"get", "k"}).exitCode, 1);
  EXPECT_EQ(Prefs({"get", "other"}).out, "w\n");
}

// The second set replaces value and kind together: one row remains, now of kind text.
TEST_F(PrefsCommandTest, SetOverwritesAndChangesKind) {
  ASSERT_EQ(Prefs({"set", "k", "5", "--int"}).exitCode, 0);
  ASSERT_EQ(Prefs({"set", "k", "five"}).exitCode, 0);
  EXPECT_EQ(Prefs({"get", "k"}).out, "five\n");
  EXPECT_EQ(Prefs({"list"}).out, "k\ttext\tfive\n");
}

TEST_F(PrefsCommandTest, DamagedStoreIsSetAsideAndTheCommandWorks) {
  // The stream below cannot create a file in a directory that does not exist.
  fs::create_directories(m_dataDir);
  std::ofstream(engine::PrefStore::PathIn(m_dataDir)) << "garbage, not a database";
  RunResult set = Prefs({"set", "k", "1", "--int"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(Prefs({"get", "k"}).out, "1\n");
  // Each name containing ".damaged-" adds one. Exactly one copy means that the set moved the
  // damaged file away and the get after it found a good store.
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(m_dataDir)) {
    copies += entry.path().filename().string().find(".damaged-") != std::string::npos;
  }
  EXPECT_EQ(copies, 1);
}

TEST_F(PrefsCommandTest, UnusableDataDirectoryIsAnError) {
  // A regular file stands where a parent directory is needed, so creating "sub" below it fails
  // whatever rights the user has.
  std::ofstream(m_root / "plainfile") << "x";
  RunResult set =
      RunProgram({"--data-dir", (m_root / "plainfile" / "sub").string(), "prefs", "set", "k", "v"});
  EXPECT_EQ(set.exitCode, 2);
  EXPECT_NE(set.err.find("cannot use the save store"), std::string::npos) << set.err;
}

TEST_F(PrefsCommandTest, DefaultDataDirectoryFollowsXdgDataHome) {
  const std::string xdg = (m_root / "xdg").string();
  // Goes past the Prefs helper, because its --data-dir would keep the default directory from being
  // used.
  ASSERT_EQ(RunProgram({"prefs", "set", "k", "7", "--int"}, {"XDG_DATA_HOME=" + xdg}).exitCode, 0);
  EXPECT_TRUE(fs::exists(fs::path(xdg) / "upmerge" / engine::PrefStore::kFileName));
  EXPECT_EQ(RunProgram({"prefs", "get", "k"}, {"XDG_DATA_HOME=" + xdg}).out, "7\n");
}

// Only a non-zero status is asked for: no command, a missing key, a missing value and an unknown
// command.
TEST_F(PrefsCommandTest, UsageErrors) {
  EXPECT_NE(Prefs({}).exitCode, 0);
  EXPECT_NE(Prefs({"get"}).exitCode, 0);
  EXPECT_NE(Prefs({"set", "only-key"}).exitCode, 0);
  EXPECT_NE(Prefs({"frobnicate"}).exitCode, 0);
  // Nothing was created by a refused command.
  EXPECT_FALSE(fs::exists(engine::PrefStore::PathIn(m_dataDir)));
}

}  // namespace

namespace {

// Reading the store changes nothing in the directory: no store is made where there was none.
TEST_F(PrefsCommandTest, ReadingAnEmptyDirectoryMakesNoStore) {
  // The directory must exist, as is_empty throws on a missing path. An empty listing is a success,
  // while get of an absent key still exits 1.
  fs::create_directories(m_dataDir);
  EXPECT_EQ(Prefs({"get", "absent"}).exitCode, 1);
  const RunResult list = Prefs({"list"});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out, "");
  EXPECT_TRUE(fs::is_empty(m_dataDir)) << "a read made files";
}

// A store that can be read but not written (its shared-memory file cannot be made) keeps its
// values; a write is refused with the store's reason, and reads go on.
TEST_F(PrefsCommandTest, AnUnwritableStoreRefusesWritesWithItsReasonAndStillReads) {
  ASSERT_EQ(Prefs({"set", "k", "5", "--int"}).exitCode, 0);
  const fs::path store(engine::PrefStore::PathIn(m_dataDir));
  // Clears whatever SQLite left beside the store; removing a file that is not there is no error.
  // The directory then made under the -shm name keeps SQLite from creating its shared-memory file
  // there.
  fs::remove(store.string() + "-wal");
  fs::remove(store.string() + "-shm");
  fs::create_directory(store.string() + "-shm");
  // 6 differs from the stored 5, so reading 5 afterwards shows that the write did not land.
  const RunResult set = Prefs({"set", "k", "6", "--int"});
  EXPECT_NE(set.exitCode, 0);
  EXPECT_NE(set.err.find("could not write k: "), std::string::npos) << set.err;
  EXPECT_NE(set.err.find("read-only"), std::string::npos) << set.err;
  const RunResult get = Prefs({"get", "k"});
  EXPECT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.out, "5\n");
}

}  // namespace
