// The intro scene "01.Intro" on the 720 x 1280 canvas (y up, origin at the centre): the global-state
// object, the background, the logo animation in the middle and the loading caption below it.
#include <memory>

#include "engine/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "scenes/scene_flow.h"
#include "scenes/window_widgets.h"
#include "shell/intro_controller.h"
#include "shell/singleton.h"

namespace ld {
namespace {

namespace ww = window_widgets;

// How long the finished logo stays before the menu loads.
constexpr float kLogoHoldSeconds = 1.0f;

// Scene content of the logo: pops the logo in, plays its frames once and, a moment after the last
// frame, tells the intro that the animation has ended.
class IntroLogo : public Component {
 public:
  Handle<IntroController> controller;
  std::shared_ptr<AnimationController> logo;

 protected:
  void OnFirstRun() override {
    GameObject& o = gameObject();
    if (auto* animator = GetComponent<Animator>()) animator->SetController(logo);
    o.SetLocalScale({0.6f, 0.6f, 1});
    tween::ScaleTo(o, {1, 1, 1}, 0.45f).SetEase(Ease::OutBack);
    StartRoutine("Play", Play());
  }

 private:
  Routine Play() {
    float seconds = 0;
    if (logo && logo->fps > 0) seconds = static_cast<float>(logo->frames.size()) / logo->fps;
    co_await WaitSeconds(seconds + kLogoHoldSeconds);
    if (controller) controller->CallbackShowLoading();
  }
};

}  // namespace

void BuildIntroScene(Scene& scene) {
  auto& res = Engine::Get().resources();
  // The one global state of the program starts here; a copy made by a later visit destroys itself.
  CreateGlobalStateObject(scene);

  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetSize({kCanvasW, kCanvasH});
  ww::Art(ww::Child(canvas, "Background", {0, 0}, {kCanvasW, kCanvasH}), "UI/Intro/Background", HtmlColor("#F6E3F4"))
      .raycastTarget = false;

  GameObject& controller_obj = ww::Child(canvas, "IntroController", {0, 0}, {0, 0});
  auto& intro = controller_obj.AddComponent<IntroController>();

  GameObject& logo = ww::Child(canvas, "Logo", {0, 90}, {460, 460});
  auto& logo_img = logo.AddComponent<Image>();
  logo_img.preserveAspect = true;
  logo_img.raycastTarget = false;
  logo.AddComponent<Animator>();
  auto& logo_play = logo.AddComponent<IntroLogo>();
  logo_play.controller = intro.HandleAs<IntroController>();
  logo_play.logo = res.LoadAnimator("UI/Intro/Logo");

  GameObject& caption = ww::Child(canvas, "LoadingText", {0, -330}, {600, 80});
  ww::Caption(caption, 44, HtmlColor("#8A2E5A"), TextAlign::Center, true);
  intro.GO_LoadingText = caption.handle();
}

}  // namespace ld
