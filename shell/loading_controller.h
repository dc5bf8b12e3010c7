// The loading screen "03.Loading" between the main menu and the game, in both directions. It stops
// the music, hides the banner, stops the full-screen ad timer and loads the scene the global
// state's iLoadState names (0 the game, otherwise the main menu) behind a progress bar. The new
// scene is let in only once the bar shows exactly 1.
#pragma once

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace ld {

class Singleton;
class Slider;

class LoadingController : public Component {
 public:
  Singleton* S_Singleton = nullptr;
  // The progress bar, 0..1, starting at 0.
  Handle<Slider> Sli_Loading;

  // The scene the loading screen leads to for a load state: "04.Game" for 0, else "02.Main".
  static const char* TargetScene(int load_state);

 protected:
  void OnFirstRun() override;
  void OnDestroy() override;

 private:
  Routine Loading();
};

}  // namespace ld
