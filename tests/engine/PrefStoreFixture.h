/*
 * Shared ground for the preference store tests: a directory to put a store in, helpers to read,
 * write and list its files byte for byte, and a listener that gathers error lines. Tests derive
 * from the fixture or use it directly, and create an ErrorCapture just before the call whose
 * errors matter.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "support/TempDir.h"

// Collects the log's error lines while alive.
class ErrorCapture {
 public:
  ErrorCapture() {
    m_id = engine::Log::AddListener([this](engine::Log::Level level, std::string_view message) {
      if (level == engine::Log::Level::Error) errors.emplace_back(message);
    });
  }
  ~ErrorCapture() { engine::Log::RemoveListener(m_id); }
  // The listener writes to this very object, and a copy would remove the same id a second time.
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;
  std::vector<std::string> errors;

 private:
  engine::Log::ListenerId m_id = 0;
};

// A fresh temporary data directory per test.
class PrefStoreFixture : public testing::Test {
 protected:
  using Path = std::filesystem::path;

  std::string StorePath() const { return engine::PrefStore::PathIn(m_dir.string()); }
  std::vector<Path> DamagedCopies() const { return WithPrefix(".damaged-"); }
  // Everything of the store's family in the directory whose name starts with the store's name
  // and then prefix.
  std::vector<Path> WithPrefix(const std::string& prefix) const {
    std::vector<Path> found;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 matches at the start of the name only. A companion such as a moved
      // log, with the prefix followed by more text, is found too.
      if (name.rfind(std::string(engine::PrefStore::kFileName) + prefix, 0) == 0) {
        found.push_back(entry.path());
      }
    }
    return found;
  }
  // The names in the directory.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
      names.insert(entry.path().filename().string());
    return names;
  }
  static std::string ReadFile(const Path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteFile(const Path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // Must stay above m_dir, which is initialised from it.
  TempDir m_temp{"upmerge-prefs"};
  Path m_dir = m_temp.Path();
};
