// Item codes and resource naming.
#include "catalogue/naming.h"

#include <cstdio>

#include "catalogue/category.h"

namespace ld {

bool IsAnimatedCode(std::string_view code) { return code.size() > 4 && code[4] != '0'; }

std::string_view HairKey(std::string_view code) { return code.substr(0, 5); }

std::string CodeOfDisplayed(std::string_view sprite_name, std::string_view controller_name) {
  if (!IsAnimatedCode(sprite_name)) return std::string(sprite_name);
  if (!controller_name.empty()) return std::string(controller_name);
  std::string code(sprite_name);
  code[4] = '1';
  return code;
}

std::string WithoutCloneSuffix(std::string_view name) {
  constexpr std::string_view kClone = "(Clone)";
  if (name.size() >= kClone.size() && name.substr(name.size() - kClone.size()) == kClone)
    name.remove_suffix(kClone.size());
  return std::string(name);
}

bool IsAdornmentOverBody(std::string_view code) { return code.size() > 5 && code[5] == 'D'; }
bool IsOwnColorCoat(std::string_view code) { return code.size() > 5 && code[5] == 'O'; }
bool IsColorBackground(std::string_view code) { return !code.empty() && code[0] == '#'; }

namespace paths {
namespace {
std::string Three(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", i);
  return buf;
}
char LetterOf(std::string_view code) { return code.empty() ? '?' : code[0]; }
}  // namespace

std::string Catalogue(char letter) { return std::string("Data/Data") + letter; }

std::string ButtonImage(char letter, int index) { return std::string("ClothesButtons/") + letter + "/" + Three(index); }

std::string StillItem(std::string_view code) { return std::string("Images/") + LetterOf(code) + "/" + std::string(code); }

std::string AnimatedItem(std::string_view code) {
  return std::string("ImagesAni/") + LetterOf(code) + "/" + std::string(code);
}

std::string AtlasOf(char letter) { return std::string("Atlas/SA_") + letter; }

std::string AtlasSpriteName(char letter, int index) { return std::string(1, letter) + Three(index) + "0"; }

bool UsesAtlas(char letter) { return letter == 'S' || letter == 'T' || letter == 'U' || letter == 'W'; }

std::string HairOwnColor(std::string_view code, bool animated, char variant) {
  std::string p = animated ? "ImagesAni/" : "Images/";
  return p + LetterOf(code) + "/" + std::string(code.substr(0, 4)) + (animated ? '1' : '0') + variant;
}

std::string HairPart(std::string_view code, bool animated, char part) {
  std::string p = animated ? "ImagesAni/" : "Images/";
  return p + LetterOf(code) + "/" + std::string(code.substr(0, 5)) + part;
}

std::string CoatColorLayer(std::string_view code, bool animated) {
  return std::string(animated ? "ImagesAni/K/" : "Images/K/") + std::string(code.substr(0, 5)) + "C";
}

std::string MultiItemTemplate(int category_index) {
  switch (category_index) {
    case category::Decorations: return "Prefab/Image_EtcFront";
    case category::Wings: return "Prefab/Image_EtcBack";
    case category::Pets: return "Prefab/Image_Pet";
    case category::SpeechBubbles: return "Prefab/Image_SpeechBubble";
    case category::Letters: return "Prefab/Image_Font";
    default: return "";
  }
}

std::string UiSpriteName(int number) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", number);
  return buf;
}

std::string TabSpriteName(int category_index, bool current) { return UiSpriteName(2 * category_index + (current ? 1 : 0)); }

}  // namespace paths
}  // namespace ld
