// Skin, hair and coat colours on the real game screen: palette entries per colour number, the
// recoloured and own-colour hair art (still and animated), separate hair slots, skin-toned coats,
// the colour window's toggle and the two numberings of the colour slots.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dressing_fixture.h"

namespace ld::testing {
namespace {

// Adds two catalogue lookups to the opened game screen. The tests select a category, tap a colour
// number and read what the slot's objects show; a hair slot's base object carries the children
// "Line" and "Acc". Art is compared by name: the first five characters of the item's code plus a
// part letter, so G0000O gives G0000B for the base and G0000L for the line.
class Colours : public DressingTest {
 protected:
  // The hair of category c whose code has variant v and is still or animated.
  int Hair(int c, char v, bool animated) {
    // The fifth character tells still ('0') from animated and the sixth is the variant, so G0000O
    // is still with variant O. With no match, Find records a failure and returns 0, and the test
    // goes on with item 0.
    return Find(c, [&](const std::string& s) { return Variant(s) == v && Animated(s) == animated; });
  }
  // Asks the resources, since the catalogue code does not tell whether an accessory part exists.
  // An animated code is looked up as an animator, a still one as a sprite.
  bool HasAccessoryArt(int c, int i) {
    const std::string code = Entry(c, i).sCode;
    std::string prefix = Animated(code) ? "ImagesAni/" : "Images/";
    std::string path = prefix + CategoryLetter(c) + "/" + code.substr(0, 5) + "A";
    return Animated(code) ? engine->resources().HasAnimator(path) : engine->resources().HasSprite(path);
  }
};

// Hair colour number k takes two neighbouring palette entries, 2 * (k - 1) for the base and the
// next for the line, so button 18 reads 34 and 35. A skin button reads the entry of its own
// number.
TEST_F(Colours, EachColourNumberReadsItsPaletteEntries) {
  struct Case {
    int category;
    int button;
    int base_entry, line_entry;  // Z entries; -1 for the skin palette
  };
  const Case cases[] = {{category::Eyes, 0, -1, -1},     {category::Coats, 5, -1, -1},
                        {category::HairFront, 1, 0, 1}, {category::HairFront, 3, 4, 5},
                        {category::HairAdd, 18, 34, 35}};
  for (const Case& k : cases) {
    SCOPED_TRACE("category " + std::to_string(k.category) + " button " + std::to_string(k.button));
    Select(k.category);
    // Number 0 is an ordinary colour for the skin, whereas on hair it means the hair's own
    // colours.
    if (k.base_entry < 0) {
      gc->OnClickColorItem(k.button);
      EXPECT_EQ(gc->iColorSkinIndex, k.button);
      EXPECT_EQ(gc->C_Skin, SkinColor(k.button));
      EXPECT_EQ(gc->Img_Skin->color, SkinColor(k.button));
      continue;
    }
    // The hair goes on first so that the colour tap has art to replace.
    gc->OnClickItem(Hair(k.category, 'O', false));
    gc->OnClickColorItem(k.button);
    GameObject* base = gc->SlotObject(k.category);
    const std::string code = Entry(k.category, Hair(k.category, 'O', false)).sCode;
    EXPECT_EQ(SpriteOf(*base), code.substr(0, 5) + "B");
    EXPECT_EQ(base->GetComponent<Image>()->color, HairColor(k.base_entry));
    GameObject* line = base->FindChild("Line");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(SpriteOf(*line), code.substr(0, 5) + "L");
    EXPECT_EQ(line->GetComponent<Image>()->color, HairColor(k.line_entry));
    // Base and line are separate images of one hair, so a different size would pull them apart.
    EXPECT_EQ(line->size(), base->size());
  }
}

TEST_F(Colours, OwnColoursShowTheOVariantElseTheSVariantUntinted) {
  Select(category::HairFront);
  for (char v : {'S', 'O'}) {
    SCOPED_TRACE(std::string("variant ") + v);
    const int i = Hair(category::HairFront, v, false);
    const std::string code = Entry(category::HairFront, i).sCode;
    gc->OnClickItem(i);
    gc->OnClickColorItem(2);
    // Stops unless the recolouring took hold; otherwise the checks below could pass on the art
    // that the item tap had put on.
    ASSERT_EQ(SpriteOf(gc->GO_HairFrontBase), code.substr(0, 5) + "B");
    gc->OnClickColorItem(0);
    // Four characters, the still digit 0 and the variant: a hair recoloured from G0000O to G0000B
    // has to come back as G0000O.
    EXPECT_EQ(SpriteOf(gc->GO_HairFrontBase), code.substr(0, 4) + "0" + v);
    EXPECT_EQ(TintOf(gc->GO_HairFrontBase), Color::White());
    EXPECT_FALSE(Shown(gc->GO_HairFrontLine));
    EXPECT_FALSE(Shown(gc->GO_HairFrontAcc));
    EXPECT_EQ(gc->iColorHairFrontIndex, 0);
  }
}

TEST_F(Colours, AnimatedHairSwapsBaseAndLineAnimationsWhateverFrameShows) {
  struct Case {
    int category;
    char variant;
  };
  for (const Case& k : {Case{category::HairBack, 'O'}, Case{category::HairAdd, 'O'}, Case{category::HairAdd, 'S'}}) {
    const int i = Hair(k.category, k.variant, true);
    const std::string code = Entry(k.category, i).sCode;
    SCOPED_TRACE(code);
    Wear(k.category, i);
    GameObject* base = gc->SlotObject(k.category);
    GameObject* line = base->FindChild("Line");
    GameObject* acc = base->FindChild("Acc");
    Step(21);  // a later frame is showing now
    // Frame sprites differ in the fifth character, so the shown name no longer starts with the
    // hair's own code. A swap that built the new names from the shown sprite would ask for the
    // wrong art.
    ASSERT_NE(SpriteOf(*base).substr(0, 5), code.substr(0, 5));
    gc->OnClickColorItem(4);
    EXPECT_EQ(ControllerOf(*base), code.substr(0, 5) + "B");
    EXPECT_EQ(ControllerOf(*line), code.substr(0, 5) + "L");
    // The swap must leave both animators on the same frame, or the line would be drawn for another
    // moment of the movement than the base.
    EXPECT_EQ(base->GetComponent<Animator>()->frameIndex(), line->GetComponent<Animator>()->frameIndex());
    EXPECT_EQ(base->GetComponent<Image>()->color, HairColor(6));
    EXPECT_EQ(line->GetComponent<Image>()->color, HairColor(7));
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(acc->activeSelf(), HasAccessoryArt(k.category, i));
    if (acc->activeSelf()) {
      EXPECT_EQ(ControllerOf(*acc), code.substr(0, 5) + "A");
    }

    // Moves the recoloured animations on, so that the return to own colours is tried in
    // mid-animation too.
    Step(13);
    gc->OnClickColorItem(0);
    EXPECT_EQ(ControllerOf(*base), code.substr(0, 5) + k.variant);
    EXPECT_EQ(base->GetComponent<Image>()->color, Color::White());
    EXPECT_FALSE(line->activeSelf());
    EXPECT_FALSE(acc->activeSelf());
  }
}

TEST_F(Colours, RecolouredAnimatedHairKeepsBaseAndLineInStepWhileItsFramesArrive) {
  // As on a drawing backend: the first frame at once, the others from the background decoder.
  backend.streamAnimationFrames = true;
  const int i = Hair(category::HairAdd, 'S', true);
  const std::string code = Entry(category::HairAdd, i).sCode;
  Wear(category::HairAdd, i);
  GameObject* base = gc->SlotObject(category::HairAdd);
  GameObject* line = base->FindChild("Line");
  gc->OnClickColorItem(4);
  // Base and line names differ in the last letter, B or L, so only the frame digit before it is
  // compared.
  auto frame_digit = [](const GameObject& o) { return SpriteOf(o).substr(4, 1); };
  std::set<std::string> shown;
  for (int f = 0; f < 40; ++f) {
    // Steps 0 to 2 run before decoding is finished and the other 37 after it, so the comparison
    // covers both phases and the change between them.
    if (f == 3) engine->resources().FinishDecoding();  // the rest arrives by the next frame
    Step();
    ASSERT_EQ(base->GetComponent<Animator>()->frameIndex(), line->GetComponent<Animator>()->frameIndex()) << f;
    // Equal frame indices are not enough: one image could still show an older sprite while its own
    // frame is pending.
    ASSERT_EQ(frame_digit(*base), frame_digit(*line)) << f;
    shown.insert(SpriteOf(*base));
  }
  EXPECT_EQ(ControllerOf(*base), code.substr(0, 5) + "B");
  EXPECT_GT(shown.size(), 1u) << "the animation never moved past its first frame";
  EXPECT_GT(base->GetComponent<Animator>()->controller()->frames.size(), 1u);
}

TEST_F(Colours, ANewHairIsShownInTheColourChosenForItsSlot) {
  Select(category::HairFront);
  gc->OnClickColorItem(3);
  // Two hairs are picked by variant and two by index, each put on over the one before. The colour
  // is tapped only once, so every item tap has to apply the stored number 3 (entries 4 and 5)
  // again.
  for (int i : {Hair(category::HairFront, 'O', false), Hair(category::HairFront, 'S', false), 1, 4}) {
    const std::string code = Entry(category::HairFront, i).sCode;
    SCOPED_TRACE(code);
    gc->OnClickItem(i);
    EXPECT_EQ(SpriteOf(gc->GO_HairFrontBase), code.substr(0, 5) + "B");
    EXPECT_EQ(TintOf(gc->GO_HairFrontBase), HairColor(4));
    EXPECT_EQ(SpriteOf(gc->GO_HairFrontLine), code.substr(0, 5) + "L");
    EXPECT_EQ(TintOf(gc->GO_HairFrontLine), HairColor(5));
    EXPECT_TRUE(Shown(gc->GO_HairFrontLine));
    const bool acc = HasAccessoryArt(category::HairFront, i);
    EXPECT_EQ(Shown(gc->GO_HairFrontAcc), acc);
    if (acc) {
      EXPECT_EQ(SpriteOf(gc->GO_HairFrontAcc), code.substr(0, 5) + "A");
      EXPECT_EQ(TintOf(gc->GO_HairFrontAcc), Color::White()) << "the accessory keeps its colours";
    }
  }
  // Own colours: the new hair's own art, line and accessory hidden.
  gc->OnClickColorItem(0);
  // With the number back at 0, a newly tapped hair must show its full catalogue code instead of a
  // B part.
  gc->OnClickItem(1);
  EXPECT_EQ(SpriteOf(gc->GO_HairFrontBase), Entry(category::HairFront, 1).sCode);
  EXPECT_FALSE(Shown(gc->GO_HairFrontLine));
  EXPECT_FALSE(Shown(gc->GO_HairFrontAcc));
}

TEST_F(Colours, AColourChosenBeforeAnyHairIsWornWaitsForTheHair) {
  Select(category::HairBack);
  ASSERT_FALSE(Shown(gc->GO_HairBackBase));
  // On an empty slot the tap only stores the number; the base must stay hidden until an item is
  // tapped.
  gc->OnClickColorItem(4);
  EXPECT_EQ(gc->iColorHairBackIndex, 4);
  EXPECT_FALSE(Shown(gc->GO_HairBackBase));
  gc->OnClickItem(2);
  EXPECT_EQ(SpriteOf(gc->GO_HairBackBase), Entry(category::HairBack, 2).sCode.substr(0, 5) + "B");
  EXPECT_EQ(TintOf(gc->GO_HairBackBase), HairColor(6));
}

// A colour tap goes to the slot of the current category, and Wear leaves its category current. So
// 3 lands on the front hair (base entry 4) and 5 on the back hair (base entry 8), while the added
// hair stays at 0.
TEST_F(Colours, FrontAndBackHairKeepSeparateColours) {
  Wear(category::HairFront, 1);
  gc->OnClickColorItem(3);
  Wear(category::HairBack, 1);
  gc->OnClickColorItem(5);
  EXPECT_EQ(gc->iColorHairFrontIndex, 3);
  EXPECT_EQ(gc->iColorHairBackIndex, 5);
  EXPECT_EQ(gc->iColorHairAddIndex, 0);
  EXPECT_EQ(TintOf(gc->GO_HairFrontBase), HairColor(4));
  EXPECT_EQ(TintOf(gc->GO_HairBackBase), HairColor(8));
}

TEST_F(Colours, APaletteTapWhileAnotherKindOfCategoryIsCurrentChangesNothing) {
  Wear(category::HairFront, 1);
  Wear(category::Tops, 1);
  const std::string hair = SpriteOf(gc->GO_HairFrontBase);
  const Color skin = gc->Img_Skin->color;
  for (int c : {category::Tops, category::Pets, category::Backgrounds}) {
    Select(c);
    gc->OnClickColorItem(3);
    EXPECT_EQ(gc->iColorSkinIndex, 0);
    // Slots 1 to 3 are the front, back and added hair, all still at their starting 0.
    EXPECT_EQ(gc->GetColorIndex(1) + gc->GetColorIndex(2) + gc->GetColorIndex(3), 0);
    EXPECT_EQ(gc->Img_Skin->color, skin);
    EXPECT_EQ(SpriteOf(gc->GO_HairFrontBase), hair);
  }
}

TEST_F(Colours, ASkinChangeRetintsOnlyASkinTonedCoatThatIsWorn) {
  const int toned = Find(category::Coats, [](const std::string& c) { return Variant(c) == 'H' && Animated(c); });
  const int own = Find(category::Coats, [](const std::string& c) { return Variant(c) == 'O'; });
  Wear(category::Coats, toned);
  Step(10);  // the coat shows a later frame; its name keeps the 'H'
  // The skin is changed from the mouth's palette, so the coat has to follow although its own
  // category is not current.
  Select(category::Mouth);
  gc->OnClickColorItem(6);
  EXPECT_EQ(TintOf(gc->GO_PoseBase), SkinColor(6));
  EXPECT_EQ(gc->Img_Skin->color, SkinColor(6));

  gc->GO_PoseBase->SetActive(false);  // taken off
  gc->OnClickColorItem(7);
  // The hidden coat keeps the tint of colour 6, although 7 was tapped after it was taken off.
  EXPECT_EQ(TintOf(gc->GO_PoseBase), SkinColor(6));

  Wear(category::Coats, own);
  gc->OnClickColorItem(8);
  // A coat in its own colours stays white while the body behind it takes colour 8.
  EXPECT_EQ(TintOf(gc->GO_PoseBase), Color::White());
  EXPECT_EQ(gc->Img_Skin->color, SkinColor(8));
}

TEST_F(Colours, TheColourButtonTogglesTheWindowAndTheWishOutlivesASwitch) {
  Select(category::Eyes);
  gc->OnClickColor();
  EXPECT_TRUE(gc->bColorToggle);
  EXPECT_TRUE(Shown(gc->GO_WindowColor));
  gc->OnClickColor();
  EXPECT_FALSE(gc->bColorToggle);
  EXPECT_FALSE(Shown(gc->GO_WindowColor));
  gc->OnClickColor();
  // Tops have no colours, so the window is hidden, but the flag keeps the player's choice. That is
  // why the added hair brings the window back without another tap on the button.
  Select(category::Tops);
  EXPECT_FALSE(Shown(gc->GO_WindowColor));
  EXPECT_TRUE(gc->bColorToggle);
  Select(category::HairAdd);
  EXPECT_TRUE(Shown(gc->GO_WindowColor));
  EXPECT_TRUE(Shown(gc->GO_CategoryColorHair));
}

TEST_F(Colours, ColourSlotNumbersAndHairFlagsAreKeptApart) {
  struct Case {
    int slot;
    int* field;
  };
  // Slot numbers outside 1 to 3, here 0, 4 and -1, all read and write the skin colour.
  const Case cases[] = {{0, &gc->iColorSkinIndex},     {1, &gc->iColorHairFrontIndex}, {2, &gc->iColorHairBackIndex},
                        {3, &gc->iColorHairAddIndex}, {4, &gc->iColorSkinIndex},       {-1, &gc->iColorSkinIndex}};
  int value = 10;
  for (const Case& k : cases) {
    SCOPED_TRACE("slot " + std::to_string(k.slot));
    gc->SetColorCode(k.slot, ++value);
    EXPECT_EQ(*k.field, value);
    EXPECT_EQ(gc->GetColorIndex(k.slot), value);
  }
  // The value is raised before each use, so slots 1, 2 and 3 received 12, 13 and 14. Checked again
  // after the loop, they show that the later writes to slots 4 and -1 did not reach the hair.
  EXPECT_EQ(gc->iColorHairFrontIndex, 12);
  EXPECT_EQ(gc->iColorHairBackIndex, 13);
  EXPECT_EQ(gc->iColorHairAddIndex, 14);

  // Hair flag 1 is the back hair; flag 3 names no hair and does nothing.
  Wear(category::HairBack, 1);
  // Hair flags count differently from colour slots: flag 1 resets the back hair, which is slot 2.
  // Mixing the two numberings would reset the wrong hair.
  gc->ApplyColorHairOriginal(1, SpriteOf(gc->GO_HairBackBase));
  EXPECT_EQ(gc->iColorHairBackIndex, 0);
  EXPECT_EQ(gc->iColorHairAddIndex, 14);
  gc->ApplyColorHairOriginal(3, "G0000O");
  EXPECT_EQ(gc->iColorHairAddIndex, 14);

  EXPECT_EQ(gc->GetColorSkinCode(3), Entry(category::SkinColors, 3).sCode);
  // The argument is a palette entry, not a colour number: entry 5 is the line colour of number 3.
  EXPECT_EQ(gc->GetColorHairCode(5), Entry(category::HairColors, 5).sCode);
}

}  // namespace
}  // namespace ld::testing
