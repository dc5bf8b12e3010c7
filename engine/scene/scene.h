// Scenes and the scene manager.
//
// A Scene owns its root objects (and through them every object of the scene). The SceneManager
// knows the game's scenes by name (each a builder function that creates the objects and wires the
// controllers), keeps the active scene and a persistent scene for objects that survive scene
// changes, and performs scene changes at the end of a frame: the old scene is torn down in reverse
// creation order, the resources no longer used are released, then the new scene is built.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace ld {

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  // Creates an object (shown) at the end of `parent`'s children, or as the last root.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  size_t rootCount() const { return roots_.size(); }
  GameObject* root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }

  // The first object shown in the hierarchy with this name, depth first, or nullptr.
  GameObject* Find(std::string_view name) const;
  // Every object shown in the hierarchy with this tag, depth first.
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

  // While a batch is open, new components are not told OnCreate/OnShow; closing the outermost batch
  // delivers them, in tree order, to every shown object created meanwhile. Scene builders and
  // template copies run inside a batch, so controllers see a fully wired scene in OnCreate.
  void BeginBatch() { ++batch_depth_; }
  void EndBatch();
  bool inBatch() const { return batch_depth_ > 0; }

  // Destroys every object now (reverse creation order, OnHide then OnDestroy). Used at teardown.
  void Clear();

  void Visit(const std::function<void(GameObject&)>& fn) const;

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Engine;

  // Moves a root in or out of this scene (used by SetParent across scenes and persistence).
  std::unique_ptr<GameObject> TakeRoot(GameObject& obj);
  void AddRoot(std::unique_ptr<GameObject> obj, int index = -1);
  // Removes destroyed objects and components; returns how many objects were freed.
  void FlushDestroyed();

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  int batch_depth_ = 0;
  std::vector<Handle<GameObject>> batch_created_;
};

// RAII helper for Scene::BeginBatch / EndBatch.
class SceneBatch {
 public:
  explicit SceneBatch(Scene& s) : scene_(s) { scene_.BeginBatch(); }
  ~SceneBatch() { scene_.EndBatch(); }
  SceneBatch(const SceneBatch&) = delete;
  SceneBatch& operator=(const SceneBatch&) = delete;

 private:
  Scene& scene_;
};

// Progress of an asynchronous scene load. Progress rises to 0.9 while the scene's resources load
// and stays there until activation is allowed; the scene then replaces the active one at the end
// of that frame, progress becomes 1 and done turns true.
struct SceneLoad {
  std::string scene;
  float progress = 0;
  bool allowSceneActivation = true;
  bool done = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  SceneManager();
  ~SceneManager();

  // Registers a scene. `preload` lists resource paths (by kind prefix, see Resources::Preload)
  // that an asynchronous load reads before the scene may activate.
  void Register(std::string name, Builder build, std::vector<std::string> preload = {});
  bool IsRegistered(std::string_view name) const;

  // The scene now shown; never null after the first scene change (an empty scene before it).
  Scene& active() { return *active_; }
  const std::string& activeName() const { return active_->name(); }
  // Objects that survive scene changes live here.
  Scene& persistent() { return *persistent_; }

  // Changes to the named scene at the end of this frame. An unknown name logs and does nothing.
  void LoadScene(std::string_view name);
  // Starts loading the named scene; the returned progress is updated once per frame.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  // Builds the named scene now, replacing the active one (start-up and tests).
  void LoadSceneNow(std::string_view name);

  // Marks a root object (or the root of the object's tree) to survive scene changes.
  void DontDestroyOnLoad(GameObject& obj);

  // First shown object by name or all by tag, in the persistent scene and the active scene.
  GameObject* Find(std::string_view name) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

  // Frame hooks called by the engine.
  void AdvanceLoads();         // async progress, once per frame
  void ApplyPendingChange();   // at the end of the frame
  void FlushDestroyed();
  // A scene is loading or a change waits for the end of the frame.
  bool busy() const { return !loads_.empty() || !pending_.empty(); }

 private:
  struct Entry {
    Builder build;
    std::vector<std::string> preload;
  };
  void SwitchTo(const std::string& name);

  std::map<std::string, Entry, std::less<>> registry_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pending_;
  struct AsyncState {
    std::shared_ptr<SceneLoad> load;
    size_t next = 0;
    std::vector<std::shared_ptr<const void>> held;  // keeps preloaded resources alive until activation
  };
  std::vector<AsyncState> loads_;
};

}  // namespace ld
