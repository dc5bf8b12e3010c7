// The age window of the main menu: a framed window over a dim backdrop. Its header band shows
// whose age is asked, a picture of a grown-up beside the child who plays and the title; then the
// prompt, the chosen age in large digits, the age slider between the left and right
// arrows, and the round accept button (a green tick, greyed while the age is 0) along the bottom.
// There is no close button: the window goes away only by accepting an age.
#include "ads/age_controller.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "scenes/window_widgets.h"

namespace ld {
namespace {
namespace age_window {

using namespace window_widgets;

constexpr Vec2 kWindowSize{620, 720};
constexpr float kTop = kWindowSize.y / 2;
constexpr float kHeader = FrameHeaderHeight(kWindowSize);
// The picture fits inside the header band.
constexpr Vec2 kPictureSize{88, 88};
constexpr Vec2 kPromptSize{540, 120};
constexpr float kPromptY = kTop - kHeader - 20 - kPromptSize.y / 2;
constexpr float kAgeY = 40;
constexpr float kRowY = -110;
constexpr Vec2 kArrowSize{96, 96};
constexpr float kArrowX = 240;
constexpr float kTrackWidth = 280;
constexpr Vec2 kAcceptSize{150, 150};
constexpr float kAcceptY = -kTop + 40 + kAcceptSize.y / 2;

}  // namespace age_window
}  // namespace

GameObject& BuildAgeWindow(WindowContext& ctx) {
  using namespace age_window;
  auto& ac = FramedWindowWith<AgeController>(ctx, "WindowAge", kWindowSize);
  GameObject& w = ac.gameObject();
  const auto self = ac.HandleAs<AgeController>();
  auto call = [self](void (AgeController::*fn)()) {
    return [self, fn] {
      if (self) (self.get()->*fn)();
    };
  };
  auto& res = Engine::Get().resources();
  ac.SA_UI = res.LoadAtlas("Atlas/SA_UI");

  const float title_y = FrameTitleY(kWindowSize);
  Image& picture = Art(Child(w, "Picture", {-kWindowSize.x / 2 + 44 + kPictureSize.x / 2, title_y + 2}, kPictureSize),
                       "UI/Window/AgeOfChild", HtmlColor("#FFC8DE"));
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  GameObject& title = Child(w, "Title", {40, title_y}, {380, kHeader - 24});
  Text& title_text = Caption(title, 40, TitleInk(), TextAlign::Center, true);
  title_text.wrap = false;
  ac.Txt_Title = title_text.HandleAs<Text>();

  GameObject& prompt = Child(w, "AgeEnter", {0, kPromptY}, kPromptSize);
  ac.Txt_AgeEnter = Caption(prompt, 44, TitleInk(), TextAlign::Center, true).HandleAs<Text>();

  GameObject& age = Child(w, "Age", {0, kAgeY}, {320, 150});
  Text& age_text = Caption(age, 120, Ink(), TextAlign::Center, true);
  age_text.wrap = false;
  age_text.SetText(AgeController::AgeText(0));
  ac.Txt_Age = age_text.HandleAs<Text>();

  ArtButton(w, "ButtonLeft", {-kArrowX, kRowY}, kArrowSize, "UI/Window/ArrowLeft", HtmlColor("#8FB8F0"),
            call(&AgeController::OnClickLeft));
  ArtButton(w, "ButtonRight", {kArrowX, kRowY}, kArrowSize, "UI/Window/ArrowRight", HtmlColor("#8FB8F0"),
            call(&AgeController::OnClickRight));
  GameObject& track = Child(w, "SliderAge", {0, kRowY}, {kTrackWidth, 40});
  Slider& slider = Slider::Build(track, res.LoadSprite("UI/Window/SliderBack"), res.LoadSprite("UI/Window/SliderFill"),
                                 res.LoadSprite("UI/Window/SliderHandle"), {70, 70});
  slider.minValue = 0;
  slider.maxValue = AgeController::kMaxAge;
  slider.wholeNumbers = true;
  slider.SetValueWithoutNotify(0);
  slider.onValueChanged = [self](float) {
    if (self) self->OnValueChangedAge();
  };
  ac.Sli_Age = slider.HandleAs<Slider>();

  // The accept button's art is a numbered sprite of the UI atlas, switched as the age changes.
  GameObject& accept = Child(w, "ButtonAccept", {0, kAcceptY}, kAcceptSize);
  Image& accept_img = accept.AddComponent<Image>();
  accept_img.preserveAspect = true;
  if (ac.SA_UI) accept_img.sprite = ac.SA_UI->GetSprite(AgeController::kAcceptOff);
  accept.AddComponent<Button>().onClick = call(&AgeController::OnClickAccept);
  ac.Img_Button = accept_img.HandleAs<Image>();
  return w;
}

}  // namespace ld
