/*
 * Runs one worker thread that reads whole lines from the event files, posts them as a batch and
 * then stores how far it got. Run decides the pace from SendNext's result: at once after progress,
 * a growing wait after a failure, an idle wait when there is nothing new. The cursor on disk is
 * read again for each batch and moves only after the receiver accepted it, so a failed batch is
 * read again from the same offset. The owner's thread touches only the atomics.
 */
#include "ads/AnalyticsUpload.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "ads/AnalyticsLog.h"
#include "ads/HttpTransfer.h"

namespace fs = std::filesystem;

AnalyticsUpload::AnalyticsUpload(fs::path dir, AnalyticsUploadSettings settings)
    : m_dir(std::move(dir)), m_settings(std::move(settings)) {
  // Started in the body, when the other members that Run uses are already constructed.
  m_thread = std::thread([this] { Run(); });
}

AnalyticsUpload::~AnalyticsUpload() {
  // The flag must be set before the join: Run and both waits end on it, and a request under way is
  // handed it too.
  m_stop.store(true, std::memory_order_release);
  if (m_thread.joinable()) m_thread.join();
}

void AnalyticsUpload::Sleep(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // Waits in 5 ms slices, so a stop need not sit out a retry wait that can last minutes.
  while (!m_stop.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void AnalyticsUpload::Run() {
  int retryMs = m_settings.firstRetryMs;
  while (!m_stop.load(std::memory_order_acquire)) {
    const int result = SendNext();
    if (result > 0) {
      retryMs = m_settings.firstRetryMs;
      continue;
    }
    if (result < 0) {
      m_failures.fetch_add(1);
      Sleep(retryMs);
      // With the default settings the waits run 1000, 2000, 4000 and so on to 256000 ms, then stay
      // at 300000. Any progress goes back to the first.
      retryMs = std::min(m_settings.longestRetryMs, retryMs * 2);
      continue;
    }
    // Nothing to send: wait for new events or the next look.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_settings.idleMs);
    // The exchange uses up the wake. One that comes during a send stays set and ends the next idle
    // wait at once.
    while (!m_stop.load(std::memory_order_acquire) && !m_wake.exchange(false) &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

AnalyticsUpload::Cursor AnalyticsUpload::LoadCursor() const {
  Cursor cursor;
  std::ifstream in(m_dir / kCursorFile);
  // Without a readable cursor the position is file 0, offset 0. File numbers start at 1, so every
  // file is then read from its beginning.
  if (!(in >> cursor.file >> cursor.offset)) return Cursor{};
  return cursor;
}

void AnalyticsUpload::SaveCursor(const Cursor& cursor) const {
  // Written beside and renamed over, so a crash leaves the old position or the new one.
  const fs::path next = m_dir / (std::string(kCursorFile) + ".next");
  {
    std::ofstream out(next, std::ios::trunc);
    out << cursor.file << ' ' << cursor.offset << '\n';
    // After a failed write the rename is skipped and the old position stays.
    if (!out.flush()) return;
  }
  std::error_code ec;
  fs::rename(next, m_dir / kCursorFile, ec);
}

int AnalyticsUpload::SendNext() {
  Cursor cursor = LoadCursor();
  const auto files = AnalyticsLog::Files(m_dir);
  for (size_t i = 0; i < files.size(); ++i) {
    const auto& [number, path] = files[i];
    if (number < cursor.file) continue;
    // With the cursor at file 3, offset 700, file 3 is read from 700 and file 4 from 0. A cursor
    // whose file is gone thus goes on at the start of the next one.
    const std::uintmax_t start = number == cursor.file ? cursor.offset : 0;
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(start));
    std::vector<std::string> events;
    std::uintmax_t end = start;
    std::string line;
    while (static_cast<int>(events.size()) < m_settings.batchEvents && std::getline(in, line)) {
      if (in.eof()) break;  // a line still being written
      // Counted for skipped lines too, so the cursor gets past a torn line and does not meet it
      // again.
      end += line.size() + 1;
      // A line torn by a crash is skipped, never sent.
      if (nlohmann::json::accept(line)) events.push_back(line);
    }
    const bool newest = i + 1 == files.size();
    if (end == start) {
      if (newest) return 0;
      // Wholly sent and no longer written: the next file.
      std::error_code ec;
      // If the program ends between the removal and the new cursor, the next file still starts at
      // 0, because its number differs from the stored one.
      fs::remove(path, ec);
      cursor = Cursor{files[i + 1].first, 0};
      SaveCursor(cursor);
      continue;
    }
    // A batch of nothing but torn lines sends no request, yet the cursor moves on and the result
    // is 1.
    if (!events.empty()) {
      std::string body = "{\"events\":[";
      for (size_t e = 0; e < events.size(); ++e)
        body += (e ? "," : "") + events[e];
      body += "]}";
      HttpRequest request;
      request.url = m_settings.address;
      request.postBody = std::move(body);
      request.timeoutMs = m_settings.timeoutMs;
      request.maxBodyBytes = 16 * 1024;
      // Lines of file 3 from byte 700 to 1500 get the key "3-700-1500".
      request.headers = {"Content-Type: application/json",
                         "Idempotency-Key: " + std::to_string(number) + "-" +
                             std::to_string(start) + "-" + std::to_string(end)};
      const HttpResponse response = PerformHttp(request, &m_stop);
      if (!response.Ok()) return -1;
      m_sent.fetch_add(static_cast<int64_t>(events.size()));
    }
    SaveCursor(Cursor{number, end});
    return 1;
  }
  return 0;
}
