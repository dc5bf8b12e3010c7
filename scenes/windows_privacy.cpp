// The desktop's privacy page: a framed window over a dim backdrop, the title in the header band,
// the close button on its corner, the text of what the game keeps on this computer, and along the
// bottom the button to the published policy on the web (through the grown-up check).
#include "capture/gallery.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/system/system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/window_widgets.h"
#include "shell/privacy_controller.h"

namespace ld {
namespace {
namespace privacy_window {

using namespace window_widgets;

constexpr Vec2 kWindowSize{640, 960};
constexpr float kTop = kWindowSize.y / 2;
// The art (560 x 192 px) keeps its shape: 372 x 128 units of the button's rectangle.
constexpr Vec2 kButtonSize{372, 131};
constexpr float kButtonY = -kTop + 40 + kButtonSize.y / 2;
constexpr float kTextTop = FrameBodyTop(kWindowSize) - 24;
constexpr float kTextBottom = kButtonY + kButtonSize.y / 2 + 20;

}  // namespace privacy_window
}  // namespace

GameObject& BuildPrivacyWindow(WindowContext& ctx) {
  using namespace privacy_window;
  auto& pc = FramedWindowWith<PrivacyController>(ctx, "WindowPrivacy", kWindowSize);
  GameObject& w = pc.gameObject();
  const auto self = pc.HandleAs<PrivacyController>();
  auto& engine = Engine::Get();
  pc.sDataFolder = HomeRelativePath(engine.prefs().path().parent_path());
  pc.sPicturesFolder = HomeRelativePath(UserPicturesDir() / kAlbumName);

  // Two lines where the title runs long (Russian, Thai) rather than a tiny single one.
  GameObject& title = Child(w, "Title", {-10, FrameTitleY(kWindowSize)}, {460, FrameHeaderHeight(kWindowSize) - 20});
  Text& title_text = Caption(title, 38, TitleInk(), TextAlign::Center, true);
  pc.Txt_Title = title_text.HandleAs<Text>();
  ArtButton(w, "ButtonClose", {kWindowSize.x / 2 - 40, kTop - 40}, {96, 96}, "UI/Window/ButtonClose",
            HtmlColor("#E8707E"), [self] {
              if (self) self->OnClickClose();
            });

  GameObject& text = Child(w, "Text", {0, (kTextTop + kTextBottom) / 2}, {560, kTextTop - kTextBottom});
  pc.Txt_Text = Caption(text, 30, Ink(), TextAlign::Center).HandleAs<Text>();

  GameObject& web = ArtButton(w, "ButtonWeb", {0, kButtonY}, kButtonSize, "UI/Window/ButtonWeb", HtmlColor("#8FB8F0"),
                              [self] {
                                if (self) self->OnClickWeb();
                              });
  // The globe sits at the pill's left end; the caption takes the rest.
  GameObject& label = Child(web, "Label", {43, 4}, {214, 76});
  Text& caption = WhiteCaption(label, 32, HtmlColor("#7FA8E8"));
  caption.wrap = false;
  caption.raycastTarget = false;
  pc.Txt_ButtonWeb = caption.HandleAs<Text>();
  return w;
}

}  // namespace ld
