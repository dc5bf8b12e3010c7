// The game's real scenes on the headless backend, over the generated content, with a store of
// their own: an age given earlier and the first-run tutorial seen, so no window covers the
// screens. Helpers find objects and controllers of the active scene and tap them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "scenes/scene_flow.h"
#include "support/engine_fixture.h"

namespace ld::testing {

class RealScenesTest : public ::testing::Test {
 public:
  RealScenesTest() {
    log::SetEcho(false);
    engine = std::make_unique<Engine>(backend, LD_TEST_CONTENT_DIR, dir.path() / "prefs.sqlite3");
    // The first-run tutorial would open over the game screen.
    engine->prefs().SetBool("Tutorial", false);
    // An age given earlier: the menu's age window would cover its buttons (tests/ads test it).
    engine->prefs().SetString("Age", "30");
    RegisterAllScenes(engine->scenes());
  }
  ~RealScenesTest() override { engine.reset(); }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  template <class T>
  T* Find() {
    Scene& s = engine->scenes().active();
    for (size_t i = 0; i < s.rootCount(); ++i)
      if (auto* c = s.root(i)->GetComponentInChildren<T>(true)) return c;
    return nullptr;
  }
  GameObject* Object(std::string_view name) {
    Scene& s = engine->scenes().active();
    for (size_t i = 0; i < s.rootCount(); ++i)
      if (auto* o = s.root(i)->FindDescendant(name)) return o;
    return nullptr;
  }
  void Tap(std::string_view name) {
    GameObject* o = Object(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->activeInHierarchy()) << name;
    backend.Tap(o->WorldPosition());
    Step(2);
  }

  TempDir dir;
  HeadlessBackend backend;
  std::unique_ptr<Engine> engine;
};

}  // namespace ld::testing
