// Cost of one save-store write and one read: on a file in a temporary directory (the game's
// configuration, and with a full sync per write for comparison) against an in-memory store run in
// the same process as the baseline. "vs_memory" is the ratio to that baseline. And the cost of
// opening a store, with the share of its integrity check against the quick check it replaced.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;

// A temporary data directory for one benchmark run.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "upmerge-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  std::string StorePath() const { return PrefStore::PathIn(m_path.string()); }

 private:
  fs::path m_path;
};

enum Backend { kFile = 0, kFileFullSync = 1, kMemory = 2 };

std::unique_ptr<PrefStore> OpenBackend(int backend, const TempDir& dir) {
  switch (backend) {
    case kFile:
      return PrefStore::Open(dir.StorePath());
    case kFileFullSync:
      return PrefStore::Open(dir.StorePath(), PrefStore::Durability::Full);
    default:
      return PrefStore::Open(":memory:");
  }
}

// A store as the game fills it: a few dozen profile keys plus the saved board.
void Fill(PrefStore& store) {
  for (int i = 0; i < 60; ++i)
    store.SetInt("LocalData_Key" + std::to_string(i), i);
  store.SetString("Board", std::string(40 * 8, '2'));
}

template <class Step>
double SecondsPerCall(PrefStore& store, int calls, Step step) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i)
    step(store, i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

void WriteStep(PrefStore& store, int i) {
  store.SetInt("LocalData_Diamond", i);
}

void ReadStep(PrefStore& store, int) {
  benchmark::DoNotOptimize(store.GetInt("LocalData_Diamond", -1));
}

template <void (*Step)(PrefStore&, int)>
void RunStoreBenchmark(benchmark::State& state) {
  const int backend = static_cast<int>(state.range(0));
  TempDir dir;
  auto store = OpenBackend(backend, dir);
  Fill(*store);
  store->SetInt("LocalData_Diamond", 1);
  int i = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
    Step(*store, i++);
  const double perCall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  if (backend != kMemory) {
    // The baseline in the same run: the same calls on an in-memory store.
    auto memory = PrefStore::Open(":memory:");
    Fill(*memory);
    memory->SetInt("LocalData_Diamond", 1);
    SecondsPerCall(*memory, 2000, Step);  // warm-up
    const double baseline = SecondsPerCall(*memory, 20000, Step);
    state.counters["vs_memory"] = perCall / baseline;
  }
  state.SetLabel(backend == kFile           ? "file, WAL + synchronous NORMAL"
                 : backend == kFileFullSync ? "file, WAL + synchronous FULL"
                                            : "in memory (baseline)");
}

void BM_StoreWrite(benchmark::State& state) {
  RunStoreBenchmark<WriteStep>(state);
}
void BM_StoreRead(benchmark::State& state) {
  RunStoreBenchmark<ReadStep>(state);
}

// Seconds per run of pragma on the store at path, opened on its own.
double PragmaSeconds(const std::string& path, const char* pragma) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  constexpr int kRuns = 200;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i)
    sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
  sqlite3_close_v2(db);
  return seconds;
}

// Opening the store as the game starts (range: keys in it; the game's own store holds a few
// dozen whatever the number of games played, as replays live in files).
void BM_StoreOpen(benchmark::State& state) {
  TempDir dir;
  {
    auto store = PrefStore::Open(dir.StorePath());
    PrefStore::Transaction fill(*store);
    for (int64_t i = 0; i < state.range(0); ++i)
      store->SetString("LocalData_Key" + std::to_string(i), std::string(40 * 2, '0'));
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(PrefStore::Open(dir.StorePath()));
  state.counters["integrity_check_us"] =
      PragmaSeconds(dir.StorePath(), "PRAGMA integrity_check(1)") * 1e6;
  state.counters["quick_check_us"] = PragmaSeconds(dir.StorePath(), "PRAGMA quick_check") * 1e6;
}

BENCHMARK(BM_StoreWrite)->Arg(kMemory)->Arg(kFile)->Arg(kFileFullSync);
BENCHMARK(BM_StoreOpen)->Arg(60)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreRead)->Arg(kMemory)->Arg(kFile);

}  // namespace
