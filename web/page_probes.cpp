// The page's own test asks the running game where its objects are, what a label says and which
// outfit is on screen, so that it can tap and check as a player would.
#include "web/web_platform.h"

#include <emscripten.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "game/surprise.h"
#include "saves/save_text.h"

namespace ld::web {
namespace {

Engine* g_probe_engine = nullptr;
SdlBackend* g_backend = nullptr;

// "Window/Slot1": the names of an object's ancestors, outermost first (not necessarily direct
// parents), then its own.
std::vector<std::string_view> PathParts(std::string_view path) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

// The `index`-th shown object that the path names, depth first; `matched` counts the leading
// parts already found among the ancestors.
GameObject* NthShown(GameObject& o, const std::vector<std::string_view>& parts, size_t matched, int& index) {
  if (!o.activeInHierarchy()) return nullptr;
  if (matched + 1 == parts.size() && o.name() == parts.back() && index-- == 0) return &o;
  if (matched + 1 < parts.size() && o.name() == parts[matched]) ++matched;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* found = NthShown(*o.child(i), parts, matched, index)) return found;
  return nullptr;
}

// The persistent objects (windows) first, then the running scene.
GameObject* Find(const char* path, int index) {
  if (!g_probe_engine || !path) return nullptr;
  const std::vector<std::string_view> parts = PathParts(path);
  for (Scene* scene : {&g_probe_engine->scenes().persistent(), &g_probe_engine->scenes().active()})
    for (size_t i = 0; i < scene->rootCount(); ++i)
      if (GameObject* o = NthShown(*scene->root(i), parts, 0, index)) return o;
  return nullptr;
}

std::string Number(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

}  // namespace

// Where an object is on the page: "x,y,width,height" in CSS pixels of the canvas (its centre and
// its size), or an empty text when no such object is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ld_web_where(const char* path, int index) {
  static std::string out;
  out.clear();
  GameObject* o = g_backend ? Find(path, index) : nullptr;
  if (!o) return out.c_str();
  const Vec2 centre = o->WorldPosition();
  const Vec2 half{o->size().x * std::abs(o->WorldScale().x) / 2, o->size().y * std::abs(o->WorldScale().y) / 2};
  const Vec2 p = g_backend->CanvasToWindow(centre);
  const Vec2 a = g_backend->CanvasToWindow({centre.x - half.x, centre.y - half.y});
  const Vec2 b = g_backend->CanvasToWindow({centre.x + half.x, centre.y + half.y});
  out = Number(p.x) + "," + Number(p.y) + "," + Number(std::abs(b.x - a.x)) + "," + Number(std::abs(b.y - a.y));
  return out.c_str();
}

// What the first shown label in the object (or below it) says; empty when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ld_web_text(const char* path, int index) {
  static std::string out;
  out.clear();
  if (GameObject* o = Find(path, index))
    if (Text* t = o->GetComponentInChildren<Text>()) out = t->text();
  return out.c_str();
}

// The outfit on the game screen as a save slot would store it; empty away from the game screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ld_web_outfit() {
  static std::string out;
  out.clear();
  GameObject* host = Find("GameController", 0);
  GameController* gc = host ? host->GetComponent<GameController>() : nullptr;
  if (auto* recorder = gc ? dynamic_cast<OutfitRecorder*>(gc->SL_Controller.get()) : nullptr)
    out = EncodeSaveText(recorder->RecordOutfit());
  return out.c_str();
}

void InstallProbes(Engine& engine, SdlBackend& backend) {
  g_probe_engine = &engine;
  g_backend = &backend;
}

}  // namespace ld::web
