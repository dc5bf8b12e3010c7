// Value animations ("tweens") of scene objects: moves, scale and image fades with easing curves.
//
//   tween::MoveLocalY(menu, -305, 0.3f).SetEase(Ease::OutCirc).OnComplete([this] { CallbackToggleMenu(); });
//   tween::ScaleTo(window, {0, 0, 0}, 0.4f).SetEase(Ease::InBack).SetUnscaled(true);
//
// A tween is owned by the engine's TweenManager and updated once per frame after the routines; it
// captures its start value when created. It stops without completing when its target is destroyed.
// The returned reference is valid until the end of the frame in which the tween completes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ld {

class GameObject;
class Image;

enum class Ease { Linear, OutCirc, InBack, OutBack, OutQuad, InOutQuad };

// Maps t in 0..1 through the easing curve.
float Evaluate(Ease ease, float t);

class Tween {
 public:
  enum class Kind { Position, Scale, Alpha };

  Tween& SetEase(Ease e) {
    ease_ = e;
    return *this;
  }
  // Unscaled tweens run on real time, so they play while the time scale is 0.
  Tween& SetUnscaled(bool unscaled = true) {
    unscaled_ = unscaled;
    return *this;
  }
  Tween& OnComplete(std::function<void()> fn) {
    on_complete_ = std::move(fn);
    return *this;
  }
  // Stops the tween where it is; no completion callback.
  void Kill() { killed_ = true; }
  bool finished() const { return finished_ || killed_; }

 private:
  friend class TweenManager;
  Kind kind_ = Kind::Position;
  Handle<GameObject> object_;
  Handle<Image> image_;
  Vec3 from_, to_;
  float duration_ = 0, elapsed_ = 0;
  Ease ease_ = Ease::OutQuad;
  bool unscaled_ = false, killed_ = false, finished_ = false;
  std::function<void()> on_complete_;
};

class TweenManager {
 public:
  Tween& Add(std::unique_ptr<Tween> t);
  Tween& Create(Tween::Kind kind, GameObject* obj, Image* image, Vec3 from, Vec3 to, float duration);
  // Advances every tween; completion callbacks run after the value reached its end.
  void Update(float dt, float unscaled_dt);
  // Kills every tween of this object (position and scale) and of its image.
  void KillAll(const GameObject& target);
  size_t activeCount() const { return tweens_.size(); }

 private:
  std::vector<std::unique_ptr<Tween>> tweens_;
};

namespace tween {
// Moves the local y position to `y`.
Tween& MoveLocalY(GameObject& obj, float y, float duration);
// Moves the local position by `delta` from where it is now.
Tween& MoveLocalBy(GameObject& obj, Vec3 delta, float duration);
Tween& MoveLocal(GameObject& obj, Vec3 to, float duration);
Tween& ScaleTo(GameObject& obj, Vec3 scale, float duration);
// Fades the image's colour alpha to `alpha`.
Tween& FadeImage(Image& image, float alpha, float duration);
}  // namespace tween

}  // namespace ld
