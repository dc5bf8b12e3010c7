// Tween updates and easing curves.
#include "engine/tween/tween.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace ld {

float Evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float c1 = 1.70158f;
  constexpr float c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.f) + c1 * (t - 1) * (t - 1);
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
  }
  return t;
}

Tween& TweenManager::Add(std::unique_ptr<Tween> t) {
  tweens_.push_back(std::move(t));
  return *tweens_.back();
}

void TweenManager::Update(float dt, float unscaled_dt) {
  // Tweens added by completion callbacks start with the next update.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    if (t.killed_ || t.finished_) continue;
    bool alive = t.kind_ == Tween::Kind::Alpha ? static_cast<bool>(t.image_) : static_cast<bool>(t.object_);
    if (!alive) {
      t.killed_ = true;
      continue;
    }
    t.elapsed_ += t.unscaled_ ? unscaled_dt : dt;
    float k = t.duration_ <= 0 ? 1 : std::min(t.elapsed_ / t.duration_, 1.f);
    float e = Evaluate(t.ease_, k);
    Vec3 v = Lerp(t.from_, t.to_, e);
    switch (t.kind_) {
      case Tween::Kind::Position: t.object_->SetLocalPosition(v); break;
      case Tween::Kind::Scale: t.object_->SetLocalScale(v); break;
      case Tween::Kind::Alpha: t.image_->color.a = v.x; break;
    }
    if (k >= 1) {
      t.finished_ = true;
      if (t.on_complete_) {
        auto fn = std::move(t.on_complete_);
        fn();  // may add tweens: `t` is not touched after this
      }
    }
  }
  std::erase_if(tweens_, [](auto& t) { return t->killed_ || t->finished_; });
}

void TweenManager::KillAll(const GameObject& target) {
  for (auto& t : tweens_) {
    if (t->object_.get() == &target) t->killed_ = true;
    if (t->image_ && &t->image_->gameObject() == &target) t->killed_ = true;
  }
}

Tween& TweenManager::Create(Tween::Kind kind, GameObject* obj, Image* image, Vec3 from, Vec3 to, float duration) {
  auto t = std::make_unique<Tween>();
  t->kind_ = kind;
  if (obj) t->object_ = obj->handle();
  if (image) t->image_ = image->HandleAs<Image>();
  t->from_ = from;
  t->to_ = to;
  t->duration_ = duration;
  return Add(std::move(t));
}

namespace tween {

Tween& MoveLocalY(GameObject& obj, float y, float duration) {
  Vec3 p = obj.localPosition();
  return Engine::Get().tweens().Create(Tween::Kind::Position, &obj, nullptr, p, {p.x, y, p.z}, duration);
}

Tween& MoveLocalBy(GameObject& obj, Vec3 delta, float duration) {
  Vec3 p = obj.localPosition();
  return Engine::Get().tweens().Create(Tween::Kind::Position, &obj, nullptr, p, p + delta, duration);
}

Tween& MoveLocal(GameObject& obj, Vec3 to, float duration) {
  return Engine::Get().tweens().Create(Tween::Kind::Position, &obj, nullptr, obj.localPosition(), to, duration);
}

Tween& ScaleTo(GameObject& obj, Vec3 scale, float duration) {
  return Engine::Get().tweens().Create(Tween::Kind::Scale, &obj, nullptr, obj.localScale(), scale, duration);
}

Tween& FadeImage(Image& image, float alpha, float duration) {
  return Engine::Get().tweens().Create(Tween::Kind::Alpha, nullptr, &image, {image.color.a, 0, 0}, {alpha, 0, 0},
                                       duration);
}

}  // namespace tween
}  // namespace ld
