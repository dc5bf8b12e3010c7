// Surprise me: the dice's outfits over many seeded rolls (locks kept, nothing covering anything
// else, one hair colour), the same outfit from the same seed, the roll on the real screen with its
// sound, animation and outfit-wide undo and redo, and the locks set by a long press and kept in
// the preferences.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "catalogue/naming.h"
#include "engine/ui/button.h"
#include "game/dressing_fixture.h"
#include "game/surprise.h"

namespace ld::testing {
namespace {

class Surprise : public DressingTest {
 protected:
  OutfitRecorder& Recorder() { return *dynamic_cast<OutfitRecorder*>(gc->SL_Controller.get()); }
  SurpriseChoices Choices() {
    SurpriseChoices c;
    c.data = gc->LD_Data;
    c.buttons = LoadCategoryItemCount(engine->resources())->iItemCount;
    return c;
  }
  void Press(const Handle<GameObject>& button) {
    ASSERT_TRUE(button && button->activeInHierarchy()) << "the button is not shown";
    button->GetComponent<Button>()->Click();
  }
  // Holds a finger still on an object for `seconds`, then lifts it.
  void Hold(const GameObject& o, float seconds) {
    const Vec2 at = o.WorldPosition();
    backend.Press(at);
    Step(1 + static_cast<int>(seconds * 60));
    backend.Release(at);
    Step(2);
  }
};

// Which fields of a record belong to each lock place: the single slots, the multi-item kinds,
// the background and the skin.
struct Kept {
  int place;
  std::function<bool(const SaveData&, const SaveData&)> same;
};

#define LD_SAME_SLOT(Name) \
  [](const SaveData& p, const SaveData& q) { return p.s##Name == q.s##Name && p.i##Name##X == q.i##Name##X && p.i##Name##Y == q.i##Name##Y && p.bM##Name == q.bM##Name; }
#define LD_SAME_KIND(Name) \
  [](const SaveData& p, const SaveData& q) { return p.iCount##Name == q.iCount##Name && p.s##Name == q.s##Name && p.i##Name##X == q.i##Name##X && p.i##Name##Y == q.i##Name##Y; }
const Kept kKept[] = {
    {category::Eyebrows, LD_SAME_SLOT(Eyebrow)},
    {category::Eyes, LD_SAME_SLOT(Eye)},
    {category::Mouth, LD_SAME_SLOT(Mouth)},
    {category::FaceAdornment, LD_SAME_SLOT(FaceAdorment)},
    {category::HairFront, [](const SaveData& a, const SaveData& b) { return LD_SAME_SLOT(HairFront)(a, b) && a.iColorHairFrontIndex == b.iColorHairFrontIndex; }},
    {category::HairBack, [](const SaveData& a, const SaveData& b) { return LD_SAME_SLOT(HairBack)(a, b) && a.iColorHairBackIndex == b.iColorHairBackIndex; }},
    {category::HairAdd, [](const SaveData& a, const SaveData& b) { return LD_SAME_SLOT(HairAdd)(a, b) && a.iColorHairAddIndex == b.iColorHairAddIndex; }},
    {category::Tops, LD_SAME_SLOT(Shirt)},
    {category::LowerA, LD_SAME_SLOT(Pants)},
    {category::LowerB, LD_SAME_SLOT(Pants)},
    {category::Coats, LD_SAME_SLOT(Pose)},
    {category::Socks, LD_SAME_SLOT(Socks)},
    {category::Shoes, LD_SAME_SLOT(Shoes)},
    {category::Necklaces, LD_SAME_SLOT(AccNecklace)},
    {category::Earrings, LD_SAME_SLOT(AccEarring)},
    {category::Bags, LD_SAME_SLOT(AccBag)},
    {category::Hairbands, LD_SAME_SLOT(AccHairband)},
    {category::Glasses, LD_SAME_SLOT(AccGlass)},
    {category::Decorations, LD_SAME_KIND(EtcFront)},
    {category::Wings, LD_SAME_KIND(EtcBack)},
    {category::Pets, LD_SAME_KIND(Pet)},
    {category::SpeechBubbles, [](const SaveData& a, const SaveData& b) { return LD_SAME_KIND(SpeechBubble)(a, b) && a.sSpeechBubbleText == b.sSpeechBubbleText; }},
    {category::Letters, LD_SAME_KIND(Font)},
    {category::Backgrounds, [](const SaveData& a, const SaveData& b) { return a.iBackgroundIndex == b.iBackgroundIndex; }},
    {kSkinLock, [](const SaveData& a, const SaveData& b) { return a.iColorSkinIndex == b.iColorSkinIndex; }},
};
#undef LD_SAME_SLOT
#undef LD_SAME_KIND

TEST_F(Surprise, ThousandSeededRollsKeepEveryLockAndDressTheDollSensibly) {
  const SurpriseChoices choices = Choices();
  std::mt19937 rng(20261226);
  std::mt19937 pick_locks(7);
  // A start with something in every kind, so that a kept kind has something to keep.
  SaveData worn = Recorder().RecordOutfit();
  worn.iCountSpeechBubble = 1;
  worn.sSpeechBubble[0] = Entry(category::SpeechBubbles, 0).sCode;
  worn.sSpeechBubbleText[0] = "hi";
  int dresses = 0, pets = 0, stickers = 0, skins = 0;
  std::set<int> backgrounds;
  for (int roll = 0; roll < 1000; ++roll) {
    SCOPED_TRACE("roll " + std::to_string(roll));
    SurpriseLocks locks;
    for (int p = 0; p < kSurpriseLockCount; ++p) locks[static_cast<size_t>(p)] = pick_locks() % 4 == 0;
    if (roll % 10 == 0) locks = DefaultSurpriseLocks();
    const SaveData next = RollSurprise(worn, locks, choices, rng);

    for (const Kept& k : kKept) {
      const bool lower_lock = (k.place == category::LowerA || k.place == category::LowerB) &&
                              (locks[category::LowerA] || locks[category::LowerB]);
      if (locks[static_cast<size_t>(k.place)] || lower_lock) {
        EXPECT_TRUE(k.same(worn, next)) << "lock " << k.place;
      }
    }
    skins += next.iColorSkinIndex != worn.iColorSkinIndex;

    // A dress goes without a top; the face is always there.
    const bool dress = !IsNone(next.sPants) && next.sPants->front() == 'J' &&
                       choices.CoversChest(category::LowerB, Data(category::LowerB).IndexOfCode(*next.sPants));
    const bool dungarees = !IsNone(next.sPants) && next.sPants->front() == 'I' &&
                           choices.CoversChest(category::LowerA, Data(category::LowerA).IndexOfCode(*next.sPants));
    if (!locks[category::Tops]) {
      EXPECT_EQ(next.iLayerShirt, dungarees ? 0 : 1) << "the bib of dungarees shows over the top";
    }
    if (dress && !locks[category::Tops]) {
      EXPECT_TRUE(IsNone(next.sShirt)) << *next.sPants << " under " << next.sShirt.value_or("");
    }
    dresses += dress;
    for (const auto* f : {&next.sEyebrow, &next.sEye, &next.sMouth, &next.sHairFront}) EXPECT_FALSE(IsNone(*f));
    // One hair colour for every hair part that was rolled.
    if (!locks[category::HairFront] && !locks[category::HairBack] && !locks[category::HairAdd]) {
      EXPECT_EQ(next.iColorHairBackIndex, next.iColorHairFrontIndex);
      EXPECT_EQ(next.iColorHairAddIndex, next.iColorHairFrontIndex);
      EXPECT_GT(next.iColorHairFrontIndex, 0);
    }
    // A few stickers or one pet, never both, when both kinds were free.
    if (!locks[category::Decorations] && !locks[category::Pets]) {
      EXPECT_FALSE(next.iCountEtcFront > 0 && next.iCountPet > 0);
      EXPECT_LE(next.iCountEtcFront, 3);
      EXPECT_LE(next.iCountPet, 1);
    }
    if (!locks[category::SpeechBubbles]) {
      EXPECT_EQ(next.iCountSpeechBubble, 0);
    }
    int accessories = 0;
    for (const auto* f : {&next.sAccNecklace, &next.sAccEarring, &next.sAccBag, &next.sAccHairband, &next.sAccGlass})
      accessories += !IsNone(*f);
    const int kept = locks[category::Necklaces] + locks[category::Earrings] + locks[category::Bags] +
                     locks[category::Hairbands] + locks[category::Glasses];
    EXPECT_LE(accessories, 2 + kept);
    pets += next.iCountPet > 0;
    stickers += next.iCountEtcFront > 0;
    backgrounds.insert(next.iBackgroundIndex);
    worn = next;
  }
  // The dice does use its choices.
  EXPECT_GT(dresses, 20);
  EXPECT_GT(pets, 20);
  EXPECT_GT(stickers, 20);
  EXPECT_GT(skins, 20);
  EXPECT_GT(backgrounds.size(), 5u);
}

TEST_F(Surprise, TheSameSeedRollsTheSameOutfits) {
  const SurpriseChoices choices = Choices();
  const SaveData worn = Recorder().RecordOutfit();
  std::mt19937 a(42), b(42), c(43);
  const SaveData first = RollSurprise(worn, DefaultSurpriseLocks(), choices, a);
  EXPECT_EQ(first, RollSurprise(worn, DefaultSurpriseLocks(), choices, b));
  EXPECT_EQ(RollSurprise(first, DefaultSurpriseLocks(), choices, a), RollSurprise(first, DefaultSurpriseLocks(), choices, b));
  EXPECT_NE(first, RollSurprise(worn, DefaultSurpriseLocks(), choices, c));
}

TEST_F(Surprise, ARollOnScreenIsUndoneAndRedoneAsOneOutfitStep) {
  Wear(category::Tops, 3);
  gc->OnClickItem(4);  // a single-slot step is waiting
  const SaveData before = Recorder().RecordOutfit();
  const size_t sounds = backend.PlayedClips().size();

  gc->SeedSurprise(5);
  Press(gc->GO_ButtonSurprise);
  const SaveData rolled = Recorder().RecordOutfit();
  EXPECT_NE(rolled, before);
  EXPECT_EQ(backend.PlayedClips().back(), "Dice");
  EXPECT_EQ(backend.PlayedClips().size(), sounds + 1);
  EXPECT_NE(gc->GO_ButtonSurprise->localScale().x, 1.f) << "the dice jumps";
  Step(30);
  EXPECT_FLOAT_EQ(gc->GO_ButtonSurprise->localScale().x, 1.f) << "and settles";
  EXPECT_EQ(WithoutCloneSuffix(SpriteOf(gc->GO_ButtonUndo)), "95");

  Press(gc->GO_ButtonUndo);
  EXPECT_EQ(Recorder().RecordOutfit(), before) << "every slot, colour, background and item back";
  EXPECT_EQ(WithoutCloneSuffix(SpriteOf(gc->GO_ButtonUndo)), "94");
  EXPECT_EQ(WithoutCloneSuffix(SpriteOf(gc->GO_ButtonRedo)), "97");
  Press(gc->GO_ButtonRedo);
  EXPECT_EQ(Recorder().RecordOutfit(), rolled);
  Press(gc->GO_ButtonUndo);
  EXPECT_EQ(Recorder().RecordOutfit(), before);

  // The next item tap forgets it, as it forgets a single step's redo.
  Press(gc->GO_ButtonRedo);
  gc->OnClickItem(5);
  Press(gc->GO_ButtonUndo);  // the single step of that tap
  EXPECT_NE(Recorder().RecordOutfit(), before);
  EXPECT_FALSE(gc->HasSurpriseStep());
}

TEST_F(Surprise, ACategorySwitchForgetsTheRollAndItsButtonsGoWhereTheyDoNotBelong) {
  Select(category::Backgrounds);
  EXPECT_FALSE(gc->GO_ButtonUndo->activeSelf());
  const SaveData before = Recorder().RecordOutfit();
  Press(gc->GO_ButtonSurprise);
  ASSERT_TRUE(gc->GO_ButtonUndo->activeSelf()) << "a roll can be undone from any tab";
  Press(gc->GO_ButtonUndo);
  EXPECT_EQ(Recorder().RecordOutfit(), before);

  Press(gc->GO_ButtonSurprise);
  gc->OnClickBackground(1);  // an item tap
  EXPECT_FALSE(gc->HasSurpriseStep());
  EXPECT_FALSE(gc->GO_ButtonUndo->activeSelf());

  Press(gc->GO_ButtonSurprise);
  Select(category::Tops);
  EXPECT_FALSE(gc->HasSurpriseStep());
  EXPECT_EQ(WithoutCloneSuffix(SpriteOf(gc->GO_ButtonUndo)), "94");
}

TEST_F(Surprise, ALongPressOnATabLocksItAndTheLocksAreKept) {
  GameObject& tab = gc->Img_Category[category::Mouth]->gameObject();
  EXPECT_FALSE(gc->GO_TabLock[category::Mouth]->activeSelf());
  EXPECT_TRUE(gc->IsLocked(kSkinLock)) << "the skin tone is kept unless the child asks";
  EXPECT_TRUE(gc->GO_SkinLock->activeSelf());

  Hold(tab, 0.8f);
  EXPECT_TRUE(gc->IsLocked(category::Mouth));
  EXPECT_TRUE(gc->GO_TabLock[category::Mouth]->activeSelf());
  EXPECT_EQ(gc->iCurrentCategory, 0) << "the long press is no tap";
  // A short press still opens the tab.
  TapOn(tab);
  EXPECT_EQ(gc->iCurrentCategory, category::Mouth);
  Wear(category::Mouth, 6);
  const SaveData before = Recorder().RecordOutfit();
  for (int k = 0; k < 5; ++k) {
    Press(gc->GO_ButtonSurprise);
    EXPECT_EQ(Recorder().RecordOutfit().sMouth, before.sMouth);
  }

  // The colour button's long press unlocks the skin; the screen opened again shows both.
  Select(category::Eyebrows);
  Hold(*gc->GO_ButtonColor, 0.8f);
  EXPECT_FALSE(gc->IsLocked(kSkinLock));
  EXPECT_FALSE(gc->GO_WindowColor->activeSelf()) << "the long press does not open the colours";
  Open();
  EXPECT_TRUE(gc->IsLocked(category::Mouth));
  EXPECT_FALSE(gc->IsLocked(kSkinLock));
  EXPECT_TRUE(gc->GO_TabLock[category::Mouth]->activeSelf());
  EXPECT_FALSE(gc->GO_SkinLock->activeSelf());
}

TEST(SurpriseLocksText, StoredFormAndItsFaults) {
  SurpriseLocks locks;
  locks.set(3).set(kSkinLock);
  EXPECT_EQ(LocksFromText(LocksText(locks)), locks);
  for (const std::string& bad : {std::string(), std::string("0101"), std::string(kSurpriseLockCount, '2'), std::string(kSurpriseLockCount + 1, '1')})
    EXPECT_EQ(LocksFromText(bad), DefaultSurpriseLocks()) << bad;
}

}  // namespace
}  // namespace ld::testing
