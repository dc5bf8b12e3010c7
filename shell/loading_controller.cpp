// The loading screen: its first run and the routine that eases the bar after the load's progress.
#include "shell/loading_controller.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"
#include "engine/ui/slider.h"
#include "shell/singleton.h"

namespace ld {
namespace {
// An asynchronous load held back from activation reports progress up to this value.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

const char* LoadingController::TargetScene(int load_state) { return load_state != 0 ? "02.Main" : "04.Game"; }

void LoadingController::OnFirstRun() {
  auto& engine = Engine::Get();
  S_Singleton = Singleton::instance;
  if (S_Singleton) {
    S_Singleton->StopMusic();
    S_Singleton->SetInfoPopup(false);
    if (S_Singleton->bannerView) S_Singleton->HideBannerAD();
    S_Singleton->StopCountAdFullTime();
  }
  // The bar runs on game time; a screen left with the game paused would otherwise load forever.
  engine.time().timeScale = 1;
  if (Slider* bar = Sli_Loading.get()) bar->SetValueWithoutNotify(0);
  StartRoutine("Loading", Loading());
}

Routine LoadingController::Loading() {
  auto& engine = Engine::Get();
  const int state = S_Singleton ? S_Singleton->GetLoadState() : 0;
  std::shared_ptr<SceneLoad> AO_Loading = engine.scenes().LoadSceneAsync(TargetScene(state));
  AO_Loading->allowSceneActivation = false;
  float fProgress = 0;
  while (!AO_Loading->done) {
    co_await WaitFrame();
    Slider* bar = Sli_Loading.get();
    if (!bar) {
      // A screen without its bar still leads on.
      if (AO_Loading->progress >= kLoadedProgress) AO_Loading->allowSceneActivation = true;
      continue;
    }
    fProgress += engine.time().deltaTime;
    const float t = std::clamp(fProgress, 0.f, 1.f);
    const float v = bar->value();
    const float p = AO_Loading->progress;
    if (p >= kLoadedProgress) {
      // Eases to 1 within a second of frame time; the full second lands on exactly 1.
      bar->SetValue(t >= 1 ? 1.f : v + (1 - v) * t);
      if (bar->value() == 1) AO_Loading->allowSceneActivation = true;
    } else {
      bar->SetValue(v + (p - v) * t);
      // Caught up: the easing starts again towards the next progress.
      if (bar->value() >= p) fProgress = 0;
    }
  }
}

void LoadingController::OnDestroy() {
  S_Singleton = nullptr;
  if (auto* engine = Engine::Current()) engine->resources().UnloadUnused();
}

}  // namespace ld
