// The more-games window of the game screen: a tall framed window over a dim backdrop with its title
// in the frame's header and the close button on its corner, then a scrolling list of the maker's
// five other games. Each entry shows the game's icon on the left, its name to the right and under
// the name a play button, with thin lines between the entries.
//
// The names are sized for the longest ones ("Звёздный салон для питомцев", "Il salone dei cuccioli
// stellati"), which wrap to two lines; a longer text shrinks to fit its box.
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "scenes/window_widgets.h"
#include "shell/more_apps_controller.h"

namespace ld {
namespace {
namespace more_apps_window {

using namespace window_widgets;

constexpr Vec2 kWindowSize{660, 1060};
constexpr float kTop = kWindowSize.y / 2;
constexpr float kHeader = FrameHeaderHeight(kWindowSize);
constexpr float kTitleY = FrameTitleY(kWindowSize);
// The list fills the frame below the header.
constexpr float kListTop = kTop - kHeader - 14;
constexpr float kListBottom = -kTop + 40;
constexpr Vec2 kListSize{590, kListTop - kListBottom};
constexpr float kEntryHeight = 216;
constexpr Vec2 kIconSize{160, 160};
constexpr float kIconX = -kListSize.x / 2 + 20 + kIconSize.x / 2;
// Name and play button share the column right of the icon.
constexpr float kColumnLeft = kIconX + kIconSize.x / 2 + 24;
constexpr float kColumnWidth = kListSize.x / 2 - 16 - kColumnLeft;
// The pill art is 600 x 192 px with the play mark on its left; the caption takes the rest, on one
// line in every language.
constexpr Vec2 kPlaySize{341, 109};
constexpr float kPlayY = -kEntryHeight / 2 + 10 + kPlaySize.y / 2;
constexpr Vec2 kPlayLabelPos{36, 4};
constexpr Vec2 kPlayLabelSize{255, 82};
// The name fills the column above the button: two lines at its font size.
constexpr float kNameBottom = kPlayY + kPlaySize.y / 2 + 2;
constexpr float kNameTop = kEntryHeight / 2 - 6;

}  // namespace more_apps_window
}  // namespace

GameObject& BuildMoreAppsWindow(WindowContext& ctx) {
  using namespace more_apps_window;
  auto& mc = FramedWindowWith<MoreAppsController>(ctx, "WindowMoreApps", kWindowSize);
  GameObject& w = mc.gameObject();
  const auto self = mc.HandleAs<MoreAppsController>();
  if (auto* open = w.GetComponent<PopupOpenAnimation>()) {
    open->onOpened = [self] {
      if (self) self->CallbackOpenWindow();
    };
  }

  GameObject& title = Child(w, "Title", {0, kTitleY}, {420, 72});
  mc.Txt_WindowTitle = Caption(title, 40, TitleInk(), TextAlign::Center, true).HandleAs<Text>();
  ArtButton(w, "ButtonClose", {kWindowSize.x / 2 - 40, kTop - 40}, {96, 96}, "UI/Window/ButtonClose",
            HtmlColor("#E8707E"), [self] {
              if (self) self->OnClickClose();
            });

  GameObject& list = Child(w, "Contents", {0, (kListTop + kListBottom) / 2}, kListSize);
  const Vec2 content_size{kListSize.x, kEntryHeight * kOtherGameCount};
  ScrollView& sv = ScrollView::Create(list, content_size);
  mc.SR_Contents = sv.HandleAs<ScrollView>();
  GameObject& content = *sv.content.get();

  auto& play_captions = w.AddComponent<TextFitGroup>();
  for (int game = 1; game <= kOtherGameCount; ++game) {
    const std::string n = std::to_string(game);
    const float y = content_size.y / 2 - kEntryHeight * (static_cast<float>(game) - 0.5f);
    GameObject& entry = Child(content, "Game" + n, {0, y}, {kListSize.x, kEntryHeight});

    GameObject& icon = Child(entry, "Icon", {kIconX, 0}, kIconSize);
    Image& icon_img = Art(icon, "UI/MoreApps/Game" + n, HtmlColor("#FFD6E8"));
    icon_img.preserveAspect = true;
    icon_img.raycastTarget = false;

    GameObject& name = Child(entry, "Title", {kColumnLeft + kColumnWidth / 2, (kNameTop + kNameBottom) / 2},
                             {kColumnWidth, kNameTop - kNameBottom});
    *mc.TitleOf(game) = Caption(name, 30, TitleInk(), TextAlign::Left, true).HandleAs<Text>();

    GameObject& play = ArtButton(entry, "ButtonPlay", {kColumnLeft + kPlaySize.x / 2, kPlayY}, kPlaySize,
                                 "UI/MoreApps/ButtonPlay", HtmlColor("#FF7FB0"), [self, game] {
                                   if (self) self->OnClickAd(game);
                                 });
    GameObject& label = Child(play, "Label", kPlayLabelPos, kPlayLabelSize);
    Text& caption = WhiteCaption(label, 28, HtmlColor("#FF7FB0"));
    play_captions.Add(caption);  // one size for all, two lines before shrinking
    *mc.ButtonCaptionOf(game) = caption.HandleAs<Text>();

    if (game < kOtherGameCount) {
      GameObject& line = Child(entry, "Line", {0, -kEntryHeight / 2}, {kListSize.x - 40, 3});
      auto& line_img = line.AddComponent<Image>();
      line_img.drawMode = DrawMode::Filled;
      line_img.color = HtmlColor("#F3D3E3");
      line_img.raycastTarget = false;
    }
  }
  EnsureGrownUpGate(ctx);
  return w;
}

}  // namespace ld
