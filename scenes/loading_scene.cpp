// The loading scene "03.Loading" on the 720 x 1280 canvas (y up, origin at the centre): the
// background, a bobbing star, the progress bar with the star riding its end, and the caption.
#include "engine/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "scenes/scene_flow.h"
#include "scenes/window_widgets.h"
#include "shell/loading_controller.h"
#include "shell/singleton.h"

namespace ld {
namespace {

namespace ww = window_widgets;

constexpr Vec2 kBarSize{500, 40};

// Scene content: the star above the bar hops gently while the next screen loads (real time, so it
// moves whatever the game's time scale).
class LoadingHop : public Component {
 protected:
  void OnShow() override { StartRoutine("Hop", Hop()); }

 private:
  Routine Hop() {
    GameObject& o = gameObject();
    const float rest = o.localPosition().y;
    for (;;) {
      tween::MoveLocalY(o, rest + 36, 0.35f).SetEase(Ease::OutQuad).SetUnscaled();
      co_await WaitSecondsUnscaled(0.35f);
      tween::MoveLocalY(o, rest, 0.35f).SetEase(Ease::InOutQuad).SetUnscaled();
      co_await WaitSecondsUnscaled(0.45f);
    }
  }
};

// Sets the caption in the current language when the screen is drawn first.
class LoadingCaption : public Component {
 protected:
  void OnFirstRun() override {
    if (auto* text = GetComponent<Text>()) text->SetText(Tr("loading_caption"));
  }
};

}  // namespace

void BuildLoadingScene(Scene& scene) {
  auto& res = Engine::Get().resources();
  if (!Singleton::instance) CreateGlobalStateObject(scene);

  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetSize({kCanvasW, kCanvasH});
  ww::Art(ww::Child(canvas, "Background", {0, 0}, {kCanvasW, kCanvasH}), "UI/Loading/Background", HtmlColor("#FBF0F6"))
      .raycastTarget = false;

  GameObject& star = ww::Child(canvas, "Icon", {0, 120}, {180, 180});
  Image& star_img = ww::Art(star, "UI/Loading/Icon", HtmlColor("#FFD46E"));
  star_img.preserveAspect = true;
  star_img.raycastTarget = false;
  star.AddComponent<LoadingHop>();

  GameObject& frame = ww::Child(canvas, "Bar", {0, -60}, {kBarSize.x + 20, kBarSize.y + 20});
  ww::Art(frame, "UI/Loading/BarBack", HtmlColor("#FFFFFF")).raycastTarget = false;
  GameObject& track = ww::Child(frame, "Slider", {0, 0}, kBarSize);
  Slider& bar = Slider::Build(track, nullptr, res.LoadSprite("UI/Loading/BarFill"), nullptr, {0, 0});
  bar.interactable = false;
  for (const char* part : {"Background", "Fill", "Handle"})
    if (GameObject* o = track.FindChild(part))
      if (auto* img = o->GetComponent<Image>()) img->raycastTarget = false;
  if (GameObject* back = track.FindChild("Background")) back->SetActive(false);
  if (GameObject* handle = track.FindChild("Handle")) handle->SetActive(false);

  GameObject& caption = ww::Child(canvas, "LoadingText", {0, -150}, {600, 80});
  ww::Caption(caption, 44, HtmlColor("#8A2E5A"), TextAlign::Center, true);
  caption.AddComponent<LoadingCaption>();

  GameObject& controller_obj = ww::Child(canvas, "LoadingController", {0, 0}, {0, 0});
  controller_obj.AddComponent<LoadingController>().Sli_Loading = bar.HandleAs<Slider>();
}

}  // namespace ld
