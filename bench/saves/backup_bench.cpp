// Restoring a backup of 2,997 full slots: reading and checking the file, then writing every slot
// into the preference store in one save.
#include <benchmark/benchmark.h>

#include "engine/prefs/preference_store.h"
#include "saves/backup.h"
#include "saves/save_text.h"
#include "bench/support/temp_folder.h"

namespace ld {
namespace {

bool Readable(const std::string& text) { return DecodeSaveText(text, 300).has_value(); }

void BM_RestoreFullBackup(benchmark::State& state) {
  bench::TempFolder dir("backup");
  SaveData d;
  d.InitItems(300);
  d.iCountPet = 300;
  for (auto& s : d.sPet) s = "U0010";
  for (auto& s : d.sEtcFront) s = "S0010";
  d.iCountEtcFront = 300;
  const std::string text = EncodeSaveText(d);
  backup::Content content;
  for (int i = 0; i < 2997; ++i) content.slots.emplace(i, text);
  std::tm now{};
  const auto file = backup::Write(dir.path() / "Backups", content, now);
  if (!file) {
    state.SkipWithError("cannot write the backup");
    return;
  }
  int run = 0;
  for (auto _ : state) {
    PreferenceStore prefs(dir.path() / ("prefs" + std::to_string(run++) + ".sqlite3"));
    const auto read = backup::Read(*file, Readable);
    if (!read.content || !backup::Restore(prefs, *read.content, backup::Mode::ReplaceSlots)) state.SkipWithError("restore failed");
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(*file)) / 1e6;
}
BENCHMARK(BM_RestoreFullBackup)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ld
