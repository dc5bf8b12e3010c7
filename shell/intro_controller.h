// The intro screen "01.Intro": the logo animation with the music starting, then the main menu
// loading behind a "Loading..." caption. The scene's global-state object lives on from here.
#pragma once

#include <memory>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace ld {

class Singleton;
struct SceneLoad;

class IntroController : public Component {
 public:
  Singleton* S_Singleton = nullptr;
  // The caption saying that loading is under way; hidden while the logo animation plays.
  Handle<GameObject> GO_LoadingText;

  // Called by the intro's scene content when the logo animation has ended: shows the caption and
  // loads "02.Main". Only the first call acts, so the menu is never loaded twice.
  void CallbackShowLoading();

 protected:
  void OnFirstRun() override;
  void OnDestroy() override;

 private:
  Routine ShowLoading();
  bool bLoadingStarted = false;
};

}  // namespace ld
