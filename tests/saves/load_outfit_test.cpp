// Loading a saved outfit onto the real game screen's character: every slot, colour, layer and
// the background come back, the multi items with their texts and mirror states, items at their
// saved places; what the record does not hold goes.
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "saves/save_load_window_fixture.h"

namespace ld::testing {
namespace {

class LoadOutfit : public SaveLoadScreen {
 protected:
  InputField* FieldOf(const Handle<GameObject>& item) { return item->GetComponentInChildren<InputField>(true); }
  // Places a multi item of category c with the grid's entry i, optionally mirrored.
  GameObject& PlaceMulti(int c, int i, bool mirrored = false) {
    Select(c);
    if (gc->bMirrorToggle != mirrored) gc->OnClickMirror();
    gc->OnClickMultiItems(i);
    if (gc->bMirrorToggle) gc->OnClickMirror();
    return *gc->MultiItemList(c)->back();
  }
  // Saves the character into slot `slot` as the save button does for a free slot.
  void SaveInto(int slot) {
    StoreText(slot, "empty");
    sl->iCurrentData = slot;
    sl->OnClickSave();
    ASSERT_FALSE(PopupShown());
  }
  void LoadFrom(int slot) {
    sl->iCurrentData = slot;
    sl->OnClickLoad();
    ASSERT_FALSE(PopupShown()) << PopupText();
  }
  int ItemCount() const {
    size_t n = 0;
    for (int c = category::Decorations; c <= category::Letters; ++c) n += gc->MultiItemList(c)->size();
    return static_cast<int>(n);
  }
};

TEST_F(LoadOutfit, EverythingSavedComesBack) {
  // An outfit touching every part of the record.
  const int worn[] = {category::Eyebrows, category::Eyes,     category::Mouth,     category::FaceAdornment,
                      category::HairBack, category::HairAdd,  category::Tops,      category::LowerB,
                      category::Coats,    category::Socks,    category::Shoes,     category::Necklaces,
                      category::Earrings, category::Bags,     category::Hairbands, category::Glasses};
  // Colours before the hair, which is tinted as it is worn.
  gc->SetColorCode(1, 3);
  gc->SetColorCode(2, 5);
  gc->SetColorCode(0, 4);
  gc->ApplyColorSkin();
  for (int c : worn) Wear(c, 2);
  Wear(category::HairFront, 4);
  gc->OnClickMirror();
  Wear(category::Tops, 5);   // mirrored
  Wear(category::LowerB, 3);  // mirrored pants of the second catalogue
  gc->OnClickMirror();
  gc->GO_Shirt->SetLocalPosition(30, -10);  // dragged
  Select(category::Tops);
  gc->OnClickLayer();
  Select(category::Necklaces);
  gc->OnClickLayer();
  PlaceMulti(category::Decorations, 0);
  PlaceMulti(category::Decorations, 1, true).SetLocalPosition(50, 60);
  PlaceMulti(category::Pets, 2, true);
  const char* texts[] = {"one", "two", "three"};
  for (const char* t : texts) FieldOf(PlaceMulti(category::SpeechBubbles, 2).handle())->SetText(t);
  PlaceMulti(category::Letters, 1);
  Select(category::Backgrounds);
  gc->OnClickBackground(3);

  OpenWindow();
  SaveInto(0);
  const SaveData saved = Stored(0);
  ASSERT_EQ(saved.iCountSpeechBubble, 3);
  ASSERT_TRUE(saved.bMShirt);
  ASSERT_EQ(saved.iShirtX, 30);

  // Something else on screen: the starting outfit, other colours and layers, more multi items.
  gc->Init();
  PlaceMulti(category::Wings, 1);
  PlaceMulti(category::SpeechBubbles, 0);
  gc->SetLayerShoes(1);
  gc->ApplyBackground(0);
  Step();

  LoadFrom(0);
  Step();  // destroyed items go at the end of the frame

  EXPECT_EQ(gc->GO_Shirt->localPosition().x, 30.f) << "at its saved place, not the catalogue's";
  EXPECT_EQ(gc->GO_Shirt->localScale().x, -1.f);
  EXPECT_TRUE(gc->GetMirror(category::Tops));
  EXPECT_EQ(gc->iBackgroundIndex, 3);
  EXPECT_EQ(gc->GetColorIndex(0), 4);
  EXPECT_EQ(gc->GetColorIndex(1), 3);
  EXPECT_EQ(gc->GetLayerShirt(), 0);
  EXPECT_EQ(gc->GetLayerShoes(), 0);
  EXPECT_EQ(gc->GetLayerNecklace(), 0);
  ASSERT_EQ(gc->L_SpeechBubble.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(FieldOf(gc->L_SpeechBubble[i])->text(), texts[i]);
  EXPECT_EQ(gc->L_EtcBack.size(), 0u);
  EXPECT_EQ(gc->L_MEtcFront, (std::vector<bool>{false, true}));
  EXPECT_EQ(gc->L_MPet, (std::vector<bool>{true}));
  EXPECT_EQ(gc->L_Pet[0]->localScale().x, -1.f);
  EXPECT_EQ(gc->L_EtcFront[1]->localPosition().x, 50.f);
  EXPECT_EQ(ItemCount(), 7);
  EXPECT_TRUE(WindowShown()) << "loading leaves the window open";

  // The whole record: saving what is now on screen gives the same record back.
  SaveInto(1);
  EXPECT_EQ(Differences(Stored(1), saved), std::vector<std::string>{});
}

TEST_F(LoadOutfit, PantsTakeTheMirrorFlagOfTheCatalogueTheirCodeComesFrom) {
  struct Case {
    int category;
    bool mirrored_a, mirrored_b;
  };
  for (const Case& c : {Case{category::LowerA, true, false}, Case{category::LowerB, false, true}}) {
    SCOPED_TRACE(c.category);
    gc->SetMirror(category::LowerA, !c.mirrored_a);
    gc->SetMirror(category::LowerB, !c.mirrored_b);
    SaveData r = FaceOnly();
    r.sPants = Entry(c.category, 1).sCode;
    r.bMPants = true;
    Store(0, r);
    OpenWindow();
    LoadFrom(0);
    EXPECT_EQ(gc->GetMirror(category::LowerA), c.mirrored_a);
    EXPECT_EQ(gc->GetMirror(category::LowerB), c.mirrored_b);
    EXPECT_EQ(gc->GO_Pants->localScale().x, -1.f);
    EXPECT_EQ(SpriteOf(gc->GO_Pants), *r.sPants);
  }
}

TEST_F(LoadOutfit, WhatTheRecordDoesNotHoldIsTakenOff) {
  Wear(category::HairBack, 2);
  Wear(category::Tops, 2);
  PlaceMulti(category::Pets, 0);
  PlaceMulti(category::SpeechBubbles, 0);
  PlaceMulti(category::Letters, 3);
  ASSERT_TRUE(Shown(gc->GO_HairBackBase));
  Store(0, FaceOnly());
  OpenWindow();
  LoadFrom(0);
  Step();
  EXPECT_FALSE(Shown(gc->GO_HairBackBase));
  EXPECT_FALSE(Shown(gc->GO_Shirt));
  EXPECT_EQ(ItemCount(), 0);
  for (auto* container : {&gc->GO_EtcFront, &gc->GO_EtcBack, &gc->GO_Pet, &gc->GO_SpeechBubble, &gc->GO_Font})
    EXPECT_EQ((*container)->childCount(), 0u);
  for (int c = category::Decorations; c <= category::Letters; ++c) EXPECT_TRUE(gc->MultiMirrorList(c)->empty());
  EXPECT_EQ(SpriteOf(gc->GO_HairFrontBase), "E0000O");
}

TEST_F(LoadOutfit, SavedHairUnderItsTintedNameIsWornInItsColour) {
  SaveData r = FaceOnly();
  r.sHairFront = "E0010B";  // the name of the tinted base image
  r.iColorHairFrontIndex = 2;
  Store(0, r);
  OpenWindow();
  LoadFrom(0);
  EXPECT_EQ(gc->GetColorIndex(1), 2);
  EXPECT_EQ(WithoutCloneSuffix(SpriteOf(gc->GO_HairFrontBase)), "E0010B");
  EXPECT_EQ(TintOf(gc->GO_HairFrontBase), HairColor(2));
  EXPECT_TRUE(Shown(gc->GO_HairFrontLine));
}

TEST_F(LoadOutfit, LoadingLeavesUndoAlone) {
  Wear(category::Tops, 1);
  Wear(category::Tops, 2);
  ASSERT_TRUE(gc->bUndo);
  Store(0, FaceOnly());
  OpenWindow();
  LoadFrom(0);
  EXPECT_TRUE(gc->bUndo);
  sl->OnClickSaveLoadExit();
  EXPECT_FALSE(gc->bUndo) << "closing the window does reset it";
}

}  // namespace
}  // namespace ld::testing
