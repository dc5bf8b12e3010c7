// The real game screen "04.Game" on the real SDL backend without a display (a 360 x 640 window
// unless told otherwise, English, tutorial already seen), with mouse clicks as a player makes
// them and a comparison of the canvas with a reference screenshot made by the game itself.
//
// References live in tests/e2e/references/<name>.png. After an intended change of the look,
// regenerate them with LD_UPDATE_REFERENCES=1 (see README.md here) and review them. On a
// mismatch the frame drawn is saved as output/<name>.actual.png next to the test binary.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "e2e/sdl_fixture.h"
#include "engine/prefs/preference_store.h"
#include "game/game_controller.h"
#include "scenes/game_scene.h"

namespace ld::testing {

class SdlGameScreen : public ::testing::Test {
 public:
  // The window's size in pixels: the references are of the 360 x 640 window.
  explicit SdlGameScreen(int width = 360, int height = 640) {
    log::SetEcho(false);
    backend = std::make_unique<SdlBackend>(OffscreenOptions(width, height));
    engine = std::make_unique<Engine>(*backend, LD_TEST_CONTENT_DIR, dir.path() / "prefs.sqlite3");
    engine->prefs().SetBool("Tutorial", false);
    engine->prefs().SetInt("Language", 0);
    RegisterGameScene(engine->scenes());
    engine->scenes().LoadSceneNow("04.Game");
    Step();
    for (size_t i = 0; i < engine->scenes().active().rootCount() && !gc; ++i)
      gc = engine->scenes().active().root(i)->GetComponentInChildren<GameController>(true);
  }
  ~SdlGameScreen() override {
    engine.reset();
    backend.reset();
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  // A click of the mouse on the centre of an object, as a player makes it.
  void Click(const GameObject& o) {
    const Vec2 at = backend->CanvasToWindow(o.WorldPosition());
    backend->PushMouseMotion(at);
    backend->PushMouseButton(true, at);
    Step();
    backend->PushMouseButton(false, at);
    Step();
  }
  // Compares the canvas of the last frame with references/<name>.png (or writes it when
  // LD_UPDATE_REFERENCES is set).
  void ExpectLooksLike(const std::string& name) {
    Frame f;
    ASSERT_TRUE(backend->CaptureFrame(f.rgba, f.width, f.height, CaptureArea::Canvas));
    const std::filesystem::path ref = std::filesystem::path(LD_E2E_REFERENCES) / (name + ".png");
    if (const char* u = std::getenv("LD_UPDATE_REFERENCES"); u && *u && std::string(u) != "0") {
      ASSERT_TRUE(SdlBackend::SavePng(ref, f.rgba, f.width, f.height));
      return;
    }
    Frame r;
    const bool loaded = SdlBackend::LoadPng(ref, r.rgba, r.width, r.height);
    int64_t differing = 0, total_diff = 0;
    if (loaded && r.width == f.width && r.height == f.height) {
      for (size_t i = 0; i < f.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k) {
          const int d = std::abs(int(f.rgba[i + k]) - int(r.rgba[i + k]));
          worst = std::max(worst, d);
          total_diff += d;
        }
        differing += worst > 40;
      }
    }
    const int64_t pixels = int64_t(f.width) * f.height;
    // Small tolerance: font hinting or filtering may move a few edge pixels between library versions.
    const bool same = loaded && r.width == f.width && r.height == f.height && differing * 1000 <= pixels * 3 &&
                      total_diff <= pixels * 3 * 2;
    if (!same) SaveOutput(f, name + ".actual");
    EXPECT_TRUE(same) << name << ": " << (loaded ? "" : "no reference; ") << f.width << "x" << f.height << " vs "
                      << r.width << "x" << r.height << ", " << differing << " of " << pixels
                      << " pixels differ; see " << LD_E2E_OUTPUT << "/" << name << ".actual.png";
  }

  TempDir dir;
  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<Engine> engine;
  GameController* gc = nullptr;
};

}  // namespace ld::testing
