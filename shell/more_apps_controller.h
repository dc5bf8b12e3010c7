// The more-games window of the game screen: five other games of the same maker, each with its
// name, its icon and a play button that opens the game's page in the store this build is for.
//
// The game screen's side menu opens it (pausing the game); the close button or the back key close
// it, which restores the time scale and shows the banner again. The names and captions are written
// each time the window is shown, so they follow a language change made in the settings window.
// While the window's opening animation plays, the list stops where the finger leaves it; once the
// window is fully open (CallbackOpenWindow) a flick coasts as usual.
#pragma once

#include "engine/core/handle.h"
#include "shell/popup_window.h"

namespace ld {

class ScrollView;
class Text;

// The maker's other games, in the order of this window and of the main menu's promotions (entry n
// opens the same store page as promotion n, links::GamePage).
inline constexpr int kOtherGameCount = 5;

class MoreAppsController : public PopupWindow {
 public:
  // S_Singleton, SC_Sounds, GO_Panel, GO_Window and GC_Controller (the GameController) come from
  // PopupWindow.
  Handle<ScrollView> SR_Contents;  // the scrolling list of the five entries
  // Names of entries 1..5 and the captions of their play buttons.
  Handle<Text> Txt_Title1, Txt_Title2, Txt_Title3, Txt_Title4, Txt_Title5;
  Handle<Text> Txt_Button1, Txt_Button2, Txt_Button3, Txt_Button4, Txt_Button5;
  // The window's heading, written with the names.
  Handle<Text> Txt_WindowTitle;

  // Writes the five names, the five play captions and the heading in the current language.
  void ChangeTitle();
  // End of the opening animation: the list may coast again.
  void CallbackOpenWindow();
  // Play button of entry iFlag (1..5): click sound, then the game's page in this build's store
  // (none on the ONE store); any other number only clicks.
  void OnClickAd(int iFlag);

  // The name label and the play caption of entry n (1..5); nullptr for any other n.
  Handle<Text>* TitleOf(int game);
  Handle<Text>* ButtonCaptionOf(int game);

 protected:
  bool PopupFlag() const override;
  void SetPopupFlag(bool open) override;
  // The grown-up check over the window takes the back key while it is open.
  bool BackKeyAllowed() const override;
  void OnShow() override;
};

}  // namespace ld
