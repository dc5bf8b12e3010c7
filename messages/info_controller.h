// The info popup: every message of the game screen, with its sound, pause and buttons.
#pragma once

#include "shell/popup_window.h"

namespace ld {

class InfoController : public PopupWindow {
 public:
  // Shows message `iMessage` (1: leave the game screen?).
  void Warning(int iMessage);

 protected:
  bool PopupFlag() const override;
  void SetPopupFlag(bool open) override;
};

}  // namespace ld
