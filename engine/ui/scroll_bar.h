// ScrollBar: shows that a scroll view holds more than is in sight, and where the view is. A thin
// track along the viewport's right edge (vertical lists) or bottom edge (horizontal ones)
// with a thumb whose length is the share of the content in sight and whose place follows the
// scrolling. Neither takes the pointer: drags go to the list as before. Hidden while everything
// is in sight.
#pragma once

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/scene/object.h"

namespace ld {

class ScrollView;

class ScrollBar : public Component {
 public:
  Color thumbColor = {0.55f, 0.35f, 0.55f, 0.85f};
  Color trackColor = {0.55f, 0.35f, 0.55f, 0.18f};
  float thickness = 10;  // viewport units
  float margin = 5;      // between the bar and the viewport's edges
  // The thumb never gets shorter than this, so it stays easy to see on a long list.
  float minThumbLength = 36;

  // Adds a bar on the viewport of `view` (drawn above its content).
  static ScrollBar& Add(ScrollView& view);

  // The thumb and the track (empty before the first frame's layout).
  GameObject* thumb() const { return thumb_.get(); }
  GameObject* track() const { return track_.get(); }

 protected:
  void OnCreate() override;
  void OnLateFrame() override;

 private:
  void Layout();
  Handle<ScrollView> view_;
  Handle<GameObject> track_, thumb_;
};

}  // namespace ld
