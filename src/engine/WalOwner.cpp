/*
 * Decides whether a write-ahead log may be replayed into the database it lies beside, by comparing
 * both with a small text record. Record hashes the database, reads the log's salts and puts the
 * record in place by a rename; Inspect gathers the same facts again and compares them, cheapest
 * first, so the whole database is read only when everything else agrees. No state is kept in
 * memory between calls: the files are all that the methods share. The caller must therefore drop
 * the record with Forget before the database changes and call Record again afterwards.
 */
#include "engine/WalOwner.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/DatabaseFile.h"

namespace engine {
namespace {

// The WAL header (https://www.sqlite.org/fileformat2.html#walformat): magic, format version, page
// size, checkpoint sequence, two salts, two checksums of the first 24 bytes; 32-bit big-endian.
constexpr std::uint32_t kMagicLittleEndian = 0x377f0682;  // checksums over little-endian words
constexpr std::uint32_t kMagicBigEndian = 0x377f0683;     // checksums over big-endian words
constexpr std::uint32_t kWalVersion = 3007000;
constexpr std::size_t kWalHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::size_t kDbHeaderSize = 100;
// First line of the record; with any other first line the record is treated as absent. The array's
// sizeof includes the NUL, so sizeof - 1 is both the length of the text and the index of the
// newline after it.
constexpr char kRecordTag[] = "upmerge-prefs-owner 2";

// Each byte is widened to unsigned 32 bits before the shift: promoted to int instead, a byte of
// 0x80 or more would not fit when shifted by 24.
std::uint32_t BigEndian32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
         std::uint32_t{p[3]};
}

std::uint32_t LittleEndian32(const unsigned char* p) {
  return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 |
         std::uint32_t{p[0]};
}

// Up to size bytes from the start of the file; fewer when it is shorter, none when unreadable.
std::string ReadPrefix(const std::string& path, std::size_t size) {
  std::string bytes(size, '\0');
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  // The string is cut to the bytes that arrived, so callers judge a short or failed read by size()
  // alone.
  bytes.resize(std::fread(bytes.data(), 1, size, file));
  std::fclose(file);
  return bytes;
}

// The salts of a log whose header SQLite accepts, which change whenever the log starts over; false
// when there is no such header.
struct LogHeader {
  std::uint32_t pageSize = 0;
  std::uint32_t version = 0;
  std::uint32_t salt1 = 0;
  std::uint32_t salt2 = 0;
};

// The contents of out count only when the result is true, since pageSize is stored before its
// range check. The version is handed on unchecked; Inspect judges it.
bool ReadLogHeader(const std::string& wal, LogHeader& out) {
  const std::string header = ReadPrefix(wal, kWalHeaderSize);
  if (header.size() < kWalHeaderSize) return false;
  const auto* h = reinterpret_cast<const unsigned char*>(header.data());
  const std::uint32_t magic = BigEndian32(h);
  if (magic != kMagicLittleEndian && magic != kMagicBigEndian) return false;
  const bool bigEndian = magic == kMagicBigEndian;
  std::uint32_t s0 = 0;
  std::uint32_t s1 = 0;
  // Two running sums, each fed by the other, over three pairs of words; unsigned wraparound is
  // part of the algorithm. Words 1, 2, 3, 4 give s0 = 1 and s1 = 2 + 1 = 3, then s0 = 1 + 3 + 3 =
  // 7 and s1 = 3 + 4 + 7 = 14.
  for (std::size_t i = 0; i < 24; i += 8) {
    s0 += (bigEndian ? BigEndian32(h + i) : LittleEndian32(h + i)) + s1;
    s1 += (bigEndian ? BigEndian32(h + i + 4) : LittleEndian32(h + i + 4)) + s0;
  }
  // The stored sums are big-endian in either case; the magic only selects how the summed words are
  // read.
  if (s0 != BigEndian32(h + 24) || s1 != BigEndian32(h + 28)) return false;
  out.pageSize = BigEndian32(h + 8);
  // n & (n - 1) is 0 only for a power of two once zero is excluded: 4096 & 4095 is 0, 1000 & 999
  // is 992.
  if (out.pageSize < 512 || out.pageSize > 65536 || (out.pageSize & (out.pageSize - 1)) != 0) {
    return false;
  }
  out.version = BigEndian32(h + 4);
  out.salt1 = BigEndian32(h + 16);
  out.salt2 = BigEndian32(h + 20);
  return true;
}

// ok stays false until the whole file has been read, so a partial hash is never taken for a real
// one.
struct FileDigest {
  bool ok = false;
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
};

// FNV-1a over every byte: not against an adversary, only to tell one file's content from another.
FileDigest Digest(const std::string& path, sqlite3* connection) {
  FileDigest digest;
  DatabaseFile file(path, connection);
  if (!file.IsOpen()) return digest;
  const long long size = file.Size();
  if (size < 0) return digest;
  std::uint64_t hash = 0xcbf29ce484222325ull;
  std::string chunk;
  constexpr std::size_t kChunk = 1 << 16;
  // Works in pieces of 64 KiB so that memory stays bounded: 150000 bytes take three rounds, at
  // offsets 0, 65536 and 131072. An empty file takes none and still counts as read, with the
  // starting hash.
  for (long long offset = 0; offset < size; offset += kChunk) {
    if (!file.Read(offset, kChunk, chunk)) return digest;
    for (const char c : chunk)
      hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  }
  digest.ok = true;
  digest.size = static_cast<std::uint64_t>(size);
  digest.hash = hash;
  return digest;
}

struct OwnerRecord {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
  bool hasLog = false;  // a log with a valid header was beside the database
  std::uint32_t salt1 = 0;
  std::uint32_t salt2 = 0;
};

bool ReadRecord(const std::string& path, OwnerRecord& record) {
  const std::string text = ReadPrefix(WalOwner::RecordPath(path), 256);
  // The length is tested before the index is used. The newline test keeps a longer tag that merely
  // begins with this one from matching.
  if (text.compare(0, sizeof kRecordTag - 1, kRecordTag) != 0 || text.size() < sizeof kRecordTag ||
      text[sizeof kRecordTag - 1] != '\n') {
    return false;
  }
  unsigned long long size = 0;
  unsigned long long hash = 0;
  char log[16] = {};
  unsigned salt1 = 0;
  unsigned salt2 = 0;
  const char* body = text.c_str() + sizeof kRecordTag;
  // Three fields make a record without a log, five one with a log. The width 15 leaves room for
  // the NUL in log.
  const int fields = std::sscanf(body, "%llu %llx %15s %x %x", &size, &hash, log, &salt1, &salt2);
  if (fields < 3) return false;
  record.size = size;
  record.hash = hash;
  if (std::strcmp(log, "log") == 0) {
    if (fields != 5) return false;
    record.hasLog = true;
    record.salt1 = salt1;
    record.salt2 = salt2;
  } else if (std::strcmp(log, "nolog") != 0) {
    return false;
  }
  return true;
}

// On POSIX systems a rename or removal is sure to survive a crash only once the directory itself
// is synced. This is best effort, and callers get no result. A bare file name has an empty parent
// path, hence the ".".
void SyncDirectoryOf(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// write may take fewer bytes than offered or be interrupted by a signal, so the loop resumes from
// done. A result of 0 counts as failure, which keeps it from spinning.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string WalOwner::RecordPath(const std::string& path) {
  return path + "-owner";
}

// An early return of the untouched finding means Belongs. Foreign needs positive evidence, so a
// file that cannot be read never condemns a log.
WalOwner::Finding WalOwner::Inspect(const std::string& path) {
  Finding finding;
  const std::string wal = path + "-wal";
  LogHeader log;
  if (!ReadLogHeader(wal, log)) return finding;
  std::error_code ec;
  const auto walSize = std::filesystem::file_size(wal, ec);
  // The smallest log worth judging holds one whole frame: 32 + 24 + 4096 = 4152 bytes for pages of
  // 4096.
  if (ec || walSize < kWalHeaderSize + kFrameHeaderSize + log.pageSize) return finding;
  if (log.version != kWalVersion) {
    // SQLite refuses to open a database beside it at all.
    finding.verdict = Verdict::Foreign;
    finding.reason = "the log has format version " + std::to_string(log.version);
    return finding;
  }

  std::string db;
  DatabaseFile file(path);
  // The literal has 15 characters, so comparing 16 bytes takes in its NUL, which belongs to the
  // header string.
  if (!file.Read(0, kDbHeaderSize, db) || db.size() < kDbHeaderSize ||
      std::memcmp(db.data(), "SQLite format 3", 16) != 0) {
    return finding;  // not a database: the store's own header check deals with it
  }
  const auto* d = reinterpret_cast<const unsigned char*>(db.data());
  // The field has two bytes, too few for 65536, which is stored as 1. Bytes 0x10 0x00 give 4096.
  std::uint32_t dbPageSize = std::uint32_t{d[16]} << 8 | d[17];
  if (dbPageSize == 1) dbPageSize = 65536;
  if (dbPageSize != log.pageSize) {
    finding.verdict = Verdict::Foreign;
    finding.reason = "the log's page size is " + std::to_string(log.pageSize) +
                     " bytes, the database's " + std::to_string(dbPageSize);
    return finding;
  }

  OwnerRecord record;
  if (!ReadRecord(path, record)) return finding;
  if (!record.hasLog || record.salt1 != log.salt1 || record.salt2 != log.salt2) {
    finding.verdict = Verdict::Foreign;
    finding.reason = record.hasLog ? "the log is not the one recorded with the database"
                                   : "the database was recorded without a log";
    return finding;
  }
  const FileDigest now = Digest(path, nullptr);
  if (now.ok && (now.size != record.size || now.hash != record.hash)) {
    finding.verdict = Verdict::Foreign;
    finding.reason = "the database file is not the one the log continues (" +
                     std::to_string(now.size) + " bytes, the log's database had " +
                     std::to_string(record.size) + ")";
  }
  return finding;
}

// The database and its log must not change during the call, as they are read one after the other.
// Writing to a temporary file first means that a reader never meets half a record.
bool WalOwner::Record(const std::string& path, bool durable, sqlite3* connection) {
  const std::string record = RecordPath(path);
  const std::string temporary = record + ".tmp";
  const FileDigest digest = Digest(path, connection);
  // A log whose header cannot be told is not recorded at all: the record must be true.
  const std::string wal = path + "-wal";
  LogHeader log;
  std::error_code ec;
  const bool hasLog = ReadLogHeader(wal, log);
  // A log that is absent or shorter than its header is recorded as "nolog". When file_size fails
  // it returns the largest value, which makes the log unknown too.
  const bool logUnknown = !hasLog && std::filesystem::exists(wal, ec) &&
                          std::filesystem::file_size(wal, ec) >= kWalHeaderSize;
  bool ok = digest.ok && !logUnknown;
  if (ok) {
    // The longest record has 82 characters, with a 20-digit size and both salts, so it is never
    // truncated.
    char text[128];
    if (hasLog) {
      std::snprintf(text, sizeof text,
                    "%s\n%" PRIu64 " %016" PRIx64 " log %08" PRIx32 " %08" PRIx32 "\n", kRecordTag,
                    digest.size, digest.hash, log.salt1, log.salt2);
    } else {
      std::snprintf(text, sizeof text, "%s\n%" PRIu64 " %016" PRIx64 " nolog\n", kRecordTag,
                    digest.size, digest.hash);
    }
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ok = fd >= 0;
    if (ok) {
      // The sync comes before the rename, or a crash could leave the final name on incomplete
      // contents. The close below stands left of && so that it runs even after a failed write.
      ok = WriteAll(fd, text) && (!durable || ::fsync(fd) == 0);
      ok = ::close(fd) == 0 && ok;
    }
    ok = ok && std::rename(temporary.c_str(), record.c_str()) == 0;
  }
  if (!ok) {
    // An outdated record would call the store's own log foreign; no record trusts it.
    std::remove(temporary.c_str());
    std::remove(record.c_str());
  }
  // Runs after a failure too, so that the removal of the old record also reaches the disk.
  if (durable) SyncDirectoryOf(path);
  return ok;
}

void WalOwner::Forget(const std::string& path, bool durable) {
  if (std::remove(RecordPath(path).c_str()) == 0 && durable) SyncDirectoryOf(path);
}

}  // namespace engine
