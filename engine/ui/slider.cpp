// Slider value handling, pointer mapping and the look of fill and handle.
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"

namespace ld {

Slider& Slider::Build(GameObject& track, std::shared_ptr<Sprite> background, std::shared_ptr<Sprite> fillSprite,
                      std::shared_ptr<Sprite> handleSprite, Vec2 handleSize) {
  Vec2 size = track.size();
  GameObject& bg = track.CreateChild("Background");
  bg.SetSize(size);
  bg.AddComponent<Image>().sprite = std::move(background);
  GameObject& f = track.CreateChild("Fill");
  f.SetSize({0, size.y});
  f.AddComponent<Image>().sprite = std::move(fillSprite);
  GameObject& h = track.CreateChild("Handle");
  h.SetSize(handleSize);
  h.AddComponent<Image>().sprite = std::move(handleSprite);
  auto& s = track.AddComponent<Slider>();
  s.fill = f.handle();
  s.handle = h.handle();
  s.UpdateVisuals();
  return s;
}

void Slider::OnCreate() { Set(value_, false); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify && onValueChanged) onValueChanged(value_);
}

void Slider::UpdateVisuals() {
  float w = gameObject().size().x;
  float t = normalizedValue();
  float x = -w / 2 + t * w;
  if (GameObject* f = fill.get()) {
    f->SetSize({t * w, f->size().y});
    f->SetLocalPosition(-w / 2 + t * w / 2, f->localPosition().y);
  }
  if (GameObject* h = handle.get()) h->SetLocalPosition(x, h->localPosition().y);
}

float Slider::ValueAt(Vec2 world) const {
  float w = gameObject().size().x;
  if (w <= 0) return value_;
  float x = gameObject().WorldToLocal(world).x + grab_;
  return Lerp(minValue, maxValue, std::clamp((x + w / 2) / w, 0.f, 1.f));
}

void Slider::OnPointerDown(const PointerData& d) {
  if (!interactable) return;
  grab_ = 0;
  // A press on the handle keeps the handle where it is under the finger.
  if (GameObject* h = handle.get(); h && h->activeInHierarchy() && h->WorldRect().Contains(d.position)) {
    grab_ = h->localPosition().x - gameObject().WorldToLocal(d.position).x;
    return;
  }
  SetValue(ValueAt(d.position));
}

void Slider::OnDrag(const PointerData& d) {
  if (interactable) SetValue(ValueAt(d.position));
}

}  // namespace ld
