// lumeodiru: the game on the desktop. Opens the window, starts the engine on the SDL backend,
// loads the first scene and runs frames until the window is closed (or --frames, --screenshot
// end the run). Logging goes to stderr.
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/options.h"
#include "app/session.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "scenes/scene_flow.h"
#ifdef LD_WEB
#include "web/web_platform.h"
#endif

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__) || defined(__EMSCRIPTEN__)
#define LD_TEARS_DOWN_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define LD_TEARS_DOWN_AT_EXIT 1
#endif
#endif
#ifndef LD_TEARS_DOWN_AT_EXIT
#define LD_TEARS_DOWN_AT_EXIT 0
#endif

namespace {

// The content next to the program (a build folder), else where an install puts it.
fs::path ContentRoot(const ld::app::Options& o, const char* argv0) {
  if (!o.content.empty()) return o.content;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
#ifdef LD_INSTALLED_CONTENT
  return ld::Resources::FindContentRoot(exe, LD_INSTALLED_CONTENT);
#else
  return ld::Resources::FindContentRoot(exe);
#endif
}

// An empty path lets the store take its default: $LUMEODIRU_DATA_DIR, else the user's data folder
// ($XDG_DATA_HOME or ~/.local/share) under lumeodiru/.
fs::path PrefsFile(const ld::app::Options& o) { return o.prefs; }

// SDL turns SIGINT and SIGTERM into a quit event; a hang-up (the terminal that started the game
// was closed) ends the run the same way, so the settings are saved on the way out.
volatile std::sig_atomic_t g_hangup = 0;

void OnHangup(int) { g_hangup = 1; }

std::string Megabytes(size_t bytes) {
  char s[32];
  std::snprintf(s, sizeof s, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
  return s;
}

// One line on what the caches hold, for long runs (scripts/stress reads it): pictures counted at
// their full size as their budget is, label rasters, and the heap.
void LogMemory(ld::Engine& engine, const ld::SdlBackend& backend) {
  const auto pictures = engine.resources().pictureMemory();
  const ld::SdlStats& stats = backend.stats();
  std::string line = "unused pictures " + Megabytes(pictures.unusedBytes) + " (" + std::to_string(pictures.unused) +
                     ", budget " + Megabytes(engine.resources().unusedPictureBudget) + "), pictures in use " +
                     Megabytes(pictures.usedBytes) + " (" + std::to_string(pictures.used) + "), labels " +
                     Megabytes(static_cast<size_t>(stats.labelBytes)) + " (" + std::to_string(stats.labelsCached) + ")";
  ld::memory::HeapFigures heap;
  if (ld::memory::ReadHeap(heap)) line += ", heap in use " + Megabytes(heap.inUse) + ", free in the heap " + Megabytes(heap.free);
  ld::log::Info("memory", line + " at " + std::to_string(static_cast<int64_t>(engine.time().unscaledTime)) + " s");
}

void QuitOnHangup() {
  struct sigaction action {};
  action.sa_handler = OnHangup;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  QuitOnHangup();
  ld::log::SetEcho(true);
  std::string error;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<ld::app::Options> parsed = ld::app::ParseOptions(args, error);
  if (!parsed) {
    std::fprintf(stderr, "lumeodiru: %s\n\n%s", error.c_str(), ld::app::Usage().c_str());
    return 2;
  }
  const ld::app::Options& o = *parsed;
  if (o.help) {
    std::fputs(ld::app::Usage().c_str(), stdout);
    return 0;
  }

  std::unique_ptr<ld::app::SessionPlayer> player;
  if (!o.replay.empty()) {
    ld::app::Session session;
    if (!ld::app::LoadSession(o.replay, session, error)) {
      std::fprintf(stderr, "lumeodiru: %s\n", error.c_str());
      return 2;
    }
    player = std::make_unique<ld::app::SessionPlayer>(std::move(session));
  }
  std::unique_ptr<ld::app::SessionWriter> recorder;
  if (!o.record.empty()) {
    recorder = std::make_unique<ld::app::SessionWriter>(o.record, !o.fixedTimestep);
    if (!recorder->ok()) {
      std::fprintf(stderr, "lumeodiru: cannot write '%s'\n", o.record.string().c_str());
      return 2;
    }
  }

  const fs::path content = ContentRoot(o, argv[0]);
  std::error_code ec;
  if (!fs::is_directory(content, ec))
    ld::log::Error("app", "no content folder at '" + content.string() + "': the screens show nothing (use --content DIR)");

  ld::SdlOptions so;
  so.windowWidth = o.windowWidth;
  so.windowHeight = o.windowHeight;
  // Every button of the game is at least 88 canvas units across, the touch target phones ask
  // for (44 points at 2 pixels a point). The window goes no smaller than the canvas at half size,
  // 360 x 640 points, so those 88 units stay at least 44 points: about 12 mm on a desktop screen
  // (96 points an inch), more than a fingertip or the 7 to 9 mm phones ask for.
  so.minWindowWidth = static_cast<int>(ld::kCanvasWidth / 2);
  so.minWindowHeight = static_cast<int>(ld::kCanvasHeight / 2);
  so.fixedTimestep = o.fixedTimestep;
  so.throttle = o.throttle;
  so.vsync = o.throttle;
  // Played by a person on the wall clock, the game sleeps while nothing changes; recordings,
  // replays, screenshots and runs of a set number of frames step every frame as it comes.
  so.sleepWhenIdle = o.frames < 0 && o.screenshot.empty() && o.record.empty() && o.replay.empty();
  so.fontDir = o.fontDir;
  so.icon = content / "UI/WindowIcon";
  // A soft plum beside the canvas sits quietly next to every backdrop of the game.
  so.barRed = 0xE6, so.barGreen = 0xD3, so.barBlue = 0xE0;
  ld::SdlBackend backend(so);
  if (!backend.ok() && o.frames < 0) {
    std::fprintf(stderr, "lumeodiru: no window could be opened (is a display available?)\n");
    return 1;
  }

  ld::Engine engine(backend, content, PrefsFile(o));
#ifdef LD_WEB
  ld::web::InstallPlatform(engine, backend);
#endif
  if (o.language >= 0) engine.prefs().SetInt("Language", o.language);
  ld::RegisterAllScenes(engine.scenes());
  if (!engine.scenes().IsRegistered(o.scene)) {
    std::fprintf(stderr, "lumeodiru: there is no scene '%s'\n", o.scene.c_str());
    return 2;
  }

  backend.onInput = [&](int64_t frame, ld::Input& input, double& seconds) {
    if (player) player->Apply(frame, input, seconds);
    // A picture named on the command line arrives as if dropped onto the window at the start.
    if (frame == 0 && !o.picture.empty()) input.droppedFiles.push_back(std::filesystem::absolute(o.picture).string());
    if (recorder) recorder->Write(frame, input, seconds);
  };
  int exit_code = 0;
  bool shot_done = o.screenshot.empty();
  backend.onFrameDrawn = [&](int64_t frame) {
    if (shot_done || frame != o.atFrame) return;
    shot_done = true;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    const auto area = o.captureCanvas ? ld::CaptureArea::Canvas : ld::CaptureArea::Window;
    if (!backend.CaptureFrame(rgba, w, h, area) || !ld::SdlBackend::SavePng(o.screenshot, rgba, w, h)) {
      ld::log::Error("app", "the screenshot '" + o.screenshot.string() + "' could not be saved");
      exit_code = 1;
    } else {
      ld::log::Info("app", "saved frame " + std::to_string(frame) + " to '" + o.screenshot.string() + "'");
    }
    engine.RequestQuit();
  };

  engine.scenes().LoadSceneNow(o.scene);
  int64_t frames = 0;
  double memory_due = 0;
  auto frame = [&]() {
    if (engine.quitRequested() || g_hangup) return false;
    engine.Step();
    if (o.memoryLog > 0 && engine.time().unscaledTime >= memory_due) {
      LogMemory(engine, backend);
      memory_due = engine.time().unscaledTime + static_cast<double>(o.memoryLog);
    }
    return !(o.frames > 0 && ++frames >= o.frames);
  };
  auto finish = [&]() {
    if (o.memoryLog > 0) LogMemory(engine, backend);
    engine.SendApplicationQuit();
    if (!shot_done) {
      ld::log::Error("app", "the run ended before frame " + std::to_string(o.atFrame) + ": no screenshot");
      exit_code = 1;
    }
    if (recorder) recorder->Finish();
    return exit_code;
  };
  const int code = ld::app::RunFrames(frame, finish);
#if !LD_TEARS_DOWN_AT_EXIT
  // The scenes end and the preference store is closed; the caches, the decoding threads (which
  // may be doing work ahead that nobody needs now), the window and the sound device are left to
  // the system, which takes them back at once. The sanitizer build tears everything down, so
  // that its leak check sees all of it.
  engine.EndRun();
  recorder.reset();
  std::fflush(nullptr);
  std::_Exit(code);
#endif
  return code;
}
