// The review window: a framed window over a dim backdrop with a row of five stars in the frame's
// header (they light up one after another as the window opens) and the close button on its
// corner, the thank-you text in the middle and the review button along the bottom.
//
// The text box is sized for the longest texts (Indonesian, Vietnamese and German run to about 170
// characters with one blank line): at its font size they wrap to at most eight lines; a longer
// text shrinks to fit.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/window_widgets.h"
#include "shell/review_controller.h"

namespace ld {
namespace {
namespace review_window {

using namespace window_widgets;

constexpr Vec2 kWindowSize{620, 800};
constexpr float kTop = kWindowSize.y / 2;
constexpr float kHeader = FrameHeaderHeight(kWindowSize);
constexpr float kStarsY = FrameTitleY(kWindowSize);
constexpr int kStarCount = 5;
constexpr float kStarStep = 78;
constexpr Vec2 kStarSize{70, 70};
// The pill art is 660 x 192 px with the star on its left; the caption takes the rest, from right
// of the star to the round right end, in up to two lines within the pill's face.
constexpr Vec2 kButtonSize{456, 133};
constexpr float kButtonY = -kTop + 40 + kButtonSize.y / 2;
constexpr Vec2 kButtonLabelPos{44, 4};
constexpr Vec2 kButtonLabelSize{280, 78};
constexpr float kTextTop = kTop - kHeader - 24;
constexpr float kTextBottom = kButtonY + kButtonSize.y / 2 + 16;
constexpr float kTextWidth = 540;
constexpr float kTextFont = 32;

// Scene content: each time the window is shown its stars start empty and light up one by one, on
// real time (the menu is paused under the window).
class ReviewStars : public Component {
 public:
  std::vector<Handle<Image>> stars;
  std::shared_ptr<Sprite> lit, unlit;
  float delay = 0.2f;  // before the first star
  float step = 0.12f;  // between two stars

 protected:
  void OnShow() override {
    elapsed_ = 0;
    for (auto& s : stars)
      if (s && unlit) s->sprite = unlit;
  }
  void OnFrame() override {
    elapsed_ += Engine::Get().time().unscaledDeltaTime;
    for (size_t i = 0; i < stars.size(); ++i) {
      const float at = delay + step * static_cast<float>(i);
      if (elapsed_ >= at && stars[i] && lit)
        stars[i]->sprite = lit;
      else if (elapsed_ < at)
        Engine::Get().WakeWithin(at - elapsed_);
    }
  }

 private:
  float elapsed_ = 0;
};

}  // namespace review_window
}  // namespace

GameObject& BuildReviewWindow(WindowContext& ctx) {
  using namespace review_window;
  auto& rc = FramedWindowWith<ReviewController>(ctx, "WindowReview", kWindowSize);
  GameObject& w = rc.gameObject();
  const auto self = rc.HandleAs<ReviewController>();

  auto& res = Engine::Get().resources();
  GameObject& row = Child(w, "Stars", {0, kStarsY}, {kStarStep * kStarCount, kStarSize.y});
  auto& stars = row.AddComponent<ReviewStars>();
  stars.lit = res.LoadSprite("UI/Review/Star");
  stars.unlit = res.LoadSprite("UI/Review/StarEmpty");
  for (int i = 0; i < kStarCount; ++i) {
    const float x = kStarStep * (static_cast<float>(i) - (kStarCount - 1) / 2.f);
    GameObject& star = Child(row, "Star" + std::to_string(i + 1), {x, 0}, kStarSize);
    Image& img = Art(star, "UI/Review/Star", HtmlColor("#FFD04E"));
    img.preserveAspect = true;
    img.raycastTarget = false;
    stars.stars.push_back(img.HandleAs<Image>());
  }
  ArtButton(w, "ButtonClose", {kWindowSize.x / 2 - 40, kTop - 40}, {96, 96}, "UI/Window/ButtonClose",
            HtmlColor("#E8707E"), [self] {
              if (self) self->OnClickClose();
            });

  GameObject& text = Child(w, "ReviewText", {0, (kTextTop + kTextBottom) / 2}, {kTextWidth, kTextTop - kTextBottom});
  rc.Txt_ReviewText = Caption(text, kTextFont, Ink(), TextAlign::Center).HandleAs<Text>();

  GameObject& button = ArtButton(w, "ButtonReview", {0, kButtonY}, kButtonSize, "UI/Review/ButtonReview",
                                 HtmlColor("#7FA8E8"), [self] {
                                   if (self) self->OnClickReview();
                                 });
  GameObject& label = Child(button, "Label", kButtonLabelPos, kButtonLabelSize);
  Text& caption = WhiteCaption(label, 32, HtmlColor("#7FA8E8"));
  w.AddComponent<TextFitGroup>().Add(caption);  // two lines before it shrinks
  rc.Txt_ButtonReview = caption.HandleAs<Text>();
  EnsureGrownUpGate(ctx);
  return w;
}

}  // namespace ld
