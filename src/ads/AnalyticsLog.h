#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The analytics events on disk: JSON lines in numbered files of one folder
// (<data dir>/analytics/events-000001.jsonl, ...), appended and flushed one event at a time, so
// what was written survives the program closing. A file takes events until it would pass
// maxFileBytes; then the next number begins, and when more than maxFiles files are there the
// oldest is deleted. The uploader reads the same files (AnalyticsUpload). Owned by Analytics.
class AnalyticsLog {
 public:
  struct Limits {
    std::uintmax_t maxFileBytes = 1024 * 1024;
    int maxFiles = 10;
  };
  static constexpr const char* kPrefix = "events-";
  static constexpr const char* kSuffix = ".jsonl";

  AnalyticsLog() = default;
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  // Opens the folder (creating it) and continues its newest file; false (logged) when it cannot.
  bool Open(const std::filesystem::path& dir, Limits limits);
  Limits DefaultLimits() const { return Limits(); }
  bool IsOpen() const { return !m_dir.empty(); }
  const std::filesystem::path& Dir() const { return m_dir; }

  // Appends one event as a line, with its "id": "<file number>-<line in that file>", unique in
  // the folder (the uploader's receiver can drop a batch it has seen by these).
  void Append(nlohmann::ordered_json event);

  // The event files of a folder by number, oldest first.
  static std::vector<std::pair<int64_t, std::filesystem::path>> Files(
      const std::filesystem::path& dir);
  static std::filesystem::path FileOf(const std::filesystem::path& dir, int64_t number);

 private:
  void Begin(int64_t number);
  void DropOldest();

  std::filesystem::path m_dir;
  Limits m_limits;
  int64_t m_number = 0;
  int64_t m_lines = 0;
  std::uintmax_t m_bytes = 0;
  std::FILE* m_file = nullptr;
};
