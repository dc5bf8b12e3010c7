// The engine: one instance per program (or per test), tying together the clock, scenes,
// resources, routines, tweens, input, audio and the backend.
//
// A frame (Step) runs in this order:
//   1. the backend gathers input and the frame length; the clock advances
//   2. asynchronous scene loads advance
//   3. first runs (OnFirstRun) of components that have not run yet
//   4. OnFrame of every shown, enabled component, depth first in sibling order
//   5. routines waiting for a frame or for game time
//   6. tweens
//   7. OnLateFrame
//   8. the draw list is built from the scenes and the backend draws it
//   9. routines waiting for the end of the frame
//  10. deferred destruction, then a pending scene change
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"

namespace ld {

class PreferenceStore;
class EventSystem;

class Engine {
 public:
  // Makes this the current engine. The preference store opens at `prefs_file` (empty: the
  // default path of PreferenceStore).
  Engine(Backend& backend, std::filesystem::path content_root, std::filesystem::path prefs_file = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine. Asserts when there is none.
  static Engine& Get();
  static Engine* Current();

  Backend& backend() { return backend_; }
  SystemServices& system() { return backend_.system(); }
  FrameTime& time() { return time_; }
  SceneManager& scenes() { return *scenes_; }
  Resources& resources() { return *resources_; }
  TweenManager& tweens() { return tweens_; }
  Input& input() { return input_; }
  PreferenceStore& prefs() { return *prefs_; }
  EventSystem& events() { return *events_; }
  // The draw commands of the frame last drawn (or being drawn).
  const DrawList& drawList() const { return drawList_; }

  // The language index texts are drawn in when a label does not say (set by the game).
  int uiLanguage = 0;

  // Runs one frame.
  void Step();
  // Runs frames until the backend asks to quit or Quit() was called.
  void Run();
  void RequestQuit() { quit_ = true; }
  // Decides about a request to close the window: true when it took the request (it asks the
  // player first), false to quit at once. Without one, a close request quits. A quit signal of
  // the system never asks.
  void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }
  bool quitRequested() const { return quit_ || backend_.QuitRequested(); }

  // Tells every component that the application was paused (sent to the background) or resumed,
  // or that it is quitting.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // Deferred destruction at the end of the frame. The object is hidden from lookups at once.
  void Destroy(GameObject& obj);
  void Destroy(Component& c);

  // --- Routines (used through Component::StartRoutine) ---
  void StartRoutine(Component& owner, std::string name, Routine routine);
  void StopRoutines(const Component& owner, std::string_view name);
  void StopAllRoutines(const Component& owner);
  size_t routineCount() const;

 private:
  struct RoutineEntry {
    Handle<Component> owner;
    std::string name;
    std::vector<Routine::Handle> stack;
    bool stopped = false;
    ~RoutineEntry();
  };
  enum class Phase { Start, Frame, EndOfFrame };
  void AdvanceRoutines(Phase phase);
  bool AdvanceOne(RoutineEntry& e, Phase phase);
  void RunFirstRuns();
  void RunFrame(bool late);
  void FlushDestroyed();

  Backend& backend_;
  FrameTime time_;
  Input input_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<EventSystem> events_;
  TweenManager tweens_;
  DrawList drawList_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  bool destroy_pending_ = false;
  bool quit_ = false;
  std::function<bool()> closeGuard_;
  Engine* previous_ = nullptr;
};

}  // namespace ld
