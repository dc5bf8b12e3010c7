// The privacy page of the desktop build: what the game keeps on this computer and that it sends
// nothing, in the game's own window, so the main menu's privacy button needs no browser or
// network. Its web button opens the published policy through the grown-up check.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "shell/popup_window.h"

namespace ld {

class Text;

class PrivacyController : public PopupWindow {
 public:
  Handle<Text> Txt_Title;
  Handle<Text> Txt_Text;
  Handle<Text> Txt_ButtonWeb;
  // Where the desktop game keeps its settings and saves, and where pictures and GIFs go, as the
  // page names them.
  std::string sDataFolder;
  std::string sPicturesFolder;

  // True while the page of the running scene is shown.
  static bool IsOpen();

  // Shows the page in the current language (the menu's privacy button).
  void Show();
  // The published policy, through the grown-up check over the page.
  void OnClickWeb();

 protected:
  bool PopupFlag() const override { return open_; }
  void SetPopupFlag(bool open) override { open_ = open; }
  // The grown-up check over the page takes the back key while it is open.
  bool BackKeyAllowed() const override;

 private:
  bool open_ = false;
};

}  // namespace ld
