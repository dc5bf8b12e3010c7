// Item codes and the resource paths and sprite names built from them.
//
// An item code: position 0 the category letter, 1..3 the item number in three digits, 4 '0' for
// a still item or another digit for an animated one (frame sprites carry their frame digit
// there), 5 an optional variant letter (hair 'O'/'S', coats 'O'/'H', face adornments 'D' or other).
#pragma once

#include <string>
#include <string_view>

namespace ld {

// Whether position 4 of a code or sprite name marks animated art (any character but '0').
bool IsAnimatedCode(std::string_view code);
// Hair is identified by the first five characters of its code.
std::string_view HairKey(std::string_view code);
// The code shown by an object, from its sprite name and (when the sprite is a frame of animated
// art) its animation controller's name. With no controller at hand, position 4 becomes '1'.
std::string CodeOfDisplayed(std::string_view sprite_name, std::string_view controller_name);
// Removes the "(Clone)" suffix that atlas lookups give sprite names.
std::string WithoutCloneSuffix(std::string_view name);
// A face adornment drawn directly above the body ('D' at position 5) rather than below the socks.
bool IsAdornmentOverBody(std::string_view code);
// A coat drawn in its own colours ('O' at position 5) rather than tinted with the skin ('H').
bool IsOwnColorCoat(std::string_view code);
// A background code that is a plain colour ("#...") rather than a picture.
bool IsColorBackground(std::string_view code);

namespace paths {

inline constexpr const char* kItemCount = "Data/CategoryItemCount";

// "Data/Data" + L
std::string Catalogue(char letter);
// "ClothesButtons/" + L + "/" + iii
std::string ButtonImage(char letter, int index);
// "Images/" + L + "/" + code: still items of every category but S, T, U, W (backgrounds too)
std::string StillItem(std::string_view code);
// "ImagesAni/" + L + "/" + code: animated items of every category
std::string AnimatedItem(std::string_view code);
// The atlas of the still items of S, T, U and W: "Atlas/SA_" + L, and the sprite name L + iii + "0".
std::string AtlasOf(char letter);
std::string AtlasSpriteName(char letter, int index);
// Whether a category's still items come from its atlas (S, T, U, W).
bool UsesAtlas(char letter);
// Hair in its own colours: "Images/" (or "ImagesAni/" when animated) + L + "/" + c4 + "0O" / "1O";
// `variant` is 'O' or 'S'.
std::string HairOwnColor(std::string_view code, bool animated, char variant);
// Recoloured hair part: base 'B', line 'L', accessory 'A': prefix + L + "/" + c5 + part.
std::string HairPart(std::string_view code, bool animated, char part);
// Colour layer of a skin-toned coat: "Images/K/" (or "ImagesAni/K/") + c5 + "C".
std::string CoatColorLayer(std::string_view code, bool animated);
// The template of new multi items of category index 18..22 ("Prefab/Image_EtcFront" ...).
std::string MultiItemTemplate(int category_index);
// Name of a numbered sprite of the UI atlas ("00", "01", ... "98").
std::string UiSpriteName(int number);
// The tab sprite of category c: 2c, or 2c + 1 while it is the current category.
std::string TabSpriteName(int category_index, bool current);

}  // namespace paths
}  // namespace ld
