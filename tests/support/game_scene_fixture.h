// The real game screen built headless from the generated content: the same scene content the
// game shows, with a fresh preference store per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "game/game_controller.h"
#include "scenes/game_scene.h"
#include "shell/singleton.h"
#include "support/engine_fixture.h"

namespace ld::testing {

class GameSceneTest : public ::testing::Test {
 protected:
  // `tutorial_seen` stores the preference that keeps the first-run tutorial from opening.
  explicit GameSceneTest(bool tutorial_seen = true) {
    log::SetEcho(false);
    prefsFile = dir.path() / "data" / "prefs.sqlite3";
    engine = std::make_unique<Engine>(backend, LD_TEST_CONTENT_DIR, prefsFile);
    if (tutorial_seen) engine->prefs().SetBool("Tutorial", false);
    RegisterGameScene(engine->scenes());
  }
  ~GameSceneTest() override { engine.reset(); }

  // Builds the screen and runs its first frame.
  void Open() {
    engine->scenes().LoadSceneNow("04.Game");
    Step();
    gc = FindController();
    ASSERT_NE(gc, nullptr) << "the game scene has no GameController";
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  Scene& scene() { return engine->scenes().active(); }
  GameController* FindController() {
    for (size_t i = 0; i < scene().rootCount(); ++i)
      if (auto* c = scene().root(i)->GetComponentInChildren<GameController>(true)) return c;
    return nullptr;
  }
  // Taps the centre of an object (canvas units, as the pointer events use).
  void TapOn(const GameObject& o) {
    backend.Tap(o.WorldPosition());
    Step(2);
  }

  TempDir dir;
  std::filesystem::path prefsFile;
  HeadlessBackend backend;
  std::unique_ptr<Engine> engine;
  GameController* gc = nullptr;
};

// Whether an object shows: it and every one of its parents are switched on.
inline bool ShownOnScreen(const Handle<GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace ld::testing
