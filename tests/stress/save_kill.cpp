// save_kill: kills a process at random moments while it saves outfits into the slots, and checks
// what the next start finds.
//
// The child stores save records (in their stored text form, under the slots' keys) one or a few at
// a time, saving the preference store after each, and reports every save that completed. It is
// killed with SIGKILL after a random delay. Then the store file must pass SQLite's integrity
// check, and every slot it holds must decode to exactly the record that was written there (the
// record names its slot and generation, so the expected one can be rebuilt and compared field by
// field); a slot whose completed save is missing or older counts as data lost.
//
//   save_kill --dir DIR --runs N --seed S      prints: runs, saves, failures, lost
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "saves/save_data.h"
#include "saves/save_text.h"

namespace fs = std::filesystem;

namespace ld {
namespace {

constexpr int kSlots = 2997;
constexpr int kItemLimit = 300;
constexpr int kSlotsUsed = 64;  // a handful of slots rewritten again and again, spread over the range

int SlotAt(int i) { return i == 0 ? kSlots - 1 : (i * 47) % kSlots; }
std::string SlotKey(int slot) { return "SaveData" + std::to_string(slot); }

// The record stored as generation `gen` of `slot`: every field filled from a generator seeded by both.
SaveData Record(int slot, int64_t gen) {
  std::mt19937_64 rng(static_cast<uint64_t>(gen) * 7919 + static_cast<uint64_t>(slot));
  auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  SaveData r;
  r.InitItems(kItemLimit);
  int counts[5] = {};
  for (int& c : counts) c = num(0, 3) == 0 ? num(0, kItemLimit) : num(0, 8);
  int kind = 0;
  ForEachSaveDataField(r, [&](const char* name, auto& field) {
    using T = std::decay_t<decltype(field)>;
    const std::string n = name;
    if constexpr (std::is_same_v<T, NullableString>) {
      field = num(0, 4) == 0 ? std::string("none") : "E" + std::to_string(num(0, 999)) + "0";
    } else if constexpr (std::is_same_v<T, int>) {
      field = n.rfind("iCount", 0) == 0 ? counts[kind++ % 5] : num(-2000, 2000);
    } else if constexpr (std::is_same_v<T, bool>) {
      field = num(0, 1) == 1;
    }
  });
  // The arrays: entries below each kind's count, null / 0 / false after it.
  const int* count_of[] = {&r.iCountEtcFront, &r.iCountEtcBack, &r.iCountPet, &r.iCountSpeechBubble, &r.iCountFont};
  StringArray* codes[] = {&r.sEtcFront, &r.sEtcBack, &r.sPet, &r.sSpeechBubble, &r.sFont};
  IntArray* xs[] = {&r.iEtcFrontX, &r.iEtcBackX, &r.iPetX, &r.iSpeechBubbleX, &r.iFontX};
  IntArray* ys[] = {&r.iEtcFrontY, &r.iEtcBackY, &r.iPetY, &r.iSpeechBubbleY, &r.iFontY};
  BoolArray* mirrors[] = {&r.bMEtcFront, &r.bMEtcBack, &r.bMPet, &r.bMSpeechBubble, &r.bMFont};
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i < *count_of[k]; ++i) {
      const auto j = static_cast<size_t>(i);
      (*codes[k])[j] = "S" + std::to_string(num(0, 99)) + "0";
      (*xs[k])[j] = num(-400, 400);
      (*ys[k])[j] = num(-700, 700);
      (*mirrors[k])[j] = num(0, 1) == 1;
      if (k == 3) r.sSpeechBubbleText[j] = "\xE3\x81\x82 " + std::to_string(num(0, 99999));
    }
  // Which save this is, where a reader finds it first.
  r.sHairBack = "slot " + std::to_string(slot) + " gen " + std::to_string(gen);
  return r;
}

bool ParseTag(const SaveData& r, int& slot, int64_t& gen) {
  return r.sHairBack && std::sscanf(r.sHairBack->c_str(), "slot %d gen %ld", &slot, &gen) == 2;
}

// Runs in the child: saves until killed; reports each completed save as (slot, gen) pairs.
[[noreturn]] void SaveForever(const fs::path& file, int64_t first_gen, uint64_t seed, int report) {
  log::SetEcho(false);
  PreferenceStore store(file);
  std::mt19937_64 rng(seed);
  for (int64_t gen = first_gen;; ++gen) {
    const int n = rng() % 4 == 0 ? 3 : 1;  // sometimes a few slots in one save
    int64_t done[3][2];
    for (int i = 0; i < n; ++i) {
      const int slot = SlotAt(static_cast<int>(rng() % kSlotsUsed));
      store.SetString(SlotKey(slot), EncodeSaveText(Record(slot, gen)));
      store.SetInt("CurrentData", slot);
      done[i][0] = slot;
      done[i][1] = gen;
    }
    if (!store.Save()) _exit(2);
    if (write(report, done, sizeof(done[0]) * static_cast<size_t>(n)) < 0) _exit(3);
  }
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    result.clear();
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

// A field's value as text, to compare and to show.
std::string Text(const NullableString& v) { return v ? "\"" + *v + "\"" : "null"; }
std::string Text(int v) { return std::to_string(v); }
std::string Text(bool v) { return v ? "true" : "false"; }
template <class T>
std::string Text(const std::vector<T>& v) {
  std::string out = "[";
  for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + Text(static_cast<T>(v[i]));
  return out + "]";
}

std::vector<std::pair<std::string, std::string>> Fields(const SaveData& r) {
  std::vector<std::pair<std::string, std::string>> out;
  ForEachSaveDataField(r, [&](const char* name, const auto& field) { out.emplace_back(name, Text(field)); });
  return out;
}

// The first field (in the stored order) that differs, or "" when the records are equal.
std::string FirstDifference(const SaveData& got, const SaveData& want) {
  const auto a = Fields(got), b = Fields(want);
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].second != b[i].second) return a[i].first;
  return {};
}

struct Totals {
  int runs = 0;
  int64_t saves = 0;
  int failures = 0;
  int lost = 0;
};

int Run(const fs::path& dir, int runs, uint64_t seed) {
  log::SetEcho(false);
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path file = dir / "prefs.sqlite3";
  fs::remove(file, ec);
  std::mt19937_64 rng(seed);
  std::map<int, int64_t> committed;  // slot -> latest generation whose save completed
  Totals t;
  for (int run = 0; run < runs; ++run) {
    int fds[2];
    if (pipe(fds) != 0) return 2;
    const int64_t first_gen = static_cast<int64_t>(run) * 1000000 + 1;
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      SaveForever(file, first_gen, rng(), fds[1]);
    }
    close(fds[1]);
    // Early kills catch the first open and the first saves; later ones a store with many slots.
    const int ms = static_cast<int>(rng() % 4 == 0 ? rng() % 40 : 20 + rng() % 600);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    int64_t pair[2];
    for (ssize_t got; (got = read(fds[0], pair, sizeof pair)) == sizeof pair;) {
      committed[static_cast<int>(pair[0])] = pair[1];
      ++t.saves;
    }
    close(fds[0]);
    ++t.runs;
    if (WIFEXITED(status)) {
      std::printf("save_kill: run %d: the saving child stopped by itself (status %d)\n", run, WEXITSTATUS(status));
      ++t.failures;
    }

    if (fs::exists(file)) {
      const std::string integrity = IntegrityCheck(file);
      if (integrity != "ok") {
        std::printf("save_kill: run %d: integrity_check: %s\n", run, integrity.c_str());
        ++t.failures;
      }
    }
    PreferenceStore store(file);
    for (int i = 0; i < kSlotsUsed; ++i) {
      const int slot = SlotAt(i);
      if (!store.HasKey(SlotKey(slot))) {
        if (committed.count(slot)) {
          std::printf("save_kill: run %d: slot %d lost (generation %ld was saved)\n", run, slot, committed[slot]);
          ++t.lost;
        }
        continue;
      }
      const std::optional<SaveData> r = DecodeSaveText(store.GetString(SlotKey(slot)), kItemLimit);
      int tag_slot = -1;
      int64_t gen = -1;
      if (!r || !ParseTag(*r, tag_slot, gen) || tag_slot != slot) {
        std::printf("save_kill: run %d: slot %d does not hold one of its records\n", run, slot);
        ++t.failures;
        continue;
      }
      if (const std::string field = FirstDifference(*r, Record(slot, gen)); !field.empty()) {
        std::printf("save_kill: run %d: slot %d generation %ld differs in %s\n", run, slot, gen, field.c_str());
        ++t.failures;
      }
      auto it = committed.find(slot);
      if (it != committed.end() && gen < it->second) {
        std::printf("save_kill: run %d: slot %d holds generation %ld, %ld was saved\n", run, slot, gen, it->second);
        ++t.lost;
      }
      committed[slot] = gen;  // a save that completed just before the kill counts from now on
    }
  }
  std::printf("save_kill: runs %d saves %ld failures %d lost %d\n", t.runs, t.saves, t.failures, t.lost);
  return t.failures + t.lost == 0 ? 0 : 1;
}

}  // namespace
}  // namespace ld

int main(int argc, char** argv) {
  fs::path dir;
  int runs = 10;
  uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--dir") dir = argv[i + 1];
    else if (a == "--runs") runs = std::atoi(argv[i + 1]);
    else if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  if (dir.empty()) {
    std::fprintf(stderr, "usage: save_kill --dir DIR [--runs N] [--seed S]\n");
    return 2;
  }
  return ld::Run(dir, runs, seed);
}
