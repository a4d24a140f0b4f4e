/*
 * Starts the program under test as a child process and gathers its output, exit code and ending
 * signal. RunProgram blocks until the child is done and drains both streams through pipes.
 * RunningProgram leaves the child running, sends its streams to files, and lets a test wait on a
 * condition, send signals or look at the process through /proc. Both get argv and envp from
 * SpawnArguments and decode the wait status with StoreStatus. In RunningProgram, m_ended means
 * there is no child left to reap: WaitUntil or Wait sets it together with m_result.
 */
#include "app/RunProgram.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

// Counted afresh by each WaitUntil or Wait call; RunProgram doesn't use it.
constexpr auto kLimit = std::chrono::minutes(1);
constexpr auto kPollInterval = std::chrono::milliseconds(10);

// argv and envp for posix_spawn, over strings that live as long as the object.
struct SpawnArguments {
  // Pointers are taken only once each string vector is complete: growing it later could move the
  // strings and leave argv or envp dangling. Both arrays end in the null that posix_spawn needs.
  SpawnArguments(const std::string& bin, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv) {
    argStrings = {bin};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    for (auto& a : argStrings)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    // An entry given here replaces the inherited one: with both, getenv would read the first.
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view entry(*e);
      const std::size_t equals = entry.find('=');
      // Keeping the '=' stops a name from matching a longer one: "PATH=" doesn't match "PATH_X=1".
      // Without any '=', npos + 1 wraps to 0 and the name is empty, which would match every extra
      // entry, hence the npos test below.
      const std::string_view name = entry.substr(0, equals + 1);  // with its '='
      const bool replaced =
          equals != std::string_view::npos &&
          std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& extra) {
            return std::string_view(extra).substr(0, name.size()) == name;
          });
      if (!replaced) envStrings.emplace_back(entry);
    }
    envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
    for (auto& e : envStrings)
      envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  std::vector<std::string> argStrings;
  std::vector<std::string> envStrings;
  std::vector<char*> argv;
  std::vector<char*> envp;
};

// ADD_FAILURE doesn't stop the test, so callers must check for null themselves.
const char* ProgramPath() {
  const char* bin = std::getenv("UPMERGE_BIN");
  if (bin == nullptr) ADD_FAILURE() << "UPMERGE_BIN is not set";
  return bin;
}

// A child killed by SIGKILL (9) gets signal 9 and exit code 137, the shell's convention.
void StoreStatus(int status, RunResult& result) {
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
    result.exitCode = 128 + result.signal;
  }
}

// Gives an empty string when the file can't be opened.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv) {
  RunResult result;
  const char* bin = ProgramPath();
  if (bin == nullptr) return result;
  SpawnArguments spawnArgs(bin, args, extraEnv);

  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  // File actions run in order, so the originals are closed only after dup2 has copied them.
  for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, bin, &actions, nullptr, spawnArgs.argv.data(), spawnArgs.envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or read would never report end of file and the loop below
  // would never finish.
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << bin;
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
  }
  // Both pipes are watched together, so a child that fills one can't block while the parent waits
  // on the other.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not just POLLIN: a closed pipe may report POLLHUP alone, and
      // read then returns 0. poll skips entries whose fd is -1.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  StoreStatus(status, result);
  return result;
}

// Files need no reader, so the child never stalls on a full pipe and its output can be read while
// it runs. When nothing was started, m_ended keeps the other methods from signalling or waiting on
// a meaningless pid.
RunningProgram::RunningProgram(const std::vector<std::string>& args,
                               const std::vector<std::string>& extraEnv) {
  const char* bin = ProgramPath();
  if (bin == nullptr || m_outputDir.Path().empty()) {
    m_ended = true;
    return;
  }
  SpawnArguments spawnArgs(bin, args, extraEnv);
  const std::string out = (m_outputDir / "out").string();
  const std::string err = (m_outputDir / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int spawned =
      posix_spawn(&m_pid, bin, &actions, nullptr, spawnArgs.argv.data(), spawnArgs.envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << bin;
    m_ended = true;
  }
}

// Runs before the members are destroyed, so the child is gone before m_outputDir is.
RunningProgram::~RunningProgram() {
  if (m_ended) return;
  kill(m_pid, SIGKILL);
  int status = 0;
  waitpid(m_pid, &status, 0);
}

// Polls the condition first, then the child, every kPollInterval. Once the child has been reaped,
// the condition is no longer called and the wait fails.
bool RunningProgram::WaitUntil(const std::function<bool()>& condition, const std::string& what) {
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (!m_ended && std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_ended = true;
      // A child can be reaped only once, so the status is kept here for a later Wait.
      StoreStatus(status, m_result);
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  ADD_FAILURE() << "the program " << (m_ended ? "ended" : "ran a minute") << " before " << what;
  return false;
}

std::string RunningProgram::ErrorSoFar() const {
  return ReadFile(m_outputDir / "err");
}

// A reaped pid may be reused by another process, hence the check.
void RunningProgram::Signal(int signal) {
  if (!m_ended) kill(m_pid, signal);
}

// Can follow a WaitUntil that saw the child end: the loop is skipped and the stored status
// returned.
RunResult RunningProgram::Wait() {
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (!m_ended) {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_ended = true;
      StoreStatus(status, m_result);
    } else if (std::chrono::steady_clock::now() >= deadline) {
      ADD_FAILURE() << "the program still ran after a minute; killed";
      kill(m_pid, SIGKILL);
      waitpid(m_pid, &status, 0);
      m_ended = true;
      StoreStatus(status, m_result);
    } else {
      std::this_thread::sleep_for(kPollInterval);
    }
  }
  m_result.out = ReadFile(m_outputDir / "out");
  m_result.err = ReadFile(m_outputDir / "err");
  return m_result;
}

// SigCgt is a hexadecimal mask in which signal n is bit n - 1: SIGTERM (15) is bit 14, 0x4000.
// Lets a test see that a handler is installed before it sends the signal.
bool RunningProgram::Catches(int signal) const {
  std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (signal - 1) & 1) != 0;
  }
  return false;
}

bool RunningProgram::HoldsFileLock() const {
  // Lines read "1: FLOCK  ADVISORY  WRITE <pid> <device:inode> 0 EOF".
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, type, mode, access;
    pid_t pid = 0;
    // A process still waiting for a lock has "->" before the type, so it doesn't match; fcntl
    // locks are listed as POSIX.
    if (fields >> number >> type >> mode >> access >> pid && type == "FLOCK" && pid == m_pid) {
      return true;
    }
  }
  return false;
}
