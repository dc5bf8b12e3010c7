// The delete button and the reset on the real game screen: what delete does in every tab
// category (refusal, hiding the slot, the delete-all question), delete-all of each multi-item
// kind once the popup has closed, and the default character the reset brings back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalogue/naming.h"
#include "dressing_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "messages/info_controller.h"
#include "messages/texts.h"

namespace ld::testing {
namespace {

const int kMultiKinds[] = {category::Decorations, category::Wings, category::Pets, category::SpeechBubbles,
                           category::Letters};
const char* const kTags[] = {"EtcFront", "EtcBack", "Pet", "SpeechBubble", "Font"};

class ResetDelete : public DressingTest {
 protected:
  void SetUp() override {
    DressingTest::SetUp();
    ic = gc->IC_Info.get();
    ASSERT_NE(ic, nullptr);
  }
  void Press(const Handle<GameObject>& button) {
    ASSERT_TRUE(button && button->activeInHierarchy()) << "the button is not shown";
    button->GetComponent<Button>()->Click();
  }
  // Runs `seconds` of frames at the fixture's 60 frames per second.
  void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
  bool PopupShown() const { return ic->GO_Window && ic->GO_Window->activeInHierarchy(); }
  std::string PopupText() const { return ic->Txt_Info ? ic->Txt_Info->text() : "<no label>"; }
  static std::string English(const char* id) { return GameTexts().Get(id, 0); }
  void MarkSounds() { soundMark = backend.PlayedClips().size(); }
  std::vector<std::string> SoundsSinceMark() const {
    auto all = backend.PlayedClips();
    return {all.begin() + static_cast<long>(soundMark), all.end()};
  }
  // Places `n` items of multi-item category c the way grid taps do.
  void Place(int c, int n) {
    Select(c);
    for (int i = 0; i < n; ++i) gc->OnClickMultiItems(i);
  }
  std::vector<Handle<GameObject>>& ListOf(int c) { return *gc->MultiItemList(c); }
  std::vector<bool>& MirrorsOf(int c) { return *gc->MultiMirrorList(c); }
  size_t TaggedShown(int c) { return engine->scenes().FindAllWithTag(kTags[c - category::Decorations]).size(); }
  static std::string UiSprite(const Handle<Image>& img) {
    return img && img->sprite ? WithoutCloneSuffix(img->sprite->name) : "";
  }
  static std::string UiSprite(const Handle<GameObject>& button) { return WithoutCloneSuffix(SpriteOf(button)); }

  InfoController* ic = nullptr;
  size_t soundMark = 0;
};

TEST_F(ResetDelete, DeleteActsByTheCurrentCategory) {
  enum Action { kRefused, kHides, kAsks };
  const std::set<int> refused = {category::Eyebrows, category::Eyes, category::Mouth, category::HairFront,
                                 category::Backgrounds};
  for (int c = 0; c < kTabCategoryCount; ++c) {
    const Action action = refused.count(c) ? kRefused : c >= category::Decorations ? kAsks : kHides;
    SCOPED_TRACE("category " + std::to_string(c));
    GameObject* slot = gc->SlotObject(c);
    if (action == kAsks) {
      Place(c, 2);
    } else if (slot) {
      Wear(c, 1);
      gc->OnClickItem(2);  // an undo step to leave alone
    } else {
      Select(c);
    }
    const bool undo_before = gc->bUndo;
    const int background = gc->GetBackgroundIndex();

    MarkSounds();
    gc->OnClickDelete();
    const auto sounds = SoundsSinceMark();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0].find(action == kRefused ? "Warning" : "Delete"), std::string::npos) << sounds[0];
    EXPECT_EQ(gc->bUndo, undo_before) << "the steps are not touched";
    EXPECT_EQ(gc->GetBackgroundIndex(), background);

    switch (action) {
      case kRefused:
        ASSERT_TRUE(PopupShown());
        EXPECT_EQ(PopupText(), English("info_fail_delete"));
        if (slot) {
          EXPECT_TRUE(Shown(slot->handle()));
        }
        Press(ic->GO_ButtonOkay);
        break;
      case kHides:
        EXPECT_FALSE(PopupShown());
        EXPECT_FALSE(Shown(slot->handle()));
        gc->OnClickDelete();  // an empty slot stays empty
        EXPECT_FALSE(Shown(slot->handle()));
        break;
      case kAsks:
        ASSERT_TRUE(PopupShown());
        EXPECT_TRUE(ic->GO_ButtonDeleteAllItems->activeInHierarchy());
        EXPECT_EQ(ListOf(c).size(), 2u) << "nothing goes before the answer";
        Press(ic->GO_ButtonCancel);
        break;
    }
    Run(0.5f);
    ASSERT_FALSE(PopupShown());
    if (action == kAsks) {
      EXPECT_EQ(ListOf(c).size(), 2u) << "cancel keeps every item";
      EXPECT_EQ(TaggedShown(c), 2u);
    }
  }
}

TEST_F(ResetDelete, ADeletedSlotComesBackAtTheNextItemsCataloguePosition) {
  Wear(category::Tops, 1);
  gc->GO_Shirt->SetLocalPosition(80, -60);
  gc->OnClickDelete();
  ASSERT_FALSE(Shown(gc->GO_Shirt));
  gc->OnClickItem(2);
  EXPECT_TRUE(Shown(gc->GO_Shirt));
  EXPECT_FLOAT_EQ(gc->GO_Shirt->localPosition().x, static_cast<float>(Entry(category::Tops, 2).iXPosition));
  EXPECT_FLOAT_EQ(gc->GO_Shirt->localPosition().y, static_cast<float>(Entry(category::Tops, 2).iYPosition));
}

TEST_F(ResetDelete, DeleteAllRemovesOnlyTheCurrentKindOnceThePopupHasClosed) {
  for (int k : kMultiKinds) {
    SCOPED_TRACE("category " + std::to_string(k));
    for (int c : kMultiKinds) Place(c, 2);
    Select(k);
    gc->OnClickDelete();
    Press(ic->GO_ButtonDeleteAllItems);
    Step();
    EXPECT_EQ(ListOf(k).size(), 2u) << "the popup is still closing";
    Run(0.5f);
    ASSERT_FALSE(PopupShown());
    for (int c : kMultiKinds) {
      SCOPED_TRACE("kind " + std::to_string(c));
      const size_t left = c == k ? 0u : 2u;
      EXPECT_EQ(ListOf(c).size(), left);
      EXPECT_EQ(MirrorsOf(c).size(), left);
      EXPECT_EQ(TaggedShown(c), left);
    }
    gc->InitMultiItems();
    Step();
  }
}

TEST_F(ResetDelete, DeleteAllAlsoRemovesItemsThatAreNotShownJustNow) {
  Place(category::Pets, 3);
  std::vector<Handle<GameObject>> pets = ListOf(category::Pets);
  gc->GO_Pet->SetActive(false);
  gc->DeleteAllItems();
  Step();
  EXPECT_TRUE(ListOf(category::Pets).empty());
  for (const auto& pet : pets) EXPECT_FALSE(pet) << "destroyed with the others";
}

TEST_F(ResetDelete, ResetAsksFirstAndCancelKeepsTheCharacter) {
  Wear(category::Tops, 1);
  gc->OnClickMenu();
  ASSERT_TRUE(gc->bMenu);
  MarkSounds();
  gc->OnClickInit();
  EXPECT_FALSE(gc->bMenu);
  EXPECT_FALSE(Shown(gc->GO_MenuPanel));
  EXPECT_FALSE(Shown(gc->GO_SubMenu));
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), English("info_warning_reset"));
  const auto sounds = SoundsSinceMark();
  ASSERT_EQ(sounds.size(), 1u) << "only the popup's click";
  EXPECT_NE(sounds[0].find("Click"), std::string::npos);

  Press(ic->GO_ButtonCancel);
  Run(0.5f);
  EXPECT_TRUE(Shown(gc->GO_Shirt));
  EXPECT_EQ(gc->iCurrentCategory, category::Tops);
}

TEST_F(ResetDelete, ResetBringsBackTheDefaultCharacter) {
  engine->prefs().SetString("SaveData5", "kept");
  for (int c = 0; c < kSingleSlotCount; ++c) Wear(c, 3);
  Select(category::Eyes);
  gc->OnClickColorItem(2);
  gc->OnClickColor();  // the colour window open
  for (int c : {category::HairFront, category::HairBack, category::HairAdd}) {
    Select(c);
    gc->OnClickColorItem(3);
  }
  for (int c : {category::Tops, category::Shoes, category::Necklaces}) {
    Select(c);
    gc->OnClickLayer();
  }
  Select(category::Backgrounds);
  gc->OnClickBackground(4);
  for (int c : kMultiKinds) Place(c, 2);
  Select(category::Letters);
  ASSERT_TRUE(gc->bColorToggle);

  gc->OnClickInit();
  Press(ic->GO_ButtonAccept);
  Step();
  EXPECT_EQ(gc->iCurrentCategory, category::Letters) << "nothing happens while the popup closes";
  Run(0.5f);
  ASSERT_FALSE(PopupShown());

  // Category 0 is current, with its tab, grid and undo buttons.
  EXPECT_EQ(gc->iCurrentCategory, 0);
  EXPECT_EQ(UiSprite(gc->Img_Category[0]), "01");
  EXPECT_EQ(UiSprite(gc->Img_Category[category::Letters]), paths::TabSpriteName(category::Letters, false));
  EXPECT_TRUE(Shown(gc->GO_Category[0]));
  EXPECT_FALSE(Shown(gc->GO_Category[category::Letters]));
  EXPECT_EQ(gc->SR_Clothes.get(), GameController::ScrollViewOf(gc->GO_Category[0].get()));
  EXPECT_TRUE(Shown(gc->GO_ButtonUndo));
  EXPECT_TRUE(Shown(gc->GO_ButtonRedo));
  EXPECT_FALSE(gc->bUndo);
  EXPECT_FALSE(gc->bRedo);

  // The face and front hair of entry 0, every other slot empty.
  for (int c = 0; c < kSingleSlotCount; ++c) {
    SCOPED_TRACE("category " + std::to_string(c));
    GameObject* slot = gc->SlotObject(c);
    const bool worn =
        c == category::Eyebrows || c == category::Eyes || c == category::Mouth || c == category::HairFront;
    EXPECT_EQ(Shown(slot->handle()), worn);
    if (worn) {
      EXPECT_EQ(HairKey(SpriteOf(*slot)), HairKey(Entry(c, 0).sCode));
      EXPECT_EQ(slot->localScale(), (Vec3{1, 1, 0}));
    }
  }
  EXPECT_FALSE(Shown(gc->GO_HairFrontLine)) << "front hair in its own colours";

  // Colours.
  EXPECT_EQ(gc->iColorSkinIndex, 0);
  EXPECT_EQ(gc->iColorHairFrontIndex, 0);
  EXPECT_EQ(gc->iColorHairBackIndex, 0);
  EXPECT_EQ(gc->iColorHairAddIndex, 0);
  EXPECT_EQ(gc->C_Skin, SkinColor(0));
  EXPECT_EQ(gc->Img_Skin->color, SkinColor(0));
  for (const auto* hair : {&gc->GO_HairFrontBase, &gc->GO_HairBackBase, &gc->GO_HairAddBase})
    EXPECT_EQ(TintOf(*hair), Color::White());
  EXPECT_FALSE(gc->bColorToggle);
  EXPECT_FALSE(Shown(gc->GO_WindowColor));
  EXPECT_TRUE(Shown(gc->GO_ButtonColor));
  EXPECT_TRUE(Shown(gc->GO_CategoryColorSkin));
  EXPECT_FALSE(Shown(gc->GO_CategoryColorHair));
  EXPECT_EQ(gc->SR_Color.get(), GameController::ScrollViewOf(gc->GO_CategoryColorSkin.get()));

  // Layers, background, multi items, the save slots.
  EXPECT_EQ(gc->GetLayerShirt(), 1);
  EXPECT_EQ(gc->GetLayerShoes(), 0);
  EXPECT_EQ(gc->GetLayerNecklace(), 1);
  EXPECT_FALSE(Shown(gc->GO_ButtonLayer));
  EXPECT_EQ(gc->GetBackgroundIndex(), 0);
  for (int c : kMultiKinds) {
    EXPECT_TRUE(ListOf(c).empty());
    EXPECT_TRUE(MirrorsOf(c).empty());
    EXPECT_EQ(TaggedShown(c), 0u);
  }
  EXPECT_EQ(engine->prefs().GetString("SaveData5"), "kept");
  EXPECT_FALSE(gc->bMirrorToggle);
}

TEST_F(ResetDelete, ResetWithTheMirrorToggleOnGivesAFlippedDefaultFace) {
  gc->OnClickMirror();
  gc->Init();
  for (int c : {category::Eyebrows, category::Eyes, category::Mouth, category::HairFront}) {
    SCOPED_TRACE("category " + std::to_string(c));
    GameObject* slot = gc->SlotObject(c);
    EXPECT_EQ(slot->localScale(), (Vec3{-1, 1, 0}));
    EXPECT_FLOAT_EQ(slot->localPosition().x, static_cast<float>(-Entry(c, 0).iXPosition));
    EXPECT_TRUE(gc->GetMirror(c));
  }
  EXPECT_TRUE(gc->bMirrorToggle) << "the reset leaves the toggle as it was";
  EXPECT_EQ(UiSprite(gc->GO_ButtonMirror), "90");
}

}  // namespace
}  // namespace ld::testing
