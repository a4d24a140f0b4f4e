/*
 * Puts the preference store on a disk that is full, failing or read-only, or beside a log left by
 * another database, and checks what it reports, what it reads back and what reaches the file. The
 * usual path is to seed a store, switch a fault on through FaultVfs, write, look at the trouble
 * and the waiting writes, switch the fault off, then reopen the path without faults to see what
 * was stored. The fault switches are static state shared by the tests, so the fixture resets them.
 * Crashes are made by copying the files of a store that is still open.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "PrefStoreFixture.h"
#include "engine/PrefStore.h"
#include "support/EventRecorder.h"
#include "support/FaultVfs.h"

// How the store answers a disk that refuses it: full, read-only, a stale log beside the file. The
// faults come from FaultVfs, or from the real file system where chmod can make them.

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;
using Trouble = PrefStore::Trouble;
using TroubleKind = PrefStore::Trouble::Kind;
using TroubleRecorder = EventRecorder<const Trouble&>;

// A store with a saved game, closed cleanly (no log left beside it).
void SeedStore(const std::string& path, const std::string& game, int score = 1234) {
  // A failed ASSERT leaves this helper but not the test that called it. The store closes when the
  // pointer goes out of scope, so a caller may read the file's bytes right after the call.
  auto store = PrefStore::Open(path);
  ASSERT_FALSE(store->IsInMemory());
  ASSERT_TRUE(store->SetString("game", game));
  ASSERT_TRUE(store->SetInt("score", score));
  // The line break makes the later comparison notice text that does not come back exactly as
  // written.
  ASSERT_TRUE(store->SetString("board", "2,4,8\n16"));
}

// The score is a parameter because tests overwrite that key and leave the other two alone: after a
// waiting write of 99 is stored, the call is ExpectSeed(store, "mine", 99).
void ExpectSeed(PrefStore& store, const std::string& game, int score = 1234) {
  EXPECT_EQ(store.GetString("game"), game);
  EXPECT_EQ(store.GetInt("score"), score);
  EXPECT_EQ(store.GetString("board"), "2,4,8\n16");
}

// Takes the first argument of the i-th recorded event. Callers assert the number of events first,
// so that the index exists.
TroubleKind KindOf(const TroubleRecorder& recorder, std::size_t i) {
  return std::get<0>(recorder.raised.at(i)).kind;
}

class PrefStoreTroubleTest : public PrefStoreFixture {
 protected:
  // A failed ASSERT can end a test while a fault is still switched on. Resetting on both sides
  // keeps that fault out of the next test.
  void SetUp() override { FaultVfs::Reset(); }
  void TearDown() override { FaultVfs::Reset(); }

  // The VFS name at the end is what exposes this store to the faults. Stores opened without it
  // work on the same file undisturbed.
  std::unique_ptr<PrefStore> OpenThroughFaults(
      PrefStore::Durability durability = PrefStore::Durability::Normal) {
    return PrefStore::Open(StorePath(), durability, PrefStore::Access::ReadWrite, FaultVfs::kName);
  }
  // Goes past FaultVfs, so a test can see what the file really holds while the store under test
  // still has a fault switched on.
  std::unique_ptr<PrefStore> OpenForReading() {
    return PrefStore::Open(StorePath(), PrefStore::Durability::Normal, PrefStore::Access::ReadOnly);
  }
  // The files a crash of the open store would leave, copied while it is open.
  void CopyAsCrashed(const fs::path& to) const {
    fs::create_directories(to);
    // The empty suffix is the database itself. The log and shared memory belong to SQLite, the
    // owner record to the store. This must run while the store is open, because closing SQLite's
    // last connection normally folds the log into the database and deletes it.
    for (const char* suffix : {"", "-wal", "-shm", "-owner"}) {
      const std::string from = StorePath() + suffix;
      if (fs::exists(from)) {
        fs::copy_file(from, to / (std::string(PrefStore::kFileName) + suffix),
                      fs::copy_options::overwrite_existing);
      }
    }
  }
  // A missing file is no error for fs::remove, so this works whichever of the four files the last
  // close left behind.
  void RemoveStoreFiles() const {
    for (const char* suffix : {"", "-wal", "-shm", "-owner"})
      fs::remove(StorePath() + suffix);
  }
  // The suffix is added to source and target alike: "" restores the database alone, "-owner" the
  // record beside it. Files not named stay as they were, which is how the mixed states of the
  // stale log tests arise.
  void CopyIn(const fs::path& from, const char* suffix) const {
    fs::copy_file(from.string() + suffix, StorePath() + suffix,
                  fs::copy_options::overwrite_existing);
  }
};

TEST_F(PrefStoreTroubleTest, FullDiskAtOpenKeepsTheFileAndItsSave) {
  SeedStore(StorePath(), "mine");
  // The raw bytes are kept because equal values would not prove that the file was left untouched.
  const std::string before = ReadFile(StorePath());

  FaultVfs::SetFull(true);
  auto store = OpenThroughFaults();
  EXPECT_FALSE(store->IsInMemory());
  // Two outcomes are accepted: the store fell back to read-only, or it stayed writable and reports
  // Full. In both it must name a trouble and must not fall back to memory, where the save would be
  // out of sight.
  EXPECT_TRUE(store->IsReadOnly() || store->CurrentTrouble().kind == TroubleKind::Full);
  EXPECT_NE(store->CurrentTrouble().kind, TroubleKind::None);
  EXPECT_FALSE(store->CurrentTrouble().reason.empty());
  ExpectSeed(*store, "mine");
  EXPECT_TRUE(DamagedCopies().empty());
  EXPECT_EQ(ReadFile(StorePath()), before);

  // Play goes on: the write waits and reads back.
  EXPECT_FALSE(store->SetInt("score", 99));
  // The file still holds 1234 here, so 99 can come only from the waiting writes.
  EXPECT_EQ(store->GetInt("score"), 99);
  EXPECT_TRUE(store->HasPending());

  // Space is freed: the store opens read-write again and stores what waited.
  FaultVfs::SetFull(false);
  EXPECT_TRUE(store->RetryPending());
  EXPECT_FALSE(store->IsReadOnly());
  EXPECT_FALSE(store->HasPending());
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::None);
  store.reset();

  auto reopened = PrefStore::Open(StorePath());
  ExpectSeed(*reopened, "mine", 99);
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(PrefStoreTroubleTest, FullDiskFoundByTheFirstWriteLeavesTheStoreWritable) {
  SeedStore(StorePath(), "mine");
  // Another connection keeps the log's shared memory made, so reading needs no new space.
  auto other = PrefStore::Open(StorePath());

  FaultVfs::SetFull(true);
  auto store = OpenThroughFaults();
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_FALSE(store->IsReadOnly());
  // Full is reported before the test has written anything, yet the store is not read-only. The
  // recorder below is attached after this point, so it starts from a store already in trouble.
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::Full);
  ExpectSeed(*store, "mine");

  TroubleRecorder troubles(store->TroubleChanged);
  EXPECT_FALSE(store->SetInt("score", 5));
  EXPECT_EQ(troubles.Count(), 0u);  // still the same trouble
  FaultVfs::SetFull(false);
  // No RetryPending is needed: a write that succeeds takes the waiting ones along. The score of 5
  // refused above is found in the file after reopening, together with this key.
  EXPECT_TRUE(store->SetInt("moves", 1));
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::None);
  ASSERT_EQ(troubles.Count(), 1u);
  EXPECT_EQ(KindOf(troubles, 0), TroubleKind::None);
  store.reset();
  other.reset();

  auto reopened = PrefStore::Open(StorePath());
  ExpectSeed(*reopened, "mine", 5);
  EXPECT_EQ(reopened->GetInt("moves"), 1);
}

TEST_F(PrefStoreTroubleTest, WritesFailingMidPlayWaitAndReachTheFileAfterwards) {
  auto store = OpenThroughFaults();
  ASSERT_EQ(store->CurrentTrouble().kind, TroubleKind::None);
  ASSERT_TRUE(store->SetInt("score", 1));
  ASSERT_TRUE(store->SetString("board", "2"));
  // This key exists so that a delete can be made to wait as well, next to an overwrite and an
  // insert.
  ASSERT_TRUE(store->SetInt("tmp", 1));
  TroubleRecorder troubles(store->TroubleChanged);

  FaultVfs::SetFull(true);
  EXPECT_FALSE(store->SetInt("score", 2));
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::Full);
  EXPECT_NE(store->CurrentTrouble().reason.find("full"), std::string::npos)
      << store->CurrentTrouble().reason;
  EXPECT_FALSE(store->SetString("board", "2,4"));
  EXPECT_FALSE(store->DeleteKey("tmp"));
  {
    // A transaction begun while writes are waiting joins them: its calls return false, but their
    // values are kept.
    PrefStore::Transaction transaction(*store);
    EXPECT_FALSE(store->SetInt("moves", 7));
    EXPECT_FALSE(store->SetInt("coins", 3));
  }
  // Five refused changes (score, board, tmp, moves, coins) raise one event, because the event
  // marks a change of trouble and not a failed write.
  ASSERT_EQ(troubles.Count(), 1u);
  EXPECT_EQ(KindOf(troubles, 0), TroubleKind::Full);

  // The game reads what it wrote.
  EXPECT_TRUE(store->HasPending());
  EXPECT_EQ(store->GetInt("score"), 2);
  EXPECT_EQ(store->GetString("board"), "2,4");
  EXPECT_FALSE(store->HasKey("tmp"));
  EXPECT_EQ(store->GetInt("moves"), 7);
  ASSERT_TRUE(store->Find("coins").has_value());
  std::vector<std::string> keys;
  for (const auto& entry : store->List())
    keys.push_back(entry.key);
  // The list merges the file with what waits: board and score come with their new values, coins
  // and moves are added, tmp is left out although the file still has it, and the keys are in
  // order.
  EXPECT_EQ(keys, (std::vector<std::string>{"board", "coins", "moves", "score"}));

  // The file holds the state from before the disk filled, whole.
  {
    // This reader bypasses the faults and sees the file without the waiting writes: score 1 where
    // the store answers 2, and tmp still present.
    auto reader = OpenForReading();
    EXPECT_FALSE(reader->IsInMemory());
    EXPECT_EQ(reader->GetInt("score"), 1);
    EXPECT_EQ(reader->GetString("board"), "2");
    EXPECT_TRUE(reader->HasKey("tmp"));
    EXPECT_FALSE(reader->HasKey("moves"));
  }

  FaultVfs::SetFull(false);
  // Writing a new key is what flushes the five waiting changes here. The reopened store below must
  // show them as well as this key.
  EXPECT_TRUE(store->SetInt("level", 4));
  EXPECT_FALSE(store->HasPending());
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::None);
  ASSERT_EQ(troubles.Count(), 2u);
  EXPECT_EQ(KindOf(troubles, 1), TroubleKind::None);
  store.reset();

  auto reopened = PrefStore::Open(StorePath());
  EXPECT_EQ(reopened->GetInt("score"), 2);
  EXPECT_EQ(reopened->GetString("board"), "2,4");
  EXPECT_FALSE(reopened->HasKey("tmp"));
  EXPECT_EQ(reopened->GetInt("moves"), 7);
  EXPECT_EQ(reopened->GetInt("coins"), 3);
  EXPECT_EQ(reopened->GetInt("level"), 4);
}

TEST_F(PrefStoreTroubleTest, DeleteAllThatWaitsHidesTheFileUntilStored) {
  auto store = OpenThroughFaults();
  ASSERT_TRUE(store->SetInt("a", 1));
  ASSERT_TRUE(store->SetInt("b", 2));
  FaultVfs::SetFull(true);
  EXPECT_FALSE(store->DeleteAll());
  // The order of waiting changes counts: this key is written after DeleteAll and must survive it,
  // both while waiting and once stored.
  EXPECT_FALSE(store->SetInt("c", 3));
  EXPECT_FALSE(store->HasKey("a"));
  // The file still holds 2 for this key. The default of -1 shows that the waiting DeleteAll hides
  // the file's value.
  EXPECT_EQ(store->GetInt("b", -1), -1);
  ASSERT_EQ(store->List().size(), 1u);
  EXPECT_EQ(store->List()[0].key, "c");
  FaultVfs::SetFull(false);
  EXPECT_TRUE(store->RetryPending());
  store.reset();
  auto reopened = PrefStore::Open(StorePath());
  ASSERT_EQ(reopened->List().size(), 1u);
  EXPECT_EQ(reopened->GetInt("c"), 3);
}

TEST_F(PrefStoreTroubleTest, FailedCommitRollsBackAndTheTransactionWaitsWhole) {
  // With full durability the commit syncs the log, which gives the test a sync to fail. At
  // SQLite's normal level in WAL mode a commit does not sync.
  auto store = OpenThroughFaults(PrefStore::Durability::Full);
  ASSERT_TRUE(store->SetInt("x", 0));
  ASSERT_TRUE(store->SetInt("y", 0));
  TroubleRecorder troubles(store->TroubleChanged);
  FaultVfs::FailAt(FaultVfs::Op::Sync, 1);  // the commit's sync
  {
    PrefStore::Transaction transaction(*store);
    // Both writes succeed, since the fault strikes when the transaction commits at the end of its
    // scope. True inside a transaction therefore does not yet mean stored; HasPending and the
    // trouble tell afterwards.
    EXPECT_TRUE(store->SetInt("x", 1));
    EXPECT_TRUE(store->SetInt("y", 1));
  }
  EXPECT_EQ(FaultVfs::Faults(), 1);
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::Io);
  EXPECT_TRUE(store->HasPending());
  EXPECT_EQ(store->GetInt("x"), 1);
  EXPECT_EQ(store->GetInt("y"), 1);
  {
    auto reader = OpenForReading();
    // The two values are compared with each other and not with a number: what matters is that a
    // reader finds the pair whole, never one key changed without the other.
    EXPECT_EQ(reader->GetInt("x"), reader->GetInt("y"));
  }
  EXPECT_TRUE(store->RetryPending());
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::None);
  // One event for the Io trouble and one for its end.
  EXPECT_EQ(troubles.Count(), 2u);
  store.reset();
  auto reopened = PrefStore::Open(StorePath());
  EXPECT_EQ(reopened->GetInt("x"), 1);
  EXPECT_EQ(reopened->GetInt("y"), 1);
}

TEST_F(PrefStoreTroubleTest, WriteFailingInsideATransactionUndoesItAndTheRestWaits) {
  auto store = OpenThroughFaults();
  ASSERT_TRUE(store->SetInt("first", 0));
  ASSERT_TRUE(store->SetInt("last", 0));
  TroubleRecorder troubles(store->TroubleChanged);
  // Larger than the page cache, so SQLite spills pages to the log before the commit; one of
  // those writes fails.
  const std::string chunk(100000, 'x');
  // The forty chunks come to 4,000,000 bytes, some 977 pages of 4096 bytes. Which call meets the
  // failing write depends on when SQLite starts to spill, so the test asks only that at least one
  // was refused.
  int refused = 0;
  {
    PrefStore::Transaction transaction(*store);
    // Accepted before the fault is set. It must be undone in the file with the rest and still be
    // among the waiting writes, which the checks on this key below confirm.
    EXPECT_TRUE(store->SetInt("first", 1));
    FaultVfs::FailAt(FaultVfs::Op::Write, 20);
    for (int i = 0; i < 40; ++i) {
      if (!store->SetString("chunk" + std::to_string(i), chunk)) ++refused;
    }
    EXPECT_FALSE(store->SetInt("last", 1));  // the transaction is lost: nothing more goes in
  }
  EXPECT_EQ(FaultVfs::Faults(), 1);
  EXPECT_GT(refused, 0);
  EXPECT_TRUE(store->HasPending());
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::Io);
  // The refused chunks and the refused last write belong to one failure and raise a single event.
  ASSERT_EQ(troubles.Count(), 1u);
  EXPECT_EQ(store->GetInt("first"), 1);
  EXPECT_EQ(store->GetInt("last"), 1);
  // Chunk 39 was written after the failure and chunk0 at the start. Finding both after the retry
  // shows that the whole transaction waited, not just the part that was refused.
  EXPECT_EQ(store->GetString("chunk39"), chunk);
  {
    // Not a write of the transaction reached the file, not even those before the failure.
    auto reader = OpenForReading();
    EXPECT_EQ(reader->GetInt("first"), 0);
    EXPECT_EQ(reader->GetInt("last"), 0);
    EXPECT_FALSE(reader->HasKey("chunk0"));
  }
  EXPECT_TRUE(store->RetryPending());
  EXPECT_EQ(troubles.Count(), 2u);
  store.reset();
  auto reopened = PrefStore::Open(StorePath());
  EXPECT_EQ(reopened->GetInt("first"), 1);
  EXPECT_EQ(reopened->GetInt("last"), 1);
  EXPECT_EQ(reopened->GetString("chunk0"), chunk);
  EXPECT_EQ(reopened->GetString("chunk39"), chunk);
}

TEST_F(PrefStoreTroubleTest, WriteTheFileRefusesIsNotKept) {
  auto store = PrefStore::Open(StorePath());
  ASSERT_TRUE(store->SetInt("a", 0));
  {
    // A trigger from another program: a refusal by the file's rules, not a failing disk.
    sqlite3* db = nullptr;
    // A second connection to the same file adds the trigger while the store stays open, so the
    // store meets the rule on its next insert.
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'bad' "
                           "BEGIN SELECT RAISE(ABORT, 'no'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  TroubleRecorder troubles(store->TroubleChanged);
  EXPECT_FALSE(store->SetInt("bad", 1));
  // Unlike a write that met a full disk, this one is dropped and does not read back. Kept waiting,
  // it would be refused again on every retry.
  EXPECT_FALSE(store->HasKey("bad"));
  EXPECT_FALSE(store->HasPending());
  EXPECT_TRUE(store->SetInt("good", 1));
  {
    PrefStore::Transaction transaction(*store);
    EXPECT_TRUE(store->SetInt("a", 1));
    EXPECT_FALSE(store->SetInt("bad", 2));
    // A key the trigger would allow is refused too, because the transaction was already lost with
    // the write before it. The same key goes in once the transaction has ended.
    EXPECT_FALSE(store->SetInt("c", 3));
    EXPECT_FALSE(store->HasKey("c"));
  }
  EXPECT_FALSE(store->HasPending());
  // The write of 1 had returned true, but it is rolled back with its transaction and does not
  // wait, so the value from before is read.
  EXPECT_EQ(store->GetInt("a"), 0);
  EXPECT_FALSE(store->HasKey("c"));
  // A refusal by the file's own rules is not a trouble of the disk: no event is raised and the
  // kind stays None.
  EXPECT_EQ(troubles.Count(), 0u);
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::None);
  EXPECT_TRUE(store->SetInt("c", 3));
}

// Read-only files and directories, as FaultVfs makes them (root ignores chmod).
enum class Refusal { File, Directory };

// GoogleTest finds this function by argument lookup and uses it to print the parameter in its
// messages.
void PrintTo(Refusal refusal, std::ostream* os) {
  *os << (refusal == Refusal::File ? "read-only files" : "read-only directories");
}

class PrefStoreReadOnlyTest : public PrefStoreTroubleTest,
                              public testing::WithParamInterface<Refusal> {
 protected:
  // Both directions go through one function, so a test lifts the same refusal it imposed.
  static void Refuse(Refusal refusal, bool on) {
    if (refusal == Refusal::File) {
      FaultVfs::SetReadOnlyFiles(on);
    } else {
      FaultVfs::SetReadOnlyDirectories(on);
    }
  }
};

TEST_P(PrefStoreReadOnlyTest, ReadableStoreOpensReadOnlyAndKeepsTheSave) {
  SeedStore(StorePath(), "mine");
  const std::string before = ReadFile(StorePath());
  Refuse(GetParam(), true);

  auto store = OpenThroughFaults();
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_TRUE(store->IsReadOnly());
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::ReadOnly);
  ExpectSeed(*store, "mine");
  EXPECT_TRUE(DamagedCopies().empty());

  EXPECT_FALSE(store->SetInt("score", 7));
  EXPECT_EQ(store->GetInt("score"), 7);
  // A retry that is still refused must change nothing: the store stays read-only and the file
  // keeps its bytes.
  EXPECT_FALSE(store->RetryPending());  // still refused
  EXPECT_TRUE(store->IsReadOnly());
  EXPECT_EQ(ReadFile(StorePath()), before);

  // Writable again: the retry reopens the file read-write and stores what waited.
  Refuse(GetParam(), false);
  EXPECT_TRUE(store->RetryPending());
  EXPECT_FALSE(store->IsReadOnly());
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::None);
  EXPECT_TRUE(store->SetInt("moves", 2));
  store.reset();
  auto reopened = PrefStore::Open(StorePath());
  ExpectSeed(*reopened, "mine", 7);
  EXPECT_EQ(reopened->GetInt("moves"), 2);
}

TEST_P(PrefStoreReadOnlyTest, MissingStoreThatCannotBeCreatedLivesInMemory) {
  // No store was seeded, so the open has to create the file. Read-only files do not hinder that,
  // read-only directories do, and the test splits on this below.
  Refuse(GetParam(), true);
  auto store = OpenThroughFaults();
  if (GetParam() == Refusal::File) {
    // Only existing files are read-only: a new one is created as usual.
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::None);
    return;
  }
  EXPECT_TRUE(store->IsInMemory());
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::InMemory);
  // In memory a write succeeds and returns true, whereas a read-only store returns false and keeps
  // the value waiting. Nothing may appear at the path.
  EXPECT_TRUE(store->SetInt("k", 1));
  EXPECT_EQ(store->GetInt("k"), 1);
  EXPECT_FALSE(fs::exists(StorePath()));
}

INSTANTIATE_TEST_SUITE_P(Refusals, PrefStoreReadOnlyTest,
                         testing::Values(Refusal::File, Refusal::Directory),
                         [](const testing::TestParamInfo<Refusal>& p) {
                           // The returned text becomes the end of the test's name, so it may hold
                           // only letters, digits and underscores.
                           return p.param == Refusal::File ? "File" : "Directory";
                         });

// Runs check as a user that chmod binds: directly when not root, else in a child process that
// dropped to nobody, the directory given to it. What check returns is what it found wrong; nullopt
// when it could not run.
std::optional<std::string> RunUnprivileged(const fs::path& dir,
                                           const std::function<std::string()>& check) {
  // Permission bits do not bind root, so a root process would see no refusal. For other users the
  // check runs in this process.
  if (geteuid() != 0) return check();
  constexpr uid_t kNobody = 65534;
  // The child must own the directory and its contents, or it could fail for lack of access rather
  // than because of the mode under test. lchown changes a symbolic link itself and not its target.
  if (lchown(dir.c_str(), kNobody, kNobody) != 0) return std::nullopt;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return std::nullopt;
  }
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(fds[0]);
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. Exit code 99 is kept for a failed drop, which the parent turns into nullopt.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
    const std::string found = check();
    const ssize_t written = write(fds[1], found.data(), found.size());
    // _exit ends the forked copy without running the exit handlers or flushing the output buffers
    // it inherited from the test program. Code 98 says that the findings were not written in full.
    _exit(written == static_cast<ssize_t>(found.size()) ? 0 : 98);
  }
  // The parent must close its own write end. While it is open, read would not report the end of
  // the data and the loop below would wait forever.
  close(fds[1]);
  std::string found;
  char buffer[512];
  ssize_t n = 0;
  // The pipe is drained before waitpid. In the other order a child with more to say than the pipe
  // holds would block in write while the parent waits for it.
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    found.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 99) return std::nullopt;
  if (WEXITSTATUS(status) != 0)
    return "the check could not report (exit " + std::to_string(WEXITSTATUS(status)) + ")";
  return found;
}

// The store a user cannot write, seen by that user: read-only, the save intact, nothing moved.
std::string CheckReadOnlyStore(const std::string& path, const fs::path& dir) {
  // Findings are collected as text because this may run in a forked child, where a failed
  // GoogleTest check would not reach the parent. An empty result means that the checks passed.
  std::string wrong;
  // Adds a finding and goes on, so one run can report several, for example "in memory; not
  // read-only; ".
  auto expect = [&wrong](bool ok, const std::string& what) {
    if (!ok) wrong += what + "; ";
  };
  auto store = PrefStore::Open(path);
  expect(!store->IsInMemory(), "in memory");
  expect(store->IsReadOnly(), "not read-only");
  expect(store->CurrentTrouble().kind == TroubleKind::ReadOnly,
         "trouble is not ReadOnly: " + store->CurrentTrouble().reason);
  expect(store->GetString("game") == "mine", "the save is not read");
  expect(store->GetInt("score") == 1234, "the score is not read");
  expect(!store->SetInt("score", 1), "a write went through");
  expect(store->GetInt("score") == 1, "the waiting write does not read back");
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    expect(name.find(".damaged-") == std::string::npos, "moved aside: " + name);
  }
  return wrong;
}

TEST_F(PrefStoreTroubleTest, ChmodReadOnlyFileOpensReadOnly) {
  SeedStore(StorePath(), "mine");
  ASSERT_EQ(chmod(StorePath().c_str(), 0444), 0);
  const auto found = RunUnprivileged(m_dir, [&] { return CheckReadOnlyStore(StorePath(), m_dir); });
  if (!found) GTEST_SKIP() << "running as root and cannot drop to an unprivileged user";
  EXPECT_EQ(*found, "");
  chmod(StorePath().c_str(), 0644);
  auto reopened = PrefStore::Open(StorePath());
  ExpectSeed(*reopened, "mine");
}

TEST_F(PrefStoreTroubleTest, ChmodReadOnlyDirectoryOpensReadOnly) {
  SeedStore(StorePath(), "mine");
  ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
  const auto found = RunUnprivileged(m_dir, [&] { return CheckReadOnlyStore(StorePath(), m_dir); });
  // The mode is put back before the skip below can return, so the directory is writable again on
  // either path.
  chmod(m_dir.c_str(), 0755);
  if (!found) GTEST_SKIP() << "running as root and cannot drop to an unprivileged user";
  EXPECT_EQ(*found, "");
  auto reopened = PrefStore::Open(StorePath());
  ExpectSeed(*reopened, "mine");
}

TEST_F(PrefStoreTroubleTest, SharedMemoryThatIsADirectoryOpensReadOnly) {
  SeedStore(StorePath(), "mine");
  // SQLite cannot open a directory as its shared memory file. This brings about the refusal on the
  // real file system even for root, whom the chmod tests must first turn into another user.
  fs::create_directories(StorePath() + "-shm");
  auto store = PrefStore::Open(StorePath());
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_TRUE(store->IsReadOnly());
  EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::ReadOnly);
  ExpectSeed(*store, "mine");
  EXPECT_FALSE(store->SetInt("score", 3));
  EXPECT_EQ(store->GetInt("score"), 3);
  store.reset();
  EXPECT_TRUE(DamagedCopies().empty());
  EXPECT_TRUE(fs::is_directory(StorePath() + "-shm"));

  // With the obstacle gone the same file opens read-write. The seed score is back because the
  // waiting 3 went with the store closed above.
  fs::remove(StorePath() + "-shm");
  auto reopened = PrefStore::Open(StorePath());
  EXPECT_FALSE(reopened->IsReadOnly());
  ExpectSeed(*reopened, "mine");
}

// The read-only access of the commands that only look.
TEST_F(PrefStoreTroubleTest, ReadOnlyAccessNeverWritesMovesOrCreates) {
  SeedStore(StorePath(), "mine");
  const auto names = Names();
  const std::string before = ReadFile(StorePath());
  {
    auto store = OpenForReading();
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_TRUE(store->IsReadOnly());
    EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::ReadOnly);
    ExpectSeed(*store, "mine");
    EXPECT_FALSE(store->SetInt("score", 1));
    EXPECT_EQ(store->GetInt("score"), 1);
    EXPECT_FALSE(store->RetryPending());
    // The names are compared while the reader is still open, too: a log or shared memory file made
    // for reading could be gone again after the close.
    EXPECT_EQ(Names(), names);
  }
  EXPECT_EQ(Names(), names);
  EXPECT_EQ(ReadFile(StorePath()), before);
}

TEST_F(PrefStoreTroubleTest, ReadOnlyAccessLeavesDamageAndAbsenceAlone) {
  {
    // Absence comes first: a read-only open of an empty directory answers from memory and must not
    // create the file it was asked for.
    auto store = OpenForReading();
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::InMemory);
    EXPECT_TRUE(store->List().empty());
  }
  EXPECT_TRUE(Names().empty());

  WriteFile(StorePath(), "this is not a database, just some garbage text\n");
  {
    auto store = OpenForReading();
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(store->IsReadOnly());
    EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::InMemory);
    EXPECT_TRUE(store->List().empty());
  }
  // The unreadable file stays under its own name, with no copy set aside and no log beside it.
  EXPECT_EQ(Names(), (std::set<std::string>{PrefStore::kFileName}));
  EXPECT_EQ(ReadFile(StorePath()), "this is not a database, just some garbage text\n");
}

TEST_F(PrefStoreTroubleTest, ReadOnlyAccessSeesTheCommitsOfALiveStore) {
  auto live = PrefStore::Open(StorePath());
  ASSERT_TRUE(live->SetString("game", "live"));
  ASSERT_TRUE(live->SetInt("score", 5));
  const auto names = Names();
  // The live store is still open, so its commits may sit in the log alone. The reader has to take
  // the log into account without adding a file.
  auto reader = OpenForReading();
  EXPECT_EQ(reader->GetString("game"), "live");
  EXPECT_EQ(reader->GetInt("score"), 5);
  EXPECT_EQ(Names(), names);
}

// Stale logs: a restored database beside the log of the store that was there before.
class PrefStoreStaleLogTest : public PrefStoreTroubleTest {
 protected:
  // Game A crashed at the store's path: its database, log, shared memory and owner record as
  // the crash left them, and the log's bytes.
  std::string CrashGameA() {
    const fs::path crashed = m_dir / "crashed";
    {
      auto a = PrefStore::Open(StorePath());
      // EXPECT is used since an ASSERT, which returns without a value, does not compile in a
      // function that returns a string.
      EXPECT_TRUE(a->SetString("game", "A"));
      EXPECT_TRUE(a->SetInt("score", 111));
      CopyAsCrashed(crashed);
    }
    // The close at the end of the scope above has tidied the store's files. They are removed and
    // the crashed copies put in their place.
    RemoveStoreFiles();
    for (const char* suffix : {"", "-wal", "-shm", "-owner"}) {
      const fs::path from = crashed / (std::string(PrefStore::kFileName) + suffix);
      if (fs::exists(from)) fs::copy_file(from, StorePath() + suffix);
    }
    fs::remove_all(crashed);
    // One log frame is a 24-byte header and a 4096-byte page, so a log above this size can hold a
    // page of game A to be replayed by mistake.
    EXPECT_GT(fs::file_size(StorePath() + "-wal"), 4096u);
    return ReadFile(StorePath() + "-wal");
  }
  // Game B, saved and closed cleanly in a directory of its own.
  fs::path SaveGameB() {
    const fs::path dir = m_dir / "backup";
    SeedStore(PrefStore::PathIn(dir.string()), "B");
    return dir / PrefStore::kFileName;
  }
  void ExpectLogSetAside(const std::string& log) {
    const auto stale = WithPrefix("-wal.stale-");
    ASSERT_EQ(stale.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print two binary logs.
    EXPECT_TRUE(ReadFile(stale[0]) == log);
    // The store may have begun a new log under the usual name; it just must not be the old one.
    EXPECT_FALSE(fs::exists(StorePath() + "-wal") && ReadFile(StorePath() + "-wal") == log);
  }
  void ExpectGameBAndHealthy() {
    auto store = PrefStore::Open(StorePath());
    ExpectSeed(*store, "B");
    EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::None);
    EXPECT_FALSE(store->IsReadOnly());
    EXPECT_TRUE(DamagedCopies().empty());
  }
};

TEST_F(PrefStoreStaleLogTest, RestoredDatabaseDoesNotShowTheOldLog) {
  const std::string log = CrashGameA();
  const fs::path b = SaveGameB();
  // Game B's database now lies beside the log, shared memory and owner record of game A.
  CopyIn(b, "");  // only the database is restored
  {
    ErrorCapture capture;
    auto store = PrefStore::Open(StorePath());
    ExpectSeed(*store, "B");
    EXPECT_FALSE(capture.errors.empty());  // the stale log is reported
    EXPECT_EQ(store->CurrentTrouble().kind, TroubleKind::None);
    EXPECT_TRUE(store->SetInt("after", 1));
  }
  ExpectLogSetAside(log);
  // The second open must be silent: the stale log was set aside once and is not reported again.
  ErrorCapture second;
  ExpectGameBAndHealthy();
  EXPECT_TRUE(second.errors.empty());
}

TEST_F(PrefStoreStaleLogTest, RestoredDatabaseWithItsOwnerRecordDoesNotShowTheOldLog) {
  const std::string log = CrashGameA();
  const fs::path b = SaveGameB();
  CopyIn(b, "");
  // Database and record now both come from game B, and the log of game A must still be recognised
  // as foreign.
  CopyIn(b, "-owner");  // a backup of the whole directory, restored over it
  {
    auto store = PrefStore::Open(StorePath());
    ExpectSeed(*store, "B");
  }
  ExpectLogSetAside(log);
  ExpectGameBAndHealthy();
}

TEST_F(PrefStoreStaleLogTest, LogOfAnotherPageSizeIsNotReplayed) {
  const std::string log = CrashGameA();
  fs::remove(StorePath() + "-owner");  // no record: the page size alone tells
  const fs::path other = m_dir / "large-pages.sqlite3";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  // The page size has to be set before the table is made, since a database with content keeps its
  // size. char(10) is the line break that ExpectSeed looks for in the board.
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA page_size = 8192;"
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK "
                         "(typeof(value) IN ('integer', 'text'))) WITHOUT ROWID;"
                         "INSERT INTO prefs VALUES ('game', 'B'), ('score', 1234),"
                         " ('board', '2,4,8' || char(10) || '16');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  fs::copy_file(other, StorePath(), fs::copy_options::overwrite_existing);
  {
    auto store = PrefStore::Open(StorePath());
    ExpectSeed(*store, "B");
  }
  ExpectLogSetAside(log);
  ExpectGameBAndHealthy();
}

TEST_F(PrefStoreStaleLogTest, TheStoresOwnLogIsReplayedAfterACrash) {
  // The counterpart of the restore tests: the same crash with nothing replaced, so the log must be
  // replayed and neither reported nor set aside.
  CrashGameA();
  ErrorCapture capture;
  auto store = PrefStore::Open(StorePath());
  EXPECT_EQ(store->GetString("game"), "A");
  EXPECT_EQ(store->GetInt("score"), 111);
  EXPECT_TRUE(capture.errors.empty());
  EXPECT_TRUE(WithPrefix("-wal.stale-").empty());
}

TEST_F(PrefStoreStaleLogTest, CheckpointsKeepTheLogBoundedAndTheCrashedLogOwned) {
  auto store = PrefStore::Open(StorePath());
  // At one frame or more per commit, 2600 commits would need over 2600 * 4120 = 10,712,000 bytes
  // without checkpoints. The limit below is 1001 frames and the 32-byte header, 4,124,152 bytes.
  for (int i = 0; i < 2600; ++i)
    ASSERT_TRUE(store->SetInt("n" + std::to_string(i % 300), i));
  // The store checkpoints in place of SQLite's automatic checkpoint.
  EXPECT_LT(fs::file_size(StorePath() + "-wal"), 1001u * (4096 + 24) + 32);
  EXPECT_TRUE(fs::exists(StorePath() + "-owner"));
  const fs::path crashed = m_dir / "crashed";
  CopyAsCrashed(crashed);
  store.reset();

  ErrorCapture capture;
  auto reopened = PrefStore::Open(PrefStore::PathIn(crashed.string()));
  // Keys repeat every 300 writes. The last write, 2599, went to n199 (2599 % 300), and the last to
  // n0 was 2400. Finding both shows that the log was accepted after checkpoints had restarted it.
  EXPECT_EQ(reopened->GetInt("n199"), 2599);
  EXPECT_EQ(reopened->GetInt("n0"), 2400);
  EXPECT_TRUE(capture.errors.empty());
  for (const auto& entry : fs::directory_iterator(crashed))
    EXPECT_EQ(entry.path().filename().string().find(".stale-"), std::string::npos);
}

TEST_F(PrefStoreStaleLogTest, WithoutAnOwnerRecordTheLogIsTrusted) {
  CrashGameA();
  fs::remove(StorePath() + "-owner");  // a store written before the record existed
  // A missing record is no proof of a foreign log, and here the page sizes agree as well, so the
  // log is replayed. With differing page sizes it is set aside.
  auto store = PrefStore::Open(StorePath());
  EXPECT_EQ(store->GetString("game"), "A");
  EXPECT_TRUE(WithPrefix("-wal.stale-").empty());
}

TEST_F(PrefStoreStaleLogTest, ReadOnlyAccessReadsTheDatabaseAloneAndMovesNothing) {
  const std::string log = CrashGameA();
  CopyIn(SaveGameB(), "");
  const auto names = Names();
  {
    // Reading must leave out the foreign log without renaming it, which is what a read-write open
    // does with it.
    auto store = OpenForReading();
    ExpectSeed(*store, "B");
  }
  EXPECT_EQ(Names(), names);
  EXPECT_TRUE(ReadFile(StorePath() + "-wal") == log);
}

}  // namespace
