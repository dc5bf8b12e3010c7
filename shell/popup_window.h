// The popup window pattern shared by every window of the game.
//
// Opening (done by the opener, OpenWindow): time scale 0 where the window pauses the game, the click
// sound, the window's popup flag, then the window object is shown; the window shows its backdrop
// GO_Panel while shown and PopupOpenAnimation brings it in.
// Closing (OnClickClose): click sound, then on unscaled time the window scales to 0 (InBack) and its
// image fades to 0 (linear), both over 0.4 s; the end of the fade calls CallbackShowOff, which
// restores the time scale, clears the popup flag, hides the window and (game-screen windows) shows
// the banner again. The back key closes the window whose flag is set.
#pragma once

#include <functional>
#include <initializer_list>

#include "engine/core/handle.h"
#include "engine/scene/object.h"

namespace ld {

class Singleton;
class SoundsController;
class Text;

// Implemented by the game screen: the banner under the windows.
class BannerHost {
 public:
  virtual ~BannerHost() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

inline constexpr float kWindowCloseSeconds = 0.4f;

class PopupWindow : public Component {
 public:
  Singleton* S_Singleton = nullptr;
  Handle<SoundsController> SC_Sounds;
  Handle<GameObject> GO_Panel;
  Handle<GameObject> GO_Window;  // the object this controller sits on
  // The game screen, for the banner; empty for windows of other screens.
  Handle<Component> GC_Controller;

  virtual void OnClickClose();
  virtual void CallbackShowOff();

  // True from a close request until CallbackShowOff (or until CancelClose).
  bool closing() const { return closing_; }

 protected:
  // The popup flag of this window in the global state.
  virtual bool PopupFlag() const = 0;
  virtual void SetPopupFlag(bool open) = 0;
  // Whether the back key may close the window now (besides the flag being set).
  virtual bool BackKeyAllowed() const { return true; }
  // A window opened over another window (which keeps the game paused and the banner away): its
  // end of closing leaves the time scale and the banner to that window.
  virtual bool OverAnotherWindow() const { return false; }

  // Takes the global state into S_Singleton when it is not there yet (a window built in the same
  // batch as the global-state object sees it only once that object has been created).
  void TakeGlobalState();
  // Starts the scale and (optionally) fade animations; `done` runs when they end.
  void PlayCloseAnimation(bool fade, std::function<void()> done);
  // The close animation with its fade, ending in CallbackShowOff.
  void PlayCloseAnimationToShowOff();
  // Stops a running close animation without its end steps and brings the window back to full
  // size and opacity (with the opening animation when the window has one). Used when the window
  // is asked to show again while it is still closing.
  void CancelClose();
  void ShowBannerOfGameScreen();
  void PlayClick();

  // A label and the id of its text in the game's text table.
  struct LocalizedLabel {
    const Handle<Text>* label;
    const char* id;
  };
  // Writes each label's text in `language` (English where it has none) and tells the label the
  // language, for the choice of font face.
  static void WriteTexts(std::initializer_list<LocalizedLabel> labels, int language);
  // The language a label is drawn in for a language index: English for an index without texts.
  static int TextLanguageOf(int language);

  void OnCreate() override;
  void OnShow() override;
  void OnHide() override;
  void OnFrame() override;

 private:
  bool closing_ = false;
};

// Opens a window as its opener does: time scale 0 when `pause`, the click sound (when `sounds`),
// the popup flag through `set_flag`, then shows the window object.
void OpenWindow(GameObject& window, SoundsController* sounds, bool pause, const std::function<void()>& set_flag);

// Scene content of every window: when shown, brings the window from wherever the last close left
// it (scale 0, opacity 0) back to full size and opacity with a short pop, on unscaled time. Any
// animation still running on the window (a close that has not ended) is stopped first, so its
// end steps cannot hide the window that has just been shown.
class PopupOpenAnimation : public Component {
 public:
  float seconds = 0.25f;
  // Called when the opening has finished.
  std::function<void()> onOpened;

  // Plays the opening now (also what showing the object does).
  void Play();

 protected:
  void OnShow() override;
};

}  // namespace ld
