// contentgen: builds the game's whole content set (art, catalogues, atlases, templates, sound) and
// the review sheets from the drawing code and the sources in content/.
//
//   contentgen --sources <content dir> --out <dir> [--review <dir>] [--threads N] [--png-level L]
//              [--icons <dir> --icon-name <name>] [--closeups <dir>]
//
// --closeups writes the fit close-ups for review by hand (not part of the usual build).
// --icons writes the program's desktop icons (PNG, hicolor theme layout) outside the content.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "catalogue/naming.h"
#include "tools/contentgen/doll.h"
#include "tools/contentgen/pipeline.h"

namespace ld::gen {

// Each job runs exactly once, and the call returns only when all are done. Jobs start in the order
// they were added but may finish in any order, so a job must not rely on another from the same
// batch, nor add jobs while the batch runs. An exception that leaves a job on a pool thread ends
// the program.
void Jobs::Run(int threads) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic post-increment hands each index to a single thread without a lock; a thread stops
    // once the index it draws is past the end.
    for (size_t i = next++; i < jobs_.size(); i = next++) jobs_[i]();
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too: threads = 4 starts three more, threads = 1
  // starts none.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  // Lets the same object take a second batch; without this the next Run would repeat the first
  // one.
  jobs_.clear();
}

namespace {

// Reads the measured sizes in built.outs, so it may run only after the item jobs have finished. An
// entry's number is its position in the list, while the count kept for each letter is the number
// of grid buttons; the two differ for V and Z.
void WriteCatalogues(const fs::path& out, const Built& built) {
  nlohmann::ordered_json counts;
  counts["iItemCount"] = nlohmann::ordered_json::array();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    nlohmann::ordered_json table;
    table["Llist"] = nlohmann::ordered_json::array();
    auto& list = table["Llist"];
    int buttons = 0;
    if (letter == 'Y') {
      for (auto& s : Pal().skin) list.push_back(Entry(static_cast<int>(list.size()), s));
      buttons = static_cast<int>(Pal().skin.size());
    } else if (letter == 'Z') {
      // Pair i takes entries 2i (base) and 2i + 1 (line), so pair 3 is entries 6 and 7.
      for (auto& [base, line] : Pal().hair) {
        list.push_back(Entry(static_cast<int>(list.size()), base));
        list.push_back(Entry(static_cast<int>(list.size()), line));
      }
      // One more than the pairs, for button 0, which stands for no pair: 10 pairs give 20 entries
      // but 11 buttons.
      buttons = static_cast<int>(Pal().hair.size()) + 1;
    } else if (letter == 'X') {
      // Plain colours and pictures share one run of indices. Together they must cover 0 to n - 1
      // once each: a gap would leave an empty code, and a larger index would write outside the
      // vector.
      auto plain = PlainBackgrounds();
      auto& defs = built.defs.at('X');
      int n = static_cast<int>(plain.size() + defs.size());
      std::vector<std::string> codes(static_cast<size_t>(n));
      for (auto& p : plain) codes[static_cast<size_t>(p.index)] = p.color;
      for (auto& d : defs) codes[static_cast<size_t>(d.index)] = d.code;
      for (int i = 0; i < n; ++i) list.push_back(Entry(i, codes[static_cast<size_t>(i)]));
      buttons = n;
    } else {
      auto& defs = built.defs.at(letter);
      auto& outs = built.outs.at(letter);
      bool drag = Draggable(letter);
      for (size_t i = 0; i < defs.size(); ++i) {
        const ItemOut& o = outs[i];
        // Taken from the list and not from i, because each V item adds two entries: V item 3 gets
        // number 6, and its text field 7.
        int number = static_cast<int>(list.size());
        // The collider covers the visible art, a little inset so neighbours stay easy to grab.
        int cw = drag ? std::max(8, o.w - 8) : 0, ch = drag ? std::max(8, o.h - 8) : 0;
        // For a draggable item 100 wide the collider is 92; one 12 wide gets the minimum of 8.
        // Items that can't be dragged get 0.
        list.push_back(Entry(number, defs[i].code, o.w, o.h, cw, ch, 0, 0, o.cx, o.cy));
        // The second entry carries the text colour in place of a code. Its offset is measured from
        // the art's centre: a field from x = -100 to 60 has its centre at -20, and with o.cx = 5
        // the entry stores -25.
        if (letter == 'V') {
          const Box& t = defs[i].textField;
          list.push_back(Entry(number + 1, defs[i].textColor, static_cast<int>(t.W()),
                               static_cast<int>(t.H()), 0, 0, 0, 0,
                               static_cast<int>((t.x0 + t.x1) / 2) - o.cx,
                               static_cast<int>((t.y0 + t.y1) / 2) - o.cy));
        }
      }
      buttons = static_cast<int>(defs.size());
    }
    counts["iItemCount"].push_back(buttons);
    WriteJson(out / (paths::Catalogue(letter) + ".json"), table);
  }
  WriteJson(out / (std::string(paths::kItemCount) + ".json"), counts);
}

void WriteLayout(const fs::path& out) {
  const Landmarks& l = L();
  nlohmann::ordered_json j;
  j["container"] = {{"width", static_cast<int>(l.containerW)}, {"height", static_cast<int>(l.containerH)},
                    {"yShown", 155}, {"yHidden", 30}};
  Box b = BodyBox();
  nlohmann::ordered_json body;
  body["skin"] = "UI/Body/Skin";
  body["line"] = "UI/Body/Line";
  body["width"] = static_cast<int>(b.W());
  body["height"] = static_cast<int>(b.H());
  body["x"] = static_cast<int>((b.x0 + b.x1) / 2);
  body["y"] = static_cast<int>((b.y0 + b.y1) / 2);
  j["body"] = body;
  // The cast drops the fraction toward zero, so 12.9 is written as 12.
  auto u = [](double v) { return static_cast<int>(v); };
  j["landmarks"] = {{"headTop", u(l.headTop)}, {"eyeLine", u(l.eyeY)},       {"mouthLine", u(l.mouthY)},
                    {"chin", u(l.chin)},       {"shoulders", u(l.shoulderY)}, {"waist", u(l.waistY)},
                    {"hips", u(l.hipY)},       {"wrists", u(l.arm.end.y)},  {"ankles", u(l.leg.end.y)},
                    {"soles", u(l.sole)}};
  j["defaultOutfit"] = {{"eyebrows", "A0000"}, {"eyes", "B0000"}, {"mouth", "C0000"}, {"frontHair", ""}};
  // Takes the first E item so that the default follows the catalogue; E must therefore have at
  // least one item.
  j["defaultOutfit"]["frontHair"] = ItemsOf('E').front().code;
  j["defaultSkin"] = 2;
  WriteJson(out / "Data" / "Layout.json", j);
}

// Removes what an earlier run wrote, so that renamed items leave nothing stale behind.
void CleanOutput(const fs::path& out) {
  // Only these directories are cleared and anything else in the output stays, so a new output
  // directory has to be added here. With the error_code overload, a directory that doesn't exist
  // yet doesn't stop the run.
  for (const char* d : {"Data", "Images", "ImagesAni", "ClothesButtons", "Atlas", "Prefab", "Music",
                        "Sounds", "Tutorial", "UI"}) {
    std::error_code ec;
    fs::remove_all(out / d, ec);
  }
}

}  // namespace
}  // namespace ld::gen

// Works in two batches: the first draws the items and whatever needs no item results, the second
// builds what depends on them. Returns 2 for a bad command line and 1 when a source file fails to
// load.
int main(int argc, char** argv) {
  using namespace ld::gen;
  fs::path out, review, closeups, sources, icons;
  std::string iconName = "lumeodiru";
  int threads = 2;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--out") out = argv[i + 1];
    else if (a == "--review") review = argv[i + 1];
    else if (a == "--closeups") closeups = argv[i + 1];
    else if (a == "--icons") icons = argv[i + 1];
    else if (a == "--icon-name") iconName = argv[i + 1];
    else if (a == "--sources") sources = argv[i + 1];
    else if (a == "--threads") threads = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--png-level") SetPngLevel(std::atoi(argv[i + 1]));
    else {
      std::fprintf(stderr, "contentgen: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (out.empty() || sources.empty()) {
    std::fprintf(stderr, "usage: contentgen --sources <content dir> --out <dir> [--review <dir>] [--threads N]"
                         " [--icons <dir> --icon-name <name>] [--closeups <dir>]\n");
    return 2;
  }
  auto t0 = std::chrono::steady_clock::now();
  if (!LoadPalettes((sources / "palettes.json").string())) return 1;
  Texts texts;
  if (!LoadTexts((sources / "text.json").string(), texts)) return 1;
  // Comes after both sources have loaded, so a bad palette or text file leaves the earlier output
  // in place, and before any job writes.
  CleanOutput(out);

  Built built;
  built.out = out;
  // Stops at X because Y and Z have no item definitions; their entries and buttons come from the
  // palettes.
  for (char letter = 'A'; letter <= 'X'; ++letter) {
    built.defs[letter] = ItemsOf(letter);
    // Every slot exists before the jobs start, so each job fills its own without a lock and
    // nothing is inserted or moved meanwhile.
    built.outs[letter].resize(built.defs[letter].size());
  }
  Jobs jobs;
  AddSoundJobs(out, jobs);
  AddUiJobs(out, texts, jobs);
  AddSurpriseArtJobs(out, jobs);
  AddSafetyArtJobs(out, jobs);
  AddGalleryArtJobs(out, jobs);
  if (!icons.empty()) AddAppIconJobs(icons, iconName, jobs);
  for (auto& entry : built.defs) {
    const char letter = entry.first;
    for (size_t i = 0; i < entry.second.size(); ++i) {
      // letter and i are captured by value because they change or go out of scope before Run calls
      // the job.
      jobs.Add([&, letter, i] {
        const ItemDef& d = built.defs.at(letter)[i];
        ItemOut o = BuildItem(d, out);
        // Must come before the move below, which hands the contents of o to its slot.
        WritePicture(o.button.get(), out / ld::paths::ButtonImage(letter, d.index));
        built.outs.at(letter)[i] = std::move(o);
      });
    }
  }
  // Plain backgrounds and the palettes have swatch buttons.
  jobs.Add([&] {
    for (auto& p : PlainBackgrounds()) {
      // Skips the leading character and reads the rest as hex: "#FFC36E" becomes 0xFFC36E.
      Rgb c = Hex(static_cast<uint32_t>(std::stoul(p.color.substr(1), nullptr, 16)));
      WritePicture(ColorButton(c, LineOf(c), false).get(), out / ld::paths::ButtonImage('X', p.index));
    }
    for (size_t i = 0; i < Pal().skin.size(); ++i) {
      Rgb c = SkinColor(static_cast<int>(i));
      WritePicture(ColorButton(c, LineOf(c), true).get(), out / ld::paths::ButtonImage('Y', static_cast<int>(i)));
    }
  });
  // The second batch reads built.outs, so every item must be finished here.
  jobs.Run(threads);

  auto hairButton = [&](int i) {
    // Button 0 of the hair palette restores the hair's own colours: a rainbow swatch.
    if (i == 0) {
      SurfacePtr art = NewSurface(140, 140);
      cairo_t* cr = cairo_create(art.get());
      const uint32_t rainbow[] = {0xFF8FA8, 0xFFC36E, 0xFFE98A, 0x9EE6A8, 0x8FC8F5, 0xC6A8F2};
      // Six wedges of 60 degrees; k = 1 spans 60 to 120. Starting each path at the centre makes
      // the arc a pie slice.
      for (int k = 0; k < 6; ++k) {
        cairo_move_to(cr, 70, 70);
        cairo_arc(cr, 70, 70, 58, k * M_PI / 3, (k + 1) * M_PI / 3);
        cairo_close_path(cr);
        SetRgb(cr, Hex(rainbow[k]));
        cairo_fill(cr);
      }
      // Stroked last so that the ring covers the wedges' outer edges.
      Circle(cr, 70, 70, 58);
      SetRgb(cr, Hex(0xB06A8E));
      cairo_set_line_width(cr, 8);
      cairo_stroke(cr);
      cairo_destroy(cr);
      return MakeButton(art.get(), false);
    }
    // Button i shows pair i - 1, since button 0 is taken.
    const auto& pair = Pal().hair[static_cast<size_t>(i - 1)];
    Rgb base = Hex(static_cast<uint32_t>(std::stoul(pair.first.substr(1), nullptr, 16)));
    Rgb line = Hex(static_cast<uint32_t>(std::stoul(pair.second.substr(1), nullptr, 16)));
    return ColorButton(base, line, true);
  };
  jobs.Add([&] {
    for (int i = 0; i <= static_cast<int>(Pal().hair.size()); ++i)
      WritePicture(hairButton(i).get(), out / ld::paths::ButtonImage('Z', i));
  });
  jobs.Add([&] { WriteCatalogues(out, built); });
  jobs.Add([&] { WriteLayout(out); });
  jobs.Add([&] { WriteTemplates(out); });
  for (char letter : {'S', 'T', 'U', 'W'}) {
    jobs.Add([&, letter] {
      // Collected in item order, so the sprite order doesn't depend on which thread finished
      // first.
      std::vector<std::pair<std::string, SurfacePtr>> sprites;
      for (auto& o : built.outs.at(letter))
        for (auto& s : o.atlas) sprites.push_back(s);
      WriteAtlas(out, ld::paths::AtlasOf(letter), sprites);
    });
  }
  AddTutorialJobs(out, built, jobs);
  AddTitleJobs(out, texts, built, jobs);
  AddMenuArtJobs(out, built, jobs);
  if (!review.empty()) AddReviewJobs(review, built, jobs);
  if (!closeups.empty()) AddCloseupJobs(closeups, built, jobs);
  // The jobs hold references to locals of main, such as built and hairButton, so they have to
  // finish before it returns.
  jobs.Run(threads);

  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  char msg[128];
  std::snprintf(msg, sizeof msg, "content written in %.1f s on %d threads", secs, threads);
  LogInfo(msg);
  return 0;
}
