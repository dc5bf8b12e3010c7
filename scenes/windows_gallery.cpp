// The gallery window of full-screen mode: a tall framed window with the title in its band and
// the close button on its corner. The page: six small pictures in two rows of three, each on a
// white card, and under them the paging row of the save window (previous, "page / pages",
// next). The large view takes the page's place: the picture in the screen's shape, and under it
// back, wear (only for a picture with an outfit) and delete. Without any picture: a camera and
// one line of text.
#include <string>

#include "capture/gallery_window.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "scenes/window_widgets.h"

namespace ld {
namespace {
namespace gallery_window {

using namespace window_widgets;

constexpr Vec2 kWindowSize{680, 1100};
constexpr float kTop = kWindowSize.y / 2;
constexpr float kBodyTop = FrameBodyTop(kWindowSize);
// Cards in the screen's shape (9:16), three across.
constexpr Vec2 kCardSize{190, 338};
constexpr float kCardSpacingX = 208;
constexpr float kCardTopY = kBodyTop - 44 - kCardSize.y / 2;
constexpr float kCardSpacingY = kCardSize.y + 26;
constexpr float kCardInset = 8;
constexpr float kPagingY = -kTop + 125;
// The large view: the picture as large as the body allows above its buttons.
constexpr Vec2 kLargeSize{405, 720};
constexpr float kLargeY = kBodyTop - 40 - kLargeSize.y / 2;
constexpr float kLargeButtonsY = -kTop + 110;

Image& Plain(GameObject& o, const char* colour) {
  auto& img = o.AddComponent<Image>();
  img.drawMode = DrawMode::Filled;
  img.color = HtmlColor(colour);
  return img;
}

// A white card with a soft shadow; the picture sits inside its border.
GameObject& Card(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject& shadow = Child(parent, name + "Shadow", {pos.x + 3, pos.y - 6}, size);
  Plain(shadow, "#4A3A5224").raycastTarget = false;
  GameObject& card = Child(parent, name, pos, size);
  Plain(card, "#FFFFFF");
  GameObject& edge = Child(card, "Paper", {0, 0}, {size.x - 2 * kCardInset + 4, size.y - 2 * kCardInset + 4});
  Plain(edge, "#F6ECF2").raycastTarget = false;
  return card;
}

}  // namespace gallery_window
}  // namespace

GameObject& BuildGalleryWindow(WindowContext& ctx) {
  using namespace gallery_window;
  auto& gl = FramedWindowWith<GalleryController>(ctx, "WindowGallery", kWindowSize);
  GameObject& w = gl.gameObject();
  Handle<GalleryController> h = gl.HandleAs<GalleryController>();
  auto call = [h](void (GalleryController::*fn)()) {
    return [h, fn] {
      if (h) (h.get()->*fn)();
    };
  };

  GameObject& title = Child(w, "Title", {0, FrameTitleY(kWindowSize)}, {420, 72});
  Caption(title, 40, TitleInk(), TextAlign::Center, true).wrap = false;
  title.AddComponent<TrCaption>().id = "gallery_title";
  ArtButton(w, "ButtonClose", {kWindowSize.x / 2 - 40, kTop - 40}, {96, 96}, "UI/Window/ButtonClose",
            HtmlColor("#E8707E"), call(&GalleryController::OnClickClose));

  // --- The page ---
  GameObject& grid = Child(w, "Grid", {0, 0}, kWindowSize);
  for (int k = 0; k < GalleryController::kCells; ++k) {
    const float x = kCardSpacingX * static_cast<float>(k % 3 - 1);
    const float y = kCardTopY - kCardSpacingY * static_cast<float>(k / 3);
    GameObject& holder = Child(grid, "Cell" + std::to_string(k), {0, 0}, {0, 0});
    GameObject& card = Card(holder, "Card", {x, y}, kCardSize);
    card.AddComponent<Button>().onClick = [h, k] {
      if (h) h->OnClickCell(k);
    };
    GameObject& thumb = Child(card, "Picture", {0, 0}, {kCardSize.x - 2 * kCardInset, kCardSize.y - 2 * kCardInset});
    auto& img = thumb.AddComponent<Image>();
    img.preserveAspect = true;
    img.raycastTarget = false;
    GameObject& torn = Child(card, "Torn", {0, 0}, {119, 147});
    Art(torn, "UI/SaveLoad/SlotUnreadable", HtmlColor("#E0D0DA")).raycastTarget = false;
    torn.SetActive(false);
    // A GIF shows the film badge of the GIF button at its corner.
    GameObject& badge = Child(card, "GifMark", {kCardSize.x / 2 - 30, -kCardSize.y / 2 + 30}, {52, 52});
    Art(badge, "UI/Game/ButtonMovie", HtmlColor("#A78BEA")).raycastTarget = false;
    badge.SetActive(false);
    const auto i = static_cast<size_t>(k);
    gl.GO_Cells[i] = holder.handle();
    gl.Img_Thumbs[i] = img.HandleAs<Image>();
    gl.GO_Torn[i] = torn.handle();
    gl.GO_GifMark[i] = badge.handle();
  }
  const Vec2 round{88, 88};
  ArtButton(grid, "ButtonBefore", {-180, kPagingY}, round, "UI/Window/ButtonPrev", HtmlColor("#E8D8F0"),
            call(&GalleryController::OnClickBefore));
  ArtButton(grid, "ButtonNext", {180, kPagingY}, round, "UI/Window/ButtonNext", HtmlColor("#E8D8F0"),
            call(&GalleryController::OnClickNext));
  GameObject& page = Child(grid, "Page", {0, kPagingY}, {210, 70});
  Art(page, "UI/SaveLoad/SearchBox", HtmlColor("#FFFFFF")).raycastTarget = false;
  GameObject& page_text = Child(page, "Text", {0, 0}, {180, 60});
  Text& page_label = Caption(page_text, 36, Ink(), TextAlign::Center, true);
  page_label.wrap = false;
  page_label.raycastTarget = false;
  gl.Txt_Page = page_label.HandleAs<Text>();
  gl.GO_Grid = grid.handle();

  // --- No picture yet ---
  GameObject& empty = Child(w, "Empty", {0, 0}, kWindowSize);
  GameObject& camera = Child(empty, "Camera", {0, 90}, {200, 200});
  Art(camera, "UI/Game/ButtonPicture", HtmlColor("#8FD0F5")).preserveAspect = true;
  // Room for three lines at full size: the longer languages wrap rather than shrink.
  GameObject& empty_text = Child(empty, "Text", {0, -120}, {560, 180});
  Caption(empty_text, 36, Ink(), TextAlign::Center, true);
  empty_text.AddComponent<TrCaption>().id = "gallery_empty";
  empty.SetActive(false);
  gl.GO_Empty = empty.handle();

  // --- The large view ---
  GameObject& large = Child(w, "Large", {0, 0}, kWindowSize);
  GameObject& frame = Card(large, "Frame", {0, kLargeY}, {kLargeSize.x + 2 * kCardInset, kLargeSize.y + 2 * kCardInset});
  frame.GetComponent<Image>()->raycastTarget = true;  // a tap on the picture does nothing
  GameObject& picture = Child(frame, "Picture", {0, 0}, kLargeSize);
  auto& large_img = picture.AddComponent<Image>();
  large_img.preserveAspect = true;
  large_img.raycastTarget = false;
  GameObject& large_torn = Child(frame, "Torn", {0, 0}, {238, 294});
  Art(large_torn, "UI/SaveLoad/SlotUnreadable", HtmlColor("#E0D0DA")).raycastTarget = false;
  large_torn.SetActive(false);
  ArtButton(large, "ButtonBack", {-210, kLargeButtonsY}, {96, 96}, "UI/Window/ButtonPrev", HtmlColor("#E8D8F0"),
            call(&GalleryController::OnClickBack));
  GameObject& wear = ArtButton(large, "ButtonWear", {0, kLargeButtonsY}, {120, 120}, "UI/Gallery/ButtonWear",
                               HtmlColor("#6CCB8E"), call(&GalleryController::OnClickWear));
  GameObject& del = ArtButton(large, "ButtonDelete", {210, kLargeButtonsY}, {96, 96}, "UI/SaveLoad/ButtonDelete",
                              HtmlColor("#E8707A"), call(&GalleryController::OnClickDelete));
  large.SetActive(false);
  gl.GO_Large = large.handle();
  gl.Img_Large = large_img.HandleAs<Image>();
  gl.GO_LargeTorn = large_torn.handle();
  gl.GO_ButtonWear = wear.handle();
  gl.GO_ButtonDelete = del.handle();

  if (auto* gc = dynamic_cast<GameController*>(ctx.gameController.get())) gc->GL_Controller = gl.handle();
  return w;
}

}  // namespace ld
