// A child process for the tests that kill one on purpose: it runs a function that reports on a
// pipe how far it got, and the test kills it at the moment it wants.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace ld::testing {

struct ChildProcess {
  pid_t pid = -1;   // -1: no child could be started
  int report = -1;  // the read end of the child's pipe; the test closes it
};

// Forks a child that runs `body` with the write end of a pipe; `body` ends the child itself (it
// loops until killed, or calls _exit).
inline ChildProcess StartChild(const std::function<void(int report)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

// Kills the child at once and waits for it to end; its wait status.
inline int KillChild(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace ld::testing
