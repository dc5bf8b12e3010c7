// The content integrity check (see check.h).
#include "tools/contentcheck/check.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <map>
#include <set>

#include "catalogue/category.h"
#include "catalogue/lumeo_data.h"
#include "catalogue/naming.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/color.h"
#include "engine/resources/picture_file.h"
#include "engine/resources/resources.h"

namespace ld::contentcheck {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Checker {
  Checker(fs::path r, const Options& o) : root(std::move(r)), opt(o) {}

  fs::path root;
  Options opt;
  std::vector<std::string> faults;
  // Tables are read the way the game reads them: by resource path, through the catalogue loader.
  HeadlessBackend loader;
  Resources res{root, loader};

  void Fault(const std::string& s) { faults.push_back(s); }

  bool Exists(const std::string& path, const char* ext) { return fs::is_regular_file(root / (path + ext)); }
  bool HasPicture(const std::string& path) { return !FindPictureFile(root / path).empty(); }

  bool Load(const fs::path& file, json& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out = json::parse(in, nullptr, false);
    return !out.is_discarded();
  }

  // A controller at `path` whose frames all exist and carry a frame digit at position 4.
  bool Controller(const std::string& path, const std::string& where, bool required = true) {
    json j;
    fs::path file = root / (path + ".anim.json");
    if (!fs::is_regular_file(file)) {
      if (required) Fault(where + ": controller " + path + " missing");
      return false;
    }
    if (!Load(file, j) || !j.contains("frames") || !j["frames"].is_array() || j["frames"].empty()) {
      Fault(where + ": controller " + path + " is not a controller with frames");
      return false;
    }
    std::string base = fs::path(path).filename().string();
    for (auto& f : j["frames"]) {
      if (!f.contains("name") || !f.contains("file") || !f["name"].is_string() || !f["file"].is_string()) {
        Fault(where + ": controller " + path + " has a frame without name or file");
        return false;
      }
      std::string name = f["name"].get<std::string>();
      if (!fs::is_regular_file(file.parent_path() / f["file"].get<std::string>()))
        Fault(where + ": frame file " + f["file"].get<std::string>() + " of " + path + " missing");
      if (name.size() != base.size() || name.size() < 5 || name[4] < '1' || name[4] > '9' ||
          name.substr(0, 4) != base.substr(0, 4) || name.substr(5) != base.substr(5))
        Fault(where + ": frame name " + name + " of " + path + " has no frame digit at position 4");
    }
    return true;
  }

  bool Color(const std::string& s) {
    ld::Color c;
    return ld::ParseHtmlColor(s, c);
  }

  std::map<std::string, std::set<std::string>> atlasNames;

  void LoadAtlas(const std::string& path) {
    json j;
    const std::string name = fs::path(path).filename().string();
    fs::path file = root / (path + ".atlas.json");
    if (!Load(file, j) || !j.contains("sprites") || !j.contains("image")) {
      Fault("atlas " + name + " missing or unreadable");
      return;
    }
    int w = 0, h = 0;
    if (!ReadPictureSize(file.parent_path() / j["image"].get<std::string>(), w, h)) {
      Fault("atlas " + name + ": image " + j["image"].get<std::string>() + " missing");
      return;
    }
    for (auto& [sprite, r] : j["sprites"].items()) {
      atlasNames[name].insert(sprite);
      if (!r.is_array() || r.size() != 4) {
        Fault("atlas " + name + ": sprite " + sprite + " has no [x, y, w, h]");
        continue;
      }
      int x = r[0], y = r[1], rw = r[2], rh = r[3];
      if (x < 0 || y < 0 || rw <= 0 || rh <= 0 || x + rw > w || y + rh > h)
        Fault("atlas " + name + ": sprite " + sprite + " lies outside the image");
    }
  }

  void Run() {
    // Catalogues and counts.
    auto counts = LoadCategoryItemCount(res);
    if (!counts) {
      Fault(std::string(paths::kItemCount) + " missing or not 26 counts");
      return;
    }
    for (char letter : {'S', 'T', 'U', 'W'}) LoadAtlas(paths::AtlasOf(letter));
    LoadAtlas("Atlas/SA_UI");
    std::map<char, int> animated;
    int animatedHair = 0, animatedCoats = 0;
    std::set<char> hairOwn, coatKinds;
    bool dLow = false, dHigh = false;
    for (int c = 0; c < kCategoryCount; ++c) {
      const char letter = CategoryLetter(c);
      const CategoryInfo& info = Category(c);
      const std::string L(1, letter);
      const std::string table = paths::Catalogue(letter);
      auto raw = res.LoadJson(table);
      if (!raw || !raw->contains("Llist") || !(*raw)["Llist"].is_array()) {
        Fault(table + " missing or unreadable");
        continue;
      }
      // The game reads a missing field as 0; the content must still give every one.
      bool fieldsOk = true;
      for (auto& e : (*raw)["Llist"]) {
        for (const char* f : {"iNumber", "iWidth", "iHeight", "iWidthCollider", "iHeightCollider", "iOffsetX", "iOffsetY", "iXPosition", "iYPosition"})
          if (!e.contains(f) || !e[f].is_number_integer()) fieldsOk = false;
        if (!e.contains("sCode") || !e["sCode"].is_string()) fieldsOk = false;
      }
      if (!fieldsOk) {
        Fault(table + ": an entry lacks a field or has one of the wrong type");
        continue;
      }
      const std::shared_ptr<const LumeoData> data = LoadLumeoData(res, letter);
      const std::vector<Contents>& list = data->Llist;
      const int n = counts->iItemCount[static_cast<size_t>(c)];
      size_t need = letter == 'V' ? 2 * static_cast<size_t>(n) : (letter == 'Z' ? 2 * static_cast<size_t>(std::max(n - 1, 0)) : static_cast<size_t>(n));
      if (list.size() < need) {
        Fault(table + ": count " + std::to_string(n) + " needs " + std::to_string(need) + " entries, has " + std::to_string(list.size()));
        continue;
      }
      for (int i = 0; i < n; ++i)
        if (!HasPicture(paths::ButtonImage(letter, i))) Fault("button " + paths::ButtonImage(letter, i) + " missing");
      if (info.kind == CategoryKind::SkinPalette) {
        for (int i = 0; i < n; ++i)
          if (!Color(list[static_cast<size_t>(i)].sCode)) Fault(table + " entry " + std::to_string(i) + ": colour does not parse");
        if (opt.fullSet && n < 12) Fault("DataY: fewer than 12 skin colours");
        continue;
      }
      if (info.kind == CategoryKind::HairPalette) {
        for (size_t i = 0; i < need; ++i)
          if (!Color(list[i].sCode)) Fault(table + " entry " + std::to_string(i) + ": colour does not parse");
        if (opt.fullSet && n - 1 < 16) Fault("DataZ: fewer than 16 hair colours");
        continue;
      }
      if (opt.fullSet && n < 36) Fault(table + ": fewer than 36 items");
      std::set<std::string> seen;
      const bool hair = info.kind == CategoryKind::HairSlot;
      const bool atlasKind = paths::UsesAtlas(letter);
      for (int i = 0; i < n; ++i) {
        size_t e = letter == 'V' ? 2 * static_cast<size_t>(i) : static_cast<size_t>(i);
        const Contents& entry = list[e];
        const std::string& code = entry.sCode;
        std::string where = table + " entry " + std::to_string(e) + " (" + code + ")";
        if (!seen.insert(code).second) Fault(where + ": code is not unique");
        if (info.kind == CategoryKind::Background && IsColorBackground(code)) {
          if (!Color(code)) Fault(where + ": colour does not parse");
          continue;
        }
        bool formOk = code.size() >= 5 && code[0] == letter && std::isdigit(static_cast<unsigned char>(code[1])) &&
                      std::isdigit(static_cast<unsigned char>(code[2])) && std::isdigit(static_cast<unsigned char>(code[3])) &&
                      std::isdigit(static_cast<unsigned char>(code[4]));
        if (formOk && (letter == 'D' || hair || letter == 'K') && code.size() < 6) formOk = false;
        if (formOk && hair && (code.size() != 6 || (code[5] != 'O' && code[5] != 'S'))) formOk = false;
        if (formOk && letter == 'K' && code[5] != 'O' && code[5] != 'H') formOk = false;
        if (formOk && atlasKind && code.size() != 5) formOk = false;
        if (!formOk) {
          Fault(where + ": malformed item code");
          continue;
        }
        const bool anim = IsAnimatedCode(code);
        if (anim) ++animated[letter];
        if (info.kind != CategoryKind::Background) {
          if (entry.iWidth <= 0 || entry.iHeight <= 0) Fault(where + ": size is not positive");
          if (info.draggable && (entry.iWidthCollider <= 0 || entry.iHeightCollider <= 0))
            Fault(where + ": draggable item without a collider");
        }
        if (hair) {
          hairOwn.insert(code[5]);
          const std::string ownO = paths::HairOwnColor(code, anim, 'O'), ownS = paths::HairOwnColor(code, anim, 'S');
          const std::string noOwn = where + ": no own-colour art " + fs::path(ownO).filename().string() + " or " +
                                    fs::path(ownS).filename().string();
          if (anim) {
            ++animatedHair;
            if (!Controller(ownO, where, false) && !Controller(ownS, where, false)) Fault(noOwn);
            Controller(paths::HairPart(code, true, 'B'), where);
            Controller(paths::HairPart(code, true, 'L'), where);
            Controller(paths::HairPart(code, true, 'A'), where, false);
          } else {
            if (!HasPicture(ownO) && !HasPicture(ownS)) Fault(noOwn);
            for (char p : {'B', 'L'})
              if (!HasPicture(paths::HairPart(code, false, p))) Fault(where + ": hair part " + paths::HairPart(code, false, p) + " missing");
          }
          continue;
        }
        if (letter == 'D') (IsAdornmentOverBody(code) ? dLow : dHigh) = true;
        if (info.kind == CategoryKind::CoatSlot) {
          coatKinds.insert(code[5]);
          if (anim) ++animatedCoats;
        }
        if (anim) {
          Controller(paths::AnimatedItem(code), where);
        } else if (atlasKind) {
          const std::string name = paths::AtlasSpriteName(letter, i);
          const std::string atlas = fs::path(paths::AtlasOf(letter)).filename().string();
          if (code != name) Fault(where + ": a still " + L + " item must be coded " + name);
          else if (!atlasNames[atlas].count(name)) Fault(where + ": sprite " + name + " not in atlas " + atlas);
        } else if (!HasPicture(paths::StillItem(code))) {
          Fault(where + ": image " + paths::StillItem(code) + " missing");
        }
        if (info.kind == CategoryKind::CoatSlot && !IsOwnColorCoat(code)) {
          if (anim) Controller(paths::CoatColorLayer(code, true), where);
          else if (!HasPicture(paths::CoatColorLayer(code, false))) Fault(where + ": colour layer " + paths::CoatColorLayer(code, false) + " missing");
        }
        if (letter == 'V') {
          const Contents& field = list[e + 1];
          if (!Color(field.sCode)) Fault(table + " entry " + std::to_string(e + 1) + ": text colour does not parse");
          if (field.iWidth <= 0 || field.iHeight <= 0) Fault(table + " entry " + std::to_string(e + 1) + ": text field without a size");
        }
      }
    }
    // Templates.
    for (const char* t : {"Image_EtcFront", "Image_EtcBack", "Image_Pet", "Image_SpeechBubble", "Image_Font"}) {
      json j;
      if (!Load(root / "Prefab" / (std::string(t) + ".prefab.json"), j) || !j.contains("components")) {
        Fault(std::string("template Prefab/") + t + " missing or unreadable");
        continue;
      }
      if (std::string(t) == "Image_SpeechBubble") {
        bool disable = false, field = false;
        for (auto& comp : j["components"]) disable |= comp.value("type", "") == "SpeechBubbleDisable";
        for (auto& child : j.value("children", json::array()))
          for (auto& comp : child.value("components", json::array())) field |= comp.value("type", "") == "InputField";
        if (!disable) Fault("template Prefab/Image_SpeechBubble has no SpeechBubbleDisable component");
        if (!field) Fault("template Prefab/Image_SpeechBubble has no text field");
      }
    }
    // Numbered UI sprites.
    std::vector<std::string> ui;
    for (int k = 0; k < 48; ++k) ui.push_back((k < 10 ? "0" : "") + std::to_string(k));
    for (const char* k : {"49", "84", "85", "88", "89", "90", "91", "94", "95", "96", "97", "98"}) ui.push_back(k);
    for (auto& s : ui)
      if (!atlasNames["SA_UI"].count(s)) Fault("sprite " + s + " not in atlas SA_UI");
    for (int p = 1; p <= 11; ++p)
      if (!HasPicture("Tutorial/T" + std::to_string(p))) Fault("Tutorial/T" + std::to_string(p) + " missing");
    for (const char* s : {"Music/Main", "Music/Game", "Sounds/Click", "Sounds/Start", "Sounds/Delete", "Sounds/Warning", "Sounds/Camera", "Sounds/Dice"})
      if (!Exists(s, ".ogg") && !Exists(s, ".wav")) Fault(std::string("audio ") + s + " missing");
    json layout;
    if (!Load(root / "Data" / "Layout.json", layout) || !layout.contains("body")) {
      Fault("Data/Layout missing or unreadable");
    } else {
      for (const char* k : {"skin", "line"})
        if (!layout["body"].contains(k) || !HasPicture(layout["body"][k].get<std::string>()))
          Fault(std::string("Data/Layout: body ") + k + " image missing");
    }
    if (opt.fullSet) {
      for (char letter : {'B', 'C', 'S', 'T', 'U', 'X'})
        if (animated[letter] < 4) Fault(std::string("category ") + letter + ": fewer than 4 animated items");
      if (animatedHair < 2) Fault("fewer than 2 animated hair styles");
      if (animatedCoats < 2) Fault("fewer than 2 animated coats");
      if (!hairOwn.count('O') || !hairOwn.count('S')) Fault("hair own-colour art must occur both as O and as S");
      if (!coatKinds.count('O') || !coatKinds.count('H')) Fault("coats must include both O and H kinds");
      if (!dLow || !dHigh) Fault("face adornments must include both D and other kinds");
      for (const char* g : {"E", "J", "K", "CN", "TW", "S", "P", "R", "T", "V"})
        if (!HasPicture(std::string("UI/Title/Title") + g)) Fault(std::string("title art UI/Title/Title") + g + " missing");
    }
  }
};

}  // namespace

std::vector<std::string> CheckContent(const fs::path& root, const Options& options) {
  if (!fs::is_directory(root)) return {"content folder " + root.string() + " does not exist"};
  Checker c(root, options);
  c.Run();
  return c.faults;
}

}  // namespace ld::contentcheck
