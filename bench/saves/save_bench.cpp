// Save records at the sizes the game reaches: the encode and decode of one record (as a save,
// a preview and a load do), the same against Mono's BinaryFormatter in one loop, and the
// save/load controller's start-up with 2,997 used slots, which reads every slot text once, and its
// one-time upgrade of all of them.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/median.h"

#include "bench/support/game_screen.h"
#include "bench/support/temp_folder.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "saves/save_load_controller.h"
#include "saves/save_text.h"
#include "game/game_controller.h"
#include "scenes/game_scene.h"

namespace {

using ld::SaveData;

// A busy outfit: every slot worn and 300 items of every kind, bubbles with texts.
SaveData FullRecord() {
  SaveData r;
  r.InitItems(300);
  ld::ForEachSaveDataField(r, [](const char* name, auto& f) {
    using T = std::decay_t<decltype(f)>;
    if constexpr (std::is_same_v<T, ld::NullableString>) f = std::string(name).substr(1, 5);
  });
  r.iCountEtcFront = r.iCountEtcBack = r.iCountPet = r.iCountSpeechBubble = r.iCountFont = 300;
  for (size_t i = 0; i < 300; ++i) {
    const std::string n = std::to_string(100 + i % 36).substr(1);
    r.sEtcFront[i] = "S0" + n + "0";
    r.sEtcBack[i] = "T0" + n + "0";
    r.sPet[i] = "U0" + n + "0";
    r.sSpeechBubble[i] = "V0" + n + "0";
    r.sSpeechBubbleText[i] = "こんにちは " + n;
    r.sFont[i] = "W0" + n + "0";
    r.iEtcFrontX[i] = r.iPetX[i] = static_cast<int>(i) - 150;
    r.iEtcFrontY[i] = r.iFontY[i] = 400 - static_cast<int>(i);
    r.bMPet[i] = i % 2 == 0;
  }
  return r;
}

// What most saves hold: the slots and a handful of items.
SaveData TypicalRecord() {
  SaveData r;
  r.InitItems(300);
  r.sEyebrow = "A0010";
  r.sEye = "B0021";
  r.sMouth = "C0000";
  r.sHairFront = "E0030B";
  r.sShirt = "H0050";
  r.iCountPet = 2;
  r.sPet[0] = "U0020";
  r.sPet[1] = "U0030";
  r.iCountSpeechBubble = 1;
  r.sSpeechBubble[0] = "V0010";
  r.sSpeechBubbleText[0] = "hello";
  return r;
}

void BM_EncodeFullRecord(benchmark::State& state) {
  const SaveData r = FullRecord();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = ld::EncodeSaveText(r);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeFullRecord)->Unit(benchmark::kMicrosecond);

void BM_DecodeFullRecord(benchmark::State& state) {
  const std::string text = ld::EncodeSaveText(FullRecord());
  for (auto _ : state) {
    auto r = ld::DecodeSaveText(text, 300);
    if (!r) state.SkipWithError("the record did not decode");
    benchmark::DoNotOptimize(r);
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DecodeFullRecord)->Unit(benchmark::kMicrosecond);

void BM_DecodeTypicalRecord(benchmark::State& state) {
  const std::string text = ld::EncodeSaveText(TypicalRecord());
  for (auto _ : state) {
    auto r = ld::DecodeSaveText(text, 300);
    if (!r) state.SkipWithError("the record did not decode");
    benchmark::DoNotOptimize(r);
  }
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DecodeTypicalRecord)->Unit(benchmark::kMicrosecond);

void BM_EncodeTypicalRecord(benchmark::State& state) {
  const SaveData r = TypicalRecord();
  for (auto _ : state) {
    std::string text = ld::EncodeSaveText(r);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_EncodeTypicalRecord)->Unit(benchmark::kMicrosecond);

// Mono's BinaryFormatter as a measuring peer: a resident Mono process running our small C# program
// (bench/saves/mono), fed the same record texts, asked for batches of decodes or encodes that it
// times itself on its Stopwatch, so the pipe costs nothing of the figure.
class MonoPeer {
 public:
  MonoPeer() {
#ifdef LD_MONO_PEER
    int to_peer[2], from_peer[2];
    if (pipe(to_peer) != 0 || pipe(from_peer) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_peer[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_peer[1], 1);
    posix_spawn_file_actions_addclose(&actions, to_peer[1]);
    posix_spawn_file_actions_addclose(&actions, from_peer[0]);
    std::string mono = LD_MONO_RUNTIME, peer = LD_MONO_PEER;
    char* argv[] = {mono.data(), peer.data(), nullptr};
    const int rc = posix_spawn(&pid_, mono.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(to_peer[0]);
    close(from_peer[1]);
    if (rc != 0) {
      pid_ = -1;
      close(to_peer[1]);
      close(from_peer[0]);
      return;
    }
    in_ = fdopen(to_peer[1], "w");
    out_ = fdopen(from_peer[0], "r");
#endif
  }
  ~MonoPeer() {
    if (in_) fclose(in_);
    if (out_) fclose(out_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  MonoPeer(const MonoPeer&) = delete;
  MonoPeer& operator=(const MonoPeer&) = delete;

  bool running() const { return in_ && out_; }

  // One request, one answer line; empty when the peer has gone.
  std::string Ask(const std::string& request) {
    if (!running() || fputs((request + "\n").c_str(), in_) < 0 || fflush(in_) != 0) return {};
    std::string answer;
    for (int ch; (ch = fgetc(out_)) != EOF && ch != '\n';) answer += static_cast<char>(ch);
    return answer;
  }
  // The peer's number for a record text, or -1.
  int Keep(const std::string& text) {
    const std::string n = Ask("record " + text);
    return !n.empty() && n.find_first_not_of("0123456789") == std::string::npos ? std::stoi(n) : -1;
  }
  // Seconds the peer took for `count` decodes or encodes of record n, or a negative number.
  double Timed(const char* what, int n, int count) {
    const std::string ns = Ask(std::string(what) + " " + std::to_string(n) + " " + std::to_string(count));
    return !ns.empty() && ns.find_first_not_of("0123456789") == std::string::npos ? std::stod(ns) * 1e-9 : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

// Ours against Mono's on the same record, alternated in one loop: each pair is a batch of the
// peer's (timed by the peer) and a batch of ours; the figure is the median of the per-pair ratios
// Mono / ours. Argument: 0 the typical record, 1 the full one. Before timing, both read the
// other's text and must find the same record.
void RaceAgainstMono(benchmark::State& state, bool encode) {
  const SaveData record = state.range(0) ? FullRecord() : TypicalRecord();
  const std::string text = ld::EncodeSaveText(record);
  MonoPeer mono;
  const int n = mono.Keep(text);
  if (n < 0) return state.SkipWithError("no Mono peer (install mono-runtime and mono-mcs, then configure again)");
  // Mono read our text (Keep) into a record whose text we read back: the same record both ways.
  // (The bytes may differ: Mono writes a text once per string object, we once per value.)
  if (ld::DecodeSaveText(mono.Ask("text " + std::to_string(n)), 300) != record)
    return state.SkipWithError("Mono and we do not read the same record");
  // Enough per batch that a batch takes a few milliseconds on either side.
  const int batch = state.range(0) ? 10 : 40;
  using Clock = std::chrono::steady_clock;
  auto ours_once = [&] {
    const auto t0 = Clock::now();
    for (int i = 0; i < batch; ++i) {
      if (encode) {
        std::string t = ld::EncodeSaveText(record);
        benchmark::DoNotOptimize(t);
      } else {
        auto r = ld::DecodeSaveText(text, 300);
        benchmark::DoNotOptimize(r);
      }
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  const char* what = encode ? "encode" : "decode";
  for (int warm = 0; warm < 20; ++warm) mono.Timed(what, n, batch), ours_once();  // the JIT, caches
  std::vector<double> ratios, ours_us, mono_us;
  for (auto _ : state) {
    const double theirs = mono.Timed(what, n, batch);
    const double ours = ours_once();
    if (theirs <= 0) return state.SkipWithError("the Mono peer stopped answering");
    ratios.push_back(theirs / ours);
    ours_us.push_back(ours / batch * 1e6);
    mono_us.push_back(theirs / batch * 1e6);
  }
  state.counters["ours_us"] = ld::bench::Median(ours_us);
  state.counters["mono_us"] = ld::bench::Median(mono_us);
  state.counters["mono_over_ours"] = ld::bench::Median(ratios);
  state.counters["text_bytes"] = static_cast<double>(text.size());
}

void BM_DecodeAgainstMono(benchmark::State& state) { RaceAgainstMono(state, false); }
BENCHMARK(BM_DecodeAgainstMono)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_EncodeAgainstMono(benchmark::State& state) { RaceAgainstMono(state, true); }
BENCHMARK(BM_EncodeAgainstMono)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);

// A headless engine whose store holds 2,997 used slots of the given record.
class SlotsEngine {
 public:
  explicit SlotsEngine(const SaveData& record) {
    ld::log::SetEcho(false);
    std::filesystem::create_directories(dir_.path() / "content");
    engine_ = std::make_unique<ld::Engine>(backend_, dir_.path() / "content", dir_.path() / "prefs.sqlite3");
    text_ = ld::EncodeSaveText(record);
    FillSlots();
  }
  ~SlotsEngine() {
    engine_.reset();
  }
  void FillSlots() {
    auto& prefs = engine_->prefs();
    for (int i = 0; i < 2997; ++i) prefs.SetString(ld::SaveLoadController::SlotKey(i), text_);
  }
  // Starts one controller on a fresh object and removes it again.
  size_t StartController() {
    auto& obj = engine_->scenes().active().CreateObject("SaveLoad");
    auto& sl = obj.AddComponent<ld::SaveLoadController>();
    engine_->Step();
    const size_t n = sl.sSaveData.size();
    engine_->Destroy(obj);
    engine_->Step();
    return n;
  }
  ld::PreferenceStore& prefs() { return engine_->prefs(); }

 private:
  ld::bench::TempFolder dir_{"saves-bench"};
  ld::HeadlessBackend backend_;
  std::unique_ptr<ld::Engine> engine_;
  std::string text_;
};

// Argument 0: typical records (22 KB of text each); 1: full records (44 KB each).
SaveData RecordOf(const benchmark::State& state) { return state.range(0) ? FullRecord() : TypicalRecord(); }

void BM_StartUpWith2997UsedSlots(benchmark::State& state) {
  SlotsEngine e(RecordOf(state));
  e.prefs().SetBool(ld::SaveLoadController::kRefreshData, true);
  for (auto _ : state) benchmark::DoNotOptimize(e.StartController());
}
BENCHMARK(BM_StartUpWith2997UsedSlots)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

// The one-time upgrade of 2,997 full records, including the store's save to disk.
void BM_UpgradeOf2997UsedSlots(benchmark::State& state) {
  SlotsEngine e(RecordOf(state));
  for (auto _ : state) {
    state.PauseTiming();
    e.FillSlots();
    e.prefs().SetBool(ld::SaveLoadController::kRefreshData, false);
    state.ResumeTiming();
    benchmark::DoNotOptimize(e.StartController());
  }
}
BENCHMARK(BM_UpgradeOf2997UsedSlots)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);

}  // namespace

namespace {

// The content this build generated: the "content" folder of the nearest build folder above this
// program.
std::filesystem::path BuildContentDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  for (auto d = exe.parent_path(); !ec && !d.empty() && d != d.root_path(); d = d.parent_path())
    if (std::filesystem::exists(d / "content" / "Data")) return d / "content";
  return "content";
}

// A page turn of the save/load window on the real game screen, both pages holding three full
// records: the three previews of the new page, each decoding its record and dressing its miniature.
void BM_PageTurnWithThreeFullSlots(benchmark::State& state) {
  ld::log::SetEcho(false);
  const ld::bench::TempFolder dir("page-bench");
  ld::HeadlessBackend backend;
  {
    ld::Engine engine(backend, BuildContentDir(), dir.path() / "prefs.sqlite3");
    auto& prefs = engine.prefs();
    prefs.SetBool("Tutorial", false);
    prefs.SetBool(ld::SaveLoadController::kRefreshData, true);
    const std::string text = ld::EncodeSaveText(FullRecord());
    for (int i = 0; i < 6; ++i) prefs.SetString(ld::SaveLoadController::SlotKey(i), text);
    ld::SaveLoadController* sl = nullptr;
    if (auto* gc = ld::bench::OpenGameScreen(engine)) sl = dynamic_cast<ld::SaveLoadController*>(gc->SL_Controller.get());
    if (!sl || !sl->GO_SaveLoad) {
      state.SkipWithError("no save/load window on the game screen (content missing?)");
    } else {
      sl->InitSaveLoad();
      bool forward = true;
      const int decodes = sl->iPreviewDecodes;
      for (auto _ : state) {
        forward ? sl->OnClickNext() : sl->OnClickBefore();
        forward = !forward;
      }
      state.counters["decodes_per_turn"] =
          static_cast<double>(sl->iPreviewDecodes - decodes) / static_cast<double>(state.iterations());
    }
  }
}
BENCHMARK(BM_PageTurnWithThreeFullSlots)->Unit(benchmark::kMillisecond);

}  // namespace
