// The info popup of the game screen: a framed window over a dim backdrop with the message in the
// middle and its buttons along the bottom. A notice shows the Okay button alone in the middle; a
// question shows its answer on the left (yes, delete or overwrite; the confirming buttons share
// that place, one at a time) and Cancel on the right. Each pill carries a mark and its caption in
// the player's language. A question also shows, left of its text, a picture of what will happen;
// the answer that destroys something is red with that picture on it and Cancel beside it the
// green "keep" (the controller picks the art with each question).
//
// The header band shows a mark instead of a title: "?" on a question, "!" on a warning, "i" on
// any other notice.
//
// The message box is sized for the longest texts (German and French run to about 110 characters,
// with up to two blank lines): at its font size they wrap to at most six lines inside the box; a
// longer text shrinks to fit.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "messages/info_controller.h"
#include "scenes/window_widgets.h"

namespace ld {
namespace {
namespace info_window {

using namespace window_widgets;

constexpr Vec2 kWindowSize = kInfoWindowSize;
// Below the frame's header band.
constexpr float kTextTop = FrameBodyTop(kWindowSize) - 20;
constexpr float kButtonsY = -kWindowSize.y / 2 + 105;
constexpr float kTextBottom = kButtonsY + 70;
constexpr float kTextWidth = 580;
// A question's picture left of its text, and the narrower text beside it.
constexpr float kPictureSize = 170;
constexpr float kPictureX = -kWindowSize.x / 2 + 30 + kPictureSize / 2;
constexpr float kBesideLeft = kPictureX + kPictureSize / 2 + 16;
constexpr float kBesideRight = kWindowSize.x / 2 - 34;
constexpr float kTextFont = 34;
constexpr float kMarkFont = 64;
constexpr const char* kBandColour = "#FFC8DE";  // the header band of the frame art
// The window's pill buttons are 580 x 192 px art, their mark in a circle at the left end. Two of
// them fill the window's width, so that the longest answers keep a large font.
constexpr Vec2 kButtonSize{290, 96};
constexpr float kButtonX = 152;
// The caption from just right of the mark's circle to the pill's rounded right end.
constexpr float kCaptionLeft = -kButtonSize.x / 2 + 96, kCaptionRight = kButtonSize.x / 2 - 18;

using Handler = void (InfoController::*)();

// A pill button of the popup (hidden until a message shows it) with its caption right of the
// art's mark.
GameObject& PopupButton(GameObject& w, InfoController& ic, const char* name, float x, const char* art, Color stand_in,
                        Handler fn, Handle<Text>& caption) {
  GameObject& b = ArtButton(w, name, {x, kButtonsY}, kButtonSize, art, stand_in, [h = ic.HandleAs<InfoController>(), fn] {
    if (h) (h.get()->*fn)();
  });
  b.SetActive(false);
  GameObject& label =
      Child(b, "Label", {(kCaptionLeft + kCaptionRight) / 2, 2}, {kCaptionRight - kCaptionLeft, 80});
  Text& text = WhiteCaption(label, 30, stand_in);
  // Two words may take two lines ("Cancella / tutto"), and so may a long word at its soft hyphen
  // ("Über- / schreiben"); a caption shrinks only when that is not enough, and never breaks inside
  // a word elsewhere.
  label.AddComponent<TextFitGroup>().Add(text);
  caption = text.HandleAs<Text>();
  return b;
}

}  // namespace info_window
}  // namespace

GameObject& BuildInfoWindow(WindowContext& ctx) {
  using namespace info_window;
  auto& ic = FramedWindowWith<InfoController>(ctx, "WindowInfo", kWindowSize);
  GameObject& w = ic.gameObject();

  const float text_y = (kTextTop + kTextBottom) / 2, text_height = kTextTop - kTextBottom;
  GameObject& info = Child(w, "Info", {0, text_y}, {kTextWidth, text_height});
  ic.Txt_Info = Caption(info, kTextFont, Ink(), TextAlign::Center).HandleAs<Text>();
  ic.R_Text = {{0, text_y}, {kTextWidth, text_height}};
  ic.R_TextBesidePicture = {{(kBesideLeft + kBesideRight) / 2, text_y}, {kBesideRight - kBesideLeft, text_height}};
  GameObject& picture = Child(w, "Picture", {kPictureX, text_y}, {kPictureSize, kPictureSize});
  Image& picture_image = Art(picture, "UI/Info/PictureDelete", HtmlColor("#FFF3F8"));
  picture_image.preserveAspect = true;
  picture_image.raycastTarget = false;
  picture.SetActive(false);
  ic.Img_Picture = picture_image.HandleAs<Image>();
  // The header band carries no title here: a mark in the title's place tells a question from a
  // notice at a glance.
  const Vec2 mark_at{0, FrameTitleY(kWindowSize)};
  // The band's own pink under the mark covers the middle one of the band's hearts, which would
  // show through the strokes of a thin mark.
  if (auto* frame = w.GetComponent<Image>(); frame && frame->sprite) {
    auto& cover = Child(w, "MarkBack", mark_at, {56, 56}).AddComponent<Image>();
    cover.drawMode = DrawMode::Filled;
    cover.color = HtmlColor(kBandColour);
    cover.raycastTarget = false;
  }
  GameObject& mark = Child(w, "Mark", mark_at, {120, FrameHeaderHeight(kWindowSize)});
  Text& mark_text = Caption(mark, kMarkFont, TitleInk(), TextAlign::Center, true);
  mark_text.wrap = false;
  mark_text.bestFit = false;
  ic.Txt_Mark = mark_text.HandleAs<Text>();

  // A notice's Okay stands alone in the middle; a question's answer on the left, Cancel on the right.
  const Color green = HtmlColor("#6CCB8E"), red = HtmlColor("#E8606E");
  ic.GO_ButtonOkay = PopupButton(w, ic, "ButtonOkay", 0, "UI/Info/ButtonYes", green, &InfoController::OnClickClose,
                                 ic.Txt_ButtonOkay).handle();
  ic.GO_ButtonAccept = PopupButton(w, ic, "ButtonAccept", -kButtonX, "UI/Info/ButtonReset", red,
                                   &InfoController::OnClickWarning, ic.Txt_ButtonAccept).handle();
  ic.GO_ButtonDeleteAllItems = PopupButton(w, ic, "ButtonDeleteAllItems", -kButtonX, "UI/Info/ButtonDelete", red,
                                           &InfoController::OnClickDeleteAllItems, ic.Txt_ButtonDeleteAllItems).handle();
  ic.GO_ButtonDeleteSave = PopupButton(w, ic, "ButtonDeleteSave", -kButtonX, "UI/Info/ButtonDelete", red,
                                       &InfoController::OnClickDeleteSaveData, ic.Txt_ButtonDeleteSave).handle();
  ic.GO_ButtonOverwrite = PopupButton(w, ic, "ButtonOverwrite", -kButtonX, "UI/Info/ButtonOverwrite", red,
                                      &InfoController::OnClickOverwrite, ic.Txt_ButtonOverwrite).handle();
  ic.GO_ButtonYes = PopupButton(w, ic, "ButtonYes", -kButtonX, "UI/Info/ButtonYes", green, &InfoController::OnClickYes,
                                ic.Txt_ButtonYes).handle();
  ic.GO_ButtonCancel = PopupButton(w, ic, "ButtonCancel", kButtonX, "UI/Info/ButtonKeep", green,
                                   &InfoController::OnClickClose, ic.Txt_ButtonCancel).handle();
  return w;
}

}  // namespace ld
