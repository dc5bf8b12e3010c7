// Scroll view dragging, inertia, elastic edges and the wheel.
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"

namespace ld {
namespace {

// How far content pulled `over` units past an edge is shown past it: less and less as it goes.
float RubberDelta(float over, float view) {
  if (view <= 0) return 0;
  return (1 - 1 / (std::abs(over) * 0.55f / view + 1)) * view * (over < 0 ? -1.f : 1.f);
}

// Critically damped approach of `current` to `target` over about `smooth` seconds.
float SmoothDamp(float current, float target, float& velocity, float smooth, float dt) {
  smooth = std::max(0.0001f, smooth);
  float omega = 2 / smooth;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

ScrollView& ScrollView::Create(GameObject& viewport, Vec2 size, bool v, bool h) {
  if (!viewport.GetComponent<RectMask>()) viewport.AddComponent<RectMask>();
  if (!viewport.GetComponent<Image>()) viewport.AddComponent<Image>().color = Color::Clear();
  GameObject& c = viewport.CreateChild("Content");
  c.SetSize(size);
  Vec2 view = viewport.size();
  c.SetLocalPosition((size.x - view.x) / 2, (view.y - size.y) / 2);
  auto& sv = viewport.AddComponent<ScrollView>();
  sv.content = c.handle();
  sv.vertical = v;
  sv.horizontal = h;
  return sv;
}

void ScrollView::OnCreate() {
  if (content) return;
  GameObject& o = gameObject();
  GameObject* c = o.FindChild("Content");
  if (!c) c = o.child(0);
  if (c) content = c->handle();
}

Vec2 ScrollView::viewSize() const { return gameObject().size(); }

Vec2 ScrollView::contentSize() const {
  GameObject* c = content.get();
  if (!c) return {};
  Vec3 s = c->localScale();
  return {std::abs(c->size().x * s.x), std::abs(c->size().y * s.y)};
}

Vec2 ScrollView::ContentPosition() const {
  GameObject* c = content.get();
  return c ? c->localPosition().xy() : Vec2{};
}

ScrollView::Range ScrollView::Bounds() const {
  Vec2 v = viewSize(), c = contentSize();
  Range r;
  // y: the lowest centre shows the top; x: the highest centre shows the left edge.
  r.lo.y = (v.y - c.y) / 2;
  r.hi.y = std::max(r.lo.y, (c.y - v.y) / 2);
  r.hi.x = (c.x - v.x) / 2;
  r.lo.x = std::min(r.hi.x, (v.x - c.x) / 2);
  return r;
}

Vec2 ScrollView::Clamp(Vec2 p) const {
  Range r = Bounds();
  if (horizontal) p.x = std::clamp(p.x, r.lo.x, r.hi.x);
  if (vertical) p.y = std::clamp(p.y, r.lo.y, r.hi.y);
  return p;
}

void ScrollView::MoveContent(Vec2 p) {
  GameObject* c = content.get();
  if (!c) return;
  Vec3 now = c->localPosition();
  Vec3 next = now;
  if (horizontal) next.x = p.x;
  if (vertical) next.y = p.y;
  if (next == now) return;
  c->SetLocalPosition(next);
  if (onValueChanged) onValueChanged(normalizedPosition());
}

Vec2 ScrollView::normalizedPosition() const {
  Range r = Bounds();
  Vec2 p = ContentPosition();
  Vec2 n{0, 1};
  if (r.hi.x > r.lo.x) n.x = std::clamp((r.hi.x - p.x) / (r.hi.x - r.lo.x), 0.f, 1.f);
  if (r.hi.y > r.lo.y) n.y = std::clamp((r.hi.y - p.y) / (r.hi.y - r.lo.y), 0.f, 1.f);
  return n;
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
  Range r = Bounds();
  n = {std::clamp(n.x, 0.f, 1.f), std::clamp(n.y, 0.f, 1.f)};
  MoveContent({r.hi.x - n.x * (r.hi.x - r.lo.x), r.hi.y - n.y * (r.hi.y - r.lo.y)});
}

Vec2 ScrollView::scrollOffset() const {
  Range r = Bounds();
  Vec2 p = ContentPosition();
  return {r.hi.x - p.x, p.y - r.lo.y};
}

void ScrollView::SetScrollOffset(Vec2 offset) {
  Range r = Bounds();
  MoveContent(Clamp({r.hi.x - offset.x, r.lo.y + offset.y}));
}

void ScrollView::OnPointerDown(const PointerData&) { StopMovement(); }

float ScrollView::canvasSpeed() const {
  Vec2 s = gameObject().WorldScale();
  return std::hypot(velocity_.x * s.x, velocity_.y * s.y);
}

bool ScrollView::OnPressInside(const PointerData&) {
  const bool fast = canvasSpeed() >= tapThroughSpeed;
  StopMovement();
  return fast;
}

void ScrollView::OnBeginDrag(const PointerData& d) {
  dragging_ = true;
  velocity_ = {};
  pointerStart_ = gameObject().WorldToLocal(d.position);
  contentStart_ = ContentPosition();
}

void ScrollView::OnDrag(const PointerData& d) {
  if (!dragging_) return;
  Vec2 p = contentStart_ + (gameObject().WorldToLocal(d.position) - pointerStart_);
  Vec2 clamped = Clamp(p);
  if (movementType == ScrollMovement::Elastic) {
    Vec2 v = viewSize();
    p = {clamped.x + RubberDelta(p.x - clamped.x, v.x), clamped.y + RubberDelta(p.y - clamped.y, v.y)};
  } else {
    p = clamped;
  }
  MoveContent(p);
}

void ScrollView::OnEndDrag(const PointerData&) {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void ScrollView::OnScroll(float steps, Vec2) {
  StopMovement();
  Vec2 p = ContentPosition();
  float d = steps * scrollSensitivity;
  if (vertical)
    p.y -= d;  // away from the user: towards the top
  else
    p.x += d;  // a horizontal list: towards the left edge
  MoveContent(Clamp(p));
}

void ScrollView::OnFrame() {
  if (!content) return;
  float dt = Engine::Get().time().unscaledDeltaTime;
  Vec2 p = ContentPosition();
  if (dragging_) {
    // Track the finger's speed, smoothed over a few frames.
    if (inertia && hasPrevious_ && dt > 0) {
      Vec2 now = (p - previous_) * (1 / dt);
      float t = std::min(1.f, dt * 10);
      velocity_ = {Lerp(velocity_.x, now.x, t), Lerp(velocity_.y, now.y, t)};
    }
  } else if (dt > 0) {
    Vec2 clamped = Clamp(p);
    Vec2 next = p;
    float* vel[2] = {&velocity_.x, &velocity_.y};
    float* pos[2] = {&next.x, &next.y};
    const float lim[2] = {clamped.x, clamped.y};
    const bool on[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
      if (!on[a]) {
        *vel[a] = 0;
        continue;
      }
      bool outside = *pos[a] != lim[a];
      if (outside && movementType == ScrollMovement::Elastic) {
        *pos[a] = SmoothDamp(*pos[a], lim[a], *vel[a], elasticity, dt);
      } else if (outside) {
        *pos[a] = lim[a];
        *vel[a] = 0;
      } else if (inertia && *vel[a] != 0) {
        *vel[a] *= std::pow(decelerationRate, dt);
        if (std::abs(*vel[a]) < 1) *vel[a] = 0;
        *pos[a] += *vel[a] * dt;
        if (movementType == ScrollMovement::Clamped) {
          Vec2 c = Clamp(next);
          float edge = a == 0 ? c.x : c.y;
          if (edge != *pos[a]) {
            *pos[a] = edge;
            *vel[a] = 0;
          }
        }
      } else {
        *vel[a] = 0;
      }
    }
    MoveContent(next);
    p = ContentPosition();
  }
  previous_ = p;
  hasPrevious_ = true;
}

void ScrollView::OnHide() {
  dragging_ = false;
  hasPrevious_ = false;
  StopMovement();
}

}  // namespace ld
