// The 26 item categories: index, letter, what each holds and how it shapes the game screen.
#pragma once

#include <array>
#include <string_view>

namespace ld {

inline constexpr int kCategoryCount = 26;
// Categories 0..23 have a tab and an item grid; 24 and 25 are the colour palettes.
inline constexpr int kTabCategoryCount = 24;
// Categories 0..17 show one item on a slot object; they keep a mirror flag each.
inline constexpr int kSingleSlotCount = 18;

namespace category {
inline constexpr int Eyebrows = 0, Eyes = 1, Mouth = 2, FaceAdornment = 3, HairFront = 4, HairBack = 5, HairAdd = 6,
                     Tops = 7, LowerA = 8, LowerB = 9, Coats = 10, Socks = 11, Shoes = 12, Necklaces = 13,
                     Earrings = 14, Bags = 15, Hairbands = 16, Glasses = 17, Decorations = 18, Wings = 19,
                     Pets = 20, SpeechBubbles = 21, Letters = 22, Backgrounds = 23, SkinColors = 24,
                     HairColors = 25;
}

enum class CategoryKind { SingleSlot, HairSlot, CoatSlot, MultiItem, Background, SkinPalette, HairPalette };
// What a tap on one of the category's grid buttons calls.
enum class TapAction { Item, MultiItems, Background, ColorItem };
// Which palette the colour window offers while the category is current.
enum class ColorOffer { None, Skin, Hair };
// What the delete button does while the category is current.
enum class DeleteRule { Refused, HidesSlot, RemovesAllAfterConfirm };

struct CategoryInfo {
  int index;
  char letter;
  std::string_view holds;
  CategoryKind kind;
  TapAction tap;
  bool draggable;
  ColorOffer color;
  bool layerButton;  // the layer button is shown (tops, shoes, necklaces)
  bool undoRedo;     // the undo and redo buttons are shown
  DeleteRule deleteRule;
};

// The letter of a category: 'A' + index.
constexpr char CategoryLetter(int index) { return static_cast<char>('A' + index); }
// The index of a category letter, or -1 for anything else.
constexpr int CategoryIndex(char letter) { return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1; }

// The row of a category; index must be 0..25.
const CategoryInfo& Category(int index);
const std::array<CategoryInfo, kCategoryCount>& Categories();

}  // namespace ld
