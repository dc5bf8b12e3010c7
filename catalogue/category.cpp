// The category table.
#include "catalogue/category.h"

#include <cassert>

namespace ld {
namespace {

using K = CategoryKind;
using T = TapAction;
using C = ColorOffer;
using D = DeleteRule;

constexpr std::array<CategoryInfo, kCategoryCount> kTable = {{
    {0, 'A', "Eyebrows", K::SingleSlot, T::Item, false, C::Skin, false, true, D::Refused},
    {1, 'B', "Eyes", K::SingleSlot, T::Item, false, C::Skin, false, true, D::Refused},
    {2, 'C', "Mouth", K::SingleSlot, T::Item, false, C::Skin, false, true, D::Refused},
    {3, 'D', "Facial features and makeup", K::SingleSlot, T::Item, false, C::Skin, false, true, D::HidesSlot},
    {4, 'E', "Front hair", K::HairSlot, T::Item, false, C::Hair, false, true, D::Refused},
    {5, 'F', "Backside hair", K::HairSlot, T::Item, false, C::Hair, false, true, D::HidesSlot},
    {6, 'G', "Hair extensions", K::HairSlot, T::Item, true, C::Hair, false, true, D::HidesSlot},
    {7, 'H', "Tops", K::SingleSlot, T::Item, true, C::None, true, true, D::HidesSlot},
    {8, 'I', "Lower-body clothing", K::SingleSlot, T::Item, true, C::None, false, true, D::HidesSlot},
    {9, 'J', "Lower-body clothing", K::SingleSlot, T::Item, true, C::None, false, true, D::HidesSlot},
    {10, 'K', "Coats", K::CoatSlot, T::Item, true, C::Skin, false, true, D::HidesSlot},
    {11, 'L', "Socks", K::SingleSlot, T::Item, true, C::None, false, true, D::HidesSlot},
    {12, 'M', "Shoes", K::SingleSlot, T::Item, true, C::None, true, true, D::HidesSlot},
    {13, 'N', "Necklaces", K::SingleSlot, T::Item, false, C::None, true, true, D::HidesSlot},
    {14, 'O', "Earrings", K::SingleSlot, T::Item, false, C::None, false, true, D::HidesSlot},
    {15, 'P', "Bags", K::SingleSlot, T::Item, true, C::None, false, true, D::HidesSlot},
    {16, 'Q', "Hairbands", K::SingleSlot, T::Item, true, C::None, false, true, D::HidesSlot},
    {17, 'R', "Glasses", K::SingleSlot, T::Item, true, C::None, false, true, D::HidesSlot},
    {18, 'S', "Miscellaneous items", K::MultiItem, T::MultiItems, true, C::None, false, false, D::RemovesAllAfterConfirm},
    {19, 'T', "Wings", K::MultiItem, T::MultiItems, true, C::None, false, false, D::RemovesAllAfterConfirm},
    {20, 'U', "Pets", K::MultiItem, T::MultiItems, true, C::None, false, false, D::RemovesAllAfterConfirm},
    {21, 'V', "Speech bubbles", K::MultiItem, T::MultiItems, true, C::None, false, false, D::RemovesAllAfterConfirm},
    {22, 'W', "Text (letters)", K::MultiItem, T::MultiItems, true, C::None, false, false, D::RemovesAllAfterConfirm},
    {23, 'X', "Backgrounds", K::Background, T::Background, false, C::None, false, false, D::Refused},
    {24, 'Y', "Skin colours", K::SkinPalette, T::ColorItem, false, C::None, false, false, D::Refused},
    {25, 'Z', "Hair colours", K::HairPalette, T::ColorItem, false, C::None, false, false, D::Refused},
}};

}  // namespace

const CategoryInfo& Category(int index) {
  assert(index >= 0 && index < kCategoryCount && "Category: index must be 0..25");
  return kTable[static_cast<size_t>(index)];
}

const std::array<CategoryInfo, kCategoryCount>& Categories() { return kTable; }

}  // namespace ld
