// The info popup (first version: shows the window for a message).
#include "messages/info_controller.h"

#include "shell/singleton.h"

namespace ld {

void InfoController::Warning(int) {
  if (GameObject* w = GO_Window.get()) OpenWindow(*w, SC_Sounds.get(), true, [this] { SetPopupFlag(true); });
}

bool InfoController::PopupFlag() const { return S_Singleton && S_Singleton->GetShowInfoPopup(); }
void InfoController::SetPopupFlag(bool open) {
  if (S_Singleton) S_Singleton->SetShowInfoPopup(open);
}

}  // namespace ld
