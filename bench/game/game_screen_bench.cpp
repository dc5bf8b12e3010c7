// The game screen on the generated content, drawn by the SDL backend in a 720 x 1280 window
// (the software renderer; without a display SDL's dummy video driver): its start-up (every
// catalogue, the opening outfit, the first frame drawn) against the bare cost of reading,
// decoding, uploading and drawing the same files, alternated in one loop; the start of the
// program itself up to its first drawn frame; a category switch with the frame that shows it,
// and scrolling a long item grid.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/support/game_screen.h"
#include "bench/support/median.h"
#include "bench/support/sdl_window.h"
#include "bench/support/temp_folder.h"
#include "catalogue/item_picker.h"
#include "catalogue/naming.h"
#include "decoding_backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "game/game_controller.h"
#include "scenes/game_scene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kContent = LD_BENCH_CONTENT_DIR;

using ld::bench::Median;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A started engine on the real content, drawing in a 720 x 1280 window, whose game screen has
// not been opened yet.
struct Game {
  explicit Game(const fs::path& prefs) : backend(ld::bench::UnthrottledWindow(720, 1280)) {
    engine = std::make_unique<ld::Engine>(backend, kContent, prefs);
    engine->prefs().SetBool("Tutorial", false);
    ld::RegisterGameScene(engine->scenes());
  }
  ~Game() { engine.reset(); }
  ld::GameController* Controller() { return ld::bench::FindGameController(*engine); }
  // A frame, drawn and shown.
  void Frame() {
    engine->Step();
    backend.ShowFrame();
  }
  ld::SdlBackend backend;
  std::unique_ptr<ld::Engine> engine;
};

// A window of its own with the software renderer, for the bare loop to draw in.
class BareWindow {
 public:
  BareWindow() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window_ = SDL_CreateWindow("bare", 0, 0, 720, 1280, SDL_WINDOW_HIDDEN);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer_) std::abort();
  }
  ~BareWindow() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Uploads every picture and draws each once at its place, then shows the frame.
  void Draw(const std::vector<SDL_Surface*>& pictures) {
    SDL_RenderClear(renderer_);
    std::vector<SDL_Texture*> textures;
    for (SDL_Surface* s : pictures) {
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
      if (!t) std::abort();
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      const SDL_Rect to{0, 0, s->w, s->h};
      SDL_RenderCopy(renderer_, t, nullptr, &to);
      textures.push_back(t);
    }
    SDL_RenderPresent(renderer_);
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// What a loader with no engine around it pays for the same files: read them, decode them, and
// upload and draw the pictures.
double BareStartUpSeconds(const std::vector<fs::path>& files, BareWindow& window) {
  auto start = Clock::now();
  std::vector<SDL_Surface*> pictures;
  for (const fs::path& f : files) {
    if (f.extension() == ".qoi" || f.extension() == ".png") {
      SDL_Surface* s = ld::bench::DecodePicture(f);
      if (!s) std::abort();
      pictures.push_back(s);
    } else if (f.extension() == ".json") {
      auto bytes = ld::bench::ReadBytes(f);
      auto j = nlohmann::json::parse(bytes.begin(), bytes.end());
      benchmark::DoNotOptimize(j);
    } else {
      auto bytes = ld::bench::ReadBytes(f);
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  window.Draw(pictures);
  for (SDL_Surface* s : pictures) SDL_FreeSurface(s);
  return Seconds(start);
}

// The screen's start-up and the bare loop on the files it read, alternated: each iteration
// times one of each, and the ratio is the median of the per-pair ratios.
void BM_GameScreenStartUp(benchmark::State& state) {
  ld::log::SetEcho(false);
  ld::bench::TempFolder dir("screen-bench");
  BareWindow bare_window;
  std::vector<fs::path> files;
  std::vector<double> ours, bare, ratios;
  double uploads = 0;
  for (auto _ : state) {
    Game game(dir.path() / "prefs.sqlite3");
    std::vector<fs::path> read;
    game.engine->resources().onFileRead = [&read](const fs::path& f) { read.push_back(f); };
    const int64_t uploads_before = game.backend.stats().textureUploads;
    auto start = Clock::now();
    game.engine->scenes().LoadSceneNow("04.Game");
    game.Frame();
    ours.push_back(Seconds(start));
    if (!game.Controller() || game.backend.stats().framesDrawn < 1) std::abort();
    uploads = static_cast<double>(game.backend.stats().textureUploads - uploads_before);
    if (files.empty()) files = std::move(read);
    bare.push_back(BareStartUpSeconds(files, bare_window));
    ratios.push_back(ours.back() / bare.back());
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["uploads"] = uploads;
  state.counters["ours_ms"] = Median(ours) * 1e3;
  state.counters["bare_ms"] = Median(bare) * 1e3;
  state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_GameScreenStartUp)->Unit(benchmark::kMillisecond)->Iterations(15);

// The program from its start to its first drawn frame of the game screen (software renderer,
// no display, no sound device): `lumeodiru --frames 1` run to its end, so the figure also holds
// its exit.
void BM_ProgramStartToFirstFrame(benchmark::State& state) {
  ld::log::SetEcho(false);
  ld::bench::TempFolder dir("start-bench");
  const fs::path prefs = dir.path() / "prefs.sqlite3";
  {
    ld::PreferenceStore store(prefs);
    store.SetBool("Tutorial", false);
    store.Save();
  }
  const std::string program = LD_BENCH_GAME_PROGRAM;
  std::vector<std::string> args = {program, "--scene", "04.Game", "--window", "720x1280", "--frames", "1",
                                   "--prefs", prefs.string(), "--content", kContent.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings = {"SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e) {
    const std::string_view v = *e;
    if (!v.starts_with("SDL_VIDEODRIVER=") && !v.starts_with("SDL_RENDER_DRIVER=") && !v.starts_with("SDL_AUDIODRIVER="))
      env_strings.emplace_back(v);
  }
  std::vector<char*> envp;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<double> runs;
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), envp.data()) != 0) std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    runs.push_back(Seconds(start));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::sort(runs.begin(), runs.end());
  state.counters["median_ms"] = Median(runs) * 1e3;
  state.counters["min_ms"] = runs.front() * 1e3;
}
BENCHMARK(BM_ProgramStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(15);

// A tap on another tab and the frame that shows its grid, across every tab in turn.
void BM_CategorySwitch(benchmark::State& state) {
  ld::log::SetEcho(false);
  ld::bench::TempFolder dir("screen-bench");
  Game game(dir.path() / "prefs.sqlite3");
  game.engine->scenes().LoadSceneNow("04.Game");
  game.Frame();
  ld::GameController* gc = game.Controller();
  if (!gc) std::abort();
  // Every grid once, so the measured switches see their button images already loaded, as a
  // player who has looked at every tab does; the first visit of each tab is measured below.
  auto start = Clock::now();
  const int64_t uploads_before = game.backend.stats().textureUploads;
  for (int c = 1; c < ld::kTabCategoryCount; ++c) {
    gc->OnClickCategory(c);
    game.Frame();
  }
  double first_visits = Seconds(start);
  const int64_t first_uploads = game.backend.stats().textureUploads - uploads_before;
  int c = 0;
  const int64_t again_before = game.backend.stats().textureUploads;
  for (auto _ : state) {
    c = (c + 1) % ld::kTabCategoryCount;
    gc->OnClickCategory(c);
    game.Frame();
  }
  state.counters["first_visit_ms"] = first_visits * 1e3 / (ld::kTabCategoryCount - 1);
  state.counters["first_visit_uploads"] = static_cast<double>(first_uploads) / (ld::kTabCategoryCount - 1);
  state.counters["uploads_per_switch"] = static_cast<double>(game.backend.stats().textureUploads - again_before) /
                                         static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_CategorySwitch)->Unit(benchmark::kMicrosecond);

struct NoTaps : ld::Component, ld::ItemTapTarget {
  void OnClickItem(int) override {}
  void OnClickMultiItems(int) override {}
  void OnClickBackground(int) override {}
  void OnClickColorItem(int) override {}
};

// A grid of 100 buttons scrolled from top to bottom and back, a frame per step of 30 units.
void BM_ScrollLongGrid(benchmark::State& state) {
  ld::log::SetEcho(false);
  ld::bench::TempFolder dir("screen-bench");
  const fs::path content = dir.path() / "content";
  fs::create_directories(content / "Data");
  nlohmann::json counts = {{"iItemCount", std::vector<int>(26, 36)}};
  counts["iItemCount"][7] = 100;
  std::ofstream(content / "Data" / "CategoryItemCount.json") << counts.dump();
  auto picture = [](int i) { return fs::path(ld::paths::ButtonImage('H', i)).replace_extension(".qoi"); };
  const fs::path button = kContent / picture(0);
  for (int i = 0; i < 100; ++i) {
    fs::path to = content / picture(i);
    fs::create_directories(to.parent_path());
    fs::copy_file(button, to);
  }
  ld::SdlBackend backend(ld::bench::UnthrottledWindow(720, 1280));
  ld::Engine engine(backend, content, dir.path() / "prefs.sqlite3");
  ld::Scene& scene = engine.scenes().active();
  auto& taps = scene.CreateObject("GameController").AddComponent<NoTaps>();
  ld::GameObject& panel = scene.CreateObject("CategoryH");
  panel.SetSize({720, 540});
  ld::GameObject& viewport = panel.CreateChild("Viewport");
  viewport.SetSize({720, 540});
  auto& sv = ld::ScrollView::Create(viewport, {720, 0});
  sv.inertia = false;
  auto& list = viewport.AddComponent<ld::ListView>();
  auto& grid = panel.AddComponent<ld::ScrollerController>();
  grid.GC_Controller = taps.handle();
  grid.sCategory = std::string(1, 'H');
  grid.ES_Controller = list.HandleAs<ld::ListView>();
  engine.Step();
  const int first_screen = list.createdViewCount();
  const float range = sv.contentSize().y - sv.viewSize().y;
  for (auto _ : state) {
    for (float y = 0; y <= range; y += 30) {
      sv.SetScrollOffset({0, y});
      engine.Step();
      backend.ShowFrame();
    }
    for (float y = range; y >= 0; y -= 30) {
      sv.SetScrollOffset({0, y});
      engine.Step();
      backend.ShowFrame();
    }
  }
  state.counters["rows"] = list.rowCount();
  state.counters["views_first_screen"] = first_screen;
  state.counters["views_created_later"] = list.createdViewCount() - first_screen;
}
BENCHMARK(BM_ScrollLongGrid)->Unit(benchmark::kMillisecond);

}  // namespace
