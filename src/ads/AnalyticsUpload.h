#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

// How the analytics files are sent: where to, how many events a batch holds, and how long to
// wait after a failure (doubling from the first wait up to the longest).
struct AnalyticsUploadSettings {
  std::string address;  // http(s); empty: no upload
  int batchEvents = 100;
  long timeoutMs = 10000;
  int firstRetryMs = 1000;
  int longestRetryMs = 5 * 60 * 1000;
  int idleMs = 2000;  // how often the files are looked at when nothing woke the worker
};

// Sends the analytics event files (AnalyticsLog) to an http(s) address on a worker thread, in
// batches of whole lines: POST {"events": [...]} with an Idempotency-Key naming the lines, so a
// receiver can drop a batch it already has. The position reached is kept in the folder
// (upload-cursor), so events written before the program closed go out at a later start and none
// goes twice; a file wholly sent, and no longer written, is deleted. A failure is retried with a
// growing wait. Owned by Analytics; nothing here ever runs on a frame.
class AnalyticsUpload {
 public:
  static constexpr const char* kCursorFile = "upload-cursor";

  AnalyticsUpload(std::filesystem::path dir, AnalyticsUploadSettings settings);
  ~AnalyticsUpload();
  AnalyticsUpload(const AnalyticsUpload&) = delete;
  AnalyticsUpload& operator=(const AnalyticsUpload&) = delete;

  // New events were written: look at the files now.
  void Wake() { m_wake.store(true, std::memory_order_release); }
  // Events the receiver accepted, requests that failed (this run).
  int64_t EventsSent() const { return m_sent.load(); }
  int64_t Failures() const { return m_failures.load(); }

 private:
  struct Cursor {
    int64_t file = 0;
    std::uintmax_t offset = 0;
  };
  void Run();
  // Sends the next batch: 1 sent, 0 nothing to send, -1 failed.
  int SendNext();
  Cursor LoadCursor() const;
  void SaveCursor(const Cursor& cursor) const;
  void Sleep(int ms);

  std::filesystem::path m_dir;
  AnalyticsUploadSettings m_settings;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_wake{true};
  std::atomic<int64_t> m_sent{0};
  std::atomic<int64_t> m_failures{0};
  std::thread m_thread;
};
