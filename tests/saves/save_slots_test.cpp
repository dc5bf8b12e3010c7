// The save slots on the real game screen: the start-up read of the 2,997 slot texts, the one-time
// upgrade of stored records, decoding a slot, and the save of the character on screen.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/category.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "engine/scene/template.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "saves/save_load_controller.h"
#include "saves/save_text.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {
namespace {

constexpr int kLimit = 300;

// A record as a stored slot would hold it: full arrays, a few items and two bubble texts.
SaveData StoredRecord(int items = kLimit) {
  SaveData r;
  r.InitItems(items);
  for (auto* code : {&r.sHairBack, &r.sFaceAdorment, &r.sShirt, &r.sPants, &r.sPose, &r.sHairAdd, &r.sSocks,
                     &r.sShoes, &r.sAccGlass, &r.sAccHairband, &r.sAccNecklace, &r.sAccEarring, &r.sAccBag})
    *code = "none";
  r.sEyebrow = "A0010";
  r.sEye = "B0021";
  r.sMouth = "C0000";
  r.sHairFront = "E0030B";
  r.iEyeX = 4;
  r.iColorHairFrontIndex = 2;
  r.bMEye = true;
  r.iBackgroundIndex = 3;
  r.iCountSpeechBubble = 2;
  r.sSpeechBubble[0] = "V0010";
  r.sSpeechBubble[1] = "V0020";
  r.sSpeechBubbleText[0] = "hello";
  r.sSpeechBubbleText[1] = "こんにちは";
  r.iSpeechBubbleX[1] = -30;
  r.bMSpeechBubble[1] = true;
  r.iLayerShirt = 1;
  r.iLayerNecklace = 1;
  return r;
}

class SaveSlots : public GameSceneTest {
 protected:
  PreferenceStore& prefs() { return engine->prefs(); }

  // Opens the game screen with a save/load controller beside the game screen's, and runs the
  // controller's start-up.
  void OpenWithSaves() {
    Open();
    sl = &AttachSaveLoad(gc->gameObject().CreateChild("SaveLoad"), *gc);
    Step();
    ASSERT_TRUE(sl->started());
  }
  // Opens with the upgrade already done, for the tests of everything after it.
  void OpenUpgraded() {
    prefs().SetBool("RefreshData", true);
    OpenWithSaves();
  }
  SaveData Stored(int slot) {
    auto r = DecodeSaveText(prefs().GetString(SaveLoadController::SlotKey(slot), "empty"), kLimit);
    EXPECT_TRUE(r) << "slot " << slot << " holds no record";
    return r ? *r : SaveData();
  }

  // Makes `o` show the still sprite `code`, shown.
  static void ShowStill(GameObject& o, const std::string& code) {
    if (auto* anim = o.GetComponent<Animator>()) anim->SetController(nullptr);
    auto* img = o.GetComponent<Image>();
    if (!img) img = &o.AddComponent<Image>();
    img->sprite = std::make_shared<Sprite>(Sprite{code, nullptr});
    o.SetActive(true);
  }
  // Hides every slot that may be empty.
  void HideOptionalSlots() {
    for (auto* o : {&gc->GO_HairBackBase, &gc->GO_FaceAdorment, &gc->GO_Shirt, &gc->GO_Pants, &gc->GO_PoseBase,
                    &gc->GO_HairAddBase, &gc->GO_Socks, &gc->GO_Shoes, &gc->GO_AccGlass, &gc->GO_AccHairband,
                    &gc->GO_AccNecklace, &gc->GO_AccEarring, &gc->GO_AccBag})
      (*o)->SetActive(false);
  }
  // A grid tap on item i of category c.
  void Wear(int c, int i) {
    gc->OnClickCategory(c);
    gc->OnClickItem(i);
  }

  // Places a multi item of category c (18..22) the way the item code does: a copy of the kind's
  // template under its container, showing `code`, listed with its mirror flag.
  GameObject& Place(int c, const std::string& code, Vec2 at, bool mirrored, const std::string& text = "") {
    const char* kinds[] = {"EtcFront", "EtcBack", "Pet", "SpeechBubble", "Font"};
    const size_t k = static_cast<size_t>(c - category::Decorations);
    Handle<GameObject>* containers[] = {&gc->GO_EtcFront, &gc->GO_EtcBack, &gc->GO_Pet, &gc->GO_SpeechBubble,
                                        &gc->GO_Font};
    std::vector<Handle<GameObject>>* lists[] = {&gc->L_EtcFront, &gc->L_EtcBack, &gc->L_Pet, &gc->L_SpeechBubble,
                                                &gc->L_Font};
    std::vector<bool>* mirrors[] = {&gc->L_MEtcFront, &gc->L_MEtcBack, &gc->L_MPet, &gc->L_MSpeechBubble,
                                    &gc->L_MFont};
    auto tmpl = engine->resources().LoadTemplate(std::string("Prefab/Image_") + kinds[k]);
    EXPECT_TRUE(tmpl);
    GameObject& o = Instantiate(*tmpl, scene(), containers[k]->get());
    ShowStill(o, code);
    o.SetLocalPosition(at.x, at.y);
    if (auto* field = o.GetComponentInChildren<InputField>(true)) field->SetText(text);
    lists[k]->push_back(o.handle());
    mirrors[k]->push_back(mirrored);
    return o;
  }

  SaveLoadController* sl = nullptr;
};

// --- Start-up ----------------------------------------------------------------------------------

TEST_F(SaveSlots, StartUpReadsEverySlotTextOnce) {
  prefs().SetString("SaveData0", "first");
  prefs().SetString("SaveData1500", "middle");
  prefs().SetString("SaveData2996", "last");
  prefs().SetString("SaveData2997", "not a slot");
  prefs().SetInt("CurrentData", 1500);
  OpenUpgraded();
  EXPECT_EQ(sl->iSaveDataMax, 2997);
  EXPECT_EQ(sl->iCurrentData, 1500) << "the selection kept by the global state";
  ASSERT_EQ(sl->sSaveData.size(), size_t{2997});
  EXPECT_EQ(sl->sSaveData[0], "first");
  EXPECT_EQ(sl->sSaveData[1], "empty");
  EXPECT_EQ(sl->sSaveData[1500], "middle");
  EXPECT_EQ(sl->sSaveData[2996], "last");
  // The store is not read again: a later change shows only after the next start.
  prefs().SetString("SaveData1", "changed");
  Step();
  EXPECT_EQ(sl->sSaveData[1], "empty");
  // The working record carries every array at the game screen's item limit.
  ForEachSaveDataField(sl->SD_Data, [](const char* name, const auto& f) {
    if constexpr (requires { f.size(); }) {
      EXPECT_EQ(f.size(), size_t{kLimit}) << name;
    }
  });
}

TEST_F(SaveSlots, AttachWiresTheControllerToTheGameScreen) {
  OpenUpgraded();
  EXPECT_EQ(gc->SL_Controller.get(), sl);
  EXPECT_EQ(sl->GC_Controller.get(), gc);
  EXPECT_EQ(sl->GO_HairBackBase.get(), gc->GO_HairBackBase.get());
  EXPECT_EQ(sl->GO_PoseBase.get(), gc->GO_PoseBase.get());
  EXPECT_EQ(sl->GO_AccBag.get(), gc->GO_AccBag.get());
}

// --- The one-time upgrade ------------------------------------------------------------------------

TEST_F(SaveSlots, UpgradeRunsOnlyWhileNeitherFlagIsStored) {
  const struct {
    const char* name;
    int refreshData;  // -1 absent, 0 false, 1 true
    int dataRefresh;
    bool rewrites;
  } cases[] = {
      {"first start", -1, -1, true},
      {"RefreshData stored false", 0, -1, true},
      {"both stored false", 0, 0, true},
      {"RefreshData stored true", 1, -1, false},
      {"DataRefresh stored true alone", -1, 1, false},
  };
  OpenUpgraded();
  const std::string text = EncodeSaveText(StoredRecord());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store for each start of a new controller.
    prefs().DeleteAll();
    if (c.refreshData >= 0) prefs().SetBool("RefreshData", c.refreshData == 1);
    if (c.dataRefresh >= 0) prefs().SetBool("DataRefresh", c.dataRefresh == 1);
    prefs().SetString("SaveData4", text);
    auto& started = AttachSaveLoad(gc->gameObject().CreateChild(c.name), *gc);
    Step();
    ASSERT_TRUE(started.started());

    const std::string after = prefs().GetString("SaveData4");
    EXPECT_EQ(started.sSaveData[4], after);
    if (!c.rewrites) {
      EXPECT_EQ(after, text);
      EXPECT_EQ(prefs().HasKey("RefreshData"), c.refreshData >= 0);
      continue;
    }
    EXPECT_NE(after, text);
    EXPECT_TRUE(prefs().GetBool("RefreshData"));
    EXPECT_EQ(prefs().HasKey("DataRefresh"), c.dataRefresh >= 0) << "nothing writes DataRefresh";
    EXPECT_FALSE(prefs().HasUnsavedChanges()) << "the upgrade saves the store";
  }
}

TEST_F(SaveSlots, UpgradeEmptiesEveryBubbleTextAndKeepsTheRest) {
  SaveData longer = StoredRecord(400);
  longer.iPetX[350] = 9;  // beyond the item limit: dropped
  longer.iPetX[299] = 8;
  prefs().SetString("SaveData0", EncodeSaveText(StoredRecord()));
  prefs().SetString("SaveData2996", EncodeSaveText(longer));
  prefs().SetString("SaveData2997", EncodeSaveText(StoredRecord()));
  OpenWithSaves();

  for (int slot : {0, 2996}) {
    SCOPED_TRACE(slot);
    SaveData expected = slot == 0 ? StoredRecord() : longer;
    ForEachSaveDataField(expected, [](const char*, auto& f) {
      if constexpr (requires { f.resize(size_t{}); }) f.resize(kLimit);
    });
    expected.sSpeechBubbleText.assign(kLimit, std::string());
    EXPECT_TRUE(Stored(slot) == expected);
    EXPECT_EQ(sl->sSaveData[static_cast<size_t>(slot)], prefs().GetString(SaveLoadController::SlotKey(slot)));
  }
  EXPECT_EQ(Stored(2996).iPetX[299], 8);
  // Not a slot: never read, never written.
  EXPECT_EQ(prefs().GetString("SaveData2997"), EncodeSaveText(StoredRecord()));
  EXPECT_TRUE(prefs().GetBool("RefreshData"));
}

TEST_F(SaveSlots, UpgradeLeavesUnreadableSlotsAsTheyAreAndFitsShorterOnes) {
  const std::string shortArrays = EncodeSaveText(StoredRecord(120));
  prefs().SetString("SaveData1", "garbage!");
  prefs().SetString("SaveData2", shortArrays);
  prefs().SetString("SaveData3", EncodeSaveText(StoredRecord()));
  OpenWithSaves();
  EXPECT_EQ(prefs().GetString("SaveData1"), "garbage!");
  EXPECT_EQ(sl->sSaveData[1], "garbage!");
  const SaveData upgraded = Stored(2);
  EXPECT_EQ(upgraded.sPet.size(), size_t{kLimit}) << "a record of a smaller item limit is rewritten at full length";
  EXPECT_EQ(upgraded.iCountSpeechBubble, 2);
  EXPECT_EQ(upgraded.sSpeechBubbleText[0], "");
  EXPECT_EQ(Stored(3).sSpeechBubbleText[0], "");
  EXPECT_TRUE(prefs().GetBool("RefreshData"));
}

TEST_F(SaveSlots, SecondStartLeavesTheSlotsUntouched) {
  prefs().SetString("SaveData5", EncodeSaveText(StoredRecord()));
  OpenWithSaves();
  ASSERT_EQ(Stored(5).sSpeechBubbleText[0], "");
  // A record saved after the upgrade keeps its texts through the next start.
  const std::string saved = EncodeSaveText(StoredRecord());
  prefs().SetString("SaveData5", saved);
  auto& next = AttachSaveLoad(gc->gameObject().CreateChild("SaveLoad2"), *gc);
  Step();
  ASSERT_TRUE(next.started());
  EXPECT_EQ(prefs().GetString("SaveData5"), saved);
  EXPECT_EQ(next.sSaveData[5], saved);
}

// --- Decoding a slot -----------------------------------------------------------------------------

TEST_F(SaveSlots, DecodingASlotReplacesTheWorkingRecordOrLeavesItAndTheText) {
  prefs().SetString("SaveData0", EncodeSaveText(StoredRecord()));
  prefs().SetString("SaveData1", "!!not base64!!");
  prefs().SetString("SaveData2", EncodeSaveText(StoredRecord(12)));
  OpenUpgraded();

  ASSERT_TRUE(sl->DecodeSlot(0));
  EXPECT_TRUE(sl->SD_Data == StoredRecord());
  ASSERT_TRUE(sl->DecodeSlot(2)) << "a record of a smaller item limit reads, padded";
  EXPECT_TRUE(sl->SD_Data == StoredRecord());

  const SaveData before = sl->SD_Data;
  for (int slot : {1, 3, -1, 2997}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(sl->DecodeSlot(slot));
    EXPECT_TRUE(sl->SD_Data == before);
  }
  EXPECT_TRUE(sl->SlotUnreadable(1));
  EXPECT_FALSE(sl->SlotUnreadable(3)) << "a free slot is not unreadable";
  // The stored text stays until the player saves over it or deletes it.
  EXPECT_EQ(sl->sSaveData[1], "!!not base64!!");
  EXPECT_EQ(prefs().GetString("SaveData1"), "!!not base64!!");
}

// --- Saving the character --------------------------------------------------------------------------

TEST_F(SaveSlots, OnlyTheAlwaysWornSlotsSaveNoneForTheRest) {
  OpenUpgraded();
  Wear(category::Eyebrows, 1);
  Wear(category::Eyes, 1);
  Wear(category::Mouth, 1);
  Wear(category::HairFront, 1);
  HideOptionalSlots();
  gc->bMirror[category::Shoes] = true;  // a hidden slot saves no mirror flag
  sl->SD_Data.iShoesX = 77;             // nor a position: the old value stays
  sl->iCurrentData = 6;
  sl->SaveData();

  const SaveData& d = sl->SD_Data;
  for (const auto* code : {&d.sHairBack, &d.sFaceAdorment, &d.sShirt, &d.sPants, &d.sPose, &d.sHairAdd, &d.sSocks,
                           &d.sShoes, &d.sAccGlass, &d.sAccHairband, &d.sAccNecklace, &d.sAccEarring, &d.sAccBag})
    EXPECT_EQ(*code, "none");
  auto shown = [](const Handle<GameObject>& o) { return o->GetComponent<Image>()->sprite->name; };
  EXPECT_EQ(d.sEyebrow, shown(gc->GO_Eyebrow));
  EXPECT_EQ(d.sEye, shown(gc->GO_Eye));
  EXPECT_EQ(d.sMouth, shown(gc->GO_Mouth));
  EXPECT_EQ(d.sHairFront, shown(gc->GO_HairFrontBase));
  EXPECT_EQ(d.sEyebrow->substr(0, 4), "A001");
  EXPECT_FALSE(d.bMShoes);
  EXPECT_EQ(d.iShoesX, 77);
  // Every array: the item limit's length of null, 0 or false.
  ForEachSaveDataField(d, [&](const char* name, const auto& f) {
    using T = std::decay_t<decltype(f)>;
    if constexpr (requires { f.size(); }) {
      EXPECT_EQ(f, T(size_t{kLimit})) << name;
    }
  });
  for (int count : {d.iCountEtcFront, d.iCountEtcBack, d.iCountPet, d.iCountSpeechBubble, d.iCountFont})
    EXPECT_EQ(count, 0);

  EXPECT_EQ(sl->sSaveData[6], prefs().GetString("SaveData6"));
  EXPECT_TRUE(Stored(6) == d);
}

TEST_F(SaveSlots, PositionsAreSavedInWholeUnitsTowardZero) {
  OpenUpgraded();
  Wear(category::Tops, 1);
  const struct {
    float x, y;
    int savedX, savedY;
  } cases[] = {{-0.6f, 3.9f, 0, 3},   {12.7f, -12.7f, 12, -12},           {-40, 0.999f, -40, 0},
               {3e9f, -3e9f, INT_MAX, INT_MIN}, {std::nanf(""), 2.5f, 0, 2}};
  for (const auto& c : cases) {
    gc->GO_Shirt->SetLocalPosition(c.x, c.y);
    sl->SaveData();
    EXPECT_EQ(sl->SD_Data.iShirtX, c.savedX) << c.x;
    EXPECT_EQ(sl->SD_Data.iShirtY, c.savedY) << c.y;
  }
}

TEST_F(SaveSlots, PantsTakeTheirMirrorFlagFromTheCategoryOfTheirCode) {
  OpenUpgraded();
  const struct {
    int category;
    bool mirror8, mirror9, saved;
  } cases[] = {{category::LowerA, true, false, true},
               {category::LowerA, false, true, false},
               {category::LowerB, true, false, false},
               {category::LowerB, false, true, true}};
  for (const auto& c : cases) {
    Wear(c.category, 1);
    gc->bMirror[category::LowerA] = c.mirror8;
    gc->bMirror[category::LowerB] = c.mirror9;
    sl->SaveData();
    SCOPED_TRACE(*sl->SD_Data.sPants);
    EXPECT_EQ(sl->SD_Data.sPants->front(), CategoryLetter(c.category));
    EXPECT_EQ(sl->SD_Data.bMPants, c.saved);
  }
}

TEST_F(SaveSlots, AnimatedItemIsSavedUnderItsControllersName) {
  OpenUpgraded();
  const auto& eyes = gc->LD_Data[category::Eyes]->Llist;
  int animated = -1;
  for (size_t i = 0; i < eyes.size() && animated < 0; ++i)
    if (eyes[i].sCode[4] != '0') animated = static_cast<int>(i);
  ASSERT_GE(animated, 0) << "the eyes need an animated item";
  Wear(category::Eyes, animated);
  auto* anim = gc->GO_Eye->GetComponent<Animator>();
  ASSERT_TRUE(anim && anim->controller());
  // Show a later frame, whose name carries its frame digit.
  const auto& frames = anim->controller()->frames;
  gc->GO_Eye->GetComponent<Image>()->sprite = frames.back();
  ASSERT_NE(frames.back()->name, eyes[static_cast<size_t>(animated)].sCode);
  sl->SaveData();
  EXPECT_EQ(sl->SD_Data.sEye, eyes[static_cast<size_t>(animated)].sCode);
}

TEST_F(SaveSlots, ColoursLayersBackgroundAndMirrorFlagsComeFromTheGameScreen) {
  OpenUpgraded();
  Wear(category::Tops, 2);
  Wear(category::Bags, 1);
  gc->iColorSkinIndex = 3;
  gc->iColorHairFrontIndex = 1;
  gc->iColorHairBackIndex = 2;
  gc->iColorHairAddIndex = 0;
  gc->SetLayerShirt(0);
  gc->SetLayerShoes(1);
  gc->SetLayerNecklace(0);
  gc->iBackgroundIndex = 5;
  gc->bMirror[category::Tops] = true;
  gc->bMirror[category::Bags] = true;
  gc->bMirror[category::Eyes] = true;
  gc->GO_AccGlass->SetActive(false);
  sl->SD_Data.bMAccGlass = true;  // an old flag of a slot now empty is cleared
  sl->SaveData();
  const SaveData& d = sl->SD_Data;
  EXPECT_EQ(d.iColorSkinIndex, 3);
  EXPECT_EQ(d.iColorHairFrontIndex, 1);
  EXPECT_EQ(d.iColorHairBackIndex, 2);
  EXPECT_EQ(d.iColorHairAddIndex, 0);
  EXPECT_EQ(d.iLayerShirt, 0);
  EXPECT_EQ(d.iLayerShoes, 1);
  EXPECT_EQ(d.iLayerNecklace, 0);
  EXPECT_EQ(d.iBackgroundIndex, 5);
  EXPECT_TRUE(d.bMShirt);
  EXPECT_TRUE(d.bMAccBag);
  EXPECT_TRUE(d.bMEye);
  EXPECT_FALSE(d.bMMouth);
  EXPECT_FALSE(d.bMAccGlass);
}

TEST_F(SaveSlots, SpeechBubblesSaveTheirTextsAtTheirOwnIndex) {
  OpenUpgraded();
  Place(category::SpeechBubbles, "V0010", {-10.5f, 20.9f}, false, "");
  Place(category::SpeechBubbles, "V0030", {100, -50}, true, "こんにちは");
  Place(category::SpeechBubbles, "V0020", {0, 0}, false, "สวัสดี Привет");
  Place(category::Pets, "U0020(Clone)", {7.7f, -7.7f}, true);  // an atlas sprite not yet renamed
  sl->SaveData();
  const SaveData& d = sl->SD_Data;
  EXPECT_EQ(d.iCountSpeechBubble, 3);
  const struct {
    const char* code;
    const char* text;
    int x, y;
    bool mirror;
  } bubbles[] = {{"V0010", "", -10, 20, false}, {"V0030", "こんにちは", 100, -50, true}, {"V0020", "สวัสดี Привет", 0, 0, false}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.sSpeechBubble[i], bubbles[i].code);
    EXPECT_EQ(d.sSpeechBubbleText[i], bubbles[i].text);  // an empty field saves "", not null
    EXPECT_EQ(d.iSpeechBubbleX[i], bubbles[i].x);
    EXPECT_EQ(d.iSpeechBubbleY[i], bubbles[i].y);
    EXPECT_EQ(d.bMSpeechBubble[i], bubbles[i].mirror);
  }
  EXPECT_FALSE(d.sSpeechBubble[3]);
  EXPECT_FALSE(d.sSpeechBubbleText[3]);
  EXPECT_EQ(d.iCountPet, 1);
  EXPECT_EQ(d.sPet[0], "U0020");
  EXPECT_EQ(d.iPetX[0], 7);
  EXPECT_EQ(d.iPetY[0], -7);
  EXPECT_TRUE(d.bMPet[0]);
  EXPECT_TRUE(Stored(sl->iCurrentData) == d);
}

TEST_F(SaveSlots, ThreeHundredItemsOfAKindFillItsArrays) {
  OpenUpgraded();
  for (int i = 0; i < kLimit; ++i)
    Place(category::Letters, "W0" + std::to_string(100 + i % 40).substr(1) + "0", {float(i), float(-i)}, i % 3 == 0);
  sl->SaveData();
  const SaveData& d = sl->SD_Data;
  EXPECT_EQ(d.iCountFont, kLimit);
  ASSERT_EQ(d.sFont.size(), size_t{kLimit});
  for (size_t i = 0; i < size_t{kLimit}; ++i) {
    ASSERT_TRUE(d.sFont[i]) << i;
    EXPECT_EQ(d.iFontX[i], static_cast<int>(i));
    EXPECT_EQ(d.iFontY[i], -static_cast<int>(i));
    EXPECT_EQ(d.bMFont[i], i % 3 == 0);
  }
  EXPECT_TRUE(Stored(sl->iCurrentData) == d);
}

TEST_F(SaveSlots, FewerItemsThanBeforeLeaveNoStaleEntries) {
  OpenUpgraded();
  for (int i = 0; i < 5; ++i) {
    Place(category::Decorations, "S0010", {10, 10}, true);
    Place(category::SpeechBubbles, "V0010", {10, 10}, true, "old");
  }
  sl->SaveData();
  ASSERT_EQ(sl->SD_Data.iCountEtcFront, 5);
  for (auto* list : {&gc->L_EtcFront, &gc->L_SpeechBubble}) {
    for (size_t i = 2; i < list->size(); ++i) engine->Destroy(*(*list)[i]);
    list->resize(2);
  }
  gc->L_MEtcFront.resize(2);
  gc->L_MSpeechBubble.resize(2);
  Step();
  sl->SaveData();
  const SaveData& d = sl->SD_Data;
  EXPECT_EQ(d.iCountEtcFront, 2);
  EXPECT_EQ(d.iCountSpeechBubble, 2);
  for (size_t i = 2; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(d.sEtcFront[i]);
    EXPECT_EQ(d.iEtcFrontX[i], 0);
    EXPECT_EQ(d.iEtcFrontY[i], 0);
    EXPECT_FALSE(d.bMEtcFront[i]);
    EXPECT_FALSE(d.sSpeechBubble[i]);
    EXPECT_FALSE(d.sSpeechBubbleText[i]);
    EXPECT_FALSE(d.bMSpeechBubble[i]);
  }
  // A record decoded for a preview is the one the next save writes into.
  prefs().SetString("SaveData0", EncodeSaveText(StoredRecord()));
  sl->sSaveData[0] = prefs().GetString("SaveData0");
  ASSERT_TRUE(sl->DecodeSlot(0));
  gc->L_SpeechBubble.clear();
  gc->L_MSpeechBubble.clear();
  sl->SaveData();
  EXPECT_EQ(sl->SD_Data.iCountSpeechBubble, 0);
  EXPECT_FALSE(sl->SD_Data.sSpeechBubble[0]);
  EXPECT_FALSE(sl->SD_Data.sSpeechBubbleText[1]);
  EXPECT_EQ(sl->SD_Data.iSpeechBubbleX[1], 0);
}

TEST_F(SaveSlots, DestroyedItemsAreLeftOutWithTheirFlags) {
  OpenUpgraded();
  Place(category::Wings, "T0010", {1, 1}, true);
  GameObject& gone = Place(category::Wings, "T0020", {2, 2}, false);
  Place(category::Wings, "T0030", {3, 3}, false);
  engine->Destroy(gone);
  Step();
  sl->SaveData();
  const SaveData& d = sl->SD_Data;
  EXPECT_EQ(d.iCountEtcBack, 2);
  EXPECT_EQ(d.sEtcBack[0], "T0010");
  EXPECT_TRUE(d.bMEtcBack[0]);
  EXPECT_EQ(d.sEtcBack[1], "T0030");
  EXPECT_FALSE(d.bMEtcBack[1]);
  EXPECT_EQ(d.iEtcBackX[1], 3);
}

TEST_F(SaveSlots, SaveWritesTheSelectedSlotOnly) {
  prefs().SetString("SaveData2997", "not a slot");
  OpenUpgraded();
  ASSERT_TRUE(prefs().Save());
  sl->iCurrentData = 2996;
  sl->SaveData();
  EXPECT_EQ(sl->sSaveData[2996], prefs().GetString("SaveData2996"));
  EXPECT_NE(sl->sSaveData[2996], "empty");
  EXPECT_FALSE(prefs().HasUnsavedChanges()) << "a save is on disk when it returns";
  EXPECT_EQ(PreferenceStore(prefsFile).GetString("SaveData2996"), sl->sSaveData[2996]);
  EXPECT_EQ(prefs().GetString("SaveData2997"), "not a slot");

  const std::vector<std::string> before = sl->sSaveData;
  for (int outside : {-1, 2997, INT_MAX}) {
    sl->iCurrentData = outside;
    sl->SaveData();
    EXPECT_EQ(sl->sSaveData, before) << outside;
  }
  EXPECT_FALSE(prefs().HasKey("SaveData-1"));
  EXPECT_EQ(prefs().GetString("SaveData2997"), "not a slot");
}

}  // namespace
}  // namespace ld::testing
