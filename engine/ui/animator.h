// Animator: plays an animation controller's frames on its object's Image, on scaled game time.
// The Image's sprite is always the current frame, so its name is the frame's name.
#pragma once

#include <memory>
#include <string>

#include "engine/resources/resources.h"
#include "engine/scene/object.h"

namespace ld {

class Animator : public Component {
 public:
  // Sets or (with nullptr) removes the controller. Setting restarts at frame 0 and shows it at once.
  void SetController(std::shared_ptr<AnimationController> controller);
  const std::shared_ptr<AnimationController>& controller() const { return controller_; }
  // The controller's name, or "" without one.
  const std::string& controllerName() const;
  int frameIndex() const { return frame_; }
  // Speed multiplier; 0 holds the current frame.
  float speed = 1;

 protected:
  void OnFrame() override;
  void OnShow() override;

 private:
  void ShowFrame();
  std::shared_ptr<AnimationController> controller_;
  float elapsed_ = 0;
  double clock_ = -1;  // game time of the last advance
  int frame_ = 0;
};

}  // namespace ld
