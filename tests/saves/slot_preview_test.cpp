// The miniatures of the save/load window's slots on the real game screen: free slots, catalogue
// places, mirroring, hair codes and colours, skin-toned coats, the layer order, and what a page
// turn decodes.
#include <climits>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/resources/resources.h"
#include "saves/save_load_window_fixture.h"
#include "saves/slot_preview.h"

namespace ld::testing {
namespace {

class SlotPreview : public SaveLoadScreen {
 protected:
  // A record wearing one item of every single slot (catalogue entry `i` of each).
  SaveData Dressed(int i = 1) {
    SaveData r = FaceOnly();
    const std::pair<NullableString SaveData::*, int> worn[] = {
        {&SaveData::sHairBack, category::HairBack},   {&SaveData::sFaceAdorment, category::FaceAdornment},
        {&SaveData::sShirt, category::Tops},          {&SaveData::sPants, category::LowerA},
        {&SaveData::sPose, category::Coats},          {&SaveData::sHairAdd, category::HairAdd},
        {&SaveData::sSocks, category::Socks},         {&SaveData::sShoes, category::Shoes},
        {&SaveData::sAccGlass, category::Glasses},    {&SaveData::sAccHairband, category::Hairbands},
        {&SaveData::sAccNecklace, category::Necklaces}, {&SaveData::sAccEarring, category::Earrings},
        {&SaveData::sAccBag, category::Bags}};
    for (const auto& [field, c] : worn) r.*field = Entry(c, i).sCode;
    return r;
  }
  // Draws slot 0's record at position 0.
  void Preview(const SaveData& r) {
    Store(0, r);
    sl->LoadSlot(0, 0);
  }
  GameObject& Part(SaveLoadController::PerSlot<GameObject> SaveLoadController::*field) { return *(sl->*field)[0]; }
  static std::string Name(const GameObject& o) { return WithoutCloneSuffix(SpriteOf(o)); }
  static Color TintOf(const GameObject& o) { return o.GetComponent<Image>()->color; }
  Color HairColor(int i) const { return HtmlColor(gc->GetColorHairCode(i)); }
  Color SkinColor(int i) const { return HtmlColor(gc->GetColorSkinCode(i)); }
};

using P = SaveLoadController;

TEST_F(SlotPreview, FreeSlotShowsTheDefaultFaceAndHairOnly) {
  SaveData r = Dressed();
  r.bMEye = r.bMHairFront = true;
  r.iColorHairFrontIndex = 3;
  r.iColorSkinIndex = 4;
  Preview(r);
  ASSERT_TRUE(Part(&P::GO_DataShirt).activeSelf());

  StoreText(0, "empty");
  sl->LoadSlot(0, 0);
  const std::pair<P::PerSlot<GameObject> P::*, const char*> face[] = {
      {&P::GO_DataEyeBrow, "A0000"}, {&P::GO_DataEye, "B0000"}, {&P::GO_DataMouth, "C0000"},
      {&P::GO_DataHairFrontBase, "E0000O"}};
  for (const auto& [field, code] : face) {
    GameObject& o = Part(field);
    EXPECT_TRUE(o.activeSelf()) << code;
    EXPECT_EQ(Name(o), code);
    EXPECT_EQ(o.localScale().x, 1.f) << code << " is drawn unmirrored";
  }
  EXPECT_EQ(TintOf(Part(&P::GO_DataHairFrontBase)), Color::White());
  EXPECT_FALSE(Part(&P::GO_DataHairFrontLine).activeSelf());
  EXPECT_FALSE(Part(&P::GO_DataHairFrontAcc).activeSelf());
  for (auto field : std::initializer_list<P::PerSlot<GameObject> P::*>{&P::GO_DataHairBackBase, &P::GO_DataHairAddBase, &P::GO_DataFaceAdorment, &P::GO_DataShirt,
                      &P::GO_DataPants, &P::GO_DataPoseBase, &P::GO_DataSocks, &P::GO_DataShoes, &P::GO_DataAccGlass,
                      &P::GO_DataAccHairband, &P::GO_DataAccNecklace, &P::GO_DataAccEarring, &P::GO_DataAccBag})
    EXPECT_FALSE(Part(field).activeSelf()) << Part(field).name();
  EXPECT_EQ(TintOf(Part(&P::GO_DataBodyBase)), SkinColor(0));
}

TEST_F(SlotPreview, OnlyAFreeSlotIsMarkedFreeOverItsFrameAndMiniature) {
  // One position shows a used, a free, an unreadable and a used slot again, in turn.
  struct Case {
    const char* what;
    std::function<void()> store;
    bool marked;
  };
  const Case cases[] = {
      {"used", [&] { Store(0, Dressed()); }, false},
      {"free", [&] { StoreText(0, "empty"); }, true},
      {"unreadable", [&] { StoreText(0, "not a saved outfit"); }, false},
      {"used again", [&] { Store(0, FaceOnly()); }, false},
  };
  GameObject& mark = Part(&P::GO_DataFree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.store();
    sl->LoadSlot(0, 0);
    EXPECT_EQ(mark.activeSelf(), c.marked);
  }
  EXPECT_EQ(Name(mark), "SlotEmpty");
  // Drawn after the miniature (and so over it) and over the frame, selected or not.
  GameObject* slot = mark.parent();
  ASSERT_NE(slot, nullptr);
  for (const char* under : {"Unselected", "Selected", "Preview"}) {
    GameObject* o = slot->FindChild(under);
    ASSERT_NE(o, nullptr) << under;
    EXPECT_LT(o->GetSiblingIndex(), mark.GetSiblingIndex()) << under;
  }
  EXPECT_EQ(mark.size(), slot->size());
}

TEST_F(SlotPreview, ItemsStandAtTheirCataloguePlaceAndMirrorAsSaved) {
  const int shirt = 2;
  EditEntry(category::Tops, shirt, [](Contents& e) {
    e.iXPosition = 40;
    e.iYPosition = -20;
  });
  const Contents& e = Entry(category::Tops, shirt);
  struct Case {
    bool mirrored;
    float x, scale;
  };
  for (const Case& c : {Case{true, -40, -1}, Case{false, 40, 1}}) {
    SCOPED_TRACE(c.mirrored);
    SaveData r = Dressed();
    r.sShirt = e.sCode;
    r.iShirtX = 123;  // dragged away: the miniature ignores it
    r.iShirtY = -250;
    r.bMShirt = c.mirrored;
    Preview(r);
    GameObject& o = Part(&P::GO_DataShirt);
    EXPECT_EQ(Name(o), e.sCode);
    EXPECT_FLOAT_EQ(o.localPosition().x, c.x);
    EXPECT_FLOAT_EQ(o.localPosition().y, -20);
    EXPECT_FLOAT_EQ(o.localScale().x, c.scale);
    EXPECT_EQ(o.size(), (Vec2{static_cast<float>(e.iWidth), static_cast<float>(e.iHeight)}));
  }
}

TEST_F(SlotPreview, SavedHairCodesFindTheirCatalogueEntry) {
  const Resources& res = engine->resources();
  struct Case {
    const char* saved;
    int category;
    const char* found;
  };
  const Case cases[] = {
      {"E0010B", category::HairFront, "E0010O"},  // own-colour art exists
      {"E0030B", category::HairFront, "E0030S"},  // it does not
      {"E0010O", category::HairFront, "E0010O"},  {"F0020B", category::HairBack, "F0020O"},
      {"A0010", category::Eyebrows, "A0010"},     // not hair: as it stands
      {"E00", category::HairFront, "E00"},        // too short to name art
  };
  for (const Case& c : cases) EXPECT_EQ(slot_art::NormalisedHairCode(res, c.saved, c.category), c.found) << c.saved;

  SaveData r = FaceOnly();
  r.sHairFront = "E0030B";
  Preview(r);
  EXPECT_EQ(Name(Part(&P::GO_DataHairFrontBase)), "E0030S");
  EXPECT_EQ(Part(&P::GO_DataHairFrontBase).localPosition().y,
            static_cast<float>(Entry(category::HairFront, Data(category::HairFront).IndexOfCode("E0030S")).iYPosition));
}

TEST_F(SlotPreview, RecolouredHairShowsBaseLineAndAccessoryInItsColours) {
  struct Case {
    const char* code;
    int index;
    bool line, acc;
  };
  const Case cases[] = {{"E0010O", 2, true, true}, {"E0020O", 3, true, false}, {"E0010O", 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " colour " + std::to_string(c.index));
    SaveData r = FaceOnly();
    r.sHairFront = c.code;
    r.iColorHairFrontIndex = c.index;
    Preview(r);
    GameObject& base = Part(&P::GO_DataHairFrontBase);
    GameObject& line = Part(&P::GO_DataHairFrontLine);
    GameObject& acc = Part(&P::GO_DataHairFrontAcc);
    const std::string c5 = std::string(c.code).substr(0, 5);
    EXPECT_EQ(line.activeSelf(), c.line);
    EXPECT_EQ(acc.activeSelf(), c.acc);
    if (c.index == 0) {
      EXPECT_EQ(Name(base), c.code);
      EXPECT_EQ(TintOf(base), Color::White());
      continue;
    }
    const int k = 2 * c.index - 2;
    EXPECT_EQ(Name(base), c5 + "B");
    EXPECT_EQ(TintOf(base), HairColor(k));
    EXPECT_EQ(Name(line), c5 + "L");
    EXPECT_EQ(TintOf(line), HairColor(k + 1));
    EXPECT_EQ(line.size(), base.size());
    if (c.acc) {
      EXPECT_EQ(Name(acc), c5 + "A");
    }
  }
}

TEST_F(SlotPreview, NoneHidesThePartAndHiddenHairIsNotRecoloured) {
  SaveData r = Dressed();
  r.iColorHairBackIndex = 2;
  Preview(r);
  ASSERT_TRUE(Part(&P::GO_DataHairBackBase).activeSelf());
  ASSERT_TRUE(Part(&P::GO_DataHairBackLine).activeSelf());
  r.sHairBack = "none";
  r.sShirt = "none";
  Preview(r);
  EXPECT_FALSE(Part(&P::GO_DataHairBackBase).activeInHierarchy());
  EXPECT_FALSE(Part(&P::GO_DataHairBackLine).activeInHierarchy());
  EXPECT_FALSE(Part(&P::GO_DataShirt).activeSelf());
}

TEST_F(SlotPreview, SkinToneCoatsTakeTheSkinColourAndShowTheirColourLayer) {
  SaveData r = Dressed();
  r.iColorSkinIndex = 5;
  r.sPose = "K0180H";
  Preview(r);
  GameObject& coat = Part(&P::GO_DataPoseBase);
  GameObject& layer = Part(&P::GO_DataPoseLine);
  EXPECT_EQ(TintOf(Part(&P::GO_DataBodyBase)), SkinColor(5));
  EXPECT_EQ(TintOf(coat), SkinColor(5));
  EXPECT_TRUE(layer.activeSelf());
  EXPECT_EQ(Name(layer), "K0180C");
  EXPECT_EQ(layer.size(), coat.size());

  r.sPose = "K0000O";
  Preview(r);
  EXPECT_EQ(TintOf(coat), Color::White());
  EXPECT_FALSE(layer.activeSelf());
}

TEST_F(SlotPreview, LayerSwitchesOrderTheClothesAsOnTheCharacter) {
  struct Case {
    int shirt, shoes, necklace;
    std::vector<std::string> above_socks;  // empty: left as the drawing before had them
    std::vector<std::string> before_bag;
  };
  const Case cases[] = {
      {1, 1, 1, {"Pants", "Shoes", "Shirt"}, {"PoseBase", "AccNecklace"}},
      {1, 0, 0, {"Shoes", "Pants", "Shirt"}, {"AccNecklace", "PoseBase"}},
      {0, 1, 1, {"Shirt", "Pants", "Shoes"}, {"PoseBase", "AccNecklace"}},
      {0, 0, 0, {"Shoes", "Shirt", "Pants"}, {"AccNecklace", "PoseBase"}},
      {2, 0, 1, {}, {"PoseBase", "AccNecklace"}},
      {0, -1, 0, {}, {"AccNecklace", "PoseBase"}},
  };
  auto names_around = [&](P::PerSlot<GameObject> P::*anchor, int from, int count) {
    GameObject& a = Part(anchor);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
      const GameObject* o = a.parent()->child(static_cast<size_t>(a.GetSiblingIndex() + from + i));
      out.push_back(o ? o->name() : "<none>");
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shirt) + "/" + std::to_string(c.shoes) + "/" + std::to_string(c.necklace));
    SaveData r = Dressed();
    r.iLayerShirt = 1, r.iLayerShoes = 0;
    Preview(r);  // a known order first
    const auto before = names_around(&P::GO_DataSocks, 1, 3);
    r.iLayerShirt = c.shirt, r.iLayerShoes = c.shoes, r.iLayerNecklace = c.necklace;
    Preview(r);
    EXPECT_EQ(names_around(&P::GO_DataSocks, 1, 3), c.above_socks.empty() ? before : c.above_socks);
    EXPECT_EQ(names_around(&P::GO_DataAccBag, -2, 2), c.before_bag);
    EXPECT_EQ(sl->iLayerShirt, c.shirt);
    EXPECT_EQ(sl->iLayerNecklace, c.necklace);
  }
}

TEST_F(SlotPreview, FaceAdornmentsMarkedDSitOnTheBodyOthersBelowTheSocks) {
  const int over_body = Find(category::FaceAdornment, [](const std::string& s) { return Variant(s) == 'D'; });
  const int under_clothes = Find(category::FaceAdornment, [](const std::string& s) { return Variant(s) != 'D'; });
  for (int i : {under_clothes, over_body, under_clothes}) {
    SaveData r = Dressed();
    r.sFaceAdorment = Entry(category::FaceAdornment, i).sCode;
    SCOPED_TRACE(*r.sFaceAdorment);
    Preview(r);
    const int at = Part(&P::GO_DataFaceAdorment).GetSiblingIndex();
    const int expected = i == over_body ? Part(&P::GO_DataBodyBase).GetSiblingIndex() + 1
                                        : Part(&P::GO_DataSocks).GetSiblingIndex() - 1;
    EXPECT_EQ(at, expected);
  }
}

TEST_F(SlotPreview, APageTurnDecodesOnlyTheUsedSlotsItShows) {
  // Page 2 holds two records and a damaged text; page 3 is free; page 4 is full.
  Store(3, Dressed(1));
  StoreText(4, "bm90IGEgcmVjb3Jk");
  Store(5, Dressed(2));
  for (int s : {9, 10, 11}) Store(s, Dressed(s - 8));
  OpenWindow();
  struct Step {
    void (SaveLoadController::*turn)();
    int decodes;
  };
  const Step steps[] = {{&P::OnClickNext, 3}, {&P::OnClickNext, 0}, {&P::OnClickNext, 3},
                        {&P::OnClickBefore, 0}, {&P::OnClickBefore, 3}};
  for (const Step& s : steps) {
    const int before = sl->iPreviewDecodes;
    // Not (member->*pointer)(): g++ 12 with UBSan checks an object pointer it never set on that path.
    std::invoke(s.turn, sl);
    SCOPED_TRACE("page " + PageField());
    EXPECT_EQ(sl->iPreviewDecodes - before, s.decodes);
  }
  EXPECT_FALSE(Free(4)) << "the damaged slot keeps its text";
  EXPECT_FALSE(sl->GO_DataShirt[1]->activeSelf());
  EXPECT_FALSE(Free(3));
  EXPECT_FALSE(Free(5));
}

// Every integer the record stores, at the ends of its range and just inside them: the preview,
// loading the outfit and going on playing with it (a new hair, the layer switch, saving) stay
// defined, and run clean under the undefined-behaviour sanitizer. A colour index beyond the
// palettes reads their first entries, as an index just past their end does.
TEST_F(SlotPreview, EveryStoredIntegerAtItsExtremesIsDrawnLoadedAndSavedAgain) {
  SaveData base = Dressed();
  base.iColorHairFrontIndex = base.iColorHairBackIndex = base.iColorHairAddIndex = 2;
  base.iCountEtcFront = base.iCountPet = base.iCountSpeechBubble = base.iCountFont = base.iCountEtcBack = 1;
  base.sEtcFront[0] = Entry(category::Decorations, 1).sCode;
  base.sEtcBack[0] = Entry(category::Wings, 1).sCode;
  base.sPet[0] = Entry(category::Pets, 1).sCode;
  base.sSpeechBubble[0] = Entry(category::SpeechBubbles, 1).sCode;
  base.sSpeechBubbleText[0] = "hi";
  base.sFont[0] = Entry(category::Letters, 1).sCode;
  const int values[] = {INT_MIN, INT_MIN + 1, -2, -1, 2, 1 << 30, INT_MAX - 1, INT_MAX};

  std::vector<std::string> fields;
  ForEachSaveDataField(base, [&](const char* name, const auto& f) {
    using T = std::decay_t<decltype(f)>;
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, IntArray>) fields.push_back(name);
  });
  ASSERT_EQ(fields.size(), size_t{1 + 17 + 17 + 5 + 4 + 3 + 10});

  for (const std::string& field : fields) {
    for (int v : values) {
      SCOPED_TRACE(field + " = " + std::to_string(v));
      SaveData r = base;
      ForEachSaveDataField(r, [&](const char* name, auto& f) {
        using T = std::decay_t<decltype(f)>;
        if (name != field) return;
        if constexpr (std::is_same_v<T, int>) f = v;
        if constexpr (std::is_same_v<T, IntArray>) f[0] = v;
      });
      Preview(r);
      ASSERT_TRUE(sl->DecodeSlot(0));
      sl->LoadOutfit();
      Wear(category::HairFront, 2);
      Select(category::Tops);
      gc->OnClickLayer();
      sl->iCurrentData = 0;
      sl->SaveData();
      EXPECT_TRUE(sl->DecodeSlot(0));
    }
  }

  // A hair colour index at the int limits reads the palette's first entries, like one past its end.
  const int past_end = static_cast<int>(Data(category::HairColors).Llist.size());
  for (int v : {INT_MIN, INT_MAX, past_end}) {
    SCOPED_TRACE(v);
    SaveData r = base;
    r.iColorHairFrontIndex = v;
    Preview(r);
    EXPECT_EQ(TintOf(Part(&P::GO_DataHairFrontBase)), HairColor(0));
    EXPECT_EQ(TintOf(Part(&P::GO_DataHairFrontLine)), HairColor(0));
  }
}

}  // namespace
}  // namespace ld::testing
