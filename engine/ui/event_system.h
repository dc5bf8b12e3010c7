// The event system: routes pointer input to the objects under the pointer.
//
// A press hits the topmost shown Graphic with raycastTarget under the pointer (drawing order:
// later siblings on top). From the hit object up through its parents, the first PointerHandler
// that takes presses becomes the press target and the first that takes drags the drag target.
// Every later event of that pointer goes to those targets, wherever the pointer is:
//   down            -> press target OnPointerDown
//   moved beyond the drag threshold (pixels) -> drag target OnBeginDrag, then OnDrag per move;
//                      a press target other than the drag target gets OnPointerUp and no click
//   up              -> press target OnPointerUp, OnPointerClick when released over it and not
//                      handed to another drag target; drag target OnEndDrag
// Before the press target hears of a press, every other handler on the hit object and its parents
// gets OnPressInside; one that claims the press leaves the pointer without a press target.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace ld {

class Engine;

struct PointerData {
  int id = 0;
  Vec2 position;       // canvas units
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // movement since the last event
  bool dragging = false;
};

// Implemented by components that react to the pointer (buttons, sliders, scroll views, triggers).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool TakesPress() const { return true; }
  virtual bool TakesDrag() const { return false; }
  virtual bool TakesScroll() const { return false; }
  virtual void OnPointerDown(const PointerData&) {}
  virtual void OnPointerUp(const PointerData&) {}
  virtual void OnPointerClick(const PointerData&) {}
  virtual void OnBeginDrag(const PointerData&) {}
  virtual void OnDrag(const PointerData&) {}
  virtual void OnEndDrag(const PointerData&) {}
  virtual void OnScroll(float /*steps*/, Vec2 /*position*/) {}
  // A press landed on this handler's object or one inside it, and another handler (a button in a
  // scrolled list) or this one takes it. Returns true when the press is this handler's alone: it
  // then presses and clicks nothing else (a touch that only stops a fast-moving list).
  virtual bool OnPressInside(const PointerData&) { return false; }
};

class EventSystem {
 public:
  // Distance in screen pixels a pointer must move before a drag begins.
  int pixelDragThreshold = 10;
  // Screen pixels per canvas unit (set by the backend from the window size; 1 headless).
  float pixelsPerUnit = 1;
  // Off: the event system ignores every pointer while set (used while a scene loads).
  bool enabled = true;

  // The topmost raycast target at a canvas point, or nullptr.
  GameObject* RaycastTop(Vec2 position) const;

  // Keyboard focus (input fields). Null when nothing has focus.
  Component* selected() const { return selected_.get(); }
  void SetSelected(Component* c) { selected_ = c ? c->handle() : Handle<Component>(); }

  // Called once per frame by the engine with that frame's input.
  void Process(Engine& engine);

  bool pointerDown() const { return !pointers_.empty(); }

  // Set by a focused text field: the backend then turns on the platform's text entry (on-screen
  // keyboard, IME) and places the IME candidate window at this canvas rectangle.
  bool textInputWanted = false;
  Rect textInputRect;

 private:
  struct Pointer {
    PointerData data;
    Handle<Component> press;
    Handle<Component> drag;
    Handle<GameObject> pressObject;
    bool eligibleForClick = true;
  };
  void Down(Engine& e, int id, Vec2 p);
  void Move(int id, Vec2 p);
  void Up(int id, Vec2 p, bool cancel);

  std::vector<Pointer> pointers_;
  Handle<Component> selected_;
  int firstTouch_ = -1;
};

}  // namespace ld
