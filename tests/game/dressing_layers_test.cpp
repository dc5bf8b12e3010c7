// Backgrounds and the layer order of the clothes on the real game screen: plain colours and
// tiled pictures, still and animated; the layer button per category; the four orders of shirt,
// lower-body clothing and shoes with their depths; necklace and coat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/naming.h"
#include "dressing_fixture.h"

namespace ld::testing {
namespace {

// Reads the layer order from the order of siblings under one parent, where a later sibling is
// drawn over an earlier one. The tests change a layer value by button or setter and then compare
// positions.
class Layers : public DressingTest {
 protected:
  // The objects right after the socks, bottom to top.
  std::vector<GameObject*> AfterSocks(size_t n) {
    // The socks are the fixed point below the three reordered pieces, so positions are counted
    // from them. At least n siblings must follow the socks.
    std::vector<GameObject*> out;
    GameObject* parent = gc->GO_Socks->parent();
    for (size_t i = 1; i <= n; ++i) out.push_back(parent->child(static_cast<size_t>(Position(gc->GO_Socks)) + i));
    return out;
  }
  Image& BackgroundImage() { return *gc->GO_Background->GetComponent<Image>(); }
};

TEST_F(Layers, PlainColourAndPictureBackgrounds) {
  const int plain = Find(category::Backgrounds, IsColorBackground);
  // Plain colours have to be excluded first, because Still only looks at the fifth character:
  // "#FF0000" has a 0 there and would pass as a still picture.
  const int picture = Find(category::Backgrounds, [](const std::string& c) { return !IsColorBackground(c) && Still(c); });
  const int animated = Find(category::Backgrounds, [](const std::string& c) { return !IsColorBackground(c) && Animated(c); });
  Select(category::Backgrounds);

  gc->OnClickBackground(plain);
  const Color colour = HtmlColor(Entry(category::Backgrounds, plain).sCode);
  // A plain colour is drawn by tinting an image without a sprite, so a picture left in place would
  // show through in that colour.
  EXPECT_EQ(BackgroundImage().sprite, nullptr);
  EXPECT_EQ(BackgroundImage().color, colour);
  EXPECT_EQ(BackgroundImage().drawMode, DrawMode::Filled);
  EXPECT_EQ(gc->C_Background, colour);
  EXPECT_EQ(gc->GetBackgroundIndex(), plain);

  gc->OnClickBackground(picture);
  EXPECT_EQ(SpriteOf(gc->GO_Background), Entry(category::Backgrounds, picture).sCode);
  // The tint goes back to white, or the picture would be coloured by the plain background chosen
  // before.
  EXPECT_EQ(BackgroundImage().color, Color::White());
  EXPECT_EQ(BackgroundImage().drawMode, DrawMode::Tiled);
  EXPECT_EQ(gc->C_Background, colour) << "keeps the last plain colour";
  EXPECT_EQ(gc->GetBackgroundIndex(), picture);

  gc->OnClickBackground(animated);
  EXPECT_EQ(ControllerOf(gc->GO_Background), Entry(category::Backgrounds, animated).sCode);
  EXPECT_EQ(BackgroundImage().drawMode, DrawMode::Tiled);
  Step(20);

  // The animation goes first, so the still picture and the plain colour stay.
  gc->OnClickBackground(picture);
  EXPECT_EQ(ControllerOf(gc->GO_Background), "");
  // Time has to pass here: an animator left behind would write its next frame over the still
  // picture only in a later step.
  Step(20);
  EXPECT_EQ(SpriteOf(gc->GO_Background), Entry(category::Backgrounds, picture).sCode);
  gc->OnClickBackground(animated);
  gc->OnClickBackground(plain);
  Step(20);
  EXPECT_EQ(BackgroundImage().sprite, nullptr);
  EXPECT_EQ(BackgroundImage().color, colour);
}

// Each value flips between 0 and 1, and the button's picture follows it: names starting with 88
// stand for 0 and 89 for 1. The necklace starts at 1, so its first tap gives 0 and 88; the shoes
// start at 0 and go the other way.
TEST_F(Layers, TheLayerButtonFlipsTheValueOfTheCurrentCategoryOnly) {
  struct Case {
    int category;
    int* value;
    int initial;
  };
  const Case cases[] = {{category::Necklaces, &gc->iLayerNecklace, 1},
                        {category::Shoes, &gc->iLayerShoes, 0},
                        {category::Tops, &gc->iLayerShirt, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE("category " + std::to_string(k.category));
    Select(k.category);
    ASSERT_EQ(*k.value, k.initial);
    gc->OnClickLayer();
    EXPECT_EQ(*k.value, 1 - k.initial);
    EXPECT_EQ(SpriteOf(gc->GO_ButtonLayer).substr(0, 2), k.initial ? "88" : "89");
    gc->OnClickLayer();
    EXPECT_EQ(*k.value, k.initial);
    EXPECT_EQ(SpriteOf(gc->GO_ButtonLayer).substr(0, 2), k.initial ? "89" : "88");
  }
  // Bags have no layer value of their own, so the tap must leave all three values at their
  // starting state.
  Select(category::Bags);
  gc->OnClickLayer();
  EXPECT_EQ(gc->GetLayerShirt(), 1);
  EXPECT_EQ(gc->GetLayerShoes(), 0);
  EXPECT_EQ(gc->GetLayerNecklace(), 1);
}

TEST_F(Layers, ShirtAndShoesValuesGiveFourOrdersAfterTheSocksWithDepths2To4) {
  Wear(category::Tops, 1);
  Wear(category::LowerA, 1);
  Wear(category::Shoes, 1);
  struct Case {
    int shirt, shoes;
    const Handle<GameObject>* order[3];
  };
  // Each order is listed from the bottom up. The first case is repeated at the end, so that it is
  // also reached from the order of 1, 1 and does not depend on how the objects stood at the start.
  const Case cases[] = {{0, 0, {&gc->GO_Shoes, &gc->GO_Shirt, &gc->GO_Pants}},
                        {1, 0, {&gc->GO_Shoes, &gc->GO_Pants, &gc->GO_Shirt}},
                        {0, 1, {&gc->GO_Shirt, &gc->GO_Pants, &gc->GO_Shoes}},
                        {1, 1, {&gc->GO_Pants, &gc->GO_Shoes, &gc->GO_Shirt}},
                        {0, 0, {&gc->GO_Shoes, &gc->GO_Shirt, &gc->GO_Pants}}};
  for (const Case& k : cases) {
    SCOPED_TRACE("shirt " + std::to_string(k.shirt) + " shoes " + std::to_string(k.shoes));
    const Vec3 shirt_at = gc->GO_Shirt->localPosition();
    gc->SetLayerShirt(k.shirt);
    gc->SetLayerShoes(k.shoes);
    gc->AdjustLayer();
    std::vector<GameObject*> got = AfterSocks(3);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(got[i], k.order[i]->get()) << "position " << i << " after the socks is " << got[i]->name();
      // Depth follows the drawing order: the lowest piece gets 2, the middle one 3 and the top one
      // 4.
      EXPECT_FLOAT_EQ(k.order[i]->get()->localPosition().z, 2.f + static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(gc->GO_Shirt->localPosition().x, shirt_at.x) << "x and y are kept";
    EXPECT_FLOAT_EQ(gc->GO_Shirt->localPosition().y, shirt_at.y);
    // The reordering uses this field as working space, so it ends up holding the position of the
    // topmost piece, with depth 4.
    EXPECT_EQ(gc->V_ClothesPosition, k.order[2]->get()->localPosition());
  }
}

TEST_F(Layers, ALayerValueOutsideZeroOrOneLeavesTheClothesAsTheyAre) {
  // Gives the clothes a known order first, with the shoes above the lower-body clothing.
  gc->SetLayerShoes(1);
  gc->AdjustLayer();
  const int shirt = Position(gc->GO_Shirt), shoes = Position(gc->GO_Shoes);
  gc->SetLayerShoes(0);
  // Shoes 0 alone would move the shoes to the bottom. With the shirt value at 2 the pair matches
  // none of the four orders, so the shoes must not move either.
  gc->SetLayerShirt(2);
  gc->SetLayerNecklace(0);
  gc->AdjustLayer();
  EXPECT_EQ(Position(gc->GO_Shirt), shirt);
  EXPECT_EQ(Position(gc->GO_Shoes), shoes);
  EXPECT_EQ(Position(gc->GO_AccNecklace) + 1, Position(gc->GO_PoseBase)) << "the necklace order still applies";
}

// The layer value outlives a change of item. Each tap has to apply the order again, without
// another press of the layer button.
TEST_F(Layers, ANewItemTakesTheLayerOfItsKindAtOnce) {
  Select(category::Tops);
  gc->OnClickLayer();  // shirt under the lower-body clothing
  // Both lower-body catalogues dress the same object, so the shirt must also go under an item of
  // the second one.
  Wear(category::LowerB, 2);
  Wear(category::Tops, 5);
  EXPECT_LT(Position(gc->GO_Shirt), Position(gc->GO_Pants));
  Wear(category::Tops, 6);
  EXPECT_LT(Position(gc->GO_Shirt), Position(gc->GO_Pants));
  EXPECT_EQ(SpriteOf(gc->GO_Shirt), Entry(category::Tops, 6).sCode);

  Select(category::Shoes);
  gc->OnClickLayer();  // shoes over the lower-body clothing
  // Puts on new shoes after the flip, to show that the item tap itself keeps the chosen order.
  gc->OnClickItem(3);
  EXPECT_GT(Position(gc->GO_Shoes), Position(gc->GO_Pants));
}

TEST_F(Layers, TheNecklaceGoesUnderTheCoatAndTheColourLayerStaysOnTheCoat) {
  // A skin-toned coat is needed because its colour layer, GO_PoseLine, is shown; a coat in its own
  // colours hides it.
  const int toned = Find(category::Coats, [](const std::string& c) { return Variant(c) == 'H' && Still(c); });
  Wear(category::Coats, toned);
  Wear(category::Necklaces, 2);
  // With the starting value 1 the order is coat, necklace, bag. After the tap it is necklace,
  // coat, bag, so only the first two trade places and the bag stays above both.
  EXPECT_EQ(Position(gc->GO_PoseBase) + 1, Position(gc->GO_AccNecklace));
  EXPECT_EQ(Position(gc->GO_AccNecklace) + 1, Position(gc->GO_AccBag));
  EXPECT_EQ(SpriteOf(gc->GO_ButtonLayer).substr(0, 2), "89");

  gc->OnClickLayer();
  EXPECT_EQ(SpriteOf(gc->GO_ButtonLayer).substr(0, 2), "88");
  EXPECT_EQ(Position(gc->GO_AccNecklace) + 1, Position(gc->GO_PoseBase));
  EXPECT_EQ(Position(gc->GO_PoseBase) + 1, Position(gc->GO_AccBag));
  // The colour layer is drawn right on top of its coat base wherever the base goes.
  EXPECT_EQ(gc->GO_PoseLine->parent(), gc->GO_PoseBase.get());
  EXPECT_TRUE(Shown(gc->GO_PoseLine));

  gc->OnClickLayer();
  EXPECT_EQ(Position(gc->GO_PoseBase) + 1, Position(gc->GO_AccNecklace));
}

}  // namespace
}  // namespace ld::testing
