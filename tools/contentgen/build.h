// Turning item definitions into files: rendering, cropping, frames and controllers, grid buttons,
// sprite atlases, catalogue tables and templates.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/contentgen/item.h"

namespace ld::gen {

namespace fs = std::filesystem;

// What building an item produced, for the catalogue, the atlas and the review sheets.
struct ItemOut {
  int w = 0, h = 0;    // crop size, units
  int cx = 0, cy = 0;  // crop centre relative to the container, units
  SurfacePtr button;   // the grid button image
  std::vector<std::pair<std::string, SurfacePtr>> atlas;  // still sprites bound for an atlas
};

constexpr int kButtonPx = 200;

// Renders every part and frame, crops them alike and writes the images and controllers under
// `out`. Atlas items keep their sprites in the result instead of writing them.
ItemOut BuildItem(const ItemDef& item, const fs::path& out);

// The grid button frame with `art` fitted inside and, for animated items, the mark at the top left.
// With `closePair`, a wide empty middle between two pieces of the art is narrowed first.
SurfacePtr MakeButton(cairo_surface_t* art, bool animated, bool closePair = false);
// A plain-colour button (palettes, plain backgrounds).
SurfacePtr ColorButton(Rgb fill, Rgb line, bool round);

// Packs sprites into one atlas at the resource path `path` ("Atlas/SA_S"): its picture and
// "<path>.atlas.json".
bool WriteAtlas(const fs::path& out, const std::string& path,
                const std::vector<std::pair<std::string, SurfacePtr>>& sprites);

// Writes a JSON document (stable key order, two-space indent).
bool WriteJson(const fs::path& file, const nlohmann::ordered_json& j);
// An animation controller with frames given as (sprite name, file name relative to the json).
nlohmann::ordered_json Controller(int fps, const std::vector<std::pair<std::string, std::string>>& frames);

// One catalogue entry in the table's field order.
nlohmann::ordered_json Entry(int number, const std::string& code, int w = 0, int h = 0, int cw = 0,
                             int ch = 0, int ox = 0, int oy = 0, int x = 0, int y = 0);

// Whether category `letter` gives its objects a box collider.
bool Draggable(char letter);

// The five multi-item templates.
void WriteTemplates(const fs::path& out);

}  // namespace ld::gen
