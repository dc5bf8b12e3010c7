// The preference store at the sizes the game reaches: 2,997 saved outfits of 22 KB each.
// Start-up read (open + load) against a bare SQLite SELECT of the same rows, and the save of one
// changed outfit. The file sits in the page cache, as it does on any start after the first.
#include "bench/support/median.h"
#include "bench/support/temp_folder.h"
#include "engine/prefs/preference_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOutfits = 2997;
constexpr std::size_t kOutfitSize = 22 * 1024;

std::string OutfitKey(int i) { return "outfit." + std::to_string(i); }

// A Base64-looking string, like the outfits the game stores.
std::string RandomOutfit(std::mt19937& random) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s(kOutfitSize, 'A');
  for (char& c : s) c = kAlphabet[random() % 64];
  return s;
}

// One store file with every outfit and a few settings, built once per run, removed at exit.
class Dataset {
 public:
  Dataset() {
    ld::log::SetEcho(false);
    file_ = dir_.path() / "prefs.sqlite3";
    std::mt19937 random(2997);
    ld::PreferenceStore store(file_);
    for (int i = 0; i < kOutfits; ++i) store.SetString(OutfitKey(i), RandomOutfit(random));
    store.SetInt("volume", 7);
    store.SetFloat("music", 0.8f);
    store.SetBool("tutorial_done", true);
    if (!store.Save()) std::abort();
  }
  const fs::path& file() const { return file_; }

 private:
  ld::bench::TempFolder dir_{"prefs-bench"};
  fs::path file_;
};

const Dataset& Data() {
  static Dataset data;
  return data;
}

// What SQLite itself costs: open the file and step through every row, touching each value. It
// reads through a memory map as large as the file, as the store does while it loads.
std::size_t BareSelect(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::error_code ec;
  const std::uintmax_t file_bytes = fs::file_size(file, ec);
  sqlite3_exec(db, ("PRAGMA mmap_size = " + std::to_string(ec ? 0 : file_bytes)).c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &s, nullptr);
  std::size_t bytes = 0;
  while (sqlite3_step(s) == SQLITE_ROW) {
    benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
    benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
    benchmark::DoNotOptimize(sqlite3_column_text(s, 2));
    bytes += static_cast<std::size_t>(sqlite3_column_bytes(s, 0) + sqlite3_column_bytes(s, 2));
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return bytes;
}

using Clock = std::chrono::steady_clock;


// The store is destroyed outside the timed part: freeing 66 MB of strings is not start-up.
void BM_StartupRead(benchmark::State& state) {
  const fs::path& file = Data().file();
  for (auto _ : state) {
    auto store = std::make_unique<ld::PreferenceStore>(file);
    benchmark::DoNotOptimize(store->HasKey("outfit.0"));
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kOutfits * kOutfitSize));
}
BENCHMARK(BM_StartupRead)->Unit(benchmark::kMillisecond);

void BM_BareSelect(benchmark::State& state) {
  const fs::path& file = Data().file();
  for (auto _ : state) benchmark::DoNotOptimize(BareSelect(file));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kOutfits * kOutfitSize));
}
BENCHMARK(BM_BareSelect)->Unit(benchmark::kMillisecond);

// Both reads taken in turn in one loop, so the ratio is not skewed by the machine's load drifting
// between two separate benchmarks. Counters: median milliseconds of each, and the median of the
// per-pair ratios store / select.
void BM_StartupReadVsBareSelect(benchmark::State& state) {
  const fs::path& file = Data().file();
  std::vector<double> store_ms, select_ms, ratios;
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto store = std::make_unique<ld::PreferenceStore>(file);
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(store->HasKey("outfit.0"));
    store.reset();
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(BareSelect(file));
    auto t3 = Clock::now();
    store_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    select_ms.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    ratios.push_back(store_ms.back() / select_ms.back());
  }
  state.counters["store_ms"] = ld::bench::Median(store_ms);
  state.counters["select_ms"] = ld::bench::Median(select_ms);
  state.counters["ratio"] = ld::bench::Median(ratios);
}
BENCHMARK(BM_StartupReadVsBareSelect)->Unit(benchmark::kMillisecond)->Iterations(30);

// One outfit among the 2,997 changes, then a save; each iteration alternates between two versions
// so every save has a real change to write.
void BM_SaveOneOutfit(benchmark::State& state) {
  ld::PreferenceStore store(Data().file());
  std::mt19937 random(7);
  const std::string versions[2] = {RandomOutfit(random), RandomOutfit(random)};
  int i = 0;
  for (auto _ : state) {
    store.SetString("outfit.1500", versions[i++ & 1]);
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveOneOutfit)->Unit(benchmark::kMicrosecond);

}  // namespace
