// EventTrigger: a list of pointer-event bindings on one object. Each binding names the kind of
// pointer event it listens to and what to call; every binding of a kind is called, in the order
// they were added, when the event system routes that event to the object.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/event_system.h"

namespace ld {

enum class PointerEventKind { PointerDown, PointerUp, BeginDrag, Drag, EndDrag, PointerClick };

class EventTrigger : public Component, public PointerHandler {
 public:
  struct Binding {
    PointerEventKind kind;
    std::function<void(const PointerData&)> callback;
  };
  // The bindings, in the order they were added.
  std::vector<Binding> triggers;

  // Appends a binding.
  void Add(PointerEventKind kind, std::function<void(const PointerData&)> callback) {
    triggers.push_back({kind, std::move(callback)});
  }
  // How many bindings listen to `kind`.
  int CountOf(PointerEventKind kind) const;
  // Calls every binding of `kind` with `d` (also usable by tests and relays).
  void Fire(PointerEventKind kind, const PointerData& d);

  bool TakesPress() const override { return true; }
  // Drags are taken only when a binding wants them, so a parent's drag handler still gets them otherwise.
  bool TakesDrag() const override;
  void OnPointerDown(const PointerData& d) override { Fire(PointerEventKind::PointerDown, d); }
  void OnPointerUp(const PointerData& d) override { Fire(PointerEventKind::PointerUp, d); }
  void OnPointerClick(const PointerData& d) override { Fire(PointerEventKind::PointerClick, d); }
  void OnBeginDrag(const PointerData& d) override { Fire(PointerEventKind::BeginDrag, d); }
  void OnDrag(const PointerData& d) override { Fire(PointerEventKind::Drag, d); }
  void OnEndDrag(const PointerData& d) override { Fire(PointerEventKind::EndDrag, d); }
};

}  // namespace ld
