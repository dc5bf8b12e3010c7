// Turning item definitions into files (see build.h).
#include "tools/contentgen/build.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "catalogue/category.h"
#include "catalogue/naming.h"

namespace ld::gen {

// The result is a path without extension, relative to the output folder. BuildItem adds "_1", "_2"
// and ".anim.json" to it, and takes its last component as the base of the frame names.
std::string PartPath(const ItemDef& item, const std::string& part) {
  const bool anim = item.animated;
  if (part.empty()) {
    // Hair codes carry their own-colour variant letter, so the hair's finished drawing is the
    // own-colour art the game looks for.
    if (Category(CategoryIndex(item.letter)).kind == CategoryKind::HairSlot)
      return paths::HairOwnColor(item.code, anim, item.code.back());
    return anim ? paths::AnimatedItem(item.code) : paths::StillItem(item.code);
  }
  if (part == "C") return paths::CoatColorLayer(item.code, anim);
  // Only the first character of the part name is passed on, so parts of one item must differ in
  // that character to get paths of their own.
  return paths::HairPart(item.code, anim, part[0]);
}

// Overwrites the character at position 4, which in a code from MakeCode is the animated digit
// after the letter and three index digits. Frame 0 of "A0071" stays "A0071" and frame 2 becomes
// "A0073". The name needs at least five characters, and frames above 8 run past the digit '9'.
std::string FrameName(const std::string& name, int frame) {
  std::string s = name;
  s[4] = static_cast<char>('1' + frame);
  return s;
}

// Three is a minimum width: 7 gives "007", but 1000 gives four digits. In a code that would push
// the animated digit off position 4, where FrameName expects it, so indices must stay within 0 to
// 999.
std::string Index3(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "%03d", i);
  return b;
}

std::string MakeCode(char letter, int index, bool animated, const std::string& marker) {
  return std::string(1, letter) + Index3(index) + (animated ? "1" : "0") + marker;
}

bool Draggable(char letter) { return Category(CategoryIndex(letter)).draggable; }

bool WriteJson(const fs::path& file, const nlohmann::ordered_json& j) {
  std::error_code ec;
  // The error code is only there to stop the call from throwing. A folder that could not be made
  // shows up as the failed open below.
  fs::create_directories(file.parent_path(), ec);
  std::ofstream o(file, std::ios::binary);
  if (!o) {
    LogError("cannot write " + file.string());
    return false;
  }
  // The ordered JSON type writes keys in the order they were first assigned, so moving an
  // assignment in the functions that build the documents changes the files. Binary mode keeps the
  // line ends the same on every platform.
  o << j.dump(1) << "\n";
  return static_cast<bool>(o);
}

// The frames come in play order, and the same picture may appear more than once.
nlohmann::ordered_json Controller(int fps, const std::vector<std::pair<std::string, std::string>>& frames) {
  nlohmann::ordered_json j;
  j["fps"] = fps;
  j["loop"] = true;
  j["frames"] = nlohmann::ordered_json::array();
  for (auto& [name, file] : frames) j["frames"].push_back({{"name", name}, {"file", file}});
  return j;
}

// Eight plain ints follow the code, so swapped arguments still compile. The order is size,
// collider size, offset, position.
nlohmann::ordered_json Entry(int number, const std::string& code, int w, int h, int cw, int ch, int ox,
                             int oy, int x, int y) {
  nlohmann::ordered_json e;
  e["iNumber"] = number;
  e["sCode"] = code;
  e["iWidth"] = w;
  e["iHeight"] = h;
  e["iWidthCollider"] = cw;
  e["iHeightCollider"] = ch;
  e["iOffsetX"] = ox;
  e["iOffsetY"] = oy;
  e["iXPosition"] = x;
  e["iYPosition"] = y;
  return e;
}

namespace {

// What a grid button shows of a pair of small pieces far apart (the two cheeks of a blush, the
// two earrings): at any zoom that fits both they would be specks in the middle of the button, so
// the empty middle between them is narrowed to a small gap. Null: the art is shown as it is.
SurfacePtr ClosedPair(cairo_surface_t* art) {
  PixRect b = AlphaBounds(art);
  if (b.Empty()) return nullptr;
  // Cairo must finish pending drawing before its pixels are read directly. Rows are found through
  // the stride because cairo may pad them beyond the width.
  cairo_surface_flush(art);
  const int stride = cairo_image_surface_get_stride(art);
  const unsigned char* data = cairo_image_surface_get_data(art);
  std::vector<bool> used(static_cast<size_t>(b.w), false);
  for (int y = b.y; y < b.y + b.h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    // A column counts as used once a single pixel in it has alpha above 4, so a nearly invisible
    // fringe does not break up the gap. Column numbers here are relative to b.x.
    for (int x = 0; x < b.w; ++x)
      if ((row[b.x + x] >> 24) > 4) used[static_cast<size_t>(x)] = true;
  }
  // The widest run of empty columns inside the bounds.
  int gapFrom = 0, gapW = 0;
  for (int x = 0; x < b.w;) {
    if (used[static_cast<size_t>(x)]) {
      ++x;
      continue;
    }
    int from = x;
    while (x < b.w && !used[static_cast<size_t>(x)]) ++x;
    // The strict comparison keeps the leftmost of equally wide gaps.
    if (x - from > gapW) gapFrom = from, gapW = x - from;
  }
  // The gap is closed only if it takes at least two fifths of the width and is wider than what is
  // kept. With bounds 200 by 40 and 120 empty columns from column 40, keep is 12 and cut is 108.
  // The left piece is columns 0 to 45, the right one starts at 154, and the view is 92 wide.
  const int keep = std::max(12, b.h / 4);
  if (gapW < b.w * 2 / 5 || gapW <= keep) return nullptr;
  const int cut = gapW - keep;
  PixRect left{b.x, b.y, gapFrom + keep / 2, b.h};
  PixRect right{b.x + gapFrom + keep / 2 + cut, b.y, b.w - gapFrom - keep / 2 - cut, b.h};
  SurfacePtr view = NewSurface(b.w - cut, b.h);
  Over(view.get(), Crop(art, left).get(), 0, 0);
  Over(view.get(), Crop(art, right).get(), left.w, 0);
  return view;
}

}  // namespace

// Art may be null, which gives an empty card. The art is painted into a new surface, so the caller
// may release it afterwards.
SurfacePtr MakeButton(cairo_surface_t* art, bool animated, bool closePair) {
  const int n = kButtonPx;
  SurfacePtr s = NewSurface(n, n);
  cairo_t* cr = cairo_create(s.get());
  // Soft shadow, card, inner border.
  cairo_set_source_rgba(cr, 0.45, 0.3, 0.5, 0.18);
  RoundRect(cr, 8, 12, n - 4, n - 2, 30);
  cairo_fill(cr);
  SetRgb(cr, Hex(0xFFFFFF));
  RoundRect(cr, 4, 4, n - 8, n - 8, 28);
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0xF3D3E3));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The narrowed copy must live until the painting below is done, because art then points into it.
  SurfacePtr view = art && closePair ? ClosedPair(art) : nullptr;
  if (view) art = view.get();
  if (art) {
    double aw = cairo_image_surface_get_width(art), ah = cairo_image_surface_get_height(art);
    double room = n - 44;
    // The smaller ratio makes both sides fit, and 1.6 limits how far small art is enlarged. If
    // room were 200, art of 400 by 100 would shrink by 0.5, while art of 50 by 50 would grow only
    // to 80.
    double k = std::min({room / aw, room / ah, 1.6});
    cairo_save(cr);
    RoundRect(cr, 8, 8, n - 12, n - 12, 24);
    cairo_clip(cr);
    // The centre is (n - 4) / 2, midway between the 4 and n - 8 the card is drawn with, and not
    // the middle of the surface, since the shadow takes space at the right and bottom.
    cairo_translate(cr, (n - 4 - aw * k) / 2, (n - 4 - ah * k) / 2);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, art, 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  if (animated) {
    // The mark of animated items: a pink drop with a white sparkle, top left.
    SetRgb(cr, Hex(0xFF5FA2));
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, 62, 4);
    cairo_arc_negative(cr, 4, 4, 58, 0, M_PI / 2);
    cairo_close_path(cr);
    cairo_save(cr);
    RoundRect(cr, 4, 4, n - 8, n - 8, 28);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, 64, 4);
    cairo_line_to(cr, 4, 64);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Star(cr, 24, 24, 13, 5, 4);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return s;
}

SurfacePtr ColorButton(Rgb fill, Rgb line, bool round) {
  SurfacePtr art = NewSurface(140, 140);
  cairo_t* cr = cairo_create(art.get());
  if (round)
    Circle(cr, 70, 70, 58);
  else
    RoundRect(cr, 12, 12, 128, 128, 22);
  SetRgb(cr, fill);
  cairo_fill_preserve(cr);
  SetRgb(cr, line);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  Ellipse(cr, 48, 46, 16, 10);
  cairo_fill(cr);
  cairo_destroy(cr);
  return MakeButton(art.get(), false);
}

// Draws each part and frame at full size first, because the common crop is known only after the
// last one. Then it crops, writes the files and composes the button. Sprites meant for the atlas
// are not written here but returned in the result. Each part needs at least one frame, as frame 0
// is read without a check.
ItemOut BuildItem(const ItemDef& item, const fs::path& out) {
  ItemOut res;
  const std::string letter(1, item.letter);
  std::vector<std::vector<SurfacePtr>> art(item.parts.size());
  PixRect bounds;
  // Supplies the pixel size and the mapping back to the box, and also serves as the layer of the
  // very first drawing.
  Layer proto = NewLayer(item.box);
  int fullW = cairo_image_surface_get_width(proto.surface.get());
  int fullH = cairo_image_surface_get_height(proto.surface.get());
  for (size_t p = 0; p < item.parts.size(); ++p) {
    for (int f = 0; f < item.frameCount; ++f) {
      Layer layer = (p == 0 && f == 0) ? proto : NewLayer(item.box);
      {
        // The inner block ends the drawing context before the pixels are measured.
        Ctx c(layer);
        item.draw(c, item.parts[p], f);
      }
      // One union over all parts and frames gives them the same crop, so layers still line up when
      // stacked and frames do not jump when played.
      if (item.crop) bounds = Union(bounds, AlphaBounds(layer.surface.get()));
      art[p].push_back(layer.surface);
    }
  }
  PixRect crop = item.crop ? AlignCrop(bounds, fullW, fullH) : PixRect{0, 0, fullW, fullH};
  Box b = BoxOf(proto, crop);
  res.w = static_cast<int>(std::lround(b.W()));
  res.h = static_cast<int>(std::lround(b.H()));
  res.cx = static_cast<int>(std::lround((b.x0 + b.x1) / 2));
  res.cy = static_cast<int>(std::lround((b.y0 + b.y1) / 2));
  for (auto& frames : art)
    for (auto& s : frames)
      if (item.crop) s = Crop(s.get(), crop);

  for (size_t p = 0; p < item.parts.size(); ++p) {
    const std::string path = PartPath(item, item.parts[p]);
    const std::string name = fs::path(path).filename().string();
    if (!item.animated) {
      // The sprite name is made from letter and index without the part, so an atlas item should
      // have a single part.
      if (item.inAtlas)
        res.atlas.push_back({paths::AtlasSpriteName(item.letter, item.index), art[p][0]});
      else
        WritePicture(art[p][0].get(), out / path);
      continue;
    }
    std::vector<std::pair<std::string, std::string>> frames;
    for (int f = 0; f < item.frameCount; ++f)
      WritePicture(art[p][static_cast<size_t>(f)].get(), out / (path + "_" + std::to_string(f + 1)));
    // The sequence holds frame numbers from 0, while files count from 1. With three frames and the
    // sequence 0, 1, 2, 1, files _1 to _3 are written once each and the controller lists _1, _2,
    // _3, _2. A number outside the frame count would name a picture that was not written.
    std::vector<int> seq = item.sequence;
    if (seq.empty())
      for (int f = 0; f < item.frameCount; ++f) seq.push_back(f);
    for (int f : seq) frames.push_back({FrameName(name, f), PictureFile(name + "_" + std::to_string(f + 1))});
    WriteJson(out / (path + ".anim.json"), Controller(item.fps, frames));
  }

  // The button shows frame 0 of the chosen parts, composed as the game would show them, over
  // what the item draws under them for the button alone (its view grows to take that in).
  PixRect view{0, 0, crop.w, crop.h};
  SurfacePtr under;
  if (item.buttonUnder) {
    Layer layer = NewLayer(item.box);
    {
      Ctx c(layer);
      item.buttonUnder(c);
    }
    // Both rectangles are in pixels of the full layer, which works because both layers are made
    // from the same box. If the crop starts at 40 and the union at 20, the art is placed 20 pixels
    // in.
    const PixRect all = Union(crop, AlphaBounds(layer.surface.get()));
    under = Crop(layer.surface.get(), all);
    view = {crop.x - all.x, crop.y - all.y, all.w, all.h};
  }
  SurfacePtr shown = NewSurface(view.w, view.h);
  if (under) Over(shown.get(), under.get());
  std::vector<ButtonLayer> layers = item.button;
  // An empty list means all parts, untinted, in their own order. Later layers cover earlier ones.
  if (layers.empty())
    for (auto& p : item.parts) layers.push_back({p, std::nullopt});
  for (auto& bl : layers) {
    auto it = std::find(item.parts.begin(), item.parts.end(), bl.part);
    // A layer naming a part the item lacks is skipped without a message.
    if (it == item.parts.end()) continue;
    cairo_surface_t* s = art[static_cast<size_t>(it - item.parts.begin())][0].get();
    if (bl.tint)
      Over(shown.get(), Tinted(s, *bl.tint).get(), view.x, view.y);
    else
      Over(shown.get(), s, view.x, view.y);
  }
  res.button = MakeButton(shown.get(), item.animated, item.buttonClosesPair);
  return res;
}

bool WriteAtlas(const fs::path& out, const std::string& path,
                const std::vector<std::pair<std::string, SurfacePtr>>& sprites) {
  const std::string name = fs::path(path).filename().string();
  // Shelf packing in the given order: deterministic and good enough for a few hundred sprites.
  const int maxW = 2048, pad = 2;
  struct Place {
    int x, y, w, h;
  };
  std::vector<Place> places;
  int x = pad, y = pad, shelf = 0, usedW = 0;
  for (auto& [n, s] : sprites) {
    int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
    // Sprites of 1000x300, 1000x200 and 500x100 land at (2, 2), (1004, 2) and, since 2006 + 500 +
    // 2 exceeds 2048, on a new shelf at (2, 304). The width limit only starts new shelves: a wider
    // sprite is still placed and widens the atlas.
    if (x + w + pad > maxW) {
      x = pad;
      y += shelf + pad;
      shelf = 0;
    }
    places.push_back({x, y, w, h});
    x += w + pad;
    usedW = std::max(usedW, x);
    shelf = std::max(shelf, h);
  }
  // usedW already includes the right padding. With no sprites the result is a 4 by 4 picture and
  // an empty sprite table.
  int W = std::max(4, usedW), H = std::max(4, y + shelf + pad);
  SurfacePtr atlas = NewSurface(W, H);
  nlohmann::ordered_json j;
  j["image"] = PictureFile(name);
  j["sprites"] = nlohmann::ordered_json::object();
  for (size_t i = 0; i < sprites.size(); ++i) {
    Over(atlas.get(), sprites[i].second.get(), places[i].x, places[i].y);
    // Names must be unique, as a repeated one replaces the earlier rectangle.
    j["sprites"][sprites[i].first] = {places[i].x, places[i].y, places[i].w, places[i].h};
  }
  bool ok = WritePicture(atlas.get(), out / path);
  // WriteJson stands first so that the table is written even when the picture failed.
  return WriteJson(out / (path + ".atlas.json"), j) && ok;
}

namespace {
nlohmann::ordered_json Node(const std::string& name, const std::string& tag, bool withCollider) {
  nlohmann::ordered_json n;
  n["name"] = name;
  n["size"] = {100, 100};
  n["position"] = {0, 0, 0};
  n["scale"] = {1, 1, 1};
  n["active"] = true;
  n["tag"] = tag;
  // Created as an array explicitly, so that push_back and the written file see a list.
  n["components"] = nlohmann::ordered_json::array();
  n["components"].push_back({{"type", "Image"}, {"sprite", ""}, {"color", "#FFFFFFFF"}, {"drawMode", "simple"}});
  if (withCollider) {
    n["components"].push_back({{"type", "Animator"}, {"controller", ""}});
    n["components"].push_back(
        {{"type", "BoxCollider"}, {"size", {100, 100}}, {"offset", {0, 0}}, {"trigger", false}});
  }
  n["children"] = nlohmann::ordered_json::array();
  return n;
}
}  // namespace

void WriteTemplates(const fs::path& out) {
  const std::pair<const char*, const char*> kinds[] = {{"Image_EtcFront", "EtcFront"},
                                                       {"Image_EtcBack", "EtcBack"},
                                                       {"Image_Pet", "Pet"},
                                                       {"Image_SpeechBubble", "SpeechBubble"},
                                                       {"Image_Font", "Font"}};
  for (auto& [name, tag] : kinds) {
    nlohmann::ordered_json n = Node(name, tag, true);
    // The tag is a C string, so it is turned into std::string to compare text and not pointers.
    if (std::string(tag) == "SpeechBubble") {
      // The bubble's text field starts disabled; SpeechBubbleDisable ends text entry again.
      nlohmann::ordered_json field;
      field["name"] = "InputField";
      field["size"] = {160, 80};
      field["position"] = {0, 0, 0};
      field["scale"] = {1, 1, 1};
      field["active"] = false;
      field["tag"] = "";
      field["components"] = nlohmann::ordered_json::array();
      field["components"].push_back(
          {{"type", "InputField"}, {"fontSize", 30}, {"color", "#4A2C3AFF"}, {"characterLimit", 40}});
      nlohmann::ordered_json label;
      label["name"] = "Text";
      label["size"] = {160, 80};
      label["position"] = {0, 0, 0};
      label["scale"] = {1, 1, 1};
      label["active"] = true;
      label["tag"] = "";
      label["components"] = nlohmann::ordered_json::array();
      label["components"].push_back(
          {{"type", "Text"}, {"text", ""}, {"fontSize", 30}, {"color", "#4A2C3AFF"}, {"align", "center"}});
      label["children"] = nlohmann::ordered_json::array();
      // The explicit array call keeps the single label wrapped in a list, since plain braces
      // around one JSON value may be taken as a copy of it.
      field["children"] = nlohmann::ordered_json::array({label});
      // push_back stores a copy, so the field has to be complete by now.
      n["children"].push_back(field);
      // The reference is by name and must match the name given to the field above.
      n["components"].push_back({{"type", "SpeechBubbleDisable"}, {"IF_SpeechBubble", "InputField"}});
    }
    WriteJson(out / "Prefab" / (std::string(name) + ".prefab.json"), n);
  }
}

}  // namespace ld::gen
