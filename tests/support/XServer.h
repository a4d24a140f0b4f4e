// An X server of a test's own, with no window manager on it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// Xvfb on its own display. Xvfb takes the first free display and writes its number to a
// pipe once it accepts connections: the test waits for that, never for a time. Display() is empty
// when the server did not come up.
class XServer {
 public:
  explicit XServer(const std::string& xvfb) {
    int ready[2];
    if (pipe(ready) != 0) return;
    std::vector<std::string> args = {xvfb,        "-displayfd", std::to_string(ready[1]),
                                     "-screen",   "0",          "1080x1920x24",
                                     "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    // The number and its newline, or the end of the pipe when the server quit. The minute only
    // keeps a server that hangs from hanging the suite.
    std::string number;
    pollfd fd{ready[0], POLLIN, 0};
    char ch = 0;
    while (m_pid > 0 && poll(&fd, 1, 60'000) > 0 && read(ready[0], &ch, 1) == 1 && ch != '\n')
      number += ch;
    close(ready[0]);
    if (ch == '\n' && !number.empty()) m_display = ":" + number;
  }
  ~XServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& Display() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};
