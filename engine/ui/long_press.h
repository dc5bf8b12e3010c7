// LongPress: a hold on a Button of the same object. After `seconds` of real time pressed it calls
// onLongPress once; the click the release would then make is meant to be swallowed: the button's
// own handler asks TakeLongPress() first and does nothing when it returns true.
#pragma once

#include <functional>

#include "engine/scene/object.h"

namespace ld {

class LongPress : public Component {
 public:
  std::function<void()> onLongPress;
  float seconds = 0.6f;

  // True once after a long press, for the click of the same press.
  bool TakeLongPress() {
    const bool fired = fired_;
    fired_ = false;
    return fired;
  }
  bool fired() const { return fired_; }

 protected:
  void OnFrame() override;
  void OnHide() override;

 private:
  float held_ = 0;
  bool fired_ = false;
};

}  // namespace ld
