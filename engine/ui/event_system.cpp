// Pointer routing: hit test, press/drag targets, drag threshold, clicks, wheel scrolling.
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics2d/physics2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace ld {
namespace {

void RaycastIn(GameObject& o, Vec2 p, GameObject*& top) {
  if (!o.activeSelf() || o.destroyed()) return;
  for (size_t i = 0; i < o.componentCount(); ++i) {
    auto* g = dynamic_cast<Graphic*>(o.component(i));
    if (g && g->enabled() && g->raycastTarget && o.WorldRect().Contains(p)) {
      top = &o;
      break;
    }
  }
  // A mask hides the parts of its descendants outside its rectangle: they cannot be hit there.
  if (auto* m = o.GetComponent<RectMask>(); m && m->enabled() && !o.WorldRect().Contains(p)) return;
  for (size_t i = 0; i < o.childCount(); ++i) RaycastIn(*o.child(i), p, top);
}

template <class Pred>
Handle<Component> FindHandler(GameObject* o, Pred pred) {
  for (; o; o = o->parent()) {
    for (size_t i = 0; i < o->componentCount(); ++i) {
      Component* c = o->component(i);
      auto* h = dynamic_cast<PointerHandler*>(c);
      if (h && c->enabled() && pred(*h)) return c->handle();
    }
  }
  return {};
}

PointerHandler* AsHandler(const Handle<Component>& h) { return dynamic_cast<PointerHandler*>(h.get()); }

}  // namespace

GameObject* EventSystem::RaycastTop(Vec2 position) const {
  GameObject* top = nullptr;
  auto& scenes = Engine::Get().scenes();
  // The persistent scene is drawn first, the active scene over it.
  for (Scene* s : {&scenes.persistent(), &scenes.active()})
    for (size_t i = 0; i < s->rootCount(); ++i) RaycastIn(*s->root(i), position, top);
  return top;
}

void EventSystem::Process(Engine& engine) {
  const Input& in = engine.input();
  if (!enabled) {
    pointers_.clear();
    return;
  }
  for (const PointerEvent& ev : in.pointer) {
    if (!in.multiTouch && ev.id != 0) {
      // Single-touch mode: only the first finger down counts until it is lifted.
      if (ev.type == PointerEvent::Type::Down && firstTouch_ < 0) firstTouch_ = ev.id;
      if (ev.id != firstTouch_) continue;
    }
    switch (ev.type) {
      case PointerEvent::Type::Down: Down(engine, ev.id, ev.position); break;
      case PointerEvent::Type::Move: Move(ev.id, ev.position); break;
      case PointerEvent::Type::Up: Up(ev.id, ev.position, false); break;
      case PointerEvent::Type::Cancel: Up(ev.id, ev.position, true); break;
    }
    if (ev.id == firstTouch_ && (ev.type == PointerEvent::Type::Up || ev.type == PointerEvent::Type::Cancel))
      firstTouch_ = -1;
    // Trigger overlaps are current before the next event (a drop sees where the drag left things).
    Physics2D::Step();
  }
  if (in.wheel != 0) {
    GameObject* hit = RaycastTop(in.wheelPosition);
    if (auto h = FindHandler(hit, [](PointerHandler& p) { return p.TakesScroll(); }))
      AsHandler(h)->OnScroll(in.wheel, in.wheelPosition);
  }
}

void EventSystem::Down(Engine& engine, int id, Vec2 p) {
  Up(id, p, true);  // a lost release must not leave a stuck pointer
  Pointer ptr;
  ptr.data.id = id;
  ptr.data.position = ptr.data.pressPosition = p;
  GameObject* hit = RaycastTop(p);
  ptr.pressObject = hit ? hit->handle() : Handle<GameObject>();
  ptr.press = FindHandler(hit, [](PointerHandler& h) { return h.TakesPress(); });
  ptr.drag = FindHandler(hit, [](PointerHandler& h) { return h.TakesDrag(); });
  // The lists around the press hear of it first: a gliding list stops under the finger, and one
  // still moving fast keeps the press to itself.
  bool claimed = false;
  for (GameObject* o = hit; o; o = o->parent())
    for (size_t i = 0; i < o->componentCount(); ++i) {
      Component* c = o->component(i);
      auto* h = dynamic_cast<PointerHandler*>(c);
      if (h && c->enabled() && c != ptr.press.get() && h->OnPressInside(ptr.data)) claimed = true;
    }
  if (claimed) {
    ptr.press.reset();
    ptr.eligibleForClick = false;
  }
  // A press elsewhere takes the keyboard focus away from an input field.
  if (selected_ && selected_.get() != ptr.press.get()) SetSelected(nullptr);
  (void)engine;
  pointers_.push_back(ptr);
  if (auto* h = AsHandler(pointers_.back().press)) h->OnPointerDown(pointers_.back().data);
}

void EventSystem::Move(int id, Vec2 p) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](auto& q) { return q.data.id == id; });
  if (it == pointers_.end()) return;
  Pointer& ptr = *it;
  ptr.data.delta = p - ptr.data.position;
  ptr.data.position = p;
  if (!ptr.data.dragging) {
    Vec2 d = p - ptr.data.pressPosition;
    float pixels = std::sqrt(d.x * d.x + d.y * d.y) * pixelsPerUnit;
    if (pixels < static_cast<float>(pixelDragThreshold) || !ptr.drag) return;
    ptr.data.dragging = true;
    if (ptr.press.get() != ptr.drag.get()) {
      if (auto* h = AsHandler(ptr.press)) h->OnPointerUp(ptr.data);
      ptr.press.reset();
    }
    ptr.eligibleForClick = false;
    if (auto* h = AsHandler(ptr.drag)) h->OnBeginDrag(ptr.data);
  }
  if (auto* h = AsHandler(ptr.drag)) h->OnDrag(ptr.data);
}

void EventSystem::Up(int id, Vec2 p, bool cancel) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](auto& q) { return q.data.id == id; });
  if (it == pointers_.end()) return;
  Pointer ptr = *it;
  pointers_.erase(it);
  ptr.data.delta = p - ptr.data.position;
  ptr.data.position = p;
  if (auto* h = AsHandler(ptr.press)) {
    h->OnPointerUp(ptr.data);
    if (!cancel && ptr.eligibleForClick) {
      GameObject* hit = RaycastTop(p);
      auto under = FindHandler(hit, [](PointerHandler& q) { return q.TakesPress(); });
      if (under.get() == ptr.press.get()) h->OnPointerClick(ptr.data);
    }
  }
  if (ptr.data.dragging)
    if (auto* h = AsHandler(ptr.drag)) h->OnEndDrag(ptr.data);
}

}  // namespace ld
