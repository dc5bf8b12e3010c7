// The tutorial window: its pages, paging and the tutorial's popup flag.
#include "messages/tutorial_controller.h"

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

// The sticker over the screenshot would cover what pages 2 (the marks in the buttons' corner) and
// 11 (the picture and video buttons) show; the other pages keep what the page before set.
enum class Sticker { Show, Hide, Keep };

Sticker StickerOf(int page) {
  switch (page) {
    case 1:
    case 3:
    case 10:
      return Sticker::Show;
    case 2:
    case 11:
      return Sticker::Hide;
    default:
      return Sticker::Keep;
  }
}

void SetLabel(const Handle<Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace

std::string TutorialController::CapturePath(int page) { return "Tutorial/T" + std::to_string(page); }

const char* TutorialController::StorageTextId(int market, int android_sdk) {
  if (market == 2) return "tutorial_text_11_album";
  if (android_sdk < 29) return "tutorial_text_11_game_folders";
  return "tutorial_text_11_pictures_folder";
}

void TutorialController::OnShow() {
  // The window is shown before this controller's first run; that first showing is drawn by the
  // first run, every later one draws the page last viewed again.
  if (!bFirst) DrawPage(iPage);
  PopupWindow::OnShow();
}

void TutorialController::OnFirstRun() {
  bFirst = false;
  Page1();
}

void TutorialController::OnClickNext() {
  PlayClick();
  if (iPage >= kPageCount) return;
  ++iPage;
  DrawPage(iPage);
}

void TutorialController::OnClickPrev() {
  PlayClick();
  if (iPage <= 1) return;
  --iPage;
  DrawPage(iPage);
}

void TutorialController::DrawPage(int page) {
  if (page < 1 || page > kPageCount) return;
  if (Img_Capture) Img_Capture->sprite = Engine::Get().resources().LoadSprite(CapturePath(page));
  if (GO_2) {
    Sticker s = StickerOf(page);
    if (s != Sticker::Keep) GO_2->SetActive(s == Sticker::Show);
  }
  SetLabel(Txt_Page, Format(Tr("tutorial_counter"), page));
  const std::string n = std::to_string(page);
  SetLabel(Txt_Title, Tr("tutorial_title_" + n));
  SetLabel(Txt_Tutorial1, Tr("tutorial_text_" + n + "_1"));
  if (page == kPageCount) {
    const Singleton* s = S_Singleton ? S_Singleton : Singleton::instance;
    SetLabel(Txt_Tutorial2, Tr(StorageTextId(s ? s->GetMarket() : LD_MARKET, s ? s->GetAndroidSDK() : 0)));
  } else {
    SetLabel(Txt_Tutorial2, Tr("tutorial_text_" + n + "_2"));
  }
}

bool TutorialController::PopupFlag() const { return S_Singleton && S_Singleton->GetShowTutorialPopup(); }

void TutorialController::SetPopupFlag(bool open) {
  if (S_Singleton) S_Singleton->SetShowTutorialPopup(open);
}

}  // namespace ld
