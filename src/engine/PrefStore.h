#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The save store: integers and texts under text keys, written through to SQLite on every call so
// that nothing acknowledged is lost when the process dies. The world owns the one store of a run;
// the prefs command opens its own. A key holds one kind at a time: reading it as the other kind
// gives the caller's default, as does a missing key. A damaged store file is moved aside (kept for
// inspection) and replaced by a fresh one; when not even that works the store lives in memory and
// says so through IsInMemory(). Every failure is logged, none is thrown.
class PrefStore {
 public:
  enum class Kind { Int, Text };

  struct Entry {
    std::string key;
    Kind kind = Kind::Int;
    int intValue = 0;
    std::string textValue;
  };

  // How hard a write is pushed to the disk before it returns. Normal (the default) survives the
  // process being killed at any moment; Full also survives power loss, at one fsync per write.
  enum class Durability { Normal, Full };

  static constexpr const char* kFileName = "prefs.sqlite3";
  // The store file inside a data directory.
  static std::string PathIn(const std::string& dataDir);

  // path may be ":memory:". Never fails: see the class comment.
  static std::unique_ptr<PrefStore> Open(const std::string& path,
                                         Durability durability = Durability::Normal);

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore();

  int GetInt(std::string_view key, int def = 0);
  std::string GetString(std::string_view key, const std::string& def = "");
  // Writes return false (and log) when the value could not be stored.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // The entry under key with its kind, or nullopt when absent.
  std::optional<Entry> Find(std::string_view key);
  // Every entry, ordered by key.
  std::vector<Entry> List();

  // Joins the writes made while it lives into one commit, so that after a crash either all of
  // them are in the store or none is; a transaction opened inside another joins the outer one.
  class Transaction {
   public:
    explicit Transaction(PrefStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    PrefStore& m_store;
  };

  // Writes and deletes carried out since the store opened.
  uint64_t WriteCount() const { return m_writes; }

  // The file actually in use (":memory:" after a fallback).
  const std::string& Path() const { return m_path; }
  bool IsInMemory() const { return m_inMemory; }

 private:
  class Statement;

  PrefStore() = default;
  // Opens and prepares a store at path; false leaves the store closed.
  bool OpenAt(const std::string& path, Durability durability, std::string& error, int& code);
  void Close();
  bool Run(sqlite3_stmt* statement, std::string_view what);
  static Entry ReadEntry(sqlite3_stmt* statement, std::string key, int valueColumn);
  void LogFailure(std::string_view what) const;

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_get = nullptr;
  sqlite3_stmt* m_set = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  sqlite3_stmt* m_deleteAll = nullptr;
  sqlite3_stmt* m_list = nullptr;
  std::string m_path;
  bool m_inMemory = false;
  int m_transactionDepth = 0;
  uint64_t m_writes = 0;
};

}  // namespace engine
