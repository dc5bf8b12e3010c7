// Scenes: ownership of objects, batches, lookups, deferred destruction and scene changes.
#include "engine/scene/scene.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/lifecycle_internal.h"

namespace ld {

// Tears one object's subtree down: its children first, the last made first (not the last in
// sibling order, which moves), then the object's own components in reverse order (OnHide if
// shown, then OnDestroy if it was created).
struct TeardownAccess {
  static void Run(GameObject& obj) {
    for (GameObject* child : NewestFirst(obj.children_)) Run(*child);
    for (size_t i = obj.components_.size(); i-- > 0;) Finish(*obj.components_[i]);
  }
  static std::vector<GameObject*> NewestFirst(const std::vector<std::unique_ptr<GameObject>>& objects) {
    std::vector<GameObject*> out;
    out.reserve(objects.size());
    for (const auto& o : objects) out.push_back(o.get());
    std::sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) { return a->creation_ > b->creation_; });
    return out;
  }
  static void Finish(Component& c) {
    if (c.destroyed_ && !c.token_->alive) return;
    bool was_created = c.created_;
    if (c.shown_) {
      c.shown_ = false;
      if (auto* e = Engine::Current()) e->StopAllRoutines(c);
      c.OnHide();
    }
    c.destroyed_ = true;
    if (was_created) c.OnDestroy();
    c.token_->alive = false;
  }
};

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { Clear(); }

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
  GameObject& ref = *obj;
  if (parent) {
    obj->scene_ = parent->scene_;
    obj->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  return ref;
}

void Scene::EndBatch() {
  if (--batch_depth_ > 0) return;
  // Handlers may create more objects in the scene; keep delivering until the list is drained.
  for (size_t i = 0; i < batch_created_.size(); ++i) {
    GameObject* o = batch_created_[i].get();
    if (!o || o->destroyed() || !o->activeInHierarchy()) continue;
    for (size_t k = 0; k < o->components_.size(); ++k) {
      LifecycleAccess::Show(*o->components_[k]);
      if (!o->activeInHierarchy()) break;
    }
  }
  batch_created_.clear();
}

GameObject* Scene::Find(std::string_view name) const {
  GameObject* found = nullptr;
  std::function<bool(GameObject&)> walk = [&](GameObject& o) {
    if (o.destroyed() || !o.activeSelf()) return false;
    if (o.name() == name) {
      found = &o;
      return true;
    }
    for (size_t i = 0; i < o.childCount(); ++i)
      if (walk(*o.child(i))) return true;
    return false;
  };
  for (auto& r : roots_)
    if (walk(*r)) break;
  return found;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (o.destroyed() || !o.activeSelf()) return;
    if (o.tag() == tag) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
  };
  for (auto& r : roots_) walk(*r);
  return out;
}

void Scene::Clear() {
  for (GameObject* root : TeardownAccess::NewestFirst(roots_)) TeardownAccess::Run(*root);
  while (!roots_.empty()) roots_.pop_back();
}

void Scene::Visit(const std::function<void(GameObject&)>& fn) const {
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->Visit(fn);
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& obj) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &obj; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> obj, int index) {
  obj->Visit([this](GameObject& o) { o.scene_ = this; });
  obj->parent_ = nullptr;
  size_t at = index < 0 ? roots_.size() : std::min<size_t>(static_cast<size_t>(index), roots_.size());
  roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(at), std::move(obj));
}

namespace {
void FlushList(std::vector<std::unique_ptr<GameObject>>& list) {
  for (size_t i = list.size(); i-- > 0;) {
    GameObject& o = *list[i];
    if (o.destroyed()) {
      TeardownAccess::Run(o);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}
}  // namespace

void Scene::FlushDestroyed() {
  FlushList(roots_);
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    FlushList(o.children_);
    auto& comps = o.components_;
    for (size_t i = comps.size(); i-- > 0;) {
      if (comps[i]->destroyed_) {
        TeardownAccess::Finish(*comps[i]);
        comps.erase(comps.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    for (auto& c : o.children_) walk(*c);
  };
  for (auto& r : roots_) walk(*r);
}

// --- SceneManager ---

SceneManager::SceneManager() : active_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
  active_->Clear();
  persistent_->Clear();
}

void SceneManager::Register(std::string name, Builder build, std::vector<std::string> preload) {
  registry_[std::move(name)] = Entry{std::move(build), std::move(preload)};
}

bool SceneManager::IsRegistered(std::string_view name) const { return registry_.find(name) != registry_.end(); }

void SceneManager::LoadScene(std::string_view name) {
  if (!IsRegistered(name)) {
    log::Error("scenes", "no scene named '" + std::string(name) + "'");
    return;
  }
  pending_ = std::string(name);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  load->scene = std::string(name);
  if (!IsRegistered(name)) {
    log::Error("scenes", "no scene named '" + std::string(name) + "'");
    return load;
  }
  loads_.push_back(AsyncState{load, 0, {}});
  return load;
}

void SceneManager::LoadSceneNow(std::string_view name) {
  if (!IsRegistered(name)) {
    log::Error("scenes", "no scene named '" + std::string(name) + "'");
    return;
  }
  SwitchTo(std::string(name));
}

void SceneManager::DontDestroyOnLoad(GameObject& obj) {
  GameObject* root = &obj;
  while (root->parent()) root = root->parent();
  if (root->scene() == persistent_.get()) return;
  auto owned = root->scene()->TakeRoot(*root);
  if (owned) persistent_->AddRoot(std::move(owned));
}

GameObject* SceneManager::Find(std::string_view name) const {
  if (auto* o = persistent_->Find(name)) return o;
  return active_->Find(name);
}

std::vector<GameObject*> SceneManager::FindAllWithTag(std::string_view tag) const {
  auto out = persistent_->FindAllWithTag(tag);
  auto more = active_->FindAllWithTag(tag);
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

void SceneManager::AdvanceLoads() {
  auto& res = Engine::Get().resources();
  for (auto& st : loads_) {
    auto& entry = registry_.find(st.load->scene)->second;
    // A few resources per frame keep the loading bar moving without stalling a frame.
    for (int n = 0; n < 8 && st.next < entry.preload.size(); ++n, ++st.next)
      st.held.push_back(res.Preload(entry.preload[st.next]));
    float total = static_cast<float>(std::max<size_t>(entry.preload.size(), 1));
    // Exactly 0.9 once everything is read: the scaled fraction can round to just below it.
    st.load->progress = st.next >= entry.preload.size() ? 0.9f : 0.9f * static_cast<float>(st.next) / total;
  }
}

void SceneManager::ApplyPendingChange() {
  for (size_t i = 0; i < loads_.size(); ++i) {
    auto& st = loads_[i];
    auto& entry = registry_.find(st.load->scene)->second;
    if (st.next >= entry.preload.size() && st.load->allowSceneActivation && st.load->progress >= 0.9f) {
      AsyncState done = std::move(st);
      loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
      SwitchTo(done.load->scene);
      done.load->progress = 1;
      done.load->done = true;
      return;  // one change per frame
    }
  }
  if (!pending_.empty()) {
    std::string name = std::move(pending_);
    pending_.clear();
    SwitchTo(name);
  }
}

void SceneManager::FlushDestroyed() {
  persistent_->FlushDestroyed();
  active_->FlushDestroyed();
}

void SceneManager::SwitchTo(const std::string& name) {
  auto& engine = Engine::Get();
  active_->Clear();
  active_ = std::make_unique<Scene>(name);
  engine.resources().UnloadUnused();
  auto& entry = registry_.find(name)->second;
  SceneBatch batch(*active_);
  entry.build(*active_);
}

}  // namespace ld
