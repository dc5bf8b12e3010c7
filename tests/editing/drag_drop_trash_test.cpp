// Dropping items on the trash area of the real game screen: the overlap decides at release,
// removed multi items leave their lists and are renumbered with the current category, removed
// slot items leave their slot empty, and the area's tint follows the held item.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drag_drop_fixture.h"
#include "engine/ui/event_system.h"

namespace ld::testing {
namespace {

class TrashArea : public DragDropTest {
 protected:
  std::vector<std::string> Names(int c) {
    std::vector<std::string> out;
    for (auto& h : Items(c)) out.push_back(h ? h->name() : "<gone>");
    return out;
  }
};

TEST_F(TrashArea, TheOverlapAtReleaseDecidesWhetherTheItemIsRemoved) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> gesture;
    bool removed;
  };
  const Case cases[] = {
      {"dragged onto the trash and released there",
       [this](GameObject& o) { DragBy(o.WorldPosition(), TrashCentre()); }, true},
      {"dragged across the trash and released above it",
       [this](GameObject& o) {
         HoldAt(o.WorldPosition(), TrashCentre());
         MoveTo(TrashCentre() + kDragStart + Vec2{0, 200});
         Release(TrashCentre() + kDragStart + Vec2{0, 200});
       },
       false},
      {"lying under the trash when pressed, released without moving",
       [this](GameObject& o) {
         MoveCentreTo(o, JustAboveTrash());
         Press(o.WorldPosition());
         Release(o.WorldPosition());
       },
       true},
      {"tapped away from the trash", [this](GameObject& o) {
         Press(o.WorldPosition());
         Release(o.WorldPosition());
       }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    gc->InitMultiItems();
    Step();
    GameObject& pet = Place(category::Pets, 0);
    Handle<GameObject> h = pet.handle();
    const int deletes = Played("Delete");
    k.gesture(pet);
    Step();
    EXPECT_EQ(static_cast<bool>(h), !k.removed);
    EXPECT_EQ(Items(category::Pets).size(), k.removed ? 0u : 1u);
    EXPECT_EQ(gc->L_MPet.size(), Items(category::Pets).size()) << "the mirror list stays parallel";
    EXPECT_EQ(Played("Delete"), deletes + (k.removed ? 1 : 0));
    EXPECT_FALSE(gc->bDelete);
    EXPECT_FALSE(TrashShown());
    EXPECT_TRUE(TabsShown());
  }
}

TEST_F(TrashArea, TheAreaTurnsRedWhileTheHeldItemLiesOverIt) {
  GameObject& pet = Place(category::Pets, 0);
  GameObject& other = Place(category::Letters, 0);
  const Vec2 above = TrashCentre() + Vec2{0, 250};
  HoldAt(pet.WorldPosition(), above);
  EXPECT_FALSE(gc->bDelete);
  // Another item lying over the area is not the held one: ignored.
  MoveCentreTo(other, TrashCentre() + Vec2{100, 0});
  Step();
  EXPECT_FALSE(gc->bDelete);

  MoveTo(TrashCentre() + kDragStart);
  EXPECT_TRUE(gc->bDelete);
  EXPECT_EQ(TrashTint(), HtmlColor("#DC3232C8"));
  MoveTo(above + kDragStart);
  EXPECT_FALSE(gc->bDelete);
  EXPECT_EQ(TrashTint(), HtmlColor("#781919C8"));
  Release(above + kDragStart);
  Step();
  EXPECT_TRUE(pet.activeSelf());
  EXPECT_EQ(Items(category::Pets).size(), 1u);
}

TEST_F(TrashArea, ARemovedItemRenumbersTheCurrentCategoryOnly) {
  struct Case {
    const char* what;
    int current;  // category current at the drop
    std::vector<std::string> names;
    std::vector<float> depths;
  };
  const Case cases[] = {
      {"pets current", category::Pets, {"Image_Pet0", "Image_Pet1"}, {600, 601}},
      {"letters current", category::Letters, {"Image_Pet0", "Image_Pet2"}, {600, 602}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    gc->InitMultiItems();
    Step();
    for (int i = 0; i < 3; ++i) Place(category::Pets, i);
    gc->L_MPet = {false, true, false};
    ASSERT_EQ(Names(category::Pets), (std::vector<std::string>{"Image_Pet0", "Image_Pet1", "Image_Pet2"}));
    GameObject& middle = *Items(category::Pets)[1];
    middle.SetLocalPosition(middle.localPosition().x - 150, middle.localPosition().y);  // clear of the others
    Select(k.current);
    DragBy(middle.WorldPosition(), TrashCentre());
    Step();
    EXPECT_EQ(Names(category::Pets), k.names);
    EXPECT_EQ(gc->L_MPet, (std::vector<bool>{false, false})) << "the removed item's flag goes with it";
    for (size_t i = 0; i < k.depths.size(); ++i) EXPECT_FLOAT_EQ(Items(category::Pets)[i]->localPosition().z, k.depths[i]);
    EXPECT_EQ(scene().Find("Image_Pet1") ? 1 : 0, k.current == category::Pets ? 1 : 0);
  }
  // The gap closes when the pets are next renumbered.
  Select(category::Pets);
  gc->ChangeItemsName();
  EXPECT_EQ(Names(category::Pets), (std::vector<std::string>{"Image_Pet0", "Image_Pet1"}));
}

TEST_F(TrashArea, ARemovedSlotItemLeavesItsSlotEmptyUntilChosenAgain) {
  Select(category::Tops);
  gc->OnClickItem(1);
  GameObject& shirt = *gc->GO_Shirt;
  const Vec3 catalogue = shirt.localPosition();
  DragBy(shirt.WorldPosition(), TrashCentre());
  EXPECT_FALSE(shirt.activeSelf()) << "hidden, not destroyed";
  EXPECT_TRUE(gc->GO_Shirt);
  gc->OnClickItem(2);
  EXPECT_TRUE(shirt.activeSelf());
  const Contents& e = gc->LD_Data[category::Tops]->Llist[2];
  EXPECT_EQ(shirt.localPosition(), (Vec3{static_cast<float>(e.iXPosition), static_cast<float>(e.iYPosition), catalogue.z}));
}

TEST_F(TrashArea, AnItemWhoseArtIsMissingIsKnownByItsObject) {
  // Without art the item shows no sprite, so nothing can be read from a sprite name; the trash
  // still finds it, and the delete sound plays exactly when something is removed.
  struct Case {
    const char* what;
    std::function<GameObject&()> item;
    bool removed;
  };
  GameObject& stranger = scene().CreateObject("Stranger");
  const Case cases[] = {
      {"a shirt", [this]() -> GameObject& {
         Select(category::Tops);
         gc->OnClickItem(1);
         return *gc->GO_Shirt;
       }, true},
      {"shoes", [this]() -> GameObject& {
         Select(category::Shoes);
         gc->OnClickItem(1);
         return *gc->GO_Shoes;
       }, true},
      {"a pet", [this]() -> GameObject& { return Place(category::Pets, 0); }, true},
      {"a letter", [this]() -> GameObject& { return Place(category::Letters, 0); }, true},
      {"an object that is neither a slot nor a multi item", [&]() -> GameObject& { return stranger; }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    gc->InitMultiItems();
    Step();
    GameObject& item = k.item();
    if (auto* image = item.GetComponent<Image>()) image->sprite = nullptr;
    ASSERT_EQ(item.GetComponent<Image>() ? item.GetComponent<Image>()->spriteName() : "", "");
    const Handle<GameObject> h = item.handle();
    const size_t pets = Items(category::Pets).size(), letters = Items(category::Letters).size();
    const int deletes = Played("Delete");
    gc->DragBegin(item);
    gc->DeleteIcon(true);
    gc->DragEnd(item, false);
    Step();
    EXPECT_EQ(Played("Delete"), deletes + (k.removed ? 1 : 0));
    EXPECT_FALSE(gc->bDelete);
    if (!k.removed) {
      EXPECT_TRUE(item.activeSelf());
      continue;
    }
    const bool multi = Items(category::Pets).size() + Items(category::Letters).size() != pets + letters;
    if (multi) {
      EXPECT_FALSE(h) << "a multi item is destroyed";
      EXPECT_EQ(Items(category::Pets).size() + Items(category::Letters).size(), pets + letters - 1);
      EXPECT_EQ(gc->L_MPet.size(), Items(category::Pets).size());
      EXPECT_EQ(gc->L_MFont.size(), Items(category::Letters).size());
    } else {
      ASSERT_TRUE(h) << "a slot object is hidden, not destroyed";
      EXPECT_FALSE(item.activeSelf());
    }
  }
}

TEST_F(TrashArea, ABubbleTappedOverTheTrashIsRemovedWithoutOpeningItsTextEntry) {
  GameObject& bubble = Place(category::SpeechBubbles, 0);
  MoveCentreTo(bubble, JustAboveTrash());
  Handle<GameObject> h = bubble.handle();
  Press(JustAboveTrash());
  Release(JustAboveTrash());
  EXPECT_EQ(engine->events().selected(), nullptr);
  Step();
  EXPECT_FALSE(h);
  EXPECT_TRUE(Items(category::SpeechBubbles).empty());
}

}  // namespace
}  // namespace ld::testing
