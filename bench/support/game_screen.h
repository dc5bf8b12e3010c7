// The game screen opened for a benchmark: the tutorial marked as seen, the scene loaded and its
// first frame run.
#pragma once

#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "game/game_controller.h"
#include "scenes/game_scene.h"

namespace ld::bench {

// The game screen's controller in the active scene, or nullptr.
inline GameController* FindGameController(Engine& engine) {
  Scene& s = engine.scenes().active();
  for (size_t i = 0; i < s.rootCount(); ++i)
    if (auto* gc = s.root(i)->GetComponentInChildren<GameController>(true)) return gc;
  return nullptr;
}

inline GameController* OpenGameScreen(Engine& engine) {
  engine.prefs().SetBool("Tutorial", false);
  RegisterGameScene(engine.scenes());
  engine.scenes().LoadSceneNow("04.Game");
  engine.Step();
  return FindGameController(engine);
}

}  // namespace ld::bench
