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
//
// Nothing to do, nothing drawn: on a backend that sleeps when idle (frames on the wall clock), a
// frame that looks exactly like the last one drawn is left undrawn, and after such a frame the
// next one waits until something is due: input or a window event, a routine's wait running out,
// a tween, a scene load, a picture being decoded, or what a component asked for with WakeWithin
// (an animation's next frame, a caret's blink). A frame that changed the picture is always
// followed by another, since whatever moved may move on.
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

  // A component whose look changes by itself in `seconds` of real time (the next frame of an
  // animation, a caret's blink) says so in its OnFrame; 0 asks for the next frame at once.
  void WakeWithin(double seconds) {
    if (seconds < wakeWithin_) wakeWithin_ = seconds < 0 ? 0 : seconds;
  }
  // Real seconds the next frame may wait, as known at the end of the last one (0: at once,
  // infinity: until input). Only a backend that sleeps when idle waits.
  double idleSeconds() const { return idleSeconds_; }
  // Frames drawn, and frames run but left undrawn because they looked like the last one.
  int64_t framesDrawn() const { return framesDrawn_; }
  int64_t framesUndrawn() const { return framesUndrawn_; }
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
  // The end of a run that leaves the process next: the scenes are torn down (their components'
  // last work, such as a picture being written, is finished), then the preference store is
  // closed (what the quit saved is on disk, its log folded into the file). What is left, the
  // resource caches and the backend, holds only memory and handles the system takes back, so
  // the program may end without tearing them down. Nothing but destruction may follow.
  void EndRun();

  // Deferred destruction at the end of the frame. The object is hidden from lookups at once.
  void Destroy(GameObject& obj);
  void Destroy(Component& c);

  // --- Routines (used through Component::StartRoutine) ---
  void StartRoutine(Component& owner, std::string name, Routine routine);
  void StopRoutines(const Component& owner, std::string_view name);
  void StopAllRoutines(const Component& owner);
  size_t routineCount() const;

 private:
  void TearDownScenes();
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
  // Real seconds until the routines, tweens, loads and components of the frame just run need the
  // next one.
  double SecondsUntilDue() const;

  Backend& backend_;
  FrameTime time_;
  Input input_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<EventSystem> events_;
  TweenManager tweens_;
  DrawList drawList_;
  DrawList lastDrawn_;  // what the screen shows, while frames may be left undrawn
  bool drawnOnce_ = false;
  double wakeWithin_ = 0;
  double idleSeconds_ = 0;
  int64_t framesDrawn_ = 0;
  int64_t framesUndrawn_ = 0;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  bool destroy_pending_ = false;
  bool quit_ = false;
  std::function<bool()> closeGuard_;
  Engine* previous_ = nullptr;
};

}  // namespace ld
