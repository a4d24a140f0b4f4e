/*
 * Reads raw bytes of a database through SQLite's own file handle, taken from the caller's
 * connection or from a read-only one opened here. The constructor sets either m_file or m_error. A
 * borrowed connection must stay open while this object is used, since the destructor closes only
 * its own.
 */
#include "engine/DatabaseFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>

namespace engine {

DatabaseFile::DatabaseFile(const std::string& path, sqlite3* connection) {
  sqlite3* db = connection;
  if (db == nullptr) {
    const int rc = sqlite3_open_v2(path.c_str(), &m_own, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
      // A failed open can still leave a connection, which holds the message and has to be closed.
      m_error = m_own != nullptr ? sqlite3_errmsg(m_own) : sqlite3_errstr(rc);
      sqlite3_close_v2(m_own);
      m_own = nullptr;
      return;
    }
    db = m_own;
  }
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
      file != nullptr && file->pMethods != nullptr) {
    m_file = file;
  } else {
    m_error = "no file handle";
  }
}

DatabaseFile::~DatabaseFile() {
  if (m_own != nullptr) sqlite3_close_v2(m_own);
}

long long DatabaseFile::Size() {
  sqlite3_int64 size = 0;
  if (m_file == nullptr || m_file->pMethods->xFileSize(m_file, &size) != SQLITE_OK) return -1;
  return size;
}

bool DatabaseFile::Read(long long offset, std::size_t size, std::string& out) {
  out.clear();
  const long long total = Size();
  if (total < 0) return false;
  if (offset >= total) return true;
  // Asking for 100 bytes at offset 4090 of a 4096-byte file gives 6. INT_MAX caps the amount
  // because xRead takes an int.
  const auto amount = static_cast<std::size_t>(
      std::min<long long>({static_cast<long long>(size), total - offset, INT_MAX}));
  out.resize(amount);
  const int rc = m_file->pMethods->xRead(m_file, out.data(), static_cast<int>(amount), offset);
  if (rc == SQLITE_IOERR_SHORT_READ) return true;  // the file shrank: the rest reads as zeros
  if (rc != SQLITE_OK) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace engine
