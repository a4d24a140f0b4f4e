/*
 * Wraps SQLite's default VFS and turns chosen writes, syncs, locks, opens and deletes into errors.
 * Register publishes g_vfs; Open then builds a FaultFile in the memory SQLite supplies, and
 * kMethods leads the later calls on that file back here, where they either fail or pass on to the
 * default VFS's file. Setters and callbacks meet in g_state: a setter stores a plan or a switch,
 * and a callback consults it. Reset has to come first, since it registers the VFS and clears
 * whatever was planned before it.
 */
#include "support/FaultVfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <set>
#include <string>

namespace {

constexpr int kOps = 3;

// One planned fault for an op. nth is a call number counted from Reset(), because FailAt has
// already added the calls made before it.
struct Plan {
  int nth = 0;  // 0: no fault planned
  bool persistent = false;
  int code = 0;
};

struct State {
  bool registered = false;
  int calls[kOps] = {};
  Plan plans[kOps];
  // tearAt and fullFrom are write numbers counted from Reset() too; 0 means nothing is planned.
  int tearAt = 0;
  int fullFrom = 0;
  bool full = false;
  bool readOnlyFiles = false;
  bool readOnlyDirectories = false;
  long long capacity = 0;       // 0: no limit
  std::set<std::string> paths;  // every file opened through the VFS, with its "-shm"
  int faults = 0;
};

State g_state;
sqlite3_vfs g_vfs;
sqlite3_vfs* g_real = nullptr;

int Index(FaultVfs::Op op) {
  return static_cast<int>(op);
}

int DefaultCode(FaultVfs::Op op) {
  switch (op) {
    case FaultVfs::Op::Write:
      return SQLITE_IOERR_WRITE;
    case FaultVfs::Op::Sync:
      return SQLITE_IOERR_FSYNC;
    case FaultVfs::Op::Lock:
      return SQLITE_IOERR_LOCK;
  }
  return SQLITE_IOERR;
}

// Counts a call of op; true (with the code to return) when this call is to fail.
bool Strike(FaultVfs::Op op, int& code) {
  const int i = Index(op);
  const int call = ++g_state.calls[i];
  const Plan& plan = g_state.plans[i];
  // A single fault hits when call equals nth, a persistent one from there on: with nth 6, call 5
  // passes, call 6 fails, and call 7 fails if the plan is persistent.
  if (plan.nth <= 0 || call < plan.nth || (call > plan.nth && !plan.persistent)) return false;
  code = plan.code != 0 ? plan.code : DefaultCode(op);
  ++g_state.faults;
  return true;
}

bool FileExists(const char* path) {
  struct stat st;
  return path != nullptr && stat(path, &st) == 0;
}

// Gives -1 for a file that cannot be looked up. ShmMap's comparison then sees it as smaller than
// the size it wants, and the capacity sums clamp it to 0.
long long FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Bytes the files opened through the VFS take on the disk, as the capacity counts them.
long long UsedBytes() {
  // Sizes are read from the disk at each call instead of being tracked, so truncating or deleting
  // a file gives its room back without bookkeeping here.
  long long used = 0;
  for (const std::string& path : g_state.paths)
    used += std::max(FileSize(path), 0LL);
  return used;
}

// Whether growing a file by bytes would go past the capacity.
bool PastCapacity(long long bytes) {
  // With a capacity of 10000 and 8192 bytes used, growing by 1808 just fits, while growing by 4096
  // makes 12288 and is refused. A write that stays inside its file gives bytes <= 0 and passes,
  // even on a disk already past its limit.
  return g_state.capacity > 0 && bytes > 0 && UsedBytes() + bytes > g_state.capacity;
}

// The wrapper's file: ours first, the default VFS's file right behind it.
struct FaultFile {
  // Has to stay the first member: SQLite passes sqlite3_file pointers, and the callbacks cast them
  // back to FaultFile.
  sqlite3_file base;
  // Points into the same block of memory, kRealOffset bytes after this object, so it is closed but
  // not freed on its own.
  sqlite3_file* real;
  int flags;
  std::string path;
};

// The size of FaultFile rounded up to the strictest alignment, so that the default VFS's file
// starts at a properly aligned address: a size of 56 with an alignment of 16 gives 71 / 16 * 16 =
// 64.
constexpr std::size_t kRealOffset = (sizeof(FaultFile) + alignof(std::max_align_t) - 1) /
                                    alignof(std::max_align_t) * alignof(std::max_align_t);

sqlite3_file* Real(sqlite3_file* file) {
  return reinterpret_cast<FaultFile*>(file)->real;
}

int Close(sqlite3_file* file) {
  auto* self = reinterpret_cast<FaultFile*>(file);
  // The real file is closed while self still holds the pointer to it. The destructor is then run
  // by hand, because SQLite releases the memory as raw bytes and path would leak.
  const int rc =
      self->real->pMethods != nullptr ? self->real->pMethods->xClose(self->real) : SQLITE_OK;
  self->~FaultFile();
  return rc;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  sqlite3_file* real = Real(file);
  int code = SQLITE_OK;
  // Strike comes first so that the write is counted whichever fault answers it. The checks below
  // then rank the faults: a full disk, the capacity, a torn write, and last the planned code.
  const bool planned = Strike(FaultVfs::Op::Write, code);
  const int call = g_state.calls[Index(FaultVfs::Op::Write)];
  // Reaching fullFrom switches full on for good; later writes find it set until SetFull(false) or
  // Reset().
  if (g_state.fullFrom > 0 && call >= g_state.fullFrom) g_state.full = true;
  if (g_state.full) {
    sqlite3_int64 size = 0;
    // A size that cannot be read is treated as growth. In a file of 8192 bytes, 4096 bytes at
    // offset 4096 still go through, but at offset 8192 they fail.
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK || offset + amount > size) {
      ++g_state.faults;
      return SQLITE_FULL;
    }
  }
  if (g_state.capacity > 0) {
    sqlite3_int64 size = 0;
    // The growth is the new end of the file less its present size, so overwriting gives 0 or less
    // and passes.
    if (real->pMethods->xFileSize(real, &size) == SQLITE_OK &&
        PastCapacity(offset + amount - size)) {
      ++g_state.faults;
      return SQLITE_FULL;
    }
  }
  if (g_state.tearAt > 0 && call == g_state.tearAt) {
    ++g_state.faults;
    // For 4096 bytes, the first 2048 reach the file. The result of this write is ignored, since
    // the caller gets an error either way.
    real->pMethods->xWrite(real, buffer, amount / 2, offset);
    return SQLITE_IOERR_WRITE;
  }
  if (planned) return code;
  return real->pMethods->xWrite(real, buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
  int code = SQLITE_OK;
  if (Strike(FaultVfs::Op::Sync, code)) return code;
  return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSizeOf(sqlite3_file* file, sqlite3_int64* size) {
  return Real(file)->pMethods->xFileSize(Real(file), size);
}

int Lock(sqlite3_file* file, int level) {
  int code = SQLITE_OK;
  if (Strike(FaultVfs::Op::Lock, code)) return code;
  return Real(file)->pMethods->xLock(Real(file), level);
}

int Unlock(sqlite3_file* file, int level) {
  return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
  return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}

int SectorSize(sqlite3_file* file) {
  return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
  return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

int ShmMap(sqlite3_file* file, int region, int regionSize, int extend, void volatile** page) {
  auto* self = reinterpret_cast<FaultFile*>(file);
  const std::string shm = self->path + "-shm";
  // The wal-index file would have to be created here, which a read-only directory forbids; one
  // that exists can still be mapped.
  if (g_state.readOnlyDirectories && !FileExists(shm.c_str())) {
    ++g_state.faults;
    return SQLITE_CANTOPEN;
  }
  // Regions count from 0, so region 1 with 32768-byte regions needs a file of 65536 bytes. Mapping
  // a region the file already covers is let through on a full disk.
  if (g_state.full && extend != 0 &&
      FileSize(shm) < static_cast<long long>(region + 1) * regionSize) {
    ++g_state.faults;
    return SQLITE_IOERR_SHMSIZE;
  }
  if (extend != 0 && PastCapacity(static_cast<long long>(region + 1) * regionSize -
                                  std::max(FileSize(shm), 0LL))) {
    ++g_state.faults;
    return SQLITE_IOERR_SHMSIZE;
  }
  return self->real->pMethods->xShmMap(self->real, region, regionSize, extend, page);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  int code = SQLITE_OK;
  // Releasing a lock is neither counted nor failed. The low byte of a code is its primary result,
  // so SQLITE_BUSY_RECOVERY (261) is returned as SQLITE_BUSY (5), while SQLITE_IOERR_LOCK is
  // returned whole.
  if ((flags & SQLITE_SHM_LOCK) != 0 && Strike(FaultVfs::Op::Lock, code)) {
    // A lock that cannot be had reads as busy to the caller, whatever the cause.
    return (code & 0xff) == SQLITE_BUSY ? SQLITE_BUSY : code;
  }
  return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) {
  Real(file)->pMethods->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
  return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** page) {
  return Real(file)->pMethods->xFetch(Real(file), offset, amount, page);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// Filled by position, so the order must follow sqlite3_io_methods. Version 3 tells SQLite that the
// shared-memory methods and xFetch and xUnfetch may be called.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSizeOf,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  // SQLite supplies szOsFile raw bytes, so the object is constructed in place. Each return with an
  // error below has to destroy it again, since base.pMethods is still null and Close will not be
  // called.
  auto* self = new (file) FaultFile{};
  self->base.pMethods = nullptr;
  self->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
  self->real->pMethods = nullptr;
  self->flags = flags;
  if (name != nullptr) self->path = name;
  const bool exists = FileExists(name);
  // Tested before the real xOpen, which would create the file. A temporary file without a name is
  // let through.
  if (g_state.readOnlyDirectories && name != nullptr && (flags & SQLITE_OPEN_CREATE) != 0 &&
      !exists) {
    self->~FaultFile();
    ++g_state.faults;
    const int journal = SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL;
    return (flags & journal) != 0 ? SQLITE_READONLY_DIRECTORY : SQLITE_CANTOPEN;
  }
  if (g_state.readOnlyFiles && exists && (flags & SQLITE_OPEN_READWRITE) != 0) {
    // SQLITE_OPEN_CREATE goes as well, because it is meant to accompany SQLITE_OPEN_READWRITE.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = g_real->xOpen(g_real, name, self->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    // SQLite closes a file only when its methods are set; the default VFS's part is closed by
    // the default VFS when it set them.
    if (self->real->pMethods != nullptr) self->real->pMethods->xClose(self->real);
    self->~FaultFile();
    return rc;
  }
  self->base.pMethods = &kMethods;
  if (name != nullptr) {
    // A set, so a file opened by several connections counts once towards the capacity.
    g_state.paths.insert(self->path);
    if ((flags & SQLITE_OPEN_MAIN_DB) != 0) g_state.paths.insert(self->path + "-shm");
  }
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  if (g_state.readOnlyDirectories) {
    ++g_state.faults;
    return SQLITE_IOERR_DELETE;
  }
  return g_real->xDelete(g_real, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_real->xAccess(g_real, name, flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return g_real->xFullPathname(g_real, name, size, out);
}

void* DlOpen(sqlite3_vfs*, const char* name) {
  return g_real->xDlOpen(g_real, name);
}

void DlError(sqlite3_vfs*, int size, char* out) {
  g_real->xDlError(g_real, size, out);
}

void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return g_real->xDlSym(g_real, handle, symbol);
}

void DlClose(sqlite3_vfs*, void* handle) {
  g_real->xDlClose(g_real, handle);
}

int Randomness(sqlite3_vfs*, int size, char* out) {
  return g_real->xRandomness(g_real, size, out);
}

int Sleep(sqlite3_vfs*, int microseconds) {
  return g_real->xSleep(g_real, microseconds);
}

int CurrentTime(sqlite3_vfs*, double* out) {
  return g_real->xCurrentTime(g_real, out);
}

int GetLastError(sqlite3_vfs*, int size, char* out) {
  return g_real->xGetLastError != nullptr ? g_real->xGetLastError(g_real, size, out) : 0;
}

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return g_real->xCurrentTimeInt64(g_real, out);
}

void Register() {
  if (g_state.registered) return;
  // The default VFS can be looked up once SQLite is initialized, and g_real must be known before
  // its sizes are copied below.
  sqlite3_initialize();
  g_real = sqlite3_vfs_find(nullptr);
  g_vfs = sqlite3_vfs{};
  // Version 2 is the one that adds xCurrentTimeInt64; the system call hooks of version 3 are not
  // offered.
  g_vfs.iVersion = 2;
  // Room for both files in one block: ours up to kRealOffset, then whatever the default VFS asks
  // for.
  g_vfs.szOsFile = static_cast<int>(kRealOffset) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_vfs.zName = FaultVfs::kName;
  g_vfs.xOpen = Open;
  g_vfs.xDelete = Delete;
  g_vfs.xAccess = Access;
  g_vfs.xFullPathname = FullPathname;
  g_vfs.xDlOpen = DlOpen;
  g_vfs.xDlError = DlError;
  g_vfs.xDlSym = DlSym;
  g_vfs.xDlClose = DlClose;
  g_vfs.xRandomness = Randomness;
  g_vfs.xSleep = Sleep;
  g_vfs.xCurrentTime = CurrentTime;
  g_vfs.xGetLastError = GetLastError;
  g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  // SQLite keeps this pointer, which is why g_vfs is static. The 0 leaves the default VFS as it
  // was.
  sqlite3_vfs_register(&g_vfs, 0);
  g_state.registered = true;
}

}  // namespace

void FaultVfs::Reset() {
  Register();
  g_state = State{};
  // The fresh State has cleared the flag. Left false, the next Reset() would rewrite g_vfs while
  // it is linked in SQLite's list.
  g_state.registered = true;
}

void FaultVfs::FailAt(Op op, int nth, bool persistent, int code) {
  // After 4 writes, FailAt(Op::Write, 2) stores 6, the number Strike will compare. A new plan
  // replaces the earlier one for the same op.
  g_state.plans[Index(op)] = Plan{g_state.calls[Index(op)] + nth, persistent, code};
}

void FaultVfs::TearAt(int nth) {
  g_state.tearAt = g_state.calls[Index(Op::Write)] + nth;
}

void FaultVfs::FullFrom(int nth) {
  g_state.fullFrom = g_state.calls[Index(Op::Write)] + nth;
}

void FaultVfs::SetFull(bool full) {
  g_state.full = full;
  // Drops a pending FullFrom as well; otherwise the next write past it would fill the disk again
  // after SetFull(false).
  g_state.fullFrom = 0;
}

void FaultVfs::SetReadOnlyFiles(bool on) {
  g_state.readOnlyFiles = on;
}

void FaultVfs::SetReadOnlyDirectories(bool on) {
  g_state.readOnlyDirectories = on;
}

void FaultVfs::SetCapacity(long long bytes) {
  g_state.capacity = bytes;
}

int FaultVfs::Calls(Op op) {
  return g_state.calls[Index(op)];
}

int FaultVfs::Faults() {
  return g_state.faults;
}
