// The engine's frame loop, routine scheduler and deferred destruction.
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics2d/physics2d.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/template.h"
#include "engine/ui/event_system.h"

namespace ld {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(Backend& backend, std::filesystem::path content_root, std::filesystem::path prefs_file)
    : backend_(backend),
      resources_(std::make_unique<Resources>(std::move(content_root), backend)),
      prefs_(std::make_unique<PreferenceStore>(prefs_file.empty() ? PreferenceStore::DefaultPath() : prefs_file)),
      previous_(g_current) {
  g_current = this;
  RegisterEngineComponentTypes();
  scenes_ = std::make_unique<SceneManager>();
  events_ = std::make_unique<EventSystem>();
}

Engine::~Engine() {
  TearDownScenes();
  g_current = previous_;
}

void Engine::TearDownScenes() {
  // Scenes go first, while routines, tweens and the event system can still be told.
  scenes_.reset();
  routines_.clear();
  events_.reset();
}

void Engine::EndRun() {
  TearDownScenes();
  prefs_.reset();
}

Engine& Engine::Get() {
  assert(g_current && "Engine::Get: create an ld::Engine (with a backend) before using scenes or components");
  return *g_current;
}

Engine* Engine::Current() { return g_current; }

Engine::RoutineEntry::~RoutineEntry() {
  for (auto h : stack)
    if (h) h.destroy();
}

void Engine::StartRoutine(Component& owner, std::string name, Routine routine) {
  auto h = routine.release();
  if (!h) return;
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = owner.handle();
  entry->name = std::move(name);
  entry->stack.push_back(h);
  RoutineEntry& e = *entry;
  routines_.push_back(std::move(entry));
  // Runs at once up to its first wait, like a function call.
  if (!AdvanceOne(e, Phase::Start)) e.stopped = true;
}

void Engine::StopRoutines(const Component& owner, std::string_view name) {
  for (auto& r : routines_)
    if (r->owner.get() == &owner && r->name == name) r->stopped = true;
}

void Engine::StopAllRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner.get() == &owner) r->stopped = true;
}

size_t Engine::routineCount() const {
  size_t n = 0;
  for (auto& r : routines_)
    if (!r->stopped && r->owner) ++n;
  return n;
}

// Advances one routine as far as the phase allows. Returns false when it has finished.
bool Engine::AdvanceOne(RoutineEntry& e, Phase phase) {
  while (!e.stack.empty()) {
    auto h = e.stack.back();
    auto& p = h.promise();
    bool ready = false;
    switch (p.wait) {
      case WaitKind::None: ready = true; break;
      case WaitKind::Frame: ready = phase == Phase::Frame; break;
      case WaitKind::EndOfFrame: ready = phase == Phase::EndOfFrame; break;
      case WaitKind::Seconds:
        if (phase == Phase::Frame) {
          p.seconds -= time_.deltaTime;
          ready = p.seconds <= 0;
        }
        break;
      case WaitKind::SecondsUnscaled:
        if (phase == Phase::Frame) {
          p.seconds -= time_.unscaledDeltaTime;
          ready = p.seconds <= 0;
        }
        break;
      case WaitKind::Child: ready = true; break;
    }
    if (!ready) return true;
    p.wait = WaitKind::None;
    h.resume();
    if (e.stopped || !e.owner) return false;
    if (h.done()) {
      h.destroy();
      e.stack.pop_back();
      continue;  // the parent goes on in the same step
    }
    if (p.wait == WaitKind::Child) {
      auto child = p.child;
      p.child = {};
      p.wait = WaitKind::None;
      if (child) e.stack.push_back(child);
      continue;  // a nested routine runs at once up to its first wait
    }
    return true;
  }
  return false;
}

void Engine::AdvanceRoutines(Phase phase) {
  // Routines started while advancing wait for the next step of their kind.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto& e = *routines_[i];
    if (e.stopped || !e.owner) continue;
    if (!AdvanceOne(e, phase)) e.stopped = true;
  }
  std::erase_if(routines_, [](auto& e) { return e->stopped || !e->owner; });
}

namespace {
template <class Fn>
void ForEachShownComponent(GameObject& o, Fn&& fn) {
  if (!o.activeSelf() || o.destroyed()) return;
  for (size_t i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    if (c && c->enabled()) fn(*c);
    if (!o.activeSelf()) return;
  }
  for (size_t i = 0; i < o.childCount(); ++i) ForEachShownComponent(*o.child(i), fn);
}
}  // namespace

struct FrameAccess {
  static void FirstRun(Component& c) {
    if (c.started_ || !c.created_ || !c.shown_ || c.destroyed_) return;
    c.started_ = true;
    c.OnFirstRun();
  }
  static void Frame(Component& c) {
    if (c.started_ && c.shown_ && !c.destroyed_) c.OnFrame();
  }
  static void LateFrame(Component& c) {
    if (c.started_ && c.shown_ && !c.destroyed_) c.OnLateFrame();
  }
  static void Pause(Component& c, bool paused) {
    if (c.created_ && !c.destroyed_) c.OnApplicationPause(paused);
  }
  static void Quit(Component& c) {
    if (c.created_ && !c.destroyed_) c.OnApplicationQuit();
  }
};

void Engine::RunFirstRuns() {
  auto visit = [](Scene& s) {
    for (size_t i = 0; i < s.rootCount(); ++i)
      ForEachShownComponent(*s.root(i), [](Component& c) { FrameAccess::FirstRun(c); });
  };
  visit(scenes_->persistent());
  visit(scenes_->active());
}

void Engine::RunFrame(bool late) {
  auto visit = [late](Scene& s) {
    for (size_t i = 0; i < s.rootCount(); ++i)
      ForEachShownComponent(*s.root(i), [late](Component& c) {
        if (late)
          FrameAccess::LateFrame(c);
        else
          FrameAccess::Frame(c);
      });
  };
  visit(scenes_->persistent());
  visit(scenes_->active());
}

double Engine::SecondsUntilDue() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (tweens_.activeCount() > 0 || scenes_->busy() || resources_->decoding() || destroy_pending_) return 0;
  double due = wakeWithin_;
  for (const auto& r : routines_) {
    if (r->stopped || !r->owner || r->stack.empty()) continue;
    const auto& p = r->stack.back().promise();
    switch (p.wait) {
      case WaitKind::Seconds:
        due = std::min(due, time_.timeScale > 0 ? std::max(0.0, static_cast<double>(p.seconds) / time_.timeScale) : kNever);
        break;
      case WaitKind::SecondsUnscaled: due = std::min(due, std::max(0.0, static_cast<double>(p.seconds))); break;
      default: return 0;  // a frame, the end of a frame or a child: the next frame
    }
  }
  return due;
}

void Engine::Step() {
  input_.Clear();
  const bool sleeps = backend_.SleepsWhenIdle();
  const double slept = sleeps && idleSeconds_ > 0 ? backend_.WaitForWork(idleSeconds_) : 0;
  time_.BeginFrame(backend_.BeginFrame(input_), slept);
  wakeWithin_ = std::numeric_limits<double>::infinity();
  if (input_.closeRequested) {
    // The guard may be cleared by what it does; keep it alive while it runs.
    std::function<bool()> guard = closeGuard_;
    if (!guard || !guard()) RequestQuit();
  }
  resources_->Update();  // pictures the background decoder finished since the last frame
  scenes_->AdvanceLoads();
  RunFirstRuns();
  events_->Process(*this);
  Physics2D::Step();  // trigger overlaps after the pointer events moved things
  RunFrame(false);
  AdvanceRoutines(Phase::Frame);
  tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);
  RunFrame(true);
  BuildDrawList(*this, drawList_);
  drawList_.unchanged = sleeps && drawnOnce_ && SameDrawing(drawList_, lastDrawn_);
  backend_.Present(*this, drawList_);
  if (drawList_.unchanged) {
    ++framesUndrawn_;
  } else {
    ++framesDrawn_;
    if (sleeps) {
      lastDrawn_ = drawList_;
      drawnOnce_ = true;
    }
  }
  AdvanceRoutines(Phase::EndOfFrame);
  FlushDestroyed();
  scenes_->ApplyPendingChange();
  resources_->EndFrame();  // the unused pictures beyond the budget go
  time_.EndFrame();
  // Input of this frame may have started what the next one shows, and a changed picture may go
  // on changing: either way the next frame comes at once.
  idleSeconds_ = drawList_.unchanged && input_.quiet() ? SecondsUntilDue() : 0;
}

void Engine::Run() {
  while (!quitRequested()) Step();
  SendApplicationQuit();
}

void Engine::SendApplicationPause(bool paused) {
  auto visit = [paused](Scene& s) {
    s.Visit([paused](GameObject& o) {
      for (size_t i = 0; i < o.componentCount(); ++i) FrameAccess::Pause(*o.component(i), paused);
    });
  };
  visit(scenes_->persistent());
  visit(scenes_->active());
}

void Engine::SendApplicationQuit() {
  auto visit = [](Scene& s) {
    s.Visit([](GameObject& o) {
      for (size_t i = 0; i < o.componentCount(); ++i) FrameAccess::Quit(*o.component(i));
    });
  };
  visit(scenes_->persistent());
  visit(scenes_->active());
}

void Engine::Destroy(GameObject& obj) {
  obj.MarkDestroyed();
  destroy_pending_ = true;
}

void Engine::Destroy(Component& c) {
  c.destroyed_ = true;
  destroy_pending_ = true;
}

void Engine::FlushDestroyed() {
  if (!destroy_pending_) return;
  destroy_pending_ = false;
  scenes_->FlushDestroyed();
}

}  // namespace ld
