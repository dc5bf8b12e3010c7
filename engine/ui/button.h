// Button: a tappable object. While pressed its Image is darkened and the object shrinks a little
// (on real time, so it works while the game is paused); a tap released over the button clicks it.
// A drag that starts on a button inside a scroll view goes to the scroll view and clicks nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "engine/scene/object.h"
#include "engine/ui/event_system.h"

namespace ld {

class Button : public Component, public PointerHandler {
 public:
  // Called on each click, before the listeners.
  std::function<void()> onClick;
  // Off: no press feedback and no clicks.
  bool interactable = true;
  // Colour multiplier and scale while pressed, and how long the scale takes to get there.
  float pressedTint = 0.85f;
  float pressedScale = 0.95f;
  float scaleSeconds = 0.08f;

  // Adds a function called on each click, in the order added.
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Runs onClick and the listeners as a tap would (ignores interactable).
  void Click();
  bool pressed() const { return pressed_; }

  bool TakesPress() const override { return true; }
  void OnPointerDown(const PointerData&) override;
  void OnPointerUp(const PointerData&) override;
  void OnPointerClick(const PointerData&) override;

 protected:
  void OnFrame() override;
  void OnHide() override;

 private:
  void Release();
  void ApplyScale();
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
  bool tinted_ = false;
  Color baseColor_;
  Vec3 baseScale_{1, 1, 1};
  float factor_ = 1;  // current share of the pressed scale: 1 at rest
};

}  // namespace ld
