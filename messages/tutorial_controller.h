// The tutorial window of the game screen: eleven pages, each a screenshot, a title, two paragraphs
// and the page counter, paged with next and previous buttons (no wrap) and closed with the close
// button or the back key.
//
// The game screen opens it (from its side menu, and by itself on the very first game on a device).
// The page shown survives closing and opening again within one visit of the game screen; a new
// visit builds a new window that starts on page 1. Texts are taken in the language current when a
// page is drawn, so a language change shows the next time the window opens or pages.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/scene/object.h"
#include "shell/popup_window.h"

namespace ld {

class Image;
class Text;

class TutorialController : public PopupWindow {
 public:
  static constexpr int kPageCount = 11;

  Handle<Image> Img_Capture;  // the page's screenshot
  Handle<GameObject> GO_2;    // the frame around the screenshot, hidden on pages 2 and 11
  Handle<Text> Txt_Title;
  Handle<Text> Txt_Page;       // "n / 11"
  Handle<Text> Txt_Tutorial1;  // first paragraph
  Handle<Text> Txt_Tutorial2;  // second paragraph

  // Next and previous page; both play the click sound, and stop at pages 11 and 1.
  void OnClickNext();
  void OnClickPrev();

  // Draw page n: screenshot, sticker, counter, title and paragraphs. They leave iPage as it is.
  void Page1() { DrawPage(1); }
  void Page2() { DrawPage(2); }
  void Page3() { DrawPage(3); }
  void Page4() { DrawPage(4); }
  void Page5() { DrawPage(5); }
  void Page6() { DrawPage(6); }
  void Page7() { DrawPage(7); }
  void Page8() { DrawPage(8); }
  void Page9() { DrawPage(9); }
  void Page10() { DrawPage(10); }
  void Page11() { DrawPage(11); }
  // Pages outside 1..11 are ignored.
  void DrawPage(int page);

  int GetPage() const { return iPage; }
  // The resource path of page n's screenshot ("Tutorial/T1" .. "Tutorial/T11").
  static std::string CapturePath(int page);
  // The text id of page 11's second paragraph for a store kind and Android API level: the album on
  // the App Store build, the game's two folders below API level 29 (or off Android), else Pictures.
  static const char* StorageTextId(int market, int android_sdk);

 protected:
  bool PopupFlag() const override;
  void SetPopupFlag(bool open) override;
  void OnShow() override;
  void OnFirstRun() override;

 private:
  int iPage = 1;
  bool bFirst = true;
};

}  // namespace ld
