// The real scenes headless with a fake ad SDK: the main menu (with its age window) and the game
// screen, a fresh preference store per test, and the engine's log lines kept.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/age_controller.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "game/game_controller.h"
#include "scenes/scene_flow.h"
#include "shell/singleton.h"
#include "support/engine_fixture.h"
#include "ads/fake_ad_provider.h"

namespace ld::testing {

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    log::SetEcho(false);
    sink = log::AddSink([this](const log::Line& l) {
      if (l.level == log::Level::Error) errors.push_back(l.prefix + ": " + l.text);
    });
    backend.now.tm_year = 2026 - 1900;
    backend.now.tm_mon = 11;
    backend.now.tm_mday = 23;
    engine = std::make_unique<Engine>(backend, LD_TEST_CONTENT_DIR, dir.path() / "prefs.sqlite3");
    engine->prefs().SetBool("Tutorial", false);
    RegisterAllScenes(engine->scenes());
  }
  ~AdsTest() override {
    engine.reset();
    log::RemoveSink(sink);
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  // Steps `seconds` of real time at the backend's frame length.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / backend.frameSeconds + 0.5)); }
  // The first component T of the active scene, shown or hidden.
  template <class T>
  T* Find() {
    T* found = nullptr;
    engine->scenes().active().Visit([&found](GameObject& o) {
      if (!found) found = o.GetComponent<T>();
    });
    return found;
  }
  Singleton& State() { return *Singleton::instance; }
  void StoreAge(const std::string& age, const std::string& year) {
    engine->prefs().SetString("Age", age);
    engine->prefs().SetString("AgeCheckYear", year);
    engine->prefs().Save();
  }
  // Starts the game again on the same preference store (the global state is made anew).
  void Restart() {
    engine.reset();
    engine = std::make_unique<Engine>(backend, LD_TEST_CONTENT_DIR, dir.path() / "prefs.sqlite3");
    RegisterAllScenes(engine->scenes());
  }
  void OpenMenu() {
    engine->scenes().LoadSceneNow("02.Main");
    Step();
  }
  GameController& OpenGame() {
    engine->scenes().LoadSceneNow("04.Game");
    Step();
    return *Find<GameController>();
  }
  // Taps the centre of a shown object.
  void Tap(const GameObject* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->activeInHierarchy()) << o->name();
    backend.Tap(o->WorldPosition());
    Step(2);
  }
  size_t Clicks() {
    auto clips = backend.PlayedClips("Sounds");
    return static_cast<size_t>(std::count(clips.begin(), clips.end(), "Click"));
  }

  InstalledFakeAds ads;
  FakeAdProvider& sdk = ads.fake;
  TempDir dir;
  HeadlessBackend backend;
  std::unique_ptr<Engine> engine;
  int sink = 0;
  std::vector<std::string> errors;
};

}  // namespace ld::testing
