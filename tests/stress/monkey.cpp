// monkey: writes a random input session in the game's session format (app/session.h), for
// `lumeodiru --fixed-timestep --replay FILE` to play back.
//
// The session is made while the real scenes run on the headless backend, so each action can aim
// at what is on screen at that moment: most presses land on a shown control (a button, slider,
// scroll view, text field, dropdown or a draggable item) that the pointer would actually reach,
// the rest anywhere on the canvas. Actions: taps, drags, long presses, wheel steps, the back key,
// editing keys, and typed text mixing plain letters, other scripts, invalid UTF-8 and control
// bytes. The same seed gives the same session.
//
//   monkey --content DIR --scene NAME --seed N --frames N --out FILE
//          [--tour]   first tap every item of every category of the game screen, then go random
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/session.h"
#include "catalogue/category.h"
#include "catalogue/item_picker.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_view.h"
#include "game/game_controller.h"
#include "scenes/scene_flow.h"
#include "shell/singleton.h"

namespace fs = std::filesystem;

namespace ld {
namespace {

constexpr float kHalfWidth = 360, kHalfHeight = 640;  // the canvas, origin at its centre

struct Options {
  fs::path content, out;
  std::string scene = "01.Intro";
  uint64_t seed = 1;
  int64_t frames = 3000;
  bool tour = false;
};

// The input of coming frames, built action by action.
class Script {
 public:
  Input& At(size_t offset) {
    while (frames_.size() <= offset) frames_.emplace_back();
    return frames_[offset];
  }
  bool empty() const { return frames_.empty(); }
  Input Next() {
    if (frames_.empty()) return {};
    Input in = std::move(frames_.front());
    frames_.pop_front();
    return in;
  }

 private:
  std::deque<Input> frames_;
};

class Monkey {
 public:
  Monkey(Engine& engine, uint64_t seed) : engine_(engine), rng_(seed) {}

  // Plans the next action into `script` from what the current frame shows.
  void Plan(Script& s) {
    const int idle = Int(1, Chance(0.2) ? 60 : 12);
    const size_t t = static_cast<size_t>(idle);
    const double r = Real(0, 1);
    if (r < 0.42) {
      Tap(s, t, Aim());
    } else if (r < 0.60) {
      Drag(s, t, Aim());
    } else if (r < 0.67) {
      LongPress(s, t, Aim());
    } else if (r < 0.74) {
      const Vec2 at = Aim();
      Input& in = s.At(t);
      in.wheel = static_cast<float>(Int(-4, 4)) * (Chance(0.2) ? 0.5f : 1.f);
      if (in.wheel == 0) in.wheel = 1;
      in.wheelPosition = at;
    } else if (r < 0.79) {
      s.At(t).backDown = true;
    } else if (r < 0.86) {
      static constexpr EditKey kKeys[] = {EditKey::Backspace, EditKey::Delete, EditKey::Left, EditKey::Right,
                                          EditKey::Home,      EditKey::End,    EditKey::Enter};
      const int n = Int(1, 4);
      for (int i = 0; i < n; ++i) s.At(t + static_cast<size_t>(i)).editKeys.push_back(kKeys[Int(0, 6)]);
    } else if (r < 0.95) {
      s.At(t).text = Text();
    } else if (r < 0.98) {
      // An IME composition, then its commit or its abandonment.
      std::string c = Chance(0.5) ? "\xE3\x81\x82" : "\xE3\x81\x8B\xE3\x81\xAA";
      s.At(t).composition = c;
      s.At(t + 3).composition = c;
      if (Chance(0.7)) s.At(t + 4).text = c;
    } else {
      // Two fingers at once.
      const Vec2 a = Aim(), b = Aim();
      s.At(t).pointer.push_back({PointerEvent::Type::Down, 0, a});
      s.At(t + 1).pointer.push_back({PointerEvent::Type::Down, 1, b});
      s.At(t + 4).pointer.push_back({PointerEvent::Type::Move, 1, b + Vec2{30, -20}});
      s.At(t + 6).pointer.push_back({PointerEvent::Type::Up, 0, a});
      s.At(t + 7).pointer.push_back({PointerEvent::Type::Up, 1, b + Vec2{30, -20}});
    }
  }

  // The tour of the game screen: every tab in turn, and in each every grid button, scrolling the
  // grid down between screenfuls. Returns false once every category has been seen through.
  bool PlanTour(Script& s) {
    if (category_ >= kTabCategoryCount) return false;
    GameController* gc = Find<GameController>();
    if (!gc) {
      Plan(s);
      return true;
    }
    if (++steps_ > 6000) return false;
    // A window in the way (the first-run tutorial, an info popup): the back key closes it.
    if (const Singleton* g = Singleton::instance;
        g && (g->bShowSettingPopup || g->bShowInfoPopup || g->bShowTutorialPopup || g->bShowMoreAppsPopup ||
              g->bShowReviewPopup)) {
      s.At(20).backDown = true;
      return true;
    }
    if (gc->iCurrentCategory != category_) {
      // The tabs are the tab row's content, in category order.
      ScrollView* tab_row = gc->SR_Category.get();
      GameObject* content = tab_row ? tab_row->content.get() : nullptr;
      GameObject* tab = content ? content->child(static_cast<size_t>(category_)) : nullptr;
      if (tab && Reaches(*tab)) {
        Tap(s, 8, tab->WorldPosition());
      } else if (tab) {
        // Slide the tab row towards the tab.
        const Vec2 c = tab_row->gameObject().WorldPosition();
        const float dx = tab->WorldPosition().x > c.x ? -240.f : 240.f;
        DragLine(s, 4, c, c + Vec2{dx, 0}, 12);
      } else {
        Plan(s);
      }
      return true;
    }
    const char letter = static_cast<char>('A' + category_);
    ScrollerController* grid = nullptr;
    std::vector<ButtonItem*> buttons;
    VisitShown([&](GameObject& o) {
      if (auto* sc = o.GetComponent<ScrollerController>(); sc && sc->sCategory.size() == 1 && sc->sCategory[0] == letter)
        grid = sc;
      if (auto* b = o.GetComponent<ButtonItem>(); b && b->BID_data() && Reaches(o)) buttons.push_back(b);
    });
    for (ButtonItem* b : buttons) {
      ScrollerController* owner = nullptr;
      for (GameObject* p = &b->gameObject(); p && !owner; p = p->parent()) owner = p->GetComponent<ScrollerController>();
      if (owner != grid || !grid) continue;
      if (toured_.insert(category_ * 10000 + b->BID_data()->iIndex).second) {
        Tap(s, 6, b->gameObject().WorldPosition());
        return true;
      }
    }
    if ((!grid || !grid->GetInit() || buttons.empty()) && ++waits_ < 20) {
      s.At(10);  // the grid is still sliding in or filling its rows
      return true;
    }
    waits_ = 0;
    size_t seen = 0;
    if (grid)
      for (const auto& d : grid->L_BID) seen += toured_.count(category_ * 10000 + d->iIndex);
    if (!grid || seen >= grid->L_BID.size() || ++scrolls_ > 60) {
      ++category_;
      scrolls_ = 0;
      return true;
    }
    Input& in = s.At(6);
    in.wheel = -2;
    in.wheelPosition = grid->gameObject().WorldPosition();
    return true;
  }

 private:
  template <class F>
  void VisitShown(F&& fn) {
    for (Scene* sc : {&engine_.scenes().persistent(), &engine_.scenes().active()})
      for (size_t i = 0; i < sc->rootCount(); ++i)
        sc->root(i)->Visit([&](GameObject& o) {
          if (o.activeInHierarchy() && !o.destroyed()) fn(o);
        });
  }

  template <class T>
  T* Find() {
    T* found = nullptr;
    VisitShown([&](GameObject& o) {
      if (!found) found = o.GetComponent<T>();
    });
    return found;
  }

  // Whether a press at the object's centre would reach it (nothing drawn above it there).
  bool Reaches(GameObject& o) {
    for (GameObject* p = engine_.events().RaycastTop(o.WorldPosition()); p; p = p->parent())
      if (p == &o) return true;
    return false;
  }

  // The shown controls the pointer can reach, and (with_items) the draggable items.
  std::vector<Rect> Targets(bool with_items) {
    std::vector<Rect> out;
    VisitShown([&](GameObject& o) {
      for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        const bool handler = dynamic_cast<PointerHandler*>(c) != nullptr;
        auto* item = with_items ? dynamic_cast<BoxCollider*>(c) : nullptr;
        if (!c->enabled() || (!handler && !item)) continue;
        const Rect r = item ? item->WorldBounds() : o.WorldRect();
        if (std::abs(r.size.x) < 2 || std::abs(r.size.y) < 2) continue;
        if (handler && !Reaches(o)) continue;
        out.push_back(r);
        break;
      }
    });
    return out;
  }

  Vec2 Aim() {
    if (Chance(0.8)) {
      std::vector<Rect> t = Targets(/*with_items=*/true);
      if (!t.empty()) {
        const Rect& r = t[static_cast<size_t>(Int(0, static_cast<int>(t.size()) - 1))];
        return r.center + Vec2{static_cast<float>(Real(-0.4, 0.4)) * std::abs(r.size.x),
                               static_cast<float>(Real(-0.4, 0.4)) * std::abs(r.size.y)};
      }
    }
    // Anywhere, a little beyond the canvas too (the side bars of a wide window).
    return {static_cast<float>(Real(-kHalfWidth * 1.1, kHalfWidth * 1.1)),
            static_cast<float>(Real(-kHalfHeight * 1.05, kHalfHeight * 1.05))};
  }

  void Tap(Script& s, size_t t, Vec2 at) {
    s.At(t).pointer.push_back({PointerEvent::Type::Down, 0, at});
    s.At(t + static_cast<size_t>(Int(1, 4))).pointer.push_back({PointerEvent::Type::Up, 0, at});
  }

  void LongPress(Script& s, size_t t, Vec2 at) {
    s.At(t).pointer.push_back({PointerEvent::Type::Down, 0, at});
    s.At(t + static_cast<size_t>(Int(40, 120))).pointer.push_back({PointerEvent::Type::Up, 0, at});
  }

  void Drag(Script& s, size_t t, Vec2 from) {
    // Towards a control or anywhere (the trash area, off the canvas), in a handful of moves.
    const Vec2 to = Chance(0.5) ? Aim() : Vec2{static_cast<float>(Real(-400, 400)), static_cast<float>(Real(-700, 700))};
    const int moves = Int(2, 25);
    DragLine(s, t, from, to, moves);
    const size_t end = t + static_cast<size_t>(moves);
    if (Chance(0.05)) {
      Input& last = s.At(end);
      last.pointer.back().type = PointerEvent::Type::Cancel;
    } else if (Chance(0.3)) {
      // Held still at the end for a while before letting go.
      PointerEvent up = s.At(end).pointer.back();
      s.At(end).pointer.back().type = PointerEvent::Type::Move;
      s.At(end + static_cast<size_t>(Int(1, 30))).pointer.push_back(up);
    }
  }

  // Down at `from`, `moves` moves to `to`, up there.
  static void DragLine(Script& s, size_t t, Vec2 from, Vec2 to, int moves) {
    s.At(t).pointer.push_back({PointerEvent::Type::Down, 0, from});
    for (int i = 1; i <= moves; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(moves);
      s.At(t + static_cast<size_t>(i)).pointer.push_back({PointerEvent::Type::Move, 0, from + (to - from) * k});
    }
    s.At(t + static_cast<size_t>(moves)).pointer.push_back({PointerEvent::Type::Up, 0, to});
  }

  std::string Text() {
    using namespace std::string_view_literals;
    static constexpr std::string_view kPieces[] = {
        "a", "Zz", "1", " ", "hello", "\xC3\xA9", "\xE3\x81\x82", "\xED\x95\x9C", "\xE0\xB8\x81", "\xD0\x96",
        "\xF0\x9F\x90\xB1",  // a cat
        "\xE2\x80\x8B",      // zero-width space
        "\xCC\x81",          // a lone combining accent
        "\n", "\t", "\r", "\0"sv, "\x01", "\x1B", "\x7F",
        // invalid UTF-8: a stray continuation, an overlong form, a cut sequence, a surrogate, 0xFF,
        // beyond U+10FFFF
        "\x80", "\xC0\x80", "\xE3\x81", "\xED\xA0\x80", "\xFF\xFE", "\xF4\x90\x80\x80"};
    constexpr int kCount = sizeof kPieces / sizeof kPieces[0];
    std::string out;
    const int n = Int(1, Chance(0.1) ? 200 : 12);
    for (int i = 0; i < n; ++i) out += kPieces[Int(0, kCount - 1)];
    return out;
  }

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  bool Chance(double p) { return Real(0, 1) < p; }

  Engine& engine_;
  std::mt19937_64 rng_;
  std::set<int> toured_;  // category * 10000 + catalogue index
  int category_ = 0;
  int steps_ = 0, scrolls_ = 0, waits_ = 0;
};

int Run(const Options& o) {
  log::SetEcho(false);
  std::error_code ec;
  const fs::path prefs = fs::temp_directory_path() / ("monkey-" + std::to_string(::getpid()) + ".sqlite3");
  fs::remove(prefs, ec);
  int status = 0;
  {
    HeadlessBackend backend;
    backend.streamAnimationFrames = true;
    Engine engine(backend, o.content, prefs);
    RegisterAllScenes(engine.scenes());
    if (!engine.scenes().IsRegistered(o.scene)) {
      std::fprintf(stderr, "monkey: there is no scene '%s'\n", o.scene.c_str());
      return 2;
    }
    app::SessionWriter writer(o.out, /*write_seconds=*/false);
    if (!writer.ok()) {
      std::fprintf(stderr, "monkey: cannot write '%s'\n", o.out.string().c_str());
      return 2;
    }
    engine.scenes().LoadSceneNow(o.scene);
    Monkey monkey(engine, o.seed);
    Script script;
    bool touring = o.tour;
    for (int64_t frame = 0; frame < o.frames && !backend.QuitRequested(); ++frame) {
      if (script.empty()) {
        if (touring && !(touring = monkey.PlanTour(script)))
          std::printf("monkey: the tour ended at frame %ld\n", static_cast<long>(frame));
        if (!touring) monkey.Plan(script);
      }
      Input in = script.Next();
      backend.InputAt(0) = in;
      writer.Write(frame, in, 1.0 / 60);
      engine.Step();
      // The record of what happened is not needed and would only grow.
      backend.audioEvents.clear();
      backend.logLines.clear();
    }
    writer.Finish();
  }
  fs::remove(prefs, ec);
  return status;
}

}  // namespace
}  // namespace ld

int main(int argc, char** argv) {
  ld::Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "monkey: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--content") o.content = value();
    else if (a == "--out") o.out = value();
    else if (a == "--scene") o.scene = value();
    else if (a == "--seed") o.seed = std::strtoull(value().c_str(), nullptr, 10);
    else if (a == "--frames") o.frames = std::strtoll(value().c_str(), nullptr, 10);
    else if (a == "--tour") o.tour = true;
    else {
      std::fprintf(stderr, "usage: monkey --content DIR --scene NAME --seed N --frames N --out FILE [--tour]\n");
      return 2;
    }
  }
  if (o.content.empty() || o.out.empty()) {
    std::fprintf(stderr, "monkey: --content and --out are needed\n");
    return 2;
  }
  return ld::Run(o);
}
