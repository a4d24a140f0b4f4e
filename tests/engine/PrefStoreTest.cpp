/*
 * Exercises the preference store through its public calls, first on a file and in memory alike,
 * then on what only a file can show: values after a reopen, damaged files and a writer killed in
 * mid-work. The usual path is to open a store, write, let it go out of scope or reset it so that
 * it closes, and open the same path again. The damage tests compare the files found afterwards
 * with the bytes put there before, and the kill tests compare the store with what a child process
 * reported through a pipe.
 */
#include "PrefStoreFixture.h"
#include "engine/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;

// Texts and keys that would break a store that built its SQL from them or lost bytes.
const std::vector<std::string>& AwkwardTexts() {
  // The length is given for the text with a zero byte, 3 + 1 + 6 = 10, because a string built from
  // the literal alone would end at the zero. All the texts differ, so they can serve as separate
  // keys.
  static const std::vector<std::string> texts = {
      "",
      "plain",
      "it's \"quoted\", with commas",
      "x'); DELETE FROM prefs; --",
      "line one\nline two\r\n\ttabbed",
      std::string("nul\0inside", 10),
      "Größe, 数字, \xF0\x9F\x8E\xB2",
      "1.024K,2,4,-1",
      std::string(100000, 'z'),
  };
  return texts;
}

class PrefStoreBackendTest : public PrefStoreFixture, public testing::WithParamInterface<bool> {
 protected:
  std::unique_ptr<PrefStore> OpenStore() {
    // ":memory:" is SQLite's name for a database that has no file, so the parameter true tests a
    // file and false the memory store.
    return PrefStore::Open(GetParam() ? StorePath() : ":memory:");
  }
};

TEST_P(PrefStoreBackendTest, IntegersRoundTrip) {
  auto store = OpenStore();
  const std::vector<int> values = {0, 1, -1, 42, INT_MAX, INT_MIN};
  for (std::size_t i = 0; i < values.size(); ++i) {
    ASSERT_TRUE(store->SetInt("int" + std::to_string(i), values[i]));
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The default 7 is not among the values, so a lost write cannot pass for a stored one.
    EXPECT_EQ(store->GetInt("int" + std::to_string(i), 7), values[i]);
  }
}

TEST_P(PrefStoreBackendTest, TextsAndKeysRoundTripByteForByte) {
  auto store = OpenStore();
  const auto& texts = AwkwardTexts();
  for (const std::string& text : texts) {
    // Each text is both key and value. Were a key cut or altered on the way, its lookup below
    // could miss or two keys could merge and shorten the list. The message shows at most 40 bytes
    // because one text has 100000.
    ASSERT_TRUE(store->SetString(text, text)) << text.substr(0, 40);
  }
  for (const std::string& text : texts) {
    EXPECT_TRUE(store->HasKey(text));
    // A default that is not empty tells a stored empty text from a missing key.
    EXPECT_EQ(store->GetString(text, "default"), text) << text.substr(0, 40);
  }
  EXPECT_EQ(store->List().size(), texts.size());
}

TEST_P(PrefStoreBackendTest, DefaultsForMissingKeysAndOtherKinds) {
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetInt("missing", -1), -1);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_EQ(store->GetString("missing", "-1"), "-1");
  EXPECT_FALSE(store->HasKey("missing"));

  store->SetString("text", "5");
  store->SetInt("number", 5);
  // The text "5" is not converted to a number: reading a value as the other kind gives the
  // default, though HasKey still finds the key.
  EXPECT_EQ(store->GetInt("text", -3), -3);
  EXPECT_EQ(store->GetString("number", "none"), "none");
  EXPECT_TRUE(store->HasKey("text"));
}

TEST_P(PrefStoreBackendTest, WritingTheOtherKindReplacesTheValue) {
  auto store = OpenStore();
  store->SetInt("k", 9);
  store->SetString("k", "nine");
  EXPECT_EQ(store->GetString("k"), "nine");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  store->SetInt("k", 10);
  EXPECT_EQ(store->GetInt("k"), 10);
  // A key holds one value of one kind, so the changes of kind must leave a single entry and not
  // one per kind.
  ASSERT_EQ(store->List().size(), 1u);
  EXPECT_EQ(store->List()[0].kind, PrefStore::Kind::Int);
}

TEST_P(PrefStoreBackendTest, DeleteKeyDeleteAllAndList) {
  auto store = OpenStore();
  store->SetInt("b", 2);
  store->SetString("a", "one");
  store->SetInt("c", 3);
  // Written as b, a, c and expected as a, b, c: the list is ordered by key, not by time of
  // writing.
  const auto entries = store->List();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].kind, PrefStore::Kind::Text);
  EXPECT_EQ(entries[0].textValue, "one");
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_EQ(entries[1].kind, PrefStore::Kind::Int);
  EXPECT_EQ(entries[1].intValue, 2);
  EXPECT_EQ(entries[2].key, "c");
  const auto found = store->Find("b");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->kind, PrefStore::Kind::Int);
  EXPECT_EQ(found->intValue, 2);
  EXPECT_EQ(store->Find("a")->textValue, "one");
  EXPECT_FALSE(store->Find("zz").has_value());

  EXPECT_TRUE(store->DeleteKey("b"));
  EXPECT_TRUE(store->DeleteKey("b"));  // deleting an absent key is not a failure
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetInt("b", -1), -1);
  EXPECT_TRUE(store->HasKey("a"));

  EXPECT_TRUE(store->DeleteAll());
  EXPECT_TRUE(store->List().empty());
  EXPECT_FALSE(store->HasKey("a"));
  // Emptying the store must leave it usable for further writes.
  store->SetInt("after", 1);
  EXPECT_EQ(store->GetInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefStoreBackendTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "File" : "Memory";
                         });

TEST_F(PrefStoreFixture, ValuesSurviveReopenAndTheFileIsInWalMode) {
  {
    // The inner scope closes this store, so the reads below come from the file and not from the
    // object that wrote them.
    auto store = PrefStore::Open(StorePath());
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_EQ(store->Path(), StorePath());
    store->SetInt("LocalData_Diamond", 120);
    store->SetString("Board", "2,4,8\n16");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  auto store = PrefStore::Open(StorePath());
  EXPECT_EQ(store->GetInt("LocalData_Diamond"), 120);
  EXPECT_EQ(store->GetString("Board"), "2,4,8\n16");
  EXPECT_FALSE(store->HasKey("gone"));

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(StorePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  // The column text belongs to the statement, so it is compared before this call. The statement
  // goes before the connection because sqlite3_close refuses to close while one is open.
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(PrefStoreFixture, CreatesTheDataDirectoryWithParents) {
  const fs::path nested = m_dir / "a" / "b" / "upmerge";
  auto store = PrefStore::Open(PrefStore::PathIn(nested.string()));
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_TRUE(store->SetInt("k", 1));
  EXPECT_TRUE(fs::exists(nested / PrefStore::kFileName));
}

TEST_F(PrefStoreFixture, UnusableDirectoryFallsBackToMemoryWithAnError) {
  // A plain file stands where a parent directory is needed, so creating the directory fails
  // whatever rights the user running the test has.
  WriteFile(m_dir / "file", "not a directory");
  ErrorCapture capture;
  auto store = PrefStore::Open(PrefStore::PathIn((m_dir / "file" / "upmerge").string()));
  EXPECT_TRUE(store->IsInMemory());
  EXPECT_FALSE(capture.errors.empty());
  EXPECT_TRUE(store->SetString("k", "v"));
  EXPECT_EQ(store->GetString("k"), "v");
}

// Ways a store file can be found damaged; each must give a working fresh store and keep the file.
enum class Damage { Garbage, GarbageWithWal, Directory, CorruptPages, ForeignTable };

const char* DamageName(Damage kind) {
  switch (kind) {
    case Damage::Garbage:
      return "Garbage";
    case Damage::GarbageWithWal:
      return "GarbageWithWal";
    case Damage::Directory:
      return "Directory";
    case Damage::CorruptPages:
      return "CorruptPages";
    case Damage::ForeignTable:
      return "ForeignTable";
  }
  return "Unknown";
}

// Found by GoogleTest through the namespace of Damage, so failures show a name instead of a
// number.
void PrintTo(Damage kind, std::ostream* os) {
  *os << DamageName(kind);
}

class PrefStoreDamageTest : public PrefStoreFixture, public testing::WithParamInterface<Damage> {
 protected:
  // Leaves the chosen damage at StorePath with no store open. The ASSERTs here return from this
  // method only, not from the test that called it.
  void Inflict(Damage kind) {
    const fs::path path = StorePath();
    switch (kind) {
      case Damage::Garbage:
        WriteFile(path, "this is not a database, just some garbage text\n");
        break;
      case Damage::GarbageWithWal:
        WriteFile(path, std::string(8192, '\x5a'));
        // SQLite looks for the log under the database's name plus "-wal", so this one is taken as
        // belonging to the garbage file.
        WriteFile(path.string() + "-wal", std::string(4096, '\x33'));
        break;
      case Damage::Directory:
        // The entry inside makes the directory non-empty, so it cannot be cleared away with a
        // plain remove.
        fs::create_directories(path / "inside");
        break;
      case Damage::CorruptPages: {
        {
          // Closed by the inner scope before the file is read: closing the last connection brings
          // the log's contents into the main file, which would otherwise be missing many of the
          // pages.
          auto store = PrefStore::Open(path.string());
          for (int i = 0; i < 2000; ++i) {
            store->SetString("key" + std::to_string(i), std::string(64, 'a' + i % 26));
          }
        }
        std::string bytes = ReadFile(path);
        ASSERT_GT(bytes.size(), 16384u);
        // Starts at 4096, so the header at the front stays intact and the file still looks like a
        // database. From there one byte in seven is overwritten, at 4096, 4103, 4110 and so on.
        for (std::size_t i = 4096; i < bytes.size(); i += 7)
          bytes[i] = '\x7f';
        WriteFile(path, bytes);
        break;
      }
      case Damage::ForeignTable: {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // A sound database whose prefs table has other columns: SQLite has nothing to object to,
        // so the store must notice the wrong layout itself.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, other BLOB)", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        break;
      }
    }
  }
};

TEST_P(PrefStoreDamageTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  const fs::path path = StorePath();
  Inflict(GetParam());
  const bool isFile = fs::is_regular_file(path);
  // Read before the store is opened, since opening moves the file. A directory has no bytes to
  // compare, and the check further down is skipped for it.
  const std::string before = isFile ? ReadFile(path) : "";

  ErrorCapture capture;
  auto store = PrefStore::Open(path.string());
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_FALSE(capture.errors.empty());
  EXPECT_TRUE(store->List().empty());
  EXPECT_TRUE(store->SetInt("fresh", 1));
  EXPECT_EQ(store->GetInt("fresh"), 1);

  const auto copies = DamagedCopies();
  // The main file, plus its log when there was one.
  ASSERT_FALSE(copies.empty());
  fs::path mainCopy;
  for (const auto& copy : copies) {
    const std::string name = copy.filename().string();
    // The moved log and shared memory files keep their endings, which tells them from the main
    // copy whatever order the directory lists them in.
    const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
    if (!companion) mainCopy = copy;
  }
  ASSERT_FALSE(mainCopy.empty());
  if (isFile) {
    // Compared inside EXPECT_TRUE so that a mismatch does not print the whole contents.
    EXPECT_TRUE(ReadFile(mainCopy) == before);
  }
  if (GetParam() == Damage::GarbageWithWal) {
    // The log must sit beside the main copy under the same name plus "-wal", so that the two still
    // belong together.
    EXPECT_TRUE(ReadFile(mainCopy.string() + "-wal") == std::string(4096, '\x33'));
  }
  store.reset();

  // The fresh store is healthy: reopening it moves nothing more aside.
  ErrorCapture second;
  auto reopened = PrefStore::Open(path.string());
  EXPECT_EQ(reopened->GetInt("fresh"), 1);
  EXPECT_TRUE(second.errors.empty());
  EXPECT_EQ(DamagedCopies().size(), copies.size());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefStoreDamageTest,
                         testing::Values(Damage::Garbage, Damage::GarbageWithWal, Damage::Directory,
                                         Damage::CorruptPages, Damage::ForeignTable),
                         [](const auto& p) { return std::string(DamageName(p.param)); });

TEST_F(PrefStoreFixture, SecondDamageGetsItsOwnCopy) {
  WriteFile(StorePath(), "garbage one");
  // Opening moves the garbage aside and puts a fresh store in its place; the reset closes it at
  // once so that the path can be overwritten again.
  PrefStore::Open(StorePath()).reset();
  WriteFile(StorePath(), "garbage two");
  PrefStore::Open(StorePath()).reset();
  std::vector<std::string> contents;
  for (const auto& copy : DamagedCopies())
    contents.push_back(ReadFile(copy));
  // Directory order is not fixed, so the contents are sorted before the comparison.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage one", "garbage two"}));
}

// A child writes numbered values and reports each one after its call returned; the parent kills
// it at a random moment and every reported write must be in the reopened store, with nothing
// reported wrong, moved aside or set aside.
class KilledWriterTest : public PrefStoreFixture {
 protected:
  // Even rounds kill after a random number of reports up to maxReports, odd rounds after a random
  // pause up to maxPause microseconds from the start, which also lands while the child is still
  // creating the store.
  void KillRounds(int rounds, int maxReports, int maxPause, unsigned seed) {
    // A fixed seed repeats the chosen counts and pauses from run to run; where exactly the child
    // is when the signal lands still varies.
    std::mt19937 rng(seed);
    for (int round = 0; round < rounds; ++round) {
      const fs::path dir = m_dir / ("round" + std::to_string(round));
      // The round's directory does not exist yet. The child's Open creates it, or the parent's
      // Open below does if the child died too early.
      const std::string path = PrefStore::PathIn(dir.string());
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(fds[0]);
        auto store = PrefStore::Open(path);
        for (int i = 0; i < 1'000'000; ++i) {
          // _exit skips the exit handlers and destructors the child inherited, so it cannot flush
          // the parent's buffered output again or remove the temporary directory. The codes 3 and
          // 4 tell a failed store call from a failed report.
          if (!store->SetInt("n" + std::to_string(i), i)) _exit(3);
          if (!store->SetString("last", "v" + std::to_string(i))) _exit(3);
          // Sent after both calls returned, so a number in the pipe means both writes were
          // acknowledged. An int is far below the size up to which pipe writes are atomic, so the
          // parent never reads half a number.
          if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
        }
        _exit(0);
      }
      // The parent must give up its own write end, or the reading loop after the kill would wait
      // for ever instead of meeting the end of the pipe.
      close(fds[1]);
      int reported = -1;
      int value = 0;
      if (round % 2 == 0) {
        const int killAfter = std::uniform_int_distribution<int>(1, maxReports)(rng);
        // Reports count from 0, so reported + 1 is how many have arrived: with killAfter 3 the
        // loop takes 0, 1 and 2 and stops.
        while (reported + 1 < killAfter && read(fds[0], &value, sizeof value) == sizeof value) {
          reported = value;
        }
      } else {
        usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, maxPause)(rng)));
      }
      kill(child, SIGKILL);
      // Reports sent but not yet read are still in the pipe and count as acknowledged. The loop
      // ends once the child is gone and its write end has closed.
      while (read(fds[0], &value, sizeof value) == sizeof value)
        reported = value;
      close(fds[0]);
      int status = 0;
      // Waiting ensures the child is gone, and its file locks with it, before the store is
      // reopened. A child that ended by itself had a failed call, and the next check reports its
      // exit code.
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

      ErrorCapture capture;
      auto store = PrefStore::Open(path);
      ASSERT_FALSE(store->IsInMemory());
      // The message is evaluated only when the check fails, and then the list has a front element.
      EXPECT_TRUE(capture.errors.empty()) << "round " << round << ": " << capture.errors.front();
      EXPECT_EQ(store->CurrentTrouble().kind, PrefStore::Trouble::Kind::None) << "round " << round;
      // With nothing reported, reported is -1 and the loop does not run.
      for (int i = 0; i <= reported; ++i) {
        ASSERT_EQ(store->GetInt("n" + std::to_string(i), -1), i)
            << "round " << round << " lost write " << i << " of " << reported;
      }
      if (reported >= 0) {
        // The latest text is the last reported one, or the next if that call also completed.
        const std::string last = store->GetString("last");
        ASSERT_GE(last.size(), 2u);
        const int lastValue = std::atoi(last.c_str() + 1);
        // If 41 was the last report, the text is v41, or v42 when the child died between storing
        // it and reporting it. It cannot be v43, since report 42 would have come first.
        EXPECT_GE(lastValue, reported);
        EXPECT_LE(lastValue, reported + 1);
      }
      for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << "round " << round << ": " << name;
        EXPECT_EQ(name.find(".stale-"), std::string::npos) << "round " << round << ": " << name;
      }
    }
  }
};

TEST_F(KilledWriterTest, AcknowledgedWritesSurviveSigkill) {
  // Twenty rounds end after 1 to 300 reports and twenty after a pause of at most 8 milliseconds.
  KillRounds(40, 300, 8000, 20261222u);
}

// Killed after several checkpoints (one every 1000 log frames, about 500 reports here), around
// which the owner record of the log comes and goes: the log is always taken as the store's own.
TEST_F(KilledWriterTest, AcknowledgedWritesSurviveSigkillAcrossCheckpoints) {
  // At about 500 reports to a checkpoint, 6000 reports span up to some twelve of them. The timed
  // rounds wait at most 0.4 seconds.
  KillRounds(12, 6000, 400000, 20261224u);
}

}  // namespace
