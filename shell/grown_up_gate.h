// The grown-up check that stands before every way out of the game (a web page, a store, mail): a
// multiplication of two numbers from 3 to 9, answered on a big number pad. A child who cannot
// read or multiply cannot pass it; a parent passes it in a few seconds.
//
// Each showing asks a new question. A wrong answer shakes the window with the warning sound and
// asks another; the third wrong answer closes the window. The close button and the back key close
// it too. Only a right answer lets the waiting link go, and only once the window has finished
// closing (as every confirmation of the game acts). The window pauses game time while it is open
// and gives back the time scale it found, so it can stand over another paused window.
#pragma once

#include <functional>
#include <random>
#include <string>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "shell/popup_window.h"

namespace ld {

class Text;

class GrownUpGate : public PopupWindow {
 public:
  static constexpr int kMinFactor = 3, kMaxFactor = 9;
  static constexpr int kMaxWrong = 3;
  static constexpr size_t kMaxDigits = 2;  // 81 at most
  // The name of the window object that carries the check.
  static constexpr const char* kObjectName = "WindowGrownUp";

  Handle<Text> Txt_Title;     // in the header band
  Handle<Text> Txt_Prompt;    // "ask a grown-up"
  Handle<Text> Txt_Question;  // "7 × 8 = ?"
  Handle<Text> Txt_Answer;    // the digits typed so far

  // The question on show and the answer typed so far.
  int iFactorA = 0, iFactorB = 0;
  std::string sAnswer;
  int iWrong = 0;

  // The gate of the running scene, or nullptr.
  static GrownUpGate* Active();
  // True while the gate of the running scene is shown (windows under it leave the back key alone).
  static bool IsOpen();

  // Shows the check with a new question; `on_passed` runs once a right answer has closed it.
  void Ask(std::function<void()> on_passed);
  void OnClickDigit(int digit);
  void OnClickErase();
  void OnClickEnter();
  // Close button and back key: the waiting link is dropped.
  void OnClickClose() override;
  void CallbackShowOff() override;

 protected:
  bool PopupFlag() const override { return open_; }
  void SetPopupFlag(bool open) override { open_ = open; }
  void OnHide() override;
  void OnDestroy() override;

 private:
  void NewQuestion();
  void ShowAnswer();
  void Close();
  Routine Shake();

  std::function<void()> pending_;
  bool passed_ = false;
  bool open_ = false;
  float timeScaleBefore_ = 1;
  std::mt19937 rng_{std::random_device{}()};
};

// The one way out of the game: opens `url` in the browser or store once a grown-up has passed the
// check of the running scene. Nothing opens when `url` is empty or the scene has no check.
void OpenLinkOut(const std::string& url);

}  // namespace ld
