// Image and Animator components.
#include "engine/ui/image.h"

#include "engine/engine.h"
#include "engine/ui/animator.h"

namespace ld {
namespace {
const std::string kEmpty;
}

const std::string& Image::spriteName() const { return sprite ? sprite->name : kEmpty; }

void Animator::SetController(std::shared_ptr<AnimationController> controller) {
  controller_ = std::move(controller);
  elapsed_ = 0;
  frame_ = 0;
  ShowFrame();
}

const std::string& Animator::controllerName() const { return controller_ ? controller_->name : kEmpty; }

void Animator::OnShow() { ShowFrame(); }

void Animator::OnFrame() {
  if (!controller_ || controller_->frames.empty() || controller_->fps <= 0) return;
  elapsed_ += Engine::Get().time().deltaTime * speed;
  int n = static_cast<int>(controller_->frames.size());
  int f = static_cast<int>(elapsed_ * controller_->fps);
  frame_ = controller_->loop ? f % n : (f < n ? f : n - 1);
  ShowFrame();
}

void Animator::ShowFrame() {
  if (!controller_ || controller_->frames.empty()) return;
  if (auto* img = GetComponent<Image>()) img->sprite = controller_->frames[static_cast<size_t>(frame_)];
}

}  // namespace ld
