// Scene objects: hierarchy, transform and the delivery of component lifecycle notifications.
#include "engine/scene/object.h"

#include <algorithm>
#include <cassert>

#include "engine/engine.h"
#include "engine/scene/lifecycle_internal.h"
#include "engine/scene/scene.h"

namespace ld {
namespace {
void DeliverShow(Component& c) { LifecycleAccess::Show(c); }
void DeliverHide(Component& c) { LifecycleAccess::Hide(c); }
}  // namespace

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || !object_->activeInHierarchy() || !created_) return;
  if (enabled)
    DeliverShow(*this);
  else
    DeliverHide(*this);
}

void Component::StartRoutine(std::string name, Routine routine) {
  Engine::Get().StartRoutine(*this, std::move(name), std::move(routine));
}
void Component::StartRoutine(Routine routine) { StartRoutine(std::string(), std::move(routine)); }
void Component::StopRoutine(std::string_view name) { Engine::Get().StopRoutines(*this, name); }
void Component::StopAllRoutines() { Engine::Get().StopAllRoutines(*this); }

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {
  static std::uint64_t made = 0;
  creation_ = ++made;
}

GameObject::~GameObject() {
  token_->alive = false;
  for (auto& c : components_) c->token_->alive = false;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  bool parent_shown = !parent_ || parent_->activeInHierarchy();
  active_ = active;
  if (parent_shown) PropagateShown(active);
}

void GameObject::PropagateShown(bool shown) {
  if (destroy_pending_) return;
  if (shown && scene_ && scene_->inBatch()) {
    scene_->batch_created_.push_back(handle());
    return;
  }
  // Index loops: a handler may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (shown)
      DeliverShow(*components_[i]);
    else
      DeliverHide(*components_[i]);
    if (shown && !activeInHierarchy()) return;  // a handler hid us again
  }
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->active_) children_[i]->PropagateShown(shown);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  components_.push_back(std::move(c));
  Component& added = *components_.back();
  if (destroy_pending_ || !activeInHierarchy()) return;
  if (scene_ && scene_->inBatch()) {
    scene_->batch_created_.push_back(handle());
    return;
  }
  DeliverShow(added);
}

void GameObject::SetParent(GameObject* parent, int index) {
  assert(parent != this && "SetParent: an object cannot be its own parent");
  for (GameObject* p = parent; p; p = p->parent_)
    assert(p != this && "SetParent: the new parent is inside this object's subtree");
  bool was_shown = activeInHierarchy();

  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    self = std::move(*it);
    sib.erase(it);
  } else {
    self = scene_->TakeRoot(*this);
  }
  if (parent) {
    Scene* new_scene = parent->scene_;
    if (new_scene != scene_) Visit([new_scene](GameObject& o) { o.scene_ = new_scene; });
    parent_ = parent;
    auto& sib = parent->children_;
    size_t at = index < 0 ? sib.size() : std::min<size_t>(static_cast<size_t>(index), sib.size());
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
  } else {
    parent_ = nullptr;
    scene_->AddRoot(std::move(self), index);
  }
  bool now_shown = activeInHierarchy();
  if (was_shown != now_shown && active_) PropagateShown(now_shown);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (!c->destroy_pending_ && c->name_ == name) return c.get();
  return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
  for (auto& c : children_) {
    if (c->destroy_pending_) continue;
    if (c->name_ == name) return c.get();
    if (auto* d = c->FindDescendant(name)) return d;
  }
  return nullptr;
}

int GameObject::GetSiblingIndex() const {
  if (parent_) {
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
      if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
  }
  for (size_t i = 0; i < scene_->roots_.size(); ++i)
    if (scene_->roots_[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int p) {
  auto& sib = parent_ ? parent_->children_ : scene_->roots_;
  int from = GetSiblingIndex();
  int to = std::clamp(p, 0, static_cast<int>(sib.size()) - 1);
  if (from < 0 || from == to) return;
  auto first = sib.begin();
  if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else
    std::rotate(first + to, first + from, first + from + 1);
}

GameObject& GameObject::CreateChild(std::string name) { return scene_->CreateObject(std::move(name), this); }

Vec2 GameObject::WorldScale() const {
  Vec2 s{scale_.x, scale_.y};
  for (const GameObject* p = parent_; p; p = p->parent_) s = {s.x * p->scale_.x, s.y * p->scale_.y};
  return s;
}

Vec2 GameObject::WorldPosition() const {
  Vec2 p{position_.x, position_.y};
  for (const GameObject* q = parent_; q; q = q->parent_) p = {p.x * q->scale_.x + q->position_.x, p.y * q->scale_.y + q->position_.y};
  return p;
}

Rect GameObject::WorldRect() const {
  Vec2 s = WorldScale();
  return {WorldPosition(), {size_.x * s.x, size_.y * s.y}};
}

Vec2 GameObject::WorldToLocal(Vec2 world) const {
  // Local coordinates of a point, as a child of this object would have them.
  Vec2 origin = WorldPosition();
  Vec2 s = WorldScale();
  return {s.x != 0 ? (world.x - origin.x) / s.x : 0, s.y != 0 ? (world.y - origin.y) / s.y : 0};
}

void GameObject::Visit(const std::function<void(GameObject&)>& fn) {
  fn(*this);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(fn);
}

void GameObject::MarkDestroyed() {
  destroy_pending_ = true;
  for (auto& c : children_) c->MarkDestroyed();
}

}  // namespace ld
