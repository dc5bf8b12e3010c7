// ScrollView: a viewport object whose content child is moved by dragging and the mouse wheel, with
// inertia after a flick and clamped or elastic edges. The viewport clips the content (RectMask).
//
// Positions are in the viewport's local units. The content's size (times its local scale) is the
// scrolled area. normalizedPosition runs 0..1 on each scrolled axis: x 0 shows the content's left
// edge, 1 its right edge; y 1 shows the content's top, 0 its bottom. Content smaller than the
// viewport stays at the top (and left) edge. Motion runs on real time, so lists scroll while the
// game is paused.
#pragma once

#include <functional>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/ui/event_system.h"

namespace ld {

enum class ScrollMovement {
  Clamped,  // the content stops at its edges
  Elastic,  // it can be pulled past them and springs back on release
};

class ScrollView : public Component, public PointerHandler {
 public:
  // The object moved by scrolling. When empty at OnCreate, the child named "Content" (or else the
  // first child) is used.
  Handle<GameObject> content;
  bool vertical = true;
  bool horizontal = false;
  ScrollMovement movementType = ScrollMovement::Elastic;
  // Seconds the content takes to spring back after being pulled past an edge.
  float elasticity = 0.1f;
  // After a flick the content keeps moving, slowing down; off: it stops where the finger left it.
  bool inertia = true;
  // Share of the speed kept after one second of gliding.
  float decelerationRate = 0.135f;
  // Canvas units scrolled per wheel step.
  float scrollSensitivity = 40;
  // A touch on the list stops its glide. Below this speed (canvas units per second: the list is
  // barely moving; with the usual deceleration it would glide on by less than two tabs of the
  // tab row) the touch also presses the button under the finger, which then stays under it; at
  // or above it the touch only stops the list.
  static constexpr float kTapThroughSpeed = 300;
  float tapThroughSpeed = kTapThroughSpeed;
  // Called with normalizedPosition whenever the content moved.
  std::function<void(Vec2)> onValueChanged;

  // Sets up `viewport` as a scroll view: a mask, a see-through Image so gaps between items take
  // drags (unless it already has an Image), and a "Content" child of `contentSize`, top-left aligned.
  static ScrollView& Create(GameObject& viewport, Vec2 contentSize, bool vertical = true, bool horizontal = false);

  Vec2 normalizedPosition() const;
  // Moves the content to a normalized position (clamped to 0..1); keeps the velocity.
  void SetNormalizedPosition(Vec2 n);
  // Content speed in viewport units per second.
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  // Stops gliding (and springing back) at once.
  void StopMovement() { velocity_ = {}; }
  // The glide's speed in canvas units per second.
  float canvasSpeed() const;
  bool dragging() const { return dragging_; }

  // Size of the viewport and of the scrolled area, in viewport units.
  Vec2 viewSize() const;
  Vec2 contentSize() const;
  // How far the viewport's top edge is below the content's top edge (0 at the top), and its left
  // edge right of the content's left edge.
  Vec2 scrollOffset() const;
  // Puts the content at a scroll offset (see scrollOffset), clamped to the edges.
  void SetScrollOffset(Vec2 offset);

  bool TakesPress() const override { return true; }
  bool TakesDrag() const override { return true; }
  bool TakesScroll() const override { return true; }
  void OnPointerDown(const PointerData&) override;
  void OnBeginDrag(const PointerData&) override;
  void OnDrag(const PointerData&) override;
  void OnEndDrag(const PointerData&) override;
  void OnScroll(float steps, Vec2 position) override;
  // A press on a button inside the list: stops the glide; claims the press while it was fast.
  bool OnPressInside(const PointerData&) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnHide() override;

 private:
  struct Range {
    Vec2 lo, hi;  // allowed content centre positions per axis
  };
  Range Bounds() const;
  Vec2 ContentPosition() const;
  // Moves the content (only along scrolled axes) and reports the change.
  void MoveContent(Vec2 p);
  Vec2 Clamp(Vec2 p) const;

  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 velocity_;
  Vec2 previous_;
  bool hasPrevious_ = false;
};

}  // namespace ld
