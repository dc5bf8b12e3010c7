// The program ended by a signal: a hang-up (the terminal that started it was closed), a
// termination request or an interrupt each save the settings and end the run normally.
#ifdef LD_LUMEODIRU_EXE
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "support/engine_fixture.h"

namespace ld::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Waits up to `limit` for the child to end; its wait status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

TEST(Signals, EachEndingSignalSavesTheSettingsThenQuits) {
  log::SetEcho(false);
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    const fs::path prefs = dir.path() / "prefs.sqlite3";
    // --language sets "Language" in memory only, like the settings window before it closes: only
    // a save on the way out brings it to the disk.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (FILE* quiet = freopen("/dev/null", "w", stderr)) (void)quiet;
      if (FILE* quiet = freopen("/dev/null", "w", stdout)) (void)quiet;
      execl(LD_LUMEODIRU_EXE, LD_LUMEODIRU_EXE, "--window", "360x640", "--no-throttle", "--language", "9", "--prefs",
            prefs.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The store file appears when the engine starts, after the window is open.
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (!fs::exists(prefs) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(prefs));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few frames
    ASSERT_EQ(kill(pid, sig), 0);
    const int status = WaitFor(pid, std::chrono::seconds(30));
    if (status == -1) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      FAIL() << "still running";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    PreferenceStore store(prefs);
    EXPECT_EQ(store.GetInt("Language", -1), 9) << "the unsaved setting was saved on the way out";
  }
}

}  // namespace
}  // namespace ld::testing
#endif
