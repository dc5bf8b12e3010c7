// Wearing an item on the real game screen: placement and mirroring per category, depths and
// colliders, still and animated art, the undo record of a tap, drawing order of face adornments,
// coats, speech bubbles, atlas items, stored positions and the pointer relays of multi items.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dressing_fixture.h"
#include "engine/physics2d/physics2d.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace ld::testing {
namespace {

class Wearing : public DressingTest {};

// A drag-and-drop input that counts what the relays hand it.
class CountingDragDrop : public Component, public DragDropInput {
 public:
  std::vector<std::string> calls;
  void OnPointerDown() override { calls.push_back("down"); }
  void OnPointerUp() override { calls.push_back("up"); }
  void OnDragBegin() override { calls.push_back("begin"); }
  void OnDrag() override { calls.push_back("drag"); }
  GameObject* held() const override { return nullptr; }
  void ThrowAway(GameObject&) override {}
};

TEST_F(Wearing, MirroredPlacementNegatesXOnlyWhereTheCategoryAsks) {
  struct Case {
    int category;
    bool negated;
  };
  const Case cases[] = {
      {category::Eyebrows, true},    {category::Tops, true},  {category::Glasses, true},
      {category::Decorations, false}, {category::Wings, true}, {category::Pets, false},
      {category::SpeechBubbles, true}, {category::Letters, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("category " + std::to_string(k.category));
    const bool multi = k.category >= category::Decorations;
    const int button = 1, entry = k.category == category::SpeechBubbles ? 2 : 1;
    EditEntry(k.category, entry, [](Contents& e) {
      e.iXPosition = 37;
      e.iYPosition = -21;
    });
    gc->bMirrorToggle = true;
    GameObject* obj = multi ? &NewMultiItem(k.category) : gc->SlotObject(k.category);
    ASSERT_NE(obj, nullptr);
    gc->iCurrentCategory = k.category;
    size_t listed = multi ? gc->L_MPet.size() + gc->L_MEtcFront.size() + gc->L_MEtcBack.size() +
                                gc->L_MSpeechBubble.size() + gc->L_MFont.size()
                          : 0;
    gc->ApplyClothes(*obj, button);

    EXPECT_FLOAT_EQ(obj->localPosition().x, k.negated ? -37.f : 37.f);
    EXPECT_FLOAT_EQ(obj->localPosition().y, -21.f);
    EXPECT_EQ(obj->localScale(), (Vec3{-1, 1, 0}));
    EXPECT_EQ(gc->V_ClothesMirror, (Vec2{-1, 1}));
    EXPECT_TRUE(obj->activeSelf());
    if (multi) {
      size_t now = gc->L_MPet.size() + gc->L_MEtcFront.size() + gc->L_MEtcBack.size() + gc->L_MSpeechBubble.size() +
                   gc->L_MFont.size();
      EXPECT_EQ(now, listed + 1) << "one mirror flag appended";
    } else {
      EXPECT_TRUE(gc->bMirror[static_cast<size_t>(k.category)]);
    }
  }
  // The mirror lists take the flag of the list of each kind.
  ASSERT_EQ(gc->L_MPet.size(), 1u);
  EXPECT_TRUE(gc->L_MPet.back());
  ASSERT_EQ(gc->L_MSpeechBubble.size(), 1u);
  ASSERT_EQ(gc->L_MFont.size(), 1u);
}

TEST_F(Wearing, UnmirroredItemsKeepTheCatalogueXAndClearTheirFlag) {
  gc->bMirrorToggle = true;
  Wear(category::Bags, 0);
  ASSERT_TRUE(gc->bMirror[category::Bags]);
  gc->bMirrorToggle = false;
  gc->OnClickItem(0);
  EXPECT_FLOAT_EQ(gc->GO_AccBag->localPosition().x, static_cast<float>(Entry(category::Bags, 0).iXPosition));
  EXPECT_EQ(gc->GO_AccBag->localScale(), (Vec3{1, 1, 0}));
  EXPECT_FALSE(gc->bMirror[category::Bags]);
}

TEST_F(Wearing, SizeDepthAndColliderFollowTheEntryAndTheCategory) {
  struct Case {
    int category;
    float depth;
  };
  // Tops, lower-body clothing and shoes are renumbered by the layer order right after (2, 3, 4
  // from the bottom); their own depth shows only through the layer tests.
  const Case cases[] = {{category::Eyebrows, 0}, {category::Eyes, 0},      {category::Mouth, 0},
                        {category::FaceAdornment, 0}, {category::HairFront, 0}, {category::HairBack, 0},
                        {category::HairAdd, 7},  {category::Coats, 5},     {category::Socks, 1},
                        {category::Necklaces, 0}, {category::Earrings, 0}, {category::Bags, 6},
                        {category::Hairbands, 8}, {category::Glasses, 9}};
  for (const Case& k : cases) {
    SCOPED_TRACE("category " + std::to_string(k.category));
    const Contents& e = Entry(k.category, 2);
    gc->V_ClothesColliderSize = {-5, -5};
    Wear(k.category, 2);
    GameObject* slot = gc->SlotObject(k.category);
    EXPECT_EQ(gc->V_ClothesSize, (Vec2{static_cast<float>(e.iWidth), static_cast<float>(e.iHeight)}));
    EXPECT_EQ(slot->size(), gc->V_ClothesSize);
    const Vec3 at{static_cast<float>(e.iXPosition), static_cast<float>(e.iYPosition), k.depth};
    EXPECT_EQ(slot->localPosition(), at);
    // The layer order that follows a necklace uses the working position as its scratch.
    if (k.category != category::Necklaces) {
      EXPECT_EQ(gc->V_ClothesPosition, at);
    }
    auto* box = slot->GetComponent<BoxCollider>();
    if (Category(k.category).draggable) {
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->size, (Vec2{static_cast<float>(e.iWidthCollider), static_cast<float>(e.iHeightCollider)}));
      EXPECT_EQ(box->offset, (Vec2{static_cast<float>(e.iOffsetX), static_cast<float>(e.iOffsetY)}));
      EXPECT_EQ(gc->V_ClothesColliderSize, box->size);
    } else {
      EXPECT_EQ(box, nullptr);
      EXPECT_EQ(gc->V_ClothesColliderSize, (Vec2{-5, -5})) << "left untouched";
    }
  }
}

TEST_F(Wearing, StillAndAnimatedArtReplaceEachOther) {
  const int animated = Find(category::Eyes, Animated);
  const int still = Find(category::Eyes, Still);
  Wear(category::Eyes, animated);
  const std::string code = Entry(category::Eyes, animated).sCode;
  EXPECT_EQ(ControllerOf(gc->GO_Eye), code);
  std::string frame = SpriteOf(gc->GO_Eye);
  ASSERT_EQ(frame.size(), code.size()) << "the image shows a frame of the animation";
  EXPECT_EQ(frame.substr(0, 4), code.substr(0, 4));

  gc->OnClickItem(still);
  EXPECT_EQ(ControllerOf(gc->GO_Eye), "") << "the animation is removed before the still art is set";
  EXPECT_EQ(SpriteOf(gc->GO_Eye), Entry(category::Eyes, still).sCode);
  Step(30);
  EXPECT_EQ(SpriteOf(gc->GO_Eye), Entry(category::Eyes, still).sCode);
}

TEST_F(Wearing, MissingArtLeavesTheSlotWithoutASprite) {
  EditEntry(category::Tops, 3, [](Contents& e) { e.sCode = "H9990"; });
  Wear(category::Tops, 3);
  EXPECT_TRUE(Shown(gc->GO_Shirt));
  EXPECT_EQ(SpriteOf(gc->GO_Shirt), "");
  Step(2);
}

TEST_F(Wearing, EveryDressingTapPlaysTheClick) {
  struct Case {
    const char* what;
    int category;
    std::function<void()> tap;
  };
  const Case cases[] = {
      {"item", category::Mouth, [this] { gc->OnClickItem(2); }},
      {"colour", category::HairFront, [this] { gc->OnClickColorItem(2); }},
      {"colour button", category::Eyes, [this] { gc->OnClickColor(); }},
      {"background", category::Backgrounds, [this] { gc->OnClickBackground(3); }},
      {"layer", category::Shoes, [this] { gc->OnClickLayer(); }},
  };
  auto clicks = [this] {
    int n = 0;
    for (const auto& c : backend.PlayedClips())
      n += c.find("Click") != std::string::npos;
    return n;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Select(k.category);
    const int before = clicks();
    k.tap();
    EXPECT_EQ(clicks(), before + 1);
  }
}

TEST_F(Wearing, ArtThatIsStillLoadedIsNotReadAgain) {
  struct Case {
    const char* what;
    int category;
    std::function<void(int)> tap;
    int first, second;
  };
  const int animated_coat = Find(category::Coats, Animated);
  const int picture = Find(category::Backgrounds, [](const std::string& c) { return c[0] != '#' && Still(c); });
  const int moving = Find(category::Backgrounds, [](const std::string& c) { return c[0] != '#' && Animated(c); });
  const Case cases[] = {
      {"coat", category::Coats, [this](int i) { gc->OnClickItem(i); }, 3, animated_coat},
      {"hair colour", category::HairBack, [this](int k) { gc->OnClickColorItem(k); }, 2, 5},
      {"background", category::Backgrounds, [this](int i) { gc->OnClickBackground(i); }, picture, moving},
  };
  Wear(category::HairBack, 6);
  std::vector<std::string> read;
  engine->resources().onFileRead = [&read](const std::filesystem::path& f) { read.push_back(f.filename().string()); };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Select(k.category);
    k.tap(k.first);
    k.tap(k.second);
    Step(3);  // the grid shown by the switch loads its buttons
    read.clear();
    k.tap(k.first);
    k.tap(k.second);
    Step(3);
    // Nothing of the art put on again (a tap on an item may start decoding its neighbours ahead).
    std::vector<std::string> worn = {Entry(category::HairBack, 6).sCode};
    if (k.category != category::HairBack) worn = {Entry(k.category, k.first).sCode, Entry(k.category, k.second).sCode};
    for (const std::string& f : read) {
      for (const std::string& code : worn) EXPECT_NE(f.rfind(code.substr(0, 5), 0), 0u) << f;
    }
  }
  engine->resources().onFileRead = nullptr;
}

// A tab shown starts decoding, in the background, the art its items' taps would show (a hair
// slot with a colour: the recolourable parts), so that a tap finds its pictures ready; a tap
// before they are ready still shows its item at once.
TEST_F(Wearing, AShownTabDecodesItsItemsArtAheadAndATapNeverWaitsForNothing) {
  struct Case {
    const char* what;
    int category;
    int colour;  // the slot's colour button first, 0 for none
  };
  const Case cases[] = {{"tops, still and animated", category::Tops, 0}, {"hair with a colour", category::HairBack, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Select(k.category);
    if (k.colour) gc->OnClickColorItem(k.colour);
    Select(category::Socks);
    Select(k.category);  // shown again, as the slot now stands
    Step(3);               // the grid loads its buttons
    engine->resources().FinishDecoding();
    // The first items (the top rows): what the decoder does ahead stops at half the budget.
    const int items = std::min<int>(4, static_cast<int>(Data(k.category).Llist.size()));
    for (int i = 0; i < items; ++i) {
      const size_t decoded = backend.DecodedFiles().size();
      gc->OnClickItem(i);
      Step();
      // The tap itself decodes none of its item's files (the worker may be decoding its
      // neighbours meanwhile).
      const std::string code = Entry(k.category, i).sCode.substr(0, 5);
      const auto files = backend.DecodedFiles();
      for (size_t f = decoded; f < files.size(); ++f)
        EXPECT_NE(files[f].filename().string().rfind(code, 0), 0u) << files[f] << " was decoded on its tap";
    }
  }
  // Straight after the tab is shown, its first item's picture is still in the line: the tap
  // decodes it then and there, and the slot shows it.
  Select(category::Shoes);
  const int still = Find(category::Shoes, Still);
  gc->OnClickItem(still);
  EXPECT_EQ(SpriteOf(*gc->SlotObject(category::Shoes)), Entry(category::Shoes, still).sCode);
}

TEST_F(Wearing, TappingTheWornTopAgainPutsItBackAndClearsRedo) {
  Wear(category::Tops, 4);
  gc->GO_Shirt->SetLocalPosition(120, -60);  // dragged away
  gc->bRedo = true;
  gc->iRedo = 7;
  gc->OnClickItem(4);
  const Contents& e = Entry(category::Tops, 4);
  EXPECT_FLOAT_EQ(gc->GO_Shirt->localPosition().x, static_cast<float>(e.iXPosition));
  EXPECT_FLOAT_EQ(gc->GO_Shirt->localPosition().y, static_cast<float>(e.iYPosition));
  EXPECT_TRUE(Shown(gc->GO_Shirt)) << "a tap never takes an item off";
  EXPECT_FALSE(gc->bRedo);
  EXPECT_EQ(gc->iRedo, 0);
  EXPECT_EQ(SpriteOf(gc->GO_ButtonRedo).substr(0, 2), "96");
}

TEST_F(Wearing, EachTapRecordsWhatTheSlotShowedWhenThereIsSomething) {
  // Eyes are always worn: every tap records them, animated ones by their code.
  const int animated = Find(category::Eyes, Animated);
  Select(category::Eyes);
  gc->OnClickItem(animated);
  EXPECT_TRUE(gc->bUndo);
  EXPECT_EQ(gc->iUndo, 0) << "the opening eyes";
  EXPECT_EQ(SpriteOf(gc->GO_ButtonUndo).substr(0, 2), "95");
  Step(20);  // another frame of the animation is showing
  gc->OnClickItem(5);
  EXPECT_EQ(gc->iUndo, animated);

  // Socks are not worn at first: nothing to undo, and the earlier step stays.
  Select(category::Socks);
  ASSERT_FALSE(Shown(gc->GO_Socks));
  gc->OnClickItem(3);
  EXPECT_FALSE(gc->bUndo);
  gc->bMirrorToggle = true;
  gc->OnClickItem(4);
  EXPECT_TRUE(gc->bUndo);
  EXPECT_EQ(gc->iUndo, 3);
  EXPECT_FALSE(gc->bUndoMirror);
  EXPECT_EQ(gc->V_Undo, (Vec3{static_cast<float>(Entry(category::Socks, 3).iXPosition),
                              static_cast<float>(Entry(category::Socks, 3).iYPosition), 1}));
  gc->GO_Socks->SetActive(false);  // taken off
  gc->OnClickItem(6);
  EXPECT_EQ(gc->iUndo, 3) << "the step recorded before stays";
  gc->OnClickItem(7);
  EXPECT_EQ(gc->iUndo, 6);
  EXPECT_TRUE(gc->bUndoMirror);

  // Recoloured hair is recorded by its first five characters.
  Select(category::HairFront);
  gc->OnClickItem(1);
  gc->OnClickColorItem(2);
  ASSERT_EQ(SpriteOf(gc->GO_HairFrontBase).back(), 'B');
  gc->OnClickItem(3);
  EXPECT_EQ(gc->iUndo, 1);
}

TEST_F(Wearing, FaceAdornmentsAreDrawnAboveTheBodyOrBelowTheSocks) {
  const int over_body = Find(category::FaceAdornment, [](const std::string& c) { return Variant(c) == 'D'; });
  const int below_socks = Find(category::FaceAdornment, [](const std::string& c) { return Variant(c) != 'D'; });
  for (int i : {below_socks, over_body, below_socks, below_socks, over_body}) {
    Wear(category::FaceAdornment, i);
    if (i == over_body) {
      EXPECT_EQ(Position(gc->GO_FaceAdorment), Position(gc->GO_Body) + 1);
    } else {
      EXPECT_EQ(Position(gc->GO_FaceAdorment), Position(gc->GO_Socks) - 1);
    }
  }
}

TEST_F(Wearing, CoatsInTheirOwnColoursOrSkinTonedWithTheirColourLayer) {
  Select(category::Coats);
  gc->OnClickColorItem(4);
  struct Case {
    char variant;
    bool animated;
  };
  const Case cases[] = {{'H', false}, {'O', false}, {'H', true}, {'O', true}, {'H', false}};
  for (const Case& k : cases) {
    const int i = Find(category::Coats, [&](const std::string& c) { return Variant(c) == k.variant && Animated(c) == k.animated; });
    const std::string code = Entry(category::Coats, i).sCode;
    SCOPED_TRACE(code);
    gc->OnClickItem(i);
    if (k.variant == 'O') {
      EXPECT_EQ(TintOf(gc->GO_PoseBase), Color::White());
      EXPECT_FALSE(Shown(gc->GO_PoseLine));
      continue;
    }
    EXPECT_EQ(TintOf(gc->GO_PoseBase), SkinColor(4));
    EXPECT_EQ(gc->C_Skin, SkinColor(4));
    EXPECT_TRUE(Shown(gc->GO_PoseLine));
    EXPECT_EQ(TintOf(gc->GO_PoseLine), Color::White()) << "the colour layer is not tinted";
    EXPECT_EQ(gc->GO_PoseLine->size(), gc->GO_PoseBase->size());
    const std::string layer = code.substr(0, 5) + "C";
    if (k.animated) {
      EXPECT_EQ(ControllerOf(gc->GO_PoseLine), layer);
    } else {
      EXPECT_EQ(ControllerOf(gc->GO_PoseLine), "");
      EXPECT_EQ(SpriteOf(gc->GO_PoseLine), layer);
    }
  }
}

TEST_F(Wearing, BothLowerBodyCataloguesShareTheSlotButKeepTheirOwnMirrorFlag) {
  gc->bMirrorToggle = true;
  Wear(category::LowerB, 1);
  EXPECT_EQ(SpriteOf(gc->GO_Pants), Entry(category::LowerB, 1).sCode);
  EXPECT_TRUE(gc->bMirror[category::LowerB]);
  EXPECT_FALSE(gc->bMirror[category::LowerA]);
  gc->bMirrorToggle = false;
  Wear(category::LowerA, 2);
  EXPECT_EQ(SpriteOf(gc->GO_Pants), Entry(category::LowerA, 2).sCode);
  EXPECT_FALSE(gc->bMirror[category::LowerA]);
  EXPECT_TRUE(gc->bMirror[category::LowerB]);
}

TEST_F(Wearing, ASpeechBubbleDressesItsTextFieldFromTheNextEntry) {
  const int button = 3;
  const Contents& bubble = Entry(category::SpeechBubbles, 2 * button);
  const Contents& field = Entry(category::SpeechBubbles, 2 * button + 1);
  ASSERT_TRUE(Still(bubble.sCode));
  gc->bMirrorToggle = true;
  gc->iCurrentCategory = category::SpeechBubbles;
  GameObject& obj = NewMultiItem(category::SpeechBubbles);
  gc->V_ClothesPosition.z = 14;  // the new item's own depth, left by the renumbering
  gc->ApplyClothes(obj, button);

  EXPECT_EQ(SpriteOf(obj), bubble.sCode);
  EXPECT_EQ(obj.size(), (Vec2{static_cast<float>(bubble.iWidth), static_cast<float>(bubble.iHeight)}));
  EXPECT_EQ(obj.localPosition(), (Vec3{static_cast<float>(-bubble.iXPosition), static_cast<float>(bubble.iYPosition), 14}));
  GameObject* text_field = obj.FindChild("InputField");
  ASSERT_NE(text_field, nullptr);
  EXPECT_EQ(text_field->size(), (Vec2{static_cast<float>(field.iWidth), static_cast<float>(field.iHeight)}));
  EXPECT_EQ(text_field->localPosition(), (Vec3{static_cast<float>(field.iXPosition), static_cast<float>(field.iYPosition), 14}))
      << "never negated, at the bubble's depth";
  EXPECT_EQ(text_field->localScale(), (Vec3{-1, 1, 0})) << "the text reads normally inside a flipped bubble";
  EXPECT_EQ(gc->V_ClothesSize, text_field->size());
  EXPECT_EQ(gc->C_Font, HtmlColor(field.sCode));
  auto* label = text_field->FindChild("Text")->GetComponent<Text>();
  EXPECT_EQ(label->color, HtmlColor(field.sCode));
}

TEST_F(Wearing, StillMultiItemsOfAtlasCategoriesCarryTheirCodeAsSpriteName) {
  for (int c : {category::Decorations, category::Wings, category::Pets, category::Letters}) {
    const int i = Find(c, Still);
    SCOPED_TRACE(Entry(c, i).sCode);
    gc->iCurrentCategory = c;
    GameObject& obj = NewMultiItem(c);
    gc->ApplyClothes(obj, i);
    EXPECT_EQ(SpriteOf(obj), Entry(c, i).sCode) << "no (Clone) left in the name";
    EXPECT_EQ(ControllerOf(obj), "");
  }
  // Animated ones play their controller.
  const int animated = Find(category::Decorations, Animated);
  gc->iCurrentCategory = category::Decorations;
  GameObject& obj = NewMultiItem(category::Decorations);
  gc->ApplyClothes(obj, animated);
  EXPECT_EQ(ControllerOf(obj), Entry(category::Decorations, animated).sCode);
}

TEST_F(Wearing, MultiItemsRelayTheirPointerEventsToTheDragAndDropInput) {
  auto& dd = scene().CreateObject("DragDrop").AddComponent<CountingDragDrop>();
  gc->DD = dd.handle();
  gc->iCurrentCategory = category::Pets;
  GameObject& pet = NewMultiItem(category::Pets);
  gc->ApplyClothes(pet, 1);
  GameObject& stored = NewMultiItem(category::Pets);
  gc->LoadClothes(stored, category::Pets, 2, 10, 20);
  for (GameObject* obj : {&pet, &stored}) {
    auto* trigger = obj->GetComponent<EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->triggers.size(), 4u);
    const PointerEventKind order[] = {PointerEventKind::PointerDown, PointerEventKind::PointerUp,
                                      PointerEventKind::BeginDrag, PointerEventKind::Drag};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(trigger->triggers[i].kind, order[i]);
    dd.calls.clear();
    for (auto kind : order) trigger->Fire(kind, PointerData{});
    EXPECT_EQ(dd.calls, (std::vector<std::string>{"down", "up", "begin", "drag"}));
  }
  // Wearing adds no bindings to a slot (the scene binds the draggable slots once).
  auto bindings = [this] {
    auto* t = gc->GO_Shirt->GetComponent<EventTrigger>();
    return t ? t->triggers.size() : size_t{0};
  };
  const size_t slot_bindings = bindings();
  Wear(category::Tops, 1);
  EXPECT_EQ(bindings(), slot_bindings);
  // Without a drag-and-drop input the relays do nothing.
  gc->DD.reset();
  pet.GetComponent<EventTrigger>()->Fire(PointerEventKind::PointerDown, PointerData{});
}

TEST_F(Wearing, StoredOutfitsWearAtTheirPositionWithTheStoredMirrorFlag) {
  gc->bMirrorToggle = true;  // the toggle plays no part in loading
  gc->bMirror[category::Glasses] = true;
  gc->LoadClothes(*gc->GO_AccGlass, category::Glasses, 2, 25, 190);
  EXPECT_EQ(gc->GO_AccGlass->localPosition(), (Vec3{25, 190, 9}));
  EXPECT_EQ(gc->GO_AccGlass->localScale(), (Vec3{-1, 1, 0}));
  EXPECT_TRUE(gc->bMirror[category::Glasses]);
  EXPECT_EQ(SpriteOf(gc->GO_AccGlass), Entry(category::Glasses, 2).sCode);
  EXPECT_TRUE(Shown(gc->GO_AccGlass));

  gc->LoadClothes(*gc->GO_AccBag, category::Bags, 1, -30, -40);
  EXPECT_EQ(gc->GO_AccBag->localScale(), (Vec3{1, 1, 0}));
  EXPECT_FALSE(gc->bMirror[category::Bags]);

  // A multi item keeps the scale and depth its loader set up.
  gc->iCurrentCategory = category::Eyebrows;
  GameObject& wing = NewMultiItem(category::Wings);
  wing.SetLocalScale({-1, 1, 0});
  gc->V_ClothesPosition.z = 31;
  gc->LoadClothes(wing, category::Wings, 1, 5, 6);
  EXPECT_EQ(wing.localPosition(), (Vec3{5, 6, 31}));
  EXPECT_EQ(wing.localScale(), (Vec3{-1, 1, 0}));
  EXPECT_TRUE(gc->L_MEtcBack.empty()) << "the loader keeps the mirror lists";

  // Hair in its own colours is whitened as it is loaded.
  gc->GO_HairBackBase->GetComponent<Image>()->color = HtmlColor("#FF0000");
  gc->LoadClothes(*gc->GO_HairBackBase, category::HairBack, 2, 0, 269);
  EXPECT_EQ(TintOf(gc->GO_HairBackBase), Color::White());
  EXPECT_FALSE(Shown(gc->GO_HairBackLine));
  EXPECT_FALSE(Shown(gc->GO_HairBackAcc));
}

}  // namespace
}  // namespace ld::testing
