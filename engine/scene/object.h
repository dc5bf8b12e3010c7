// Scene objects and their components.
//
// A GameObject has a name, a tag, a shown/hidden state, a local transform (position relative to the
// parent's centre with y up, depth kept in z, scale, and a rectangle size) and an ordered list of
// children; later siblings are drawn on top. A parent owns its children and an object owns its
// components. Objects live in a Scene; destroying is deferred to the end of the frame, so an object
// may destroy itself from its own handler.
//
// Component lifecycle, in the order a component sees it:
//   OnCreate   once, when the object is first shown in the hierarchy (at once for a shown object,
//              after the whole scene or template copy has been built when created in a batch)
//   OnShow     each time the object becomes shown in the hierarchy (right after OnCreate the first time)
//   OnFirstRun once, before the first frame the component runs in, after OnShow
//   OnFrame    every frame while shown in the hierarchy and enabled
//   OnHide     each time the object stops being shown in the hierarchy (also before OnDestroy)
//   OnDestroy  once, when the object or component is destroyed
// Routines started by a component stop when its object is hidden or destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ld {

class Component;
class GameObject;
class Scene;
struct LifecycleAccess;
struct TeardownAccess;
struct FrameAccess;
struct Routine;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  Handle<Component> handle() const { return {const_cast<Component*>(this), token_}; }
  template <class T>
  Handle<T> HandleAs() {
    return {static_cast<T*>(this), token_};
  }

  // Siblings and children by type (same lookups as on the object).
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool include_hidden = false) const;

  // A disabled component gets no OnFrame and no OnFirstRun until enabled again.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool started() const { return started_; }

  // Starts a routine owned by this component. It runs at once up to its first wait, then is
  // advanced once per frame. A routine with a name replaces none: StopRoutine(name) stops all of
  // that name. Routines end when this component's object is hidden or destroyed.
  void StartRoutine(std::string name, Routine routine);
  void StartRoutine(Routine routine);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

 protected:
  Component() = default;

  virtual void OnCreate() {}
  virtual void OnShow() {}
  virtual void OnFirstRun() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnHide() {}
  virtual void OnDestroy() {}
  // The application was sent to the background (true) or came back (false); it is quitting.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend struct LifecycleAccess;
  friend struct TeardownAccess;
  friend struct FrameAccess;
  GameObject* object_ = nullptr;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  bool enabled_ = true;
  bool created_ = false;
  bool shown_ = false;  // OnShow delivered and not yet followed by OnHide
  bool started_ = false;
  bool destroyed_ = false;
};

class GameObject {
 public:
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Handle<GameObject> handle() const { return {const_cast<GameObject*>(this), token_}; }
  Scene* scene() const { return scene_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // Shown state of the object itself, and whether it and all its parents are shown.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // --- Hierarchy ---
  GameObject* parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: a root of its scene), at `index` (-1: last).
  void SetParent(GameObject* parent, int index = -1);
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // A direct child by name (first match), or nullptr.
  GameObject* FindChild(std::string_view name) const;
  // A descendant by name, depth first, hidden ones included, or nullptr.
  GameObject* FindDescendant(std::string_view name) const;
  int GetSiblingIndex() const;
  // Moves this object to position p among its siblings; the ones in between shift by one.
  // p is clamped to the valid range.
  void SetSiblingIndex(int p);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Creates a child object (shown), at the end of the children.
  GameObject& CreateChild(std::string name);

  // --- Transform (reference-canvas units, y up, position relative to the parent's centre) ---
  Vec3 localPosition() const { return position_; }
  void SetLocalPosition(Vec3 p) { position_ = p; }
  void SetLocalPosition(float x, float y) { position_ = {x, y, position_.z}; }
  Vec3 localScale() const { return scale_; }
  void SetLocalScale(Vec3 s) { scale_ = s; }
  Vec2 size() const { return size_; }
  void SetSize(Vec2 s) { size_ = s; }
  // Position of this object's centre on the canvas, and its scale there.
  Vec2 WorldPosition() const;
  Vec2 WorldScale() const;
  // The object's rectangle on the canvas (size times world scale, centred on the world position).
  Rect WorldRect() const;
  // Converts a canvas point into this object's local space (inverse of WorldPosition's mapping).
  Vec2 WorldToLocal(Vec2 world) const;

  // --- Components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first. Hidden objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_hidden = false) const {
    if (!include_hidden && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_) {
      if (!include_hidden && !ch->active_) continue;
      if (auto* t = ch->GetComponentInChildren<T>(include_hidden)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_hidden = false) const {
    if (!include_hidden && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_)
      if (include_hidden || ch->active_) ch->GetComponentsInChildren<T>(out, include_hidden);
  }
  size_t componentCount() const { return components_.size(); }
  Component* component(size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }

  bool destroyed() const { return destroy_pending_; }

  // Visits this object and its descendants depth first, parents before children, in sibling order.
  void Visit(const std::function<void(GameObject&)>& fn);

 private:
  friend class Scene;
  friend class Component;
  friend class Engine;
  friend struct LifecycleAccess;
  friend struct TeardownAccess;
  GameObject(Scene* scene, std::string name);

  void Attach(std::unique_ptr<Component> c);
  // Delivers OnCreate/OnShow or OnHide to the subtree whose shown-in-hierarchy state changed.
  void PropagateShown(bool shown);
  void MarkDestroyed();

  Scene* scene_;
  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool destroy_pending_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 position_;
  Vec3 scale_{1, 1, 1};
  Vec2 size_{100, 100};
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  // Counts up with every object made, so teardown can go in reverse creation order whatever
  // order the siblings were moved into since.
  std::uint64_t creation_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool include_hidden) const {
  return object_->GetComponentInChildren<T>(include_hidden);
}

// Shows or hides an object that may be gone.
inline void SetShown(const Handle<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace ld
