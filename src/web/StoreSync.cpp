#include "web/StoreSync.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <atomic>

namespace web {
namespace {

std::atomic<bool> g_committed{false};

int OnCommit(void*) {
  g_committed.store(true, std::memory_order_release);
  return 0;  // let the commit go on
}

int WatchConnection(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
  sqlite3_commit_hook(db, OnCommit, nullptr);
  return SQLITE_OK;
}

}  // namespace

void StoreSync::Install() {
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(WatchConnection));
}

void StoreSync::AfterFrame() {
  if (!g_committed.exchange(false, std::memory_order_acq_rel)) return;
  // web/page.js: writes the data folder to IndexedDB, one sync at a time.
  EM_ASM({ Module.upmergeSyncStore(); });
}

bool StoreSync::HasUnstored() {
  return g_committed.load(std::memory_order_acquire);
}

}  // namespace web
