// Categories, catalogue tables, item codes and the resource names built from them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalogue/category.h"
#include "catalogue/lumeo_data.h"
#include "catalogue/naming.h"
#include "support/engine_fixture.h"

namespace ld {
namespace {

// Checks the fixed category table, the rules that read meaning out of item codes, the resource
// paths built from both, and the JSON readers behind the catalogue. A category is known by an
// index and a capital letter, an item code starts with that letter, and the path functions turn
// letter, number or code into a resource name. Lookups are forgiving and fall back to entry 0,
// while the readers refuse a table of the wrong shape as a whole. Only the last test needs an
// engine and files; the others call plain functions.
TEST(Categories, LettersAndIndicesAgreeAndTheTableIsInOrder) {
  for (int i = 0; i < kCategoryCount; ++i) {
    // Category(i) has to sit at position i, so a row inserted out of order in the table fails
    // here.
    EXPECT_EQ(Category(i).index, i);
    EXPECT_EQ(Category(i).letter, CategoryLetter(i));
    EXPECT_EQ(CategoryIndex(CategoryLetter(i)), i);
  }
  EXPECT_EQ(CategoryIndex('a'), -1);
  // '[' comes directly after 'Z' in ASCII, so this is the first character past the range.
  EXPECT_EQ(CategoryIndex('['), -1);
}

TEST(Categories, WhatEachCategoryEnables) {
  struct Case {
    int index;
    TapAction tap;
    bool draggable;
    ColorOffer color;
    bool layer;
    bool undo;
    DeleteRule del;
  };
  using T = TapAction;
  using C = ColorOffer;
  using D = DeleteRule;
  // A sample of the table. Within it undo goes with the Item tap action alone, and the one
  // MultiItems row is also the one whose deletion removes everything after a confirmation.
  const Case cases[] = {
      {0, T::Item, false, C::Skin, false, true, D::Refused},   {3, T::Item, false, C::Skin, false, true, D::HidesSlot},
      {4, T::Item, false, C::Hair, false, true, D::Refused},   {6, T::Item, true, C::Hair, false, true, D::HidesSlot},
      {7, T::Item, true, C::None, true, true, D::HidesSlot},   {9, T::Item, true, C::None, false, true, D::HidesSlot},
      {10, T::Item, true, C::Skin, false, true, D::HidesSlot}, {12, T::Item, true, C::None, true, true, D::HidesSlot},
      {13, T::Item, false, C::None, true, true, D::HidesSlot}, {14, T::Item, false, C::None, false, true, D::HidesSlot},
      {21, T::MultiItems, true, C::None, false, false, D::RemovesAllAfterConfirm},
      {23, T::Background, false, C::None, false, false, D::Refused},
      {24, T::ColorItem, false, C::None, false, false, D::Refused},
      {25, T::ColorItem, false, C::None, false, false, D::Refused},
  };
  for (const Case& c : cases) {
    const CategoryInfo& info = Category(c.index);
    EXPECT_EQ(info.tap, c.tap) << c.index;
    EXPECT_EQ(info.draggable, c.draggable) << c.index;
    EXPECT_EQ(info.color, c.color) << c.index;
    EXPECT_EQ(info.layerButton, c.layer) << c.index;
    EXPECT_EQ(info.undoRedo, c.undo) << c.index;
    EXPECT_EQ(info.deleteRule, c.del) << c.index;
  }
}

TEST(ItemCodes, AnimatedHairKeyAndDisplayedCode) {
  EXPECT_FALSE(IsAnimatedCode("A0000"));
  EXPECT_TRUE(IsAnimatedCode("B0011"));
  EXPECT_TRUE(IsAnimatedCode("B0013"));  // a frame digit other than '0'
  // Too short to have a fifth character, which is the frame digit, so it counts as not animated.
  EXPECT_FALSE(IsAnimatedCode("X00"));
  // The key is the code without its trailing part letter.
  EXPECT_EQ(HairKey("E0030O"), "E0030");
  struct Case {
    const char* sprite;
    const char* controller;
    const char* code;
  };
  // A controller name wins over the sprite. Without one, an animated sprite goes back to frame 1,
  // so B0013 gives B0011, while a still code and an empty name come back unchanged.
  for (const Case& c : {Case{"H0050", "", "H0050"}, Case{"B0013", "B0011", "B0011"}, Case{"B0013", "", "B0011"},
                        Case{"E0021B", "E0021B", "E0021B"}, Case{"", "", ""}})
    EXPECT_EQ(CodeOfDisplayed(c.sprite, c.controller), c.code) << c.sprite;
  EXPECT_EQ(WithoutCloneSuffix("S0030(Clone)"), "S0030");
  EXPECT_EQ(WithoutCloneSuffix("S0030"), "S0030");
  // The last letter decides here, as it does for the coat codes below.
  EXPECT_TRUE(IsAdornmentOverBody("D0010D"));
  EXPECT_FALSE(IsAdornmentOverBody("D0010S"));
  EXPECT_TRUE(IsOwnColorCoat("K0000O"));
  EXPECT_FALSE(IsOwnColorCoat("K0000H"));
  EXPECT_TRUE(IsColorBackground("#FFAACC"));
  EXPECT_FALSE(IsColorBackground("X0050"));
}

TEST(ResourceNames, EveryPathIsBuiltAsTheContentNamesIt) {
  struct Case {
    std::string got, want;
  };
  // Numbers are padded: button 7 becomes "007", and atlas sprite 12 becomes "012" plus a closing
  // 0. Animated codes go to ImagesAni, still ones to Images. The hair and coat functions swap the
  // last letter of the code. Tab names are twice the index plus one when the flag is set, in two
  // digits: 23 gives 46 or 47.
  const Case cases[] = {
      {paths::Catalogue('A'), "Data/DataA"},
      {paths::ButtonImage('C', 7), "ClothesButtons/C/007"},
      {paths::ButtonImage('Z', 123), "ClothesButtons/Z/123"},
      {paths::StillItem("H0050"), "Images/H/H0050"},
      {paths::StillItem("X0020"), "Images/X/X0020"},
      {paths::AnimatedItem("B0011"), "ImagesAni/B/B0011"},
      {paths::AtlasOf('S'), "Atlas/SA_S"},
      {paths::AtlasSpriteName('W', 12), "W0120"},
      {paths::HairOwnColor("E0030S", false, 'O'), "Images/E/E0030O"},
      {paths::HairOwnColor("E0031S", true, 'S'), "ImagesAni/E/E0031S"},
      {paths::HairPart("F0020O", false, 'B'), "Images/F/F0020B"},
      {paths::HairPart("G0011S", true, 'A'), "ImagesAni/G/G0011A"},
      {paths::CoatColorLayer("K0040H", false), "Images/K/K0040C"},
      {paths::CoatColorLayer("K0041H", true), "ImagesAni/K/K0041C"},
      {paths::MultiItemTemplate(18), "Prefab/Image_EtcFront"},
      {paths::MultiItemTemplate(22), "Prefab/Image_Font"},
      {paths::TabSpriteName(0, true), "01"},
      {paths::TabSpriteName(23, false), "46"},
      {paths::TabSpriteName(23, true), "47"},
      {paths::UiSpriteName(94), "94"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_TRUE(paths::UsesAtlas('U'));
  EXPECT_FALSE(paths::UsesAtlas('X'));
}

TEST(CatalogueTable, ReadsEntriesAndLooksUpCodesWithFallbackToZero) {
  // The second and third entries leave out fields, which the reader accepts, and both carry the
  // code H0010 to test the lookup of a duplicate.
  auto j = nlohmann::json::parse(R"({"Llist": [
      {"iNumber": 0, "sCode": "H0000", "iWidth": 300, "iHeight": 200, "iXPosition": 0, "iYPosition": 40},
      {"iNumber": 1, "sCode": "H0010", "iWidthCollider": 280, "iOffsetY": -5},
      {"iNumber": 2, "sCode": "H0010"}]})");
  LumeoData d;
  ASSERT_TRUE(ReadLumeoData(j, d));
  ASSERT_EQ(d.Llist.size(), 3u);
  EXPECT_EQ(d.Llist[0].iWidth, 300);
  EXPECT_EQ(d.Llist[1].iOffsetY, -5);
  EXPECT_EQ(d.IndexOfCode("H0010"), 1);  // the first match
  // An unknown code gives 0, the same as a real match on the first entry, so callers cannot tell
  // the two apart from the result.
  EXPECT_EQ(d.IndexOfCode("H9990"), 0);
  // Indices past the end and below zero both give entry 0. An empty table still answers, with an
  // entry whose code is empty.
  EXPECT_EQ(d.At(7).sCode, "H0000");
  EXPECT_EQ(d.At(-1).sCode, "H0000");
  EXPECT_EQ(LumeoData{}.At(0).sCode, "");
}

TEST(CatalogueTable, RejectsTablesOfTheWrongShape) {
  // In turn: no list, a list that is a number, a code that is a number, a width that is text, and
  // an array at the top. Each must come back as false, not as an exception.
  for (const char* text : {R"({})", R"({"Llist": 3})", R"({"Llist": [{"sCode": 5}]})",
                           R"({"Llist": [{"sCode": "A0000", "iWidth": "wide"}]})", R"([1, 2])"}) {
    LumeoData d;
    EXPECT_FALSE(ReadLumeoData(nlohmann::json::parse(text), d)) << text;
    // In the fourth text the code is valid and only the width is wrong, so this also shows that no
    // half-read entry is kept.
    EXPECT_TRUE(d.Llist.empty());
  }
  CategoryItemCount counts;
  // One list has too few counts, the other starts with a negative count; both are refused.
  EXPECT_FALSE(ReadCategoryItemCount(nlohmann::json::parse(R"({"iItemCount": [1, 2]})"), counts));
  EXPECT_FALSE(ReadCategoryItemCount(nlohmann::json::parse(R"({"iItemCount": [-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})"), counts));
}

class CatalogueFiles : public testing::EngineTest {};

TEST_F(CatalogueFiles, LoadsTablesFromTheContentFolder) {
  AddContent("Data/DataZ.json", R"({"Llist": [{"sCode": "#222222"}, {"sCode": "#111111"}]})");
  // One count for each of the 26 letters; index 25 is Z.
  nlohmann::json counts = {{"iItemCount", std::vector<int>(26, 1)}};
  counts["iItemCount"][25] = 2;  // own colours + one pair
  AddContent("Data/CategoryItemCount.json", counts.dump());
  auto z = LoadLumeoData(engine->resources(), 'Z');
  ASSERT_TRUE(z);
  EXPECT_EQ(z->Llist.size(), 2u);
  // No DataQ file was added. The loader still returns a table, an empty one, so a category without
  // a file is not an error to its caller.
  auto missing = LoadLumeoData(engine->resources(), 'Q');
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->Llist.empty());
  auto c = LoadCategoryItemCount(engine->resources());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->iItemCount[25], 2);
}

}  // namespace
}  // namespace ld
