// Pointer-event bindings of one object.
#include "engine/ui/event_trigger.h"

namespace ld {

int EventTrigger::CountOf(PointerEventKind kind) const {
  int n = 0;
  for (const Binding& b : triggers)
    if (b.kind == kind) ++n;
  return n;
}

void EventTrigger::Fire(PointerEventKind kind, const PointerData& d) {
  // A callback may add bindings (or destroy the object at the end of the frame): walk by index
  // over the bindings present when the event arrived.
  size_t n = triggers.size();
  for (size_t i = 0; i < n && i < triggers.size(); ++i)
    if (triggers[i].kind == kind && triggers[i].callback) {
      auto cb = triggers[i].callback;
      cb(d);
    }
}

bool EventTrigger::TakesDrag() const {
  for (const Binding& b : triggers)
    if (b.kind == PointerEventKind::BeginDrag || b.kind == PointerEventKind::Drag || b.kind == PointerEventKind::EndDrag)
      return true;
  return false;
}

}  // namespace ld
