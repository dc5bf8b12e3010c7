// Box colliders, point queries in drawing order and trigger overlap bookkeeping.
#include "engine/physics2d/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace ld {
namespace {

// Colliders shown and enabled, in the order they were shown (keeps callbacks deterministic).
std::vector<Handle<BoxCollider>>& live() {
  // Handles rather than pointers, so a collider destroyed while listed reads as null instead of
  // dangling.
  static std::vector<Handle<BoxCollider>> colliders;
  return colliders;
}

// Being listed in live() is not enough to take part: Step and colliderCount filter the list
// through this test as well.
bool Present(const BoxCollider& c) {
  const GameObject& o = c.gameObject();
  return c.enabled() && !o.destroyed() && o.activeInHierarchy();
}

// Decides whether a recorded pair may stay. Step's begin loop applies the same conditions
// piecemeal with cached boxes, so change both together; otherwise a pair could begin and end again
// on every Step.
bool Qualifies(const BoxCollider& a, const BoxCollider& b) {
  if (!a.isTrigger && !b.isTrigger) return false;
  if (&a.gameObject() == &b.gameObject()) return false;
  if (!Present(a) || !Present(b)) return false;
  return a.WorldBounds().Overlaps(b.WorldBounds());
}

// Pairs are linked on both sides, so looking at one side's list is enough.
bool Touches(const BoxCollider& a, const BoxCollider& b) {
  for (auto& h : a.touching())
    if (h == &b) return true;
  return false;
}

// Changes are collected while the links are edited and told afterwards, so no listener runs while
// those lists are being walked.
struct Change {
  Handle<BoxCollider> a, b;
  bool begin;
};

// Tells every enabled listener on `self`'s object about `other`.
void Tell(BoxCollider& self, BoxCollider& other, bool begin) {
  GameObject& o = self.gameObject();
  std::vector<Handle<Component>> comps;
  // Listeners may add or remove components, so the loop below walks a copy of handles and checks
  // each one just before its call.
  for (size_t i = 0; i < o.componentCount(); ++i) comps.push_back(o.component(i)->handle());
  for (auto& h : comps) {
    Component* c = h.get();
    if (!c || !c->enabled()) continue;
    auto* l = dynamic_cast<TriggerListener*>(c);
    if (!l) continue;
    if (begin)
      l->OnTriggerEnter(other);
    else
      l->OnTriggerExit(other);
  }
}

void Dispatch(const std::vector<Change>& changes) {
  for (const Change& ch : changes) {
    // A listener may hide or destroy either collider: skip the sides that are gone, and a begin
    // whose pair has already ended again (its end was told when it ended).
    auto still = [&ch] { return ch.a && ch.b && (!ch.begin || Touches(*ch.a, *ch.b)); };
    if (!still()) continue;
    Tell(*ch.a, *ch.b, ch.begin);
    if (!still()) continue;
    Tell(*ch.b, *ch.a, ch.begin);
  }
}

void Unlink(std::vector<Handle<BoxCollider>>& list, const BoxCollider* gone) {
  std::erase_if(list, [gone](const Handle<BoxCollider>& h) { return !h || h.get() == gone; });
}

void CollectAt(GameObject& o, Vec2 p, std::vector<BoxCollider*>& out) {
  // Checking only the object's own flag is enough below a root, because an inactive parent already
  // stopped the descent.
  if (!o.activeSelf() || o.destroyed()) return;
  for (size_t i = 0; i < o.componentCount(); ++i) {
    auto* c = dynamic_cast<BoxCollider*>(o.component(i));
    if (c && c->enabled() && c->handle() && c->WorldBounds().Contains(p)) out.push_back(c);
  }
  for (size_t i = 0; i < o.childCount(); ++i) CollectAt(*o.child(i), p, out);
}

}  // namespace

Rect BoxCollider::WorldBounds() const {
  const GameObject& o = gameObject();
  Vec2 s = o.WorldScale();
  // Only a size of zero on both axes falls back to the object's size. With size {10, 20}, offset
  // {3, 0} and scale {-2, 1}, the centre moves by -6 and the box measures 20 by 20.
  Vec2 local = (size.x == 0 && size.y == 0) ? o.size() : size;
  Vec2 centre = o.WorldPosition() + Vec2{offset.x * s.x, offset.y * s.y};
  return {centre, {std::abs(local.x * s.x), std::abs(local.y * s.y)}};
}

std::vector<BoxCollider*> BoxCollider::touching() const {
  std::vector<BoxCollider*> out;
  for (auto& h : touching_)
    if (h) out.push_back(h.get());
  return out;
}

void BoxCollider::OnShow() {
  // Guards against a second entry, which colliderCount would count twice.
  if (!registered_) {
    live().push_back(HandleAs<BoxCollider>());
    registered_ = true;
  }
}

void BoxCollider::OnHide() {
  if (registered_) {
    std::erase_if(live(), [this](const Handle<BoxCollider>& h) { return !h || h.get() == this; });
    registered_ = false;
  }
  Physics2D::EndAll(*this);
}

void Physics2D::EndAll(BoxCollider& c) {
  std::vector<Change> changes;
  // Links are cut on both sides before anyone is told, so listeners already see the pair as ended
  // and a nested EndAll finds nothing to report twice.
  auto partners = std::move(c.touching_);
  c.touching_.clear();
  for (auto& h : partners) {
    BoxCollider* p = h.get();
    if (!p) continue;
    Unlink(p->touching_, &c);
    changes.push_back({h, c.HandleAs<BoxCollider>(), false});  // the one staying hears first
  }
  Dispatch(changes);
}

std::vector<BoxCollider*> Physics2D::OverlapPointAll(Vec2 p) {
  std::vector<BoxCollider*> out;
  Engine* e = Engine::Current();
  if (!e) return out;
  for (Scene* s : {&e->scenes().persistent(), &e->scenes().active()})
    for (size_t i = 0; i < s->rootCount(); ++i) CollectAt(*s->root(i), p, out);
  return out;
}

BoxCollider* Physics2D::OverlapPoint(Vec2 p) {
  auto all = OverlapPointAll(p);
  return all.empty() ? nullptr : all.back();
}

size_t Physics2D::colliderCount() {
  size_t n = 0;
  for (auto& h : live())
    if (h && Present(*h)) ++n;
  return n;
}

void Physics2D::Step() {
  auto& all = live();
  std::erase_if(all, [](const Handle<BoxCollider>& h) { return !h; });
  std::vector<Change> changes;

  // Ends first: every recorded pair that no longer overlaps (or whose partner went away).
  for (auto& h : all) {
    BoxCollider* a = h.get();
    if (!a) continue;
    // k advances only past a pair that stays, since erasing shifts the next one into the same
    // slot.
    for (size_t k = 0; k < a->touching_.size();) {
      BoxCollider* b = a->touching_[k].get();
      if (!b) {
        a->touching_.erase(a->touching_.begin() + static_cast<std::ptrdiff_t>(k));
        continue;
      }
      if (Qualifies(*a, *b)) {
        ++k;
        continue;
      }
      // The partner's handle is copied into the change before the erase removes it.
      changes.push_back({h, a->touching_[k], false});
      a->touching_.erase(a->touching_.begin() + static_cast<std::ptrdiff_t>(k));
      // Without removing the back link, b's own turn would report the same end again.
      Unlink(b->touching_, a);
    }
  }

  // Then begins: every pair with a trigger that overlaps and was not recorded.
  std::vector<BoxCollider*> present;
  // bounds[i] belongs to present[i]. Boxes are computed once per collider and stay valid because
  // no listener runs before Dispatch.
  std::vector<Rect> bounds;
  for (auto& h : all)
    if (BoxCollider* c = h.get(); c && Present(*c)) {
      present.push_back(c);
      bounds.push_back(c->WorldBounds());
    }
  for (size_t i = 0; i < present.size(); ++i) {
    BoxCollider* a = present[i];
    // Starting at i + 1 visits each pair once: three colliders give 0-1, 0-2 and 1-2.
    for (size_t j = i + 1; j < present.size(); ++j) {
      BoxCollider* b = present[j];
      if (!a->isTrigger && !b->isTrigger) continue;
      if (&a->gameObject() == &b->gameObject()) continue;
      if (!bounds[i].Overlaps(bounds[j]) || Touches(*a, *b)) continue;
      a->touching_.push_back(b->HandleAs<BoxCollider>());
      b->touching_.push_back(a->HandleAs<BoxCollider>());
      changes.push_back({a->HandleAs<BoxCollider>(), b->HandleAs<BoxCollider>(), true});
    }
  }
  // Comes last because listeners may show or hide colliders, which changes the list that `all`
  // refers to.
  Dispatch(changes);
}

}  // namespace ld
