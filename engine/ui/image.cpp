// Image and Animator components.
#include "engine/ui/image.h"

#include "engine/engine.h"
#include "engine/ui/animator.h"

namespace ld {
namespace {
const std::string kEmpty;
}

const std::string& Image::spriteName() const { return sprite ? sprite->name : kEmpty; }

namespace {
// Scaled game time now, or -1 outside an engine.
double GameTimeNow() {
  Engine* e = Engine::Current();
  return e ? e->time().time : -1;
}
}  // namespace

void Animator::SetController(std::shared_ptr<AnimationController> controller) {
  controller_ = std::move(controller);
  elapsed_ = 0;
  frame_ = 0;
  clock_ = GameTimeNow();
  ShowFrame();
}

const std::string& Animator::controllerName() const { return controller_ ? controller_->name : kEmpty; }

void Animator::OnShow() {
  clock_ = GameTimeNow();  // time spent hidden does not count
  ShowFrame();
}

void Animator::OnFrame() {
  // Advanced by the game time since the last advance rather than by this frame's length, so an
  // animator added during a frame (it first runs in the next) keeps step with one restarted
  // beside it, as a hair's line and base must.
  const double now = GameTimeNow();
  const double since = clock_ < 0 || now < clock_ ? 0 : now - clock_;
  clock_ = now;
  if (!controller_ || controller_->frames.empty() || controller_->fps <= 0) return;
  elapsed_ += static_cast<float>(since) * speed;
  int n = static_cast<int>(controller_->frames.size());
  int f = static_cast<int>(elapsed_ * controller_->fps);
  frame_ = controller_->loop ? f % n : (f < n ? f : n - 1);
  ShowFrame();
  // The next frame is due when the elapsed time reaches the next multiple of a frame's length.
  Engine* e = Engine::Current();
  const float rate = e ? e->time().timeScale * speed : 0;
  if (e && rate > 0 && n > 1 && (controller_->loop || f < n - 1)) {
    const double next = (static_cast<double>(f) + 1) / controller_->fps;
    e->WakeWithin((next - static_cast<double>(elapsed_)) / rate);
  }
}

void Animator::ShowFrame() {
  if (!controller_ || controller_->frames.empty()) return;
  if (auto* img = GetComponent<Image>()) img->sprite = controller_->frames[static_cast<size_t>(frame_)];
}

}  // namespace ld
