// The tutorial window of the game screen: a tall framed window over a dim backdrop. Top to bottom:
// the page title in the frame's header with the close button on its corner, the page's screenshot
// in a pink frame (GO_2) with a star sticker beside its top corner (on every page, clear of the
// picture), the two paragraphs, and the previous button, page counter and next button along the
// bottom.
//
// Sizes are chosen for the longest pages (German, Italian and French page 7 run to about 370
// characters over both paragraphs): at the paragraphs' font size the first box holds five lines
// and the second eight; a longer text shrinks to fit its box.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "messages/tutorial_controller.h"
#include "scenes/window_frame.h"
#include "scenes/window_widgets.h"

namespace ld {
namespace {
namespace tutorial_window {

using namespace window_widgets;

constexpr Vec2 kWindowSize{660, 1180};
// The screenshots are 4:3.
constexpr Vec2 kCaptureSize{464, 348};
constexpr float kCaptureY = 239;
constexpr float kCaptureFrame = 6;
constexpr float kStickerSize = 64, kStickerGap = 6;
constexpr float kTextWidth = 590;
constexpr float kParagraphFont = 27;
constexpr float kNavY = -530;
constexpr Vec2 kRoundButton{96, 96};

// A round button of the window's art that calls `fn` on the controller.
GameObject& RoundButton(GameObject& parent, const char* name, Vec2 pos, const char* art, TutorialController& tc,
                        void (TutorialController::*fn)()) {
  auto call = [h = tc.HandleAs<TutorialController>(), fn] {
    if (h) (h.get()->*fn)();
  };
  return ArtButton(parent, name, pos, kRoundButton, art, HtmlColor("#FF7FB0"), call);
}

}  // namespace tutorial_window
}  // namespace

GameObject& BuildTutorialWindow(WindowContext& ctx) {
  using namespace tutorial_window;
  GameObject* panel = nullptr;
  GameObject& w = CreateWindowObjects(ctx, "WindowTutorial", kWindowSize, &panel);
  Backdrop(*panel);
  if (!w.GetComponent<Image>()) Art(w, "UI/Window/Frame", HtmlColor("#FFF7FB"));
  w.AddComponent<PopupOpenAnimation>();

  auto& tc = w.AddComponent<TutorialController>();
  WireWindowController(tc, ctx, w, *panel);

  // The title sits in the frame's header band, the close button on its corner.
  const float top = kWindowSize.y / 2;
  GameObject& title = Child(w, "Title", {0, top - 126}, {560, 72});
  tc.Txt_Title = Caption(title, 36, TitleInk(), TextAlign::Center, true).HandleAs<Text>();
  RoundButton(w, "ButtonClose", {kWindowSize.x / 2 - 40, top - 40}, "UI/Window/ButtonClose", tc,
              &TutorialController::OnClickClose);

  // The frame behind the screenshot shows as a border around it.
  GameObject& frame = Child(w, "CaptureFrame", {0, kCaptureY}, {kCaptureSize.x + 2 * kCaptureFrame, kCaptureSize.y + 2 * kCaptureFrame});
  auto& frame_img = frame.AddComponent<Image>();
  frame_img.drawMode = DrawMode::Filled;
  frame_img.color = HtmlColor("#F3C3DA");
  frame_img.raycastTarget = false;
  tc.GO_2 = frame.handle();

  GameObject& capture = Child(w, "Capture", {0, kCaptureY}, kCaptureSize);
  auto& capture_img = capture.AddComponent<Image>();
  capture_img.preserveAspect = true;
  capture_img.raycastTarget = false;
  tc.Img_Capture = capture_img.HandleAs<Image>();

  // In the window's margin left of the screenshot's top corner, never over the picture.
  const float sticker_x = -kCaptureSize.x / 2 - kCaptureFrame - kStickerGap - kStickerSize / 2;
  GameObject& sticker = Child(w, "Sticker", {sticker_x, kCaptureY + kCaptureSize.y / 2 - kStickerSize / 2},
                              {kStickerSize, kStickerSize});
  auto& sticker_img = Art(sticker, "UI/Loading/Icon", HtmlColor("#FFD66E"));
  sticker_img.preserveAspect = true;
  sticker_img.raycastTarget = false;

  // The first paragraph sits under the screenshot, the second below it; both read from the top.
  const float text_top = kCaptureY - kCaptureSize.y / 2 - 16;
  const float first_height = 186;
  GameObject& first = Child(w, "Tutorial1", {0, text_top - first_height / 2}, {kTextWidth, first_height});
  tc.Txt_Tutorial1 = Caption(first, kParagraphFont, Ink(), TextAlign::Top).HandleAs<Text>();
  const float second_top = text_top - first_height - 14;
  const float second_bottom = kNavY + 56;
  GameObject& second =
      Child(w, "Tutorial2", {0, (second_top + second_bottom) / 2}, {kTextWidth, second_top - second_bottom});
  tc.Txt_Tutorial2 = Caption(second, kParagraphFont, Ink(), TextAlign::Top).HandleAs<Text>();

  RoundButton(w, "ButtonPrev", {-200, kNavY}, "UI/Window/ButtonPrev", tc, &TutorialController::OnClickPrev);
  RoundButton(w, "ButtonNext", {200, kNavY}, "UI/Window/ButtonNext", tc, &TutorialController::OnClickNext);
  GameObject& counter = Child(w, "Page", {0, kNavY}, {220, 64});
  tc.Txt_Page = Caption(counter, 34, Ink(), TextAlign::Center, true).HandleAs<Text>();
  return w;
}

}  // namespace ld
