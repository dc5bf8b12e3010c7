// The preference store under a hard kill: a process killed in the middle of saving leaves the file
// at one complete save, never a mix of two.
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "support/child_process.h"

namespace ld {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 40;
constexpr std::size_t kValueSize = 20 * 1024;

std::string Key(int i) { return "outfit." + std::to_string(i); }

// Every value carries its save's generation at the front and, for a torn write to show, at the end.
std::string Value(int generation, int i) {
  const std::string tag = std::to_string(generation) + ":";
  std::string v = tag;
  v.resize(kValueSize - tag.size(), static_cast<char>('a' + (generation + i) % 26));
  return v + tag;
}

// Runs in the child: saves generation after generation until killed, and reports each one that
// Save() confirmed on `report`.
[[noreturn]] void SaveForever(const fs::path& file, int report) {
  log::SetEcho(false);
  PreferenceStore store(file);
  for (int generation = store.GetInt("generation") + 1;; ++generation) {
    for (int i = 0; i < kKeys; ++i) store.SetString(Key(i), Value(generation, i));
    store.SetInt("generation", generation);
    if (!store.Save()) _exit(2);
    if (write(report, &generation, sizeof generation) != sizeof generation) _exit(3);
  }
}

TEST(PrefsCrash, AKilledSaveLeavesTheLastCompleteSave) {
  log::SetEcho(false);
  char pattern[] = "/tmp/ld-prefs-crash-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const fs::path file = dir / "prefs.sqlite3";
  std::mt19937 random(12345);

  int last_confirmed = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const testing::ChildProcess child = testing::StartChild([&](int report) { SaveForever(file, report); });
    ASSERT_GE(child.pid, 0);

    // Wait for one confirmed save, then kill at a random point of the saves that follow.
    int generation = 0;
    ASSERT_EQ(read(child.report, &generation, sizeof generation), static_cast<ssize_t>(sizeof generation));
    last_confirmed = generation;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
    const int status = testing::KillChild(child.pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own with status " << WEXITSTATUS(status);
    while (read(child.report, &generation, sizeof generation) == static_cast<ssize_t>(sizeof generation))
      last_confirmed = generation;
    close(child.report);

    PreferenceStore store(file);
    const int stored = store.GetInt("generation", -1);
    // A confirmed save is on disk; the save in flight may or may not have committed before the kill.
    EXPECT_GE(stored, last_confirmed);
    EXPECT_LE(stored, last_confirmed + 1);
    for (int i = 0; i < kKeys; ++i) ASSERT_EQ(store.GetString(Key(i)), Value(stored, i)) << Key(i);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace ld
