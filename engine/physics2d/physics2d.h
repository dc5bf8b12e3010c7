// Box colliders and the 2D queries of the game: which colliders lie under a point (for taps and
// drops) and trigger overlaps (an item dragged over a drop zone).
//
// Colliders are axis-aligned boxes in canvas units, scaled by their object's world scale. A negative
// scale mirrors the offset but never the size. Physics2D::Step runs once per frame right after the
// pointer events and once after each pointer event (so a drag handler that moved an object sees its
// overlaps before the next event arrives).
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace ld {

class BoxCollider : public Component {
 public:
  // Size of the box in the object's local units; a zero size uses the object's own size.
  Vec2 size;
  // Centre of the box relative to the object's centre, in local units.
  Vec2 offset;
  // A trigger reports overlaps with other colliders (see TriggerListener).
  bool isTrigger = false;

  // The box on the canvas (always a positive size).
  Rect WorldBounds() const;
  // Colliders this one currently overlaps in trigger pairs (as of the last Step).
  std::vector<BoxCollider*> touching() const;

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  friend class Physics2D;
  std::vector<Handle<BoxCollider>> touching_;
  bool registered_ = false;
};

// Implemented by components that want to hear about trigger overlaps of a collider on their own
// object. Both sides of a pair are told: the trigger's object and the other collider's object.
class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  // A collider of this object began to overlap `other`.
  virtual void OnTriggerEnter(BoxCollider& /*other*/) {}
  // The overlap with `other` ended: moved apart, hidden, disabled or destroyed.
  virtual void OnTriggerExit(BoxCollider& /*other*/) {}
};

class Physics2D {
 public:
  // Every enabled collider shown in the hierarchy whose box contains `p`, in drawing order
  // (persistent scene first, then depth first in sibling order): the last one is the topmost.
  static std::vector<BoxCollider*> OverlapPointAll(Vec2 p);
  // The topmost collider containing `p`, or nullptr.
  static BoxCollider* OverlapPoint(Vec2 p);
  // Brings trigger overlaps up to date, telling listeners of each pair that began or ended, exactly
  // once per change. Ends are told before begins. Called by the engine.
  static void Step();
  // Number of colliders shown and enabled right now.
  static size_t colliderCount();

 private:
  friend class BoxCollider;
  static void EndAll(BoxCollider& c);
};

}  // namespace ld
