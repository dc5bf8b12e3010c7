#include "engine/ui/long_press.h"

#include "engine/engine.h"
#include "engine/ui/button.h"

namespace ld {

void LongPress::OnFrame() {
  const auto* button = gameObject().GetComponent<Button>();
  if (!button || !button->pressed()) {
    // The release's click has been routed before this frame's OnFrame: a fired press that did not
    // end in a click (the finger slid away) is forgotten here.
    held_ = 0;
    fired_ = false;
    return;
  }
  if (held_ < 0) return;  // this press has fired already
  held_ += Engine::Get().time().unscaledDeltaTime;
  if (held_ < seconds) {
    Engine::Get().WakeWithin(seconds - held_);
    return;
  }
  held_ = -1;
  fired_ = true;
  if (onLongPress) onLongPress();
}

void LongPress::OnHide() {
  held_ = 0;
  fired_ = false;
}

}  // namespace ld
