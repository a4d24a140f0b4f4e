// Whole-process figures of the playable program, each from a child `upmerge` run on a fresh
// data directory: process start to the first frame presented in a window, the peak resident
// memory (VmHWM) after a scripted minute of play and along the player's path through the home
// screen's popups, and `sim --autoplay` throughput through the real game screen. The window ones
// need a display (run under xvfb-run) and xdotool for the scripted keys; without them they are
// skipped.
//
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/release/bench/bench_window
//
// UPMERGE_RENDERER is passed through, so each renderer can be measured on its own, and
// UPMERGE_BASELINE_PROGRAM names another build of the program whose memory and sim figures are
// measured beside this one's in the same run (counters ending in _baseline).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/GameSetup.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "screen/ScreenDriver.h"
#include "shell/DialogStack.h"
#include "shell/GameStartButton.h"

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

// Waits for the game's first frame and focuses its window, so that keys and clicks reach it (no
// window manager under Xvfb); says why when either fails.
std::string ShowFocused(Child& child) {
  if (!child.WaitForLine(kFirstFrameLine, Clock::now() + std::chrono::seconds(20), nullptr))
    return "no first frame reported";
  const std::string pid = std::to_string(child.Pid());
  if (Run({"sh", "-c",
           "xdotool windowfocus --sync $(xdotool search --sync --pid " + pid + " | head -n 1)"}) !=
      0)
    return "xdotool cannot focus the window";
  return "";
}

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

// The programs measured: this build's, and the one UPMERGE_BASELINE_PROGRAM names (the code
// before a change, built elsewhere), measured side by side in the same run.
std::vector<std::pair<std::string, std::filesystem::path>> Programs() {
  std::vector<std::pair<std::string, std::filesystem::path>> programs{{"", ProgramPath()}};
  if (const char* baseline = std::getenv("UPMERGE_BASELINE_PROGRAM"); baseline && *baseline)
    programs.emplace_back("_baseline", baseline);
  return programs;
}

// Where the home screen's buttons are on the canvas (origin at the centre, y up), and the close
// button of the popup each opens, found on a headless home screen built and pressed as the
// program builds it.
struct PopupButtons {
  std::string name;
  engine::Vec2 open;
  std::optional<engine::Vec2> close;  // none: Escape closes it
};
struct HomeButtons {
  std::optional<engine::Vec2> startClose;  // of what the start opens by itself
  std::vector<PopupButtons> popups;
  engine::Vec2 play;
};

engine::Vec2 CentreOf(const engine::Node* node) {
  return node->TransformPoint(node->GetRect().Center());
}

// The close button of the popup on top of the dialog stack.
std::optional<engine::Vec2> TopCloseButton() {
  DialogStack* dialogs = DialogStack::GetInstance();
  engine::Node* top = dialogs && dialogs->IsShow() ? dialogs->Top() : nullptr;
  if (!top) return std::nullopt;
  for (engine::Button* button : top->GetComponentsInChildren<engine::Button>()) {
    if (button->GetNode()->GetName().find("close") == std::string::npos) continue;
    const engine::Vec2 at = CentreOf(button->GetNode());
    button->Click();
    return at;
  }
  return std::nullopt;
}

HomeButtons FindHomeButtons() {
  engine::Log::SetPrintLevel(engine::Log::Level::Error);
  HomeButtons found;
  std::unique_ptr<engine::World> world = app::MakeGameWorld(":memory:", 1);
  std::unique_ptr<ScreenDriver> home = app::StartHome(*world);
  home->Run(1.0);
  found.startClose = TopCloseButton();
  home->Run(1.0);
  for (const char* name : {"settingButton", "dailyGiftButton", "loginCalendarButton", "icon_ads"}) {
    engine::Node* node = world->FindNode(name);
    engine::Button* button = node ? node->GetComponent<engine::Button>() : nullptr;
    if (!button) continue;
    PopupButtons popup{name, CentreOf(node), std::nullopt};
    button->Click();
    home->Run(1.5);
    popup.close = TopCloseButton();
    home->Run(1.0);
    found.popups.push_back(popup);
  }
  for (GameStartButton* start : world->FindComponents<GameStartButton>()) {
    const engine::Node* node = start->GetNode();
    if (!node->GetComponent<engine::Button>()) continue;
    const engine::Vec2 at = CentreOf(node);
    if (std::abs(at.x) > 540) continue;  // a page beside the one shown
    found.play = at;
    break;
  }
  home.reset();
  return found;
}

// The player's path in a window of the argument's width (16:9 portrait): the home screen, each
// popup of the home screen opened by its button and closed by Escape, then Play and a minute of
// play by keys as above. Then VmHWM, of this build and of the baseline when one is named. The
// window's size is stored before the start, as a window the player sized is.
void BM_PlayersPathMemory(benchmark::State& state) {
  if (!HasDisplay()) {
    state.SkipWithError("no DISPLAY (run under xvfb-run)");
    return;
  }
  const int width = static_cast<int>(state.range(0));
  const int height = width * 16 / 9;
  const HomeButtons buttons = FindHomeButtons();
  auto click = [&](engine::Vec2 canvas) {
    const int x = static_cast<int>((canvas.x + 540.0f) * static_cast<float>(width) / 1080.0f);
    const int y = static_cast<int>((960.0f - canvas.y) * static_cast<float>(height) / 1920.0f);
    Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
  };
  auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  setenv("UPMERGE_REPORT_FIRST_FRAME", "1", 1);
  for (auto _ : state) {
    for (const auto& [suffix, program] : Programs()) {
      DataDir dir;
      Run({program.string(), "--data-dir", dir.path.string(), "prefs", "set",
           "LocalData_WindowRect", "0,0," + std::to_string(width) + "," + std::to_string(height)});
      Child child({program.string(), "--data-dir", dir.path.string()});
      if (const std::string why = ShowFocused(child); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
      }
      pause(3000);  // the splash and whatever the start opens (the login calendar)
      if (buttons.startClose) click(*buttons.startClose);
      pause(1000);
      for (const PopupButtons& popup : buttons.popups) {
        click(popup.open);
        pause(1500);
        if (popup.close) {
          click(*popup.close);
        } else {
          Run({"xdotool", "key", "Escape"});
        }
        pause(1000);
      }
      const double homeMb =
          static_cast<double>(StatusField(child.Pid(), "VmHWM").value_or(0)) / 1024.0;
      click(buttons.play);
      pause(1500);
      const auto end = Clock::now() + std::chrono::seconds(60);
      for (int press = 0; Clock::now() < end; ++press) {
        std::string key = press % 10 == 9 ? "Return" : std::to_string(1 + press % 5);
        Run({"xdotool", "key", key});
        pause(300);
      }
      const std::optional<long> peak = StatusField(child.Pid(), "VmHWM");
      if (!peak) {
        state.SkipWithError("the program ended on the way");
        return;
      }
      state.counters["homePopups_VmHWM_MB" + suffix] = homeMb;
      state.counters["VmHWM_MB" + suffix] = static_cast<double>(*peak) / 1024.0;
    }
  }
  state.counters["popupsOpened"] = static_cast<double>(buttons.popups.size());
  state.counters["closedByButton"] =
      static_cast<double>(std::count_if(buttons.popups.begin(), buttons.popups.end(),
                                        [](const PopupButtons& p) { return p.close.has_value(); }));
  unsetenv("UPMERGE_REPORT_FIRST_FRAME");
}
BENCHMARK(BM_PlayersPathMemory)
    ->Arg(540)
    ->Arg(1080)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// A minute of play by keys: a drop into a column every 300 ms, cycling 1..5, with Enter now and
// then for whatever popup is up (a new game after game over, the level-up's OK). Then VmHWM.
void BM_MinuteOfPlayMemory(benchmark::State& state) {
  if (!HasDisplay()) {
    state.SkipWithError("no DISPLAY (run under xvfb-run)");
    return;
  }
  setenv("UPMERGE_REPORT_FIRST_FRAME", "1", 1);
  for (auto _ : state) {
    for (const auto& [suffix, program] : Programs()) {
      DataDir dir;
      Child child({program.string(), "--data-dir", dir.path.string()});
      if (const std::string why = ShowFocused(child); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
      }
      const auto end = Clock::now() + std::chrono::seconds(60);
      for (int press = 0; Clock::now() < end; ++press) {
        std::string key = press % 10 == 9 ? "Return" : std::to_string(1 + press % 5);
        Run({"xdotool", "key", key});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
      state.counters["VmHWM_MB" + suffix] =
          static_cast<double>(StatusField(child.Pid(), "VmHWM").value_or(0)) / 1024.0;
      state.counters["threads" + suffix] =
          static_cast<double>(StatusField(child.Pid(), "Threads").value_or(0));
    }
  }
  unsetenv("UPMERGE_REPORT_FIRST_FRAME");
}
BENCHMARK(BM_MinuteOfPlayMemory)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// `upmerge sim --seed 1 --autoplay GAMES`: settled moves per second of wall time.
void BM_SimAutoplay(benchmark::State& state) {
  const std::string games = std::to_string(state.range(0));
  for (auto _ : state) {
    for (const auto& [suffix, program] : Programs()) {
      DataDir dir;
      const auto start = Clock::now();
      Child child({program.string(), "--data-dir", dir.path.string(), "sim", "--seed", "1",
                   "--autoplay", games},
                  true);
      std::string summary;
      if (!child.WaitForLine("{\"games\"", Clock::now() + std::chrono::minutes(10), &summary)) {
        state.SkipWithError("sim printed no summary");
        return;
      }
      child.Wait();
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      const size_t at = summary.find("\"moves\":");
      const double moves = at != std::string::npos ? std::stod(summary.substr(at + 8)) : 0;
      state.counters["movesPerSecond" + suffix] = seconds > 0 ? moves / seconds : 0;
    }
  }
}
BENCHMARK(BM_SimAutoplay)->Arg(30)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
