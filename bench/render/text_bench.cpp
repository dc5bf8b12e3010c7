// Text layout and label rasterisation with the real fonts, over every message and tutorial text
// of the game in its 14 languages: the line breaking a window pays when it shows a text, and what
// a speech bubble pays for each typed character.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/sdl_window.h"
#include "bench/support/temp_folder.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "messages/text_table.h"

namespace {

// The tutorial's paragraph box: 590 units wide, 27-unit type.
constexpr float kWidth = 590, kFontSize = 27;

class Texts {
 public:
  Texts() {
    ld::log::SetEcho(false);
    backend = std::make_unique<ld::SdlBackend>(ld::bench::UnthrottledWindow(720, 1280));
    engine = std::make_unique<ld::Engine>(*backend, LD_BENCH_CONTENT_DIR, dir_.path() / "prefs.sqlite3");
    ld::TextTable table;
    table.LoadFromFile(std::string(LD_BENCH_CONTENT_DIR) + "/Text/strings.json");
    for (const std::string& id : table.Ids()) {
      if (id.rfind("info_", 0) != 0 && id.rfind("tutorial_text", 0) != 0) continue;
      for (int language = 0; language < 14; ++language) all.push_back({table.Get(id, language), language});
    }
    engine->Step();
  }
  ~Texts() {
    engine.reset();
    backend.reset();
  }
  struct Entry {
    std::string text;
    int language;
  };
  std::vector<Entry> all;
  std::unique_ptr<ld::SdlBackend> backend;
  std::unique_ptr<ld::Engine> engine;

 private:
  ld::bench::TempFolder dir_{"text-bench"};
};

Texts& TheTexts() {
  static Texts t;
  return t;
}

// Every text laid out once in its box, as a window's label lays it out to fit.
void BM_LayOutEveryText(benchmark::State& state) {
  Texts& t = TheTexts();
  size_t lines = 0;
  for (auto _ : state)
    for (const Texts::Entry& e : t.all) lines += ld::Text::layout(e.text, kFontSize, kWidth, false, e.language).lines.size();
  benchmark::DoNotOptimize(lines);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.all.size()));
}
BENCHMARK(BM_LayOutEveryText)->Unit(benchmark::kMillisecond);

// The same with the widths guessed, as the headless backend of the tests lays texts out.
void BM_GuessLayoutOfEveryText(benchmark::State& state) {
  Texts& t = TheTexts();
  size_t lines = 0;
  for (auto _ : state)
    for (const Texts::Entry& e : t.all) lines += ld::Text::GuessLayout(e.text, kFontSize, kWidth).lines.size();
  benchmark::DoNotOptimize(lines);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.all.size()));
}
BENCHMARK(BM_GuessLayoutOfEveryText)->Unit(benchmark::kMillisecond);

// A label showing each text in turn, drawn: its layout, best fit and rasterisation per text.
void BM_RasterizeEveryText(benchmark::State& state) {
  Texts& t = TheTexts();
  ld::GameObject& o = t.engine->scenes().active().CreateObject("label");
  o.SetSize({kWidth, 186});
  auto& label = o.AddComponent<ld::Text>();
  label.fontSize = kFontSize;
  for (auto _ : state)
    for (const Texts::Entry& e : t.all) {
      label.language = e.language;
      label.SetText(e.text);
      t.engine->Step();
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.all.size()));
  t.engine->Destroy(o);
  t.engine->Step();
}
BENCHMARK(BM_RasterizeEveryText)->Unit(benchmark::kMillisecond);

// Typing into a speech bubble, one character a frame, until it is full: each character is checked
// against the box and the text laid out again.
void BM_TypeIntoBubble(benchmark::State& state) {
  Texts& t = TheTexts();
  const char* typed[] = {"Hello my friend, shall we play together today?",
                         "ฉันชอบเล่นกับเพื่อนที่โรงเรียนทุกวันเลย", "きょうは ともだちと こうえんで あそんだよ",
                         "오늘은 친구랑 공원에서 놀았어요"};
  ld::GameObject& o = t.engine->scenes().active().CreateObject("bubble");
  o.SetSize({220, 120});
  auto& field = o.AddComponent<ld::InputField>();
  field.wrapLines = true;
  field.fontSize = 30;
  t.engine->Step();
  int64_t characters = 0;
  for (auto _ : state)
    for (const char* s : typed) {
      field.SetText("");
      field.Focus();
      for (const char* p = s; *p;) {
        const char* q = p + 1;
        while ((*q & 0xC0) == 0x80) ++q;
        t.backend->PushText(std::string(p, q));
        t.engine->Step();
        p = q;
        ++characters;
      }
      field.EndEdit();
    }
  state.SetItemsProcessed(characters);
  t.engine->Destroy(o);
  t.engine->Step();
}
BENCHMARK(BM_TypeIntoBubble)->Unit(benchmark::kMillisecond);

}  // namespace
