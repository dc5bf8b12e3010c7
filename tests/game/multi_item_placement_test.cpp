// Where new multi items appear on the real game screen: never over the doll's eyes, brows or
// mouth, inside the screen and clear of its controls; a repeated tap does not land exactly on
// the item before; wings (drawn behind the doll) and items whose catalogue spot hides nothing
// keep that spot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dressing_fixture.h"

namespace ld::testing {
namespace {

class Placement : public DressingTest {
 protected:
  GameObject* Place(int c, int i) {
    Select(c);
    auto& items = *gc->MultiItemList(c);
    const size_t before = items.size();
    gc->OnClickMultiItems(i);
    return items.size() > before ? items.back().get() : nullptr;
  }
  static float Top(const Rect& r) { return r.center.y + std::abs(r.size.y) / 2; }
  static int EntryOf(int c, int button) { return c == category::SpeechBubbles ? 2 * button : button; }
  std::vector<Rect> FaceFeatures() const {
    std::vector<Rect> out;
    for (const auto* part : {&gc->GO_Eye, &gc->GO_Eyebrow, &gc->GO_Mouth})
      if (*part && (*part)->activeInHierarchy()) out.push_back((*part)->WorldRect());
    return out;
  }
  // What is wrong with where `item` is, or "" when nothing is.
  std::string Trouble(const GameObject& item) const {
    const Rect r = item.WorldRect();
    const float half_w = std::abs(r.size.x) / 2, half_h = std::abs(r.size.y) / 2;
    std::string out;
    for (const Rect& f : FaceFeatures())
      if (r.Overlaps(f)) out += " hides the face;";
    if (r.center.x - half_w < -360 || r.center.x + half_w > 360 || r.center.y - half_h < -640 ||
        r.center.y + half_h > 640)
      out += " leaves the screen;";
    const Rect tabs = gc->GO_MenuCategory->WorldRect();
    if (r.center.y - half_h < tabs.center.y + tabs.size.y / 2) out += " reaches the tab row;";
    for (const auto* b : {&gc->GO_ButtonMenu, &gc->GO_ButtonMirror, &gc->GO_ButtonUndo, &gc->GO_ButtonRedo,
                          &gc->GO_ButtonColor, &gc->GO_ButtonLayer, &gc->GO_ButtonDelete, &gc->GO_ButtonToggle})
      if ((*b)->activeInHierarchy() && r.Overlaps((*b)->WorldRect())) out += " lies under " + (*b)->name() + ";";
    return out;
  }
};

TEST_F(Placement, EveryNewItemInFrontOfTheDollLeavesTheFaceAndTheControlsFree) {
  ASSERT_FALSE(FaceFeatures().empty());
  for (int c : {category::Decorations, category::Pets, category::SpeechBubbles, category::Letters}) {
    const int buttons = static_cast<int>(Data(c).Llist.size()) / (c == category::SpeechBubbles ? 2 : 1);
    for (bool mirrored : {false, true}) {
      gc->bMirrorToggle = mirrored;
      for (int i = 0; i < buttons; ++i) {
        SCOPED_TRACE("category " + std::to_string(c) + " button " + std::to_string(i) + (mirrored ? " mirrored" : ""));
        GameObject* item = Place(c, i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Trouble(*item), "");
        EXPECT_EQ(gc->V_ClothesPosition.x, item->localPosition().x) << "the working position follows the item";
        EXPECT_EQ(gc->V_ClothesPosition.y, item->localPosition().y);
        gc->RemoveMultiItems(c);  // each tap on an empty screen
      }
    }
  }
}

TEST_F(Placement, RepeatedTapsStaggerTheirItemsInsteadOfStackingThem) {
  for (int c : {category::Decorations, category::Pets, category::SpeechBubbles, category::Letters}) {
    SCOPED_TRACE("category " + std::to_string(c));
    std::vector<GameObject*> placed;
    for (int n = 0; n < 8; ++n) {
      GameObject* item = Place(c, 0);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(Trouble(*item), "") << "repeat " << n;
      for (GameObject* before : placed) {
        const Vec3 a = item->localPosition(), b = before->localPosition();
        // Sideways or up and down, at least a quarter of the item's size.
        EXPECT_TRUE(std::abs(a.x - b.x) >= item->size().x / 4 || std::abs(a.y - b.y) >= item->size().y / 4)
            << "repeat " << n << " lands on an earlier one";
      }
      placed.push_back(item);
    }
  }
}

TEST_F(Placement, LettersTappedOneAfterAnotherReadInOrder) {
  // Each letter goes right of the one before or starts a lower line, never back to the left on
  // the same line, so a word reads as it was tapped.
  GameObject* before = nullptr;
  for (int i = 0; i < 10; ++i) {
    GameObject* letter = Place(category::Letters, i % 5);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(Trouble(*letter), "") << "letter " << i;
    if (before) {
      const Vec3 a = letter->localPosition(), b = before->localPosition();
      const bool right = std::abs(a.y - b.y) < letter->size().y / 2 && a.x > b.x;
      const bool lower_line = a.y <= b.y - letter->size().y / 2;
      EXPECT_TRUE(right || lower_line) << "letter " << i << " at " << a.x << "," << a.y << " after " << b.x << "," << b.y;
    }
    before = letter;
  }
}

TEST_F(Placement, AnItemDroppedUnderAControlOrOffTheScreenComesBackIntoView) {
  GameObject* pet = Place(category::Pets, 0);
  ASSERT_NE(pet, nullptr);
  const Vec2 container = pet->parent()->WorldPosition();
  struct Drop {
    const char* where;
    Vec2 world;
  };
  const Vec2 trash_button = gc->GO_ButtonDelete->WorldPosition();
  for (const Drop& d : {Drop{"on the trash button", trash_button}, Drop{"off the right edge", {430, 0}},
                        Drop{"over the tab row", {0, gc->GO_MenuCategory->WorldPosition().y}}}) {
    SCOPED_TRACE(d.where);
    gc->DragBegin(*pet);
    pet->SetLocalPosition(d.world.x - container.x, d.world.y - container.y);
    gc->DragEnd(*pet, false);
    const Rect r = pet->WorldRect();
    const Rect middle{r.center, {std::abs(r.size.x) / 2, std::abs(r.size.y) / 2}};
    EXPECT_FALSE(middle.Overlaps(gc->GO_ButtonDelete->WorldRect()));
    EXPECT_LE(std::abs(r.center.x) + middle.size.x / 2, 360.f);
    EXPECT_GE(r.center.y - middle.size.y / 2, Top(gc->GO_MenuCategory->WorldRect()));
  }
  // Put down where it shows, it stays.
  gc->DragBegin(*pet);
  pet->SetLocalPosition(-container.x + 150, -container.y - 100);
  gc->DragEnd(*pet, false);
  EXPECT_EQ(pet->WorldPosition().x, 150.f);
  EXPECT_EQ(pet->WorldPosition().y, -100.f);
}

TEST_F(Placement, WingsAndItemsWhoseSpotHidesNothingKeepTheirCatalogueSpot) {
  // Wings are drawn behind the doll: every pair sits on the doll's back, repeats too.
  for (int n = 0; n < 2; ++n) {
    GameObject* wings = Place(category::Wings, 0);
    ASSERT_NE(wings, nullptr);
    const Contents& e = Entry(category::Wings, 0);
    EXPECT_EQ(wings->localPosition().x, static_cast<float>(e.iXPosition));
    EXPECT_EQ(wings->localPosition().y, static_cast<float>(e.iYPosition));
  }
  // Pets stand at the doll's feet, away from the face.
  for (int i = 0; i < static_cast<int>(Data(category::Pets).Llist.size()); ++i) {
    SCOPED_TRACE("pet " + std::to_string(i));
    GameObject* pet = Place(category::Pets, i);
    ASSERT_NE(pet, nullptr);
    const Contents& e = Entry(category::Pets, EntryOf(category::Pets, i));
    EXPECT_EQ(pet->localPosition().x, static_cast<float>(e.iXPosition));
    EXPECT_EQ(pet->localPosition().y, static_cast<float>(e.iYPosition));
    gc->RemoveMultiItems(category::Pets);
  }
}

}  // namespace
}  // namespace ld::testing
