#pragma once

#include <cstddef>
#include <string>

struct sqlite3;
struct sqlite3_file;

namespace engine {

// Reads the bytes of a SQLite database file for the save store's own checks (the header, the
// owner record's hash) without a file descriptor of the store's own. Closing any descriptor of a
// file drops every POSIX lock the process holds on it, and SQLite holds such locks on the
// database file while a connection is open (https://www.sqlite.org/howtocorrupt.html, section
// 2.2): so the bytes are read through the open connection's handle (SQLITE_FCNTL_FILE_POINTER),
// or through a read-only connection opened for the purpose, which reads nothing by itself and
// whose handle SQLite keeps open while other connections of the process hold locks.
class DatabaseFile {
 public:
  // Through connection's main file when it is given, else through a connection of its own.
  explicit DatabaseFile(const std::string& path, sqlite3* connection = nullptr);
  ~DatabaseFile();
  DatabaseFile(const DatabaseFile&) = delete;
  DatabaseFile& operator=(const DatabaseFile&) = delete;

  bool IsOpen() const { return m_file != nullptr; }
  // Why it is not open.
  const std::string& Error() const { return m_error; }
  // The file's size in bytes; -1 when unknown.
  long long Size();
  // Up to size bytes at offset into out (fewer at the end of the file); false on an I/O error.
  bool Read(long long offset, std::size_t size, std::string& out);

 private:
  sqlite3* m_own = nullptr;
  sqlite3_file* m_file = nullptr;
  std::string m_error;
};

}  // namespace engine
