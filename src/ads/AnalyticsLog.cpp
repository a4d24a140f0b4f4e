/*
 * Stores events as JSON lines in numbered files and carries on where the last run stopped. Open
 * picks the newest file, or the next number when that one is full, and Append moves on to a new
 * number when an event would not fit. Both go through Begin, which recounts the lines and bytes
 * already on disk, so ids and the size limit hold across runs, and then has the oldest files
 * pruned.
 */
#include "ads/AnalyticsLog.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace fs = std::filesystem;

AnalyticsLog::~AnalyticsLog() {
  if (m_file) std::fclose(m_file);
}

std::vector<std::pair<int64_t, fs::path>> AnalyticsLog::Files(const fs::path& dir) {
  std::vector<std::pair<int64_t, fs::path>> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string_view prefix = kPrefix, suffix = kSuffix;
    // At least one character must stand between prefix and suffix, so "events-.jsonl" is passed
    // over.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
      continue;
    }
    int64_t number = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - suffix.size();
    const auto [end2, error] = std::from_chars(first, last, number);
    // The digits must fill the whole gap: for "events-12x.jsonl" parsing stops at the x, end2
    // differs from last and the file is ignored.
    if (error == std::errc() && end2 == last && number > 0) files.emplace_back(number, it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

fs::path AnalyticsLog::FileOf(const fs::path& dir, int64_t number) {
  std::string digits = std::to_string(number);
  // Pads to six digits, 42 giving "000042"; a longer number keeps all its digits. Files sorts by
  // the parsed number, so the order does not depend on this width.
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return dir / (kPrefix + digits + kSuffix);
}

bool AnalyticsLog::Open(const fs::path& dir, Limits limits) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    engine::Log::Warning("Analytics: the folder " + dir.string() + " cannot be made (" +
                         ec.message() + "); events are not kept");
    return false;
  }
  m_dir = dir;
  m_limits = limits;
  const auto files = Files(dir);
  if (files.empty()) {
    Begin(1);
  } else {
    Begin(files.back().first);
    if (m_bytes >= m_limits.maxFileBytes) Begin(m_number + 1);
  }
  return m_file != nullptr;
}

void AnalyticsLog::Begin(int64_t number) {
  if (m_file) std::fclose(m_file);
  m_number = number;
  const fs::path path = FileOf(m_dir, number);
  // An existing file is continued after its last whole line.
  m_lines = 0;
  m_bytes = 0;
  {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      // getline reaches the end of the file only on a line without its newline, so m_bytes ends
      // just after the last whole line.
      if (in.eof()) break;  // a torn last line is not counted
      ++m_lines;
      m_bytes += line.size() + 1;
    }
  }
  std::error_code ec;
  const std::uintmax_t size = fs::exists(path, ec) ? fs::file_size(path, ec) : 0;
  m_file = std::fopen(path.c_str(), "ab");
  if (!m_file) {
    engine::Log::Warning("Analytics: " + path.string() + " cannot be written; events are not kept");
    return;
  }
  // A torn line from a crash ends here, so the next event starts on a line of its own.
  if (!ec && size > m_bytes) {
    std::fputc('\n', m_file);
    std::fflush(m_file);
    m_bytes = size + 1;
  }
  DropOldest();
}

void AnalyticsLog::DropOldest() {
  auto files = Files(m_dir);
  std::error_code ec;
  // The limit is at least 1, so the newest file, the one just opened, is kept. With 12 files and a
  // limit of 10, i = 0 and 1 are removed and 10 > 10 ends the loop.
  for (size_t i = 0; files.size() - i > static_cast<size_t>(std::max(1, m_limits.maxFiles)); ++i) {
    fs::remove(files[i].second, ec);
  }
}

void AnalyticsLog::Append(nlohmann::ordered_json event) {
  if (!m_file) return;
  const auto dump = [&] {
    // Invalid UTF-8 in an event is replaced; the default handler would throw.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  // The id's own length is allowed for before it is known.
  constexpr size_t kIdRoom = 40;
  // An empty file takes an event of any size; otherwise one larger than the limit would begin a
  // new file and still not fit.
  if (m_bytes > 0 && m_bytes + dump().size() + kIdRoom > m_limits.maxFileBytes) {
    Begin(m_number + 1);
  }
  if (!m_file) return;
  // Set after the possible change of file, since Begin alters both numbers. Lines count from 0, so
  // the first event of file 3 is "3-0".
  event["id"] = std::to_string(m_number) + "-" + std::to_string(m_lines);
  const std::string line = dump();
  std::fwrite(line.data(), 1, line.size(), m_file);
  std::fputc('\n', m_file);
  std::fflush(m_file);
  m_bytes += line.size() + 1;
  ++m_lines;
}
