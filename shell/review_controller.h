// The review window of the main menu: thanks the player and offers to open this game's page in
// the store this build is for.
//
// The main menu's review button opens it (pausing the menu's scaled time). The review button
// closes the window and opens the store page only once the window has finished closing; the close
// button and the back key close it without opening anything. The texts are written at the
// controller's first run: the main menu is built anew at each visit, so they follow the language
// current at that visit.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "shell/popup_window.h"

namespace ld {

class Text;

// This game's store page for a store kind (0 Google Play, 1 ONE store, 2 App Store): "" where
// nothing opens (the ONE store, an unknown store).
std::string ThisGameStoreLink(int market);

class ReviewController : public PopupWindow {
 public:
  // S_Singleton, SC_Sounds, GO_Panel and GO_Window come from PopupWindow; GC_Controller stays
  // empty (the main menu has no banner).
  Handle<Text> Txt_ReviewText;  // the thank-you text
  // The player chose to review: the store page opens once the window is hidden.
  bool bReview = false;
  // The review button's caption, written with the text.
  Handle<Text> Txt_ButtonReview;

  // Writes the thank-you text and the button's caption in the current language.
  void InitLanguage();
  // Review button: click sound, then closes; the store page opens when the window is hidden.
  void OnClickReview();
  // Asks for a grown-up, then opens this game's store page (nothing on the ONE store).
  void Review();

 protected:
  bool PopupFlag() const override;
  void SetPopupFlag(bool open) override;
  void OnFirstRun() override;
  void OnHide() override;
};

}  // namespace ld
