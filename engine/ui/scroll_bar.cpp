// ScrollBar: the track and thumb follow the scroll view each frame, before the frame is drawn.
#include "engine/ui/scroll_bar.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"

namespace ld {
namespace {

GameObject& Bar(GameObject& viewport, const char* name, Color color) {
  GameObject& o = viewport.CreateChild(name);
  auto& image = o.AddComponent<Image>();
  image.drawMode = DrawMode::Filled;
  image.color = color;
  image.raycastTarget = false;
  return o;
}

}  // namespace

ScrollBar& ScrollBar::Add(ScrollView& view) {
  auto& bar = view.gameObject().AddComponent<ScrollBar>();
  bar.view_ = view.HandleAs<ScrollView>();
  bar.Layout();
  return bar;
}

void ScrollBar::OnCreate() {
  if (!view_)
    if (auto* v = gameObject().GetComponent<ScrollView>()) view_ = v->HandleAs<ScrollView>();
}

void ScrollBar::OnLateFrame() { Layout(); }

void ScrollBar::Layout() {
  ScrollView* view = view_.get();
  if (!view) return;
  if (!track_) track_ = Bar(gameObject(), "ScrollTrack", trackColor).handle();
  if (!thumb_) thumb_ = Bar(gameObject(), "ScrollThumb", thumbColor).handle();
  // Above the content and anything added to the viewport since.
  track_->SetAsLastSibling();
  thumb_->SetAsLastSibling();
  track_->GetComponent<Image>()->color = trackColor;
  thumb_->GetComponent<Image>()->color = thumbColor;

  const bool along_y = view->vertical;
  const Vec2 viewport = view->viewSize(), content = view->contentSize();
  const float in_sight = along_y ? viewport.y : viewport.x;
  const float whole = along_y ? content.y : content.x;
  const bool scrolls = whole > in_sight + 0.5f;
  track_->SetActive(scrolls);
  thumb_->SetActive(scrolls);
  if (!scrolls) return;

  const float length = in_sight - 2 * margin;
  const float thumb = std::clamp(length * in_sight / whole, std::min(minThumbLength, length), length);
  const Vec2 offset = view->scrollOffset();
  const float share = std::clamp((along_y ? offset.y : offset.x) / (whole - in_sight), 0.f, 1.f);
  // From the top (vertical) or the left (horizontal) end of the track.
  const float from_start = share * (length - thumb) + thumb / 2;
  if (along_y) {
    const float x = viewport.x / 2 - margin - thickness / 2;
    track_->SetLocalPosition(x, 0);
    track_->SetSize({thickness, length});
    thumb_->SetLocalPosition(x, length / 2 - from_start);
    thumb_->SetSize({thickness, thumb});
  } else {
    const float y = -viewport.y / 2 + margin + thickness / 2;
    track_->SetLocalPosition(0, y);
    track_->SetSize({length, thickness});
    thumb_->SetLocalPosition(-length / 2 + from_start, y);
    thumb_->SetSize({thumb, thickness});
  }
}

}  // namespace ld
