// The age window of the main menu: asked once per device, before the advertising starts. The
// player picks an age with a slider or the arrows (1..65, "65+" at the top); accept is refused at
// 0. Accepting stores "Age" and "AgeCheckYear" at once, shrinks the window away and then starts
// the advertising.
//
// It has no popup flag, leaves the time scale alone and ignores the back key (the menu's back key
// ends the application while it is shown).
#pragma once

#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "shell/popup_window.h"

namespace ld {

class Image;
class Slider;
class SpriteAtlas;
class Text;

class AgeController : public PopupWindow {
 public:
  static constexpr int kMaxAge = 65;
  // Sprites of the accept button in the UI atlas.
  static constexpr const char* kAcceptOn = "49";
  static constexpr const char* kAcceptOff = "98";

  // S_Singleton, SC_Sounds, GO_Panel and GO_Window come from PopupWindow.
  Handle<Slider> Sli_Age;
  Handle<Text> Txt_AgeEnter;
  // The header's title beside the picture of a grown-up and a child: whose age is asked.
  Handle<Text> Txt_Title;
  Handle<Text> Txt_Age;
  Handle<Image> Img_Button;
  std::shared_ptr<SpriteAtlas> SA_UI;
  int iLanguage = 0;

  // The age as shown: "65+" at the top, else two digits ("05", "12").
  static std::string AgeText(int age);

  void InitLanguage();
  void OnValueChangedAge();
  void OnClickLeft();
  void OnClickRight();
  void OnClickAccept();
  // End of the accept animation: starts the advertising and hides the window.
  void CallbackShowOff() override;

  int Value() const;

 protected:
  bool PopupFlag() const override { return false; }
  void SetPopupFlag(bool) override {}
  bool BackKeyAllowed() const override { return false; }
  void OnFirstRun() override;

 private:
  void SetValue(int age);
  void SetButtonSprite(bool accept_possible);
  // Set by the accepted tap: a second tap during the animation stores and starts nothing again.
  bool bAccepted = false;
};

}  // namespace ld
