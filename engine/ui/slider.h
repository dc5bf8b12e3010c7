// Slider: a horizontal track with a fill and a handle. A tap on the track jumps the value there; a
// drag moves it along (a drag that starts on the handle keeps the handle under the finger). The value
// stays in minValue..maxValue.
//
// The slider's object is the track; its width is the travel of the handle's centre. The fill grows
// from the track's left edge to the handle.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/handle.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/ui/event_system.h"

namespace ld {

class Slider : public Component, public PointerHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  // Rounds the value to whole numbers.
  bool wholeNumbers = false;
  // Off: ignores the pointer.
  bool interactable = true;
  // Called when the value changed through the pointer or SetValue.
  std::function<void(float)> onValueChanged;
  // The children showing the value (either may be empty): the fill's width and the handle's x follow it.
  Handle<GameObject> fill;
  Handle<GameObject> handle;

  // Builds the children on `track` (a "Background" stretched over it, a "Fill" and a "Handle" of
  // `handleSize`), each with an Image of the given sprite (or a plain colour without one), and adds
  // the slider.
  static Slider& Build(GameObject& track, std::shared_ptr<Sprite> background, std::shared_ptr<Sprite> fillSprite,
                       std::shared_ptr<Sprite> handleSprite, Vec2 handleSize = {48, 48});

  float value() const { return value_; }
  // Clamps (and rounds), updates the look, and calls onValueChanged if the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as 0..1 of the range.
  float normalizedValue() const;

  bool TakesPress() const override { return true; }
  bool TakesDrag() const override { return true; }
  void OnPointerDown(const PointerData& d) override;
  void OnDrag(const PointerData& d) override;

 protected:
  void OnCreate() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  float ValueAt(Vec2 world) const;
  float value_ = 0;
  float grab_ = 0;  // handle centre minus pointer, in track units, for a drag started on the handle
};

}  // namespace ld
