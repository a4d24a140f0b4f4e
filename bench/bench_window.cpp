// Whole-process figures of the playable program, each from a child `upmerge` run on a fresh
// data directory: process start to the first frame presented in a window, the peak resident
// memory (VmHWM) after a scripted minute of play, and `sim --autoplay` throughput through the
// real game screen. The window ones need a display (run under xvfb-run) and xdotool for the
// scripted keys; without them they are skipped.
//
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/bench_window
//
// UPMERGE_RENDERER is passed through, so each renderer can be measured on its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path ProgramPath() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "src" /
         "upmerge";
}

// A fresh data directory, removed with its contents.
struct DataDir {
  std::filesystem::path path;
  DataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "upmerge-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~DataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// A child process with its stderr on a pipe; killed and reaped when it goes.
class Child {
 public:
  explicit Child(const std::vector<std::string>& args, bool pipeStdout = false) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], pipeStdout ? 1 : 2);
    if (!pipeStdout) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    m_out = fds[0];
  }
  ~Child() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      Wait();
    }
    if (m_out >= 0) close(m_out);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return m_pid; }
  // Reads output until a line starting with `prefix` arrives or the deadline passes.
  bool WaitForLine(const std::string& prefix, Clock::time_point deadline, std::string* line) {
    std::string buffer;
    while (Clock::now() < deadline) {
      pollfd p{m_out, POLLIN, 0};
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 1))) <= 0) continue;
      char chunk[4096];
      ssize_t n = read(m_out, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer.append(chunk, static_cast<size_t>(n));
      for (size_t end; (end = buffer.find('\n')) != std::string::npos;) {
        std::string got = buffer.substr(0, end);
        buffer.erase(0, end + 1);
        if (got.starts_with(prefix)) {
          if (line != nullptr) *line = got;
          return true;
        }
      }
    }
    return false;
  }
  int Wait() {
    int status = 0;
    if (m_pid > 0) waitpid(m_pid, &status, 0);
    m_pid = -1;
    return status;
  }

 private:
  pid_t m_pid = -1;
  int m_out = -1;
};

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

int Run(const std::vector<std::string>& args) {
  Child child(args, true);
  return child.Wait();
}

std::optional<long> StatusField(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  }
  return std::nullopt;
}

constexpr const char* kFirstFrameLine = "upmerge: first frame presented";

// Process start to the first frame presented in the window.
void BM_StartToFirstFrame(benchmark::State& state) {
  if (!HasDisplay()) {
    state.SkipWithError("no DISPLAY (run under xvfb-run)");
    return;
  }
  setenv("UPMERGE_REPORT_FIRST_FRAME", "1", 1);
  for (auto _ : state) {
    DataDir dir;
    const auto start = Clock::now();
    Child child({ProgramPath().string(), "--data-dir", dir.path.string()});
    if (!child.WaitForLine(kFirstFrameLine, start + std::chrono::seconds(20), nullptr)) {
      state.SkipWithError("no first frame reported");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  unsetenv("UPMERGE_REPORT_FIRST_FRAME");
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// A minute of play by keys: a drop into a column every 300 ms, cycling 1..5, with Enter now and
// then for whatever popup is up (a new game after game over, the level-up's OK). Then VmHWM.
void BM_MinuteOfPlayMemory(benchmark::State& state) {
  if (!HasDisplay()) {
    state.SkipWithError("no DISPLAY (run under xvfb-run)");
    return;
  }
  setenv("UPMERGE_REPORT_FIRST_FRAME", "1", 1);
  double peakMb = 0;
  for (auto _ : state) {
    DataDir dir;
    Child child({ProgramPath().string(), "--data-dir", dir.path.string()});
    if (!child.WaitForLine(kFirstFrameLine, Clock::now() + std::chrono::seconds(20), nullptr)) {
      state.SkipWithError("no first frame reported");
      break;
    }
    const std::string pid = std::to_string(child.Pid());
    // Focus the game's window so that the keys reach it (no window manager under Xvfb).
    if (Run({"sh", "-c",
             "xdotool windowfocus --sync $(xdotool search --sync --pid " + pid +
                 " | head -n 1)"}) != 0) {
      state.SkipWithError("xdotool cannot focus the window");
      break;
    }
    const auto end = Clock::now() + std::chrono::seconds(60);
    for (int press = 0; Clock::now() < end; ++press) {
      std::string key = press % 10 == 9 ? "Return" : std::to_string(1 + press % 5);
      Run({"xdotool", "key", key});
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    peakMb = static_cast<double>(StatusField(child.Pid(), "VmHWM").value_or(0)) / 1024.0;
    state.counters["threads"] =
        static_cast<double>(StatusField(child.Pid(), "Threads").value_or(0));
  }
  state.counters["VmHWM_MB"] = peakMb;
  unsetenv("UPMERGE_REPORT_FIRST_FRAME");
}
BENCHMARK(BM_MinuteOfPlayMemory)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// `upmerge sim --seed 1 --autoplay GAMES`: settled moves per second of wall time.
void BM_SimAutoplay(benchmark::State& state) {
  const std::string games = std::to_string(state.range(0));
  double moves = 0;
  double seconds = 0;
  for (auto _ : state) {
    DataDir dir;
    const auto start = Clock::now();
    Child child({ProgramPath().string(), "--data-dir", dir.path.string(), "sim", "--seed", "1",
                 "--autoplay", games},
                true);
    std::string summary;
    if (!child.WaitForLine("{\"games\"", Clock::now() + std::chrono::minutes(10), &summary)) {
      state.SkipWithError("sim printed no summary");
      break;
    }
    child.Wait();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    const size_t at = summary.find("\"moves\":");
    if (at != std::string::npos) moves += std::stod(summary.substr(at + 8));
  }
  state.counters["movesPerSecond"] = seconds > 0 ? moves / seconds : 0;
}
BENCHMARK(BM_SimAutoplay)->Arg(30)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
