// Internal to the scene module: the one place that flips a component's lifecycle state.
#pragma once

#include "engine/engine.h"
#include "engine/scene/object.h"

namespace ld {

// OnCreate/OnShow/OnHide delivery, the one place that flips a component's lifecycle state.
struct LifecycleAccess {
  static inline void Show(Component& c) {
    if (c.destroyed_ || c.shown_) return;
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
      if (c.destroyed_ || c.object_->destroyed() || !c.object_->activeInHierarchy()) return;
    }
    if (!c.enabled_ || c.shown_) return;
    c.shown_ = true;
    c.OnShow();
  }
  static inline void Hide(Component& c) {
    if (!c.shown_) return;
    c.shown_ = false;
    if (auto* e = Engine::Current()) e->StopAllRoutines(c);
    c.OnHide();
  }
};

}  // namespace ld
