// Picking items up and moving them with scripted pointer gestures on the real game screen: what a
// press picks (the topmost collider, nothing on the fixed face parts), the drawing order while
// held, the drag threshold, events staying with the item the press began on, windows that block
// presses, and the speech bubble's text entry opened by a tap.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "drag_drop_fixture.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "shell/singleton.h"

namespace ld::testing {
namespace {

class DragGesture : public DragDropTest {
 protected:
  // Moves an item clear of the ones placed at the same catalogue position.
  static void ShiftAway(GameObject& o) { o.SetLocalPosition(o.localPosition().x - 250, o.localPosition().y); }
};

TEST_F(DragGesture, APressPicksTheItemUpAndTheReleasePutsItBackInItsDrawingPlace) {
  struct Case {
    const char* what;
    std::function<GameObject&()> make;  // the item pressed; siblings are drawn after it
  };
  const Case cases[] = {
      {"pet",
       [this]() -> GameObject& {
         GameObject& first = Place(category::Pets, 0);
         ShiftAway(Place(category::Pets, 1));
         return first;
       }},
      {"letter",
       [this]() -> GameObject& {
         GameObject& first = Place(category::Letters, 0);
         ShiftAway(Place(category::Letters, 5));
         return first;
       }},
      {"top",
       [this]() -> GameObject& {
         Select(category::Tops);
         gc->OnClickItem(1);
         return *gc->GO_Shirt;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameObject& item = k.make();
    const int place = item.GetSiblingIndex();
    ASSERT_LT(place + 1, static_cast<int>(item.parent()->childCount())) << "something is drawn above it";
    const Vec3 at = item.localPosition();

    Press(item.WorldPosition());
    EXPECT_EQ(dd->held(), &item);
    EXPECT_EQ(item.GetSiblingIndex(), static_cast<int>(item.parent()->childCount()) - 1) << "drawn on top while held";
    EXPECT_EQ(gc->iItemLayout, place);
    EXPECT_TRUE(TrashShown());
    EXPECT_FALSE(TabsShown());

    Release(item.WorldPosition());
    EXPECT_EQ(dd->held(), nullptr);
    EXPECT_EQ(item.GetSiblingIndex(), place) << "back at its old drawing place";
    EXPECT_EQ(gc->iItemLayout, -1);
    EXPECT_FALSE(TrashShown());
    EXPECT_TRUE(TabsShown());
    EXPECT_TRUE(item.activeSelf());
    EXPECT_EQ(item.localPosition(), at) << "a tap does not move it";
  }
}

TEST_F(DragGesture, TheItemFollowsTheFingerOnlyOnceTheDragThresholdIsPassed) {
  GameObject& pet = Place(category::Pets, 0);
  const Vec2 start = pet.WorldPosition();
  const float z = pet.localPosition().z;
  struct Step {
    Vec2 finger;     // relative to the press
    Vec2 item;       // the item's offset from where it was, after this move
    bool dragging;
  };
  const Step steps[] = {
      {{20, 0}, {0, 0}, false},      // within the threshold: nothing moves
      {{0, -25}, {0, 0}, false},
      {{40, 0}, {0, 0}, true},       // the drag begins here; the item moves from now on
      {{90, 30}, {50, 30}, true},
      {{-60, 100}, {-100, 100}, true},   // upwards: the trash area replaces the tab row below
      {{-60, 100}, {-100, 100}, true},   // no movement, no step
  };
  Press(start);
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.finger.x) + ", " + std::to_string(s.finger.y));
    MoveTo(start + s.finger);
    EXPECT_EQ(dd->dragMoved(), s.dragging);
    EXPECT_EQ(pet.WorldPosition(), start + s.item);
    EXPECT_FLOAT_EQ(pet.localPosition().z, z) << "keeps its depth";
  }
  Release(start + steps[5].finger);
  EXPECT_EQ(pet.WorldPosition(), (start + Vec2{-100, 100})) << "stays where it was put down";
  EXPECT_FALSE(dd->dragMoved()) << "cleared on release";
}

TEST_F(DragGesture, EveryEventOfAGestureGoesToTheItemThePressBeganOn) {
  GameObject& dog = Place(category::Pets, 0);
  GameObject& star = Place(category::Decorations, 0);
  const Vec2 dog_at = dog.WorldPosition(), star_at = star.WorldPosition();
  // Press on the dog, then move across the star and beyond.
  Press(dog_at);
  MoveTo(dog_at + kDragStart);
  MoveTo(star_at + kDragStart);
  MoveTo(star_at + kDragStart + Vec2{0, -20});
  Release(star_at + kDragStart + Vec2{0, -20});
  EXPECT_EQ(dog.WorldPosition(), (star_at + Vec2{0, -20}));
  EXPECT_EQ(star.WorldPosition(), star_at) << "the item passed over is not picked up";
}

TEST_F(DragGesture, OfOverlappingItemsTheTopmostColliderIsPickedUp) {
  GameObject& lower = Place(category::Pets, 0);
  GameObject& upper = Place(category::Pets, 0);  // drawn later
  upper.SetLocalPosition(lower.localPosition().x, lower.localPosition().y);  // dragged onto the other
  ASSERT_EQ(lower.WorldPosition(), upper.WorldPosition());
  Press(upper.WorldPosition());
  EXPECT_EQ(dd->held(), &upper);
  Release(upper.WorldPosition());

  lower.SetAsLastSibling();  // now the lower one's collider comes last
  Press(lower.WorldPosition());
  EXPECT_EQ(dd->held(), &lower);
  Release(lower.WorldPosition());
}

TEST_F(DragGesture, PressesThatFindNoColliderPickNothingUp) {
  // The fixed face parts carry no collider and no pointer binding; a press on them reaches the
  // drag-and-drop input only through an item's image, whose collider may not be there.
  for (const Handle<GameObject>* part : {&gc->GO_Eye, &gc->GO_Mouth, &gc->GO_Eyebrow, &gc->GO_HairFrontBase}) {
    ASSERT_TRUE(*part && (*part)->activeInHierarchy());
    SCOPED_TRACE((*part)->name());
    Press((*part)->WorldPosition());
    EXPECT_EQ(dd->held(), nullptr);
    EXPECT_FALSE(TrashShown());
    EXPECT_TRUE(TabsShown());
    Release((*part)->WorldPosition());
  }
  GameObject& pet = Place(category::Pets, 0);
  // Inside the pet's image, outside its collider (the collider is 8 units smaller).
  const Vec2 edge = pet.WorldPosition() + Vec2{pet.size().x / 2 - 2, 0};
  ASSERT_TRUE(pet.WorldRect().Contains(edge));
  Press(edge);
  EXPECT_EQ(dd->held(), nullptr);
  EXPECT_FALSE(TrashShown());
  MoveTo(edge + Vec2{0, 80});
  Release(edge + Vec2{0, 80});
  EXPECT_EQ(pet.WorldPosition(), (edge - Vec2{pet.size().x / 2 - 2, 0})) << "nothing was held, nothing moved";
  EXPECT_TRUE(TabsShown());
}

TEST_F(DragGesture, OpenWindowsBlockPressesAndReleases) {
  GameObject& pet = Place(category::Pets, 0);
  ASSERT_NE(Singleton::instance, nullptr);
  Singleton& s = *Singleton::instance;
  struct Case {
    const char* what;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"settings", [&](bool v) { s.SetShowSettingPopup(v); }},
      {"tutorial", [&](bool v) { s.SetShowTutorialPopup(v); }},
      {"info", [&](bool v) { s.SetShowInfoPopup(v); }},
      {"save/load", [&](bool v) { gc->bSaveLoad = v; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Vec2 at = pet.WorldPosition();
    k.set(true);
    Press(at);
    EXPECT_EQ(dd->held(), nullptr);
    EXPECT_FALSE(TrashShown());
    MoveTo(at + kDragStart);
    MoveTo(at + kDragStart + Vec2{0, 60});
    Release(at + kDragStart + Vec2{0, 60});
    EXPECT_EQ(pet.WorldPosition(), at);
    EXPECT_TRUE(TabsShown());
    k.set(false);
  }
}

TEST_F(DragGesture, AWindowOpeningWhileAnItemIsHeldStillLetsTheReleasePutItDown) {
  GameObject& pet = Place(category::Pets, 0);
  HoldAt(pet.WorldPosition(), TrashCentre());
  ASSERT_TRUE(gc->bDelete) << "over the trash area";
  Singleton::instance->SetShowInfoPopup(true);
  Release(TrashCentre() + kDragStart);
  EXPECT_EQ(dd->held(), nullptr);
  EXPECT_TRUE(TabsShown()) << "the tab row does not stay hidden";
  EXPECT_FALSE(TrashShown());
  Step();
  ASSERT_EQ(Items(category::Pets).size(), 1u) << "not removed while a window is open";
  EXPECT_TRUE(Items(category::Pets)[0]);
  Singleton::instance->SetShowInfoPopup(false);
}

TEST_F(DragGesture, AnItemRemovedWhileHeldStillBringsTheTabRowBack) {
  GameObject& pet = Place(category::Pets, 0);
  HoldAt(pet.WorldPosition(), pet.WorldPosition() + Vec2{0, 100});
  ASSERT_FALSE(TabsShown());
  const Vec2 held = pet.WorldPosition();
  gc->InitMultiItems();  // destroys the pet: only where it was held is used from here on
  Step();
  Release(held);
  EXPECT_TRUE(TabsShown());
  EXPECT_FALSE(TrashShown());
  EXPECT_EQ(gc->iItemLayout, -1);
}

TEST_F(DragGesture, ADragUnderAWindowDoesNotSpoilTheNextTapOnABubble) {
  GameObject& bubble = Place(category::SpeechBubbles, 0);
  const Vec2 at = bubble.WorldPosition();
  Singleton::instance->SetShowSettingPopup(true);
  DragBy(at, at + Vec2{0, -60});
  Singleton::instance->SetShowSettingPopup(false);
  Press(at);
  Release(at);
  EXPECT_TRUE(bubble.GetComponentInChildren<InputField>(true)->focused());
}

TEST_F(DragGesture, ATapOnASpeechBubbleOpensItsTextEntryAndADragDoesNot) {
  GameObject& bubble = Place(category::SpeechBubbles, 0);
  auto* field = bubble.GetComponentInChildren<InputField>(true);
  ASSERT_NE(field, nullptr);
  const Vec2 at = bubble.WorldPosition();

  // A drag moves the bubble and leaves the field closed.
  DragBy(at, at + Vec2{0, -60});
  EXPECT_FALSE(field->enabled());
  EXPECT_FALSE(field->focused());

  // A tap opens it for typing.
  const Vec2 now = bubble.WorldPosition();
  Press(now);
  Release(now);
  EXPECT_TRUE(field->enabled());
  EXPECT_TRUE(field->focused());
  EXPECT_TRUE(field->gameObject().activeInHierarchy());
  EXPECT_EQ(engine->events().selected(), field);
  EXPECT_TRUE(engine->events().textInputWanted) << "the platform's text entry opens";

  backend.InputAt(0).text = "Hi!";
  Step();
  EXPECT_EQ(field->text(), "Hi!");
  backend.InputAt(0).editKeys = {EditKey::Enter};
  Step();
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(field->enabled()) << "typing ends: the field is disabled again";
  EXPECT_TRUE(field->gameObject().activeInHierarchy()) << "the text stays on the bubble";
  EXPECT_EQ(field->textLabel()->text(), "Hi!");

  // Pressing elsewhere also ends typing.
  Press(now);
  Release(now);
  ASSERT_TRUE(field->focused());
  GameObject& pet = Place(category::Pets, 0);
  Press(pet.WorldPosition());
  Step();
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(field->enabled());
  Release(pet.WorldPosition());
  EXPECT_EQ(engine->events().selected(), nullptr) << "a tap on a pet opens nothing";
}

}  // namespace
}  // namespace ld::testing
