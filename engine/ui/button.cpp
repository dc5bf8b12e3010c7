// Button press feedback and clicks.
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace ld {

void Button::Click() {
  // Copies, so a listener may add or remove listeners (or destroy this object) safely.
  auto first = onClick;
  auto rest = listeners_;
  if (first) first();
  for (auto& fn : rest)
    if (fn) fn();
}

void Button::OnPointerDown(const PointerData&) {
  // Ignoring a second finger while pressed keeps the tinted colour from being saved as the base,
  // which would darken 0.85 to 0.7225 and stick there.
  if (!interactable || pressed_) return;
  pressed_ = true;
  if (auto* img = GetComponent<Image>()) {
    baseColor_ = img->color;
    img->color = {baseColor_.r * pressedTint, baseColor_.g * pressedTint, baseColor_.b * pressedTint, baseColor_.a};
    tinted_ = true;
  }
  // The scale is read only at rest; taken halfway through the growing back, a shrunken size would
  // become the new normal.
  if (factor_ == 1) baseScale_ = gameObject().localScale();
}

void Button::OnPointerUp(const PointerData&) { Release(); }

void Button::OnPointerClick(const PointerData&) {
  if (interactable) Click();
}

// Restores the colour at once but leaves factor_ alone, so OnFrame eases the size back.
void Button::Release() {
  if (!pressed_) return;
  pressed_ = false;
  if (tinted_) {
    if (auto* img = GetComponent<Image>()) img->color = baseColor_;
    tinted_ = false;
  }
}

void Button::ApplyScale() {
  gameObject().SetLocalScale({baseScale_.x * factor_, baseScale_.y * factor_, baseScale_.z});
}

void Button::OnFrame() {
  float target = pressed_ ? pressedScale : 1.f;
  if (factor_ == target) return;
  // With the defaults a 0.016 s frame moves the factor by 0.05 * 0.016 / 0.08 = 0.01, five frames
  // in all. The floor on scaleSeconds avoids dividing by zero.
  float step = std::abs(1 - pressedScale) * Engine::Get().time().unscaledDeltaTime / std::max(scaleSeconds, 1e-4f);
  factor_ = factor_ > target ? std::max(target, factor_ - step) : std::min(target, factor_ + step);
  ApplyScale();
}

void Button::OnHide() {
  Release();
  if (factor_ != 1) {
    factor_ = 1;
    gameObject().SetLocalScale(baseScale_);
  }
}

}  // namespace ld
