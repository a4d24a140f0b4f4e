// Opening the save store on whatever file the data folder holds: the input is written as
// prefs.sqlite3 in a fresh folder and opened as the game opens it. Opening must never crash or
// hang; a file that is not used as it is must be kept, byte for byte, beside the fresh store
// (which holds what could still be read of it); the store that opens must read back whatever it
// acknowledged; and a fresh or rebuilt store must keep its values, and pass the checks, when
// opened again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/Log.h"
#include "engine/PrefStore.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file the store moved aside, if any.
fs::path MovedAside(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(std::string(engine::PrefStore::kFileName) + ".damaged-") &&
        !name.ends_with("-wal") && !name.ends_with("-shm") && !name.ends_with("-journal")) {
      return entry.path();
    }
  }
  return {};
}

// Reads and writes of both kinds; every acknowledged write reads back. Texts are not numbers, so
// a column affinity changed from outside cannot turn them into integers.
void Exercise(engine::PrefStore& store) {
  (void)store.List();
  (void)store.GetInt("LocalData_Diamond", -1);
  (void)store.GetString("LocalData_OldGame", "none");
  (void)store.Find("LocalData_Lv");
  if (store.SetInt("fuzz_int", 41)) Check(store.GetInt("fuzz_int", -1) == 41);
  if (store.SetString("fuzz_text", "x,1,y")) Check(store.GetString("fuzz_text") == "x,1,y");
  {
    engine::PrefStore::Transaction transaction(store);
    store.SetInt("fuzz_joined", 1);
    store.SetString("fuzz_joined_text", "t");
  }
  if (store.SetInt("fuzz_int", 42)) {
    const auto entry = store.Find("fuzz_int");
    Check(entry && entry->kind == engine::PrefStore::Kind::Int && entry->intValue == 42);
  }
  if (store.DeleteKey("fuzz_joined")) Check(!store.HasKey("fuzz_joined"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetPrintLevel(engine::Log::Level::Error), true);
  (void)quiet;
  std::string pattern = (fs::temp_directory_path() / "upmerge-fuzz-store-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  const fs::path dir = pattern;
  const std::string path = engine::PrefStore::PathIn(dir.string());
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
  }

  bool fresh = size == 0;
  {
    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::Open(path);
    Check(store != nullptr);
    Check(store->IsInMemory() ? store->Path() == ":memory:" : store->Path() == path);
    const fs::path aside = MovedAside(dir);
    if (!aside.empty()) {
      Check(ReadFile(aside) == input);
      fresh = true;
    }
    // A repair names the copy it kept and happens only to a file that was set aside.
    if (store->LastRepair().happened) Check(store->LastRepair().damagedCopy == aside.string());
    Exercise(*store);
    if (store->IsInMemory()) fresh = false;
  }

  if (fresh) {
    std::unique_ptr<engine::PrefStore> again = engine::PrefStore::Open(path);
    Check(!again->IsInMemory());
    // What a repair rebuilt passes the checks of the next open.
    Check(!again->LastRepair().happened);
    Check(again->GetInt("fuzz_int", -1) == 42);
    Check(again->GetString("fuzz_text") == "x,1,y");
    Check(again->GetString("fuzz_joined_text") == "t");
    Check(!again->HasKey("fuzz_joined"));
  }

  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return 0;
}
