// The description of one catalogue item as the generator builds it: its code, its parts (the
// images a slot shows), its frames and the function that draws them in container units.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/contentgen/canvas.h"

namespace ld::gen {

// One image of the button composition: a part, optionally tinted.
struct ButtonLayer {
  std::string part;
  std::optional<Rgb> tint;
};

struct ItemDef {
  char letter = 'A';
  int index = 0;
  std::string code;                 // the catalogue code
  bool animated = false;
  int frameCount = 1;               // distinct frames (1..9)
  std::vector<int> sequence;        // frame indices of one loop (empty: 0..frameCount-1)
  int fps = 8;
  std::vector<std::string> parts{""};  // "" is the code itself; "C" a coat's colour layer; else a hair part
  Box box;                          // drawing region, container units
  bool crop = true;                 // crop to the visible bounds (all parts and frames alike)
  bool inAtlas = false;             // still S, T, U, W items live in their category's atlas
  std::vector<ButtonLayer> button;  // how the grid button shows it (default: every part)
  // The art is a pair of small pieces far apart (both cheeks, both ears): the grid button closes
  // the gap between them so the pieces show large enough to tell apart.
  bool buttonClosesPair = false;
  // Drawn under the parts on the grid button only, in container units (the bare feet in an open
  // shoe, which alone would read as a sole with a hole in it).
  std::function<void(cairo_t*)> buttonUnder;
  // Draws `part` of frame `frame` (0-based) in container units.
  std::function<void(cairo_t*, const std::string& part, int frame)> draw;
  // Speech bubbles: text field relative to the bubble's centre, and its text colour.
  Box textField;
  std::string textColor;
};

// The resource path of a part, by the game's naming rules: the item's own art for "" (a hair's
// own-colour drawing), the coat's colour layer for "C", else the hair part of that letter.
std::string PartPath(const ItemDef& item, const std::string& part);
// The sprite name of frame f (0-based) of an animated name: the frame digit at position 4.
std::string FrameName(const std::string& name, int frame);

// Three-digit index ("007").
std::string Index3(int i);
// The code letter + index + still/animated digit + marker.
std::string MakeCode(char letter, int index, bool animated, const std::string& marker = "");

// The item definitions of each category (one function per drawing module).
std::vector<ItemDef> FaceItems(char letter);       // A, B, C, D
std::vector<ItemDef> HairItems(char letter);       // E, F, G
// The own colour {base, line} of hair item `index`: one natural colour shared by E, F and G.
std::pair<Rgb, Rgb> OwnHairColour(int index);
std::vector<ItemDef> ClothesItems(char letter);    // H, I, J, K, L, M
std::vector<ItemDef> AccessoryItems(char letter);  // N, O, P, Q, R
std::vector<ItemDef> MultiItems(char letter);      // S, T, U, V, W (U through PetItems)
std::vector<ItemDef> PetItems();                   // U
std::vector<ItemDef> BackgroundItems();            // X (pictures; plain colours have no art)
// The plain colours of X, with the index each one takes in the catalogue.
struct PlainBackground {
  int index;
  std::string color;
};
std::vector<PlainBackground> PlainBackgrounds();

// Every item of a category, in catalogue order.
std::vector<ItemDef> ItemsOf(char letter);

}  // namespace ld::gen
