// Multi items on the real game screen: placing each kind from its grid, names and depths after
// renumbering, the per-kind limit of 300 with its warning, the mirror state of new items, the
// speech bubble's text field, removing all items and rebuilding them while an outfit loads.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dressing_fixture.h"
#include "engine/physics2d/physics2d.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "messages/info_controller.h"
#include "shell/singleton.h"

namespace ld::testing {
namespace {

struct Kind {
  int category;
  const char* prefix;
  const char* tag;
  float depthBase;
  bool xNegatedWhenMirrored;
};

const Kind kKinds[] = {
    {category::Decorations, "Image_EtcFront", "EtcFront", 900, false},
    {category::Wings, "Image_EtcBack", "EtcBack", 0, true},
    {category::Pets, "Image_Pet", "Pet", 600, false},
    {category::SpeechBubbles, "Image_SpeechBubble", "SpeechBubble", 300, true},
    {category::Letters, "Image_Font", "Font", 1200, false},
};

class MultiItems : public DressingTest {
 protected:
  std::vector<GameController::ObjectRef>& Items(int c) { return *gc->MultiItemList(c); }
  std::vector<bool>& Mirrors(int c) { return *gc->MultiMirrorList(c); }
  GameObject* Container(int c) {
    const Handle<GameObject>* containers[] = {&gc->GO_EtcFront, &gc->GO_EtcBack, &gc->GO_Pet, &gc->GO_SpeechBubble,
                                              &gc->GO_Font};
    return containers[c - category::Decorations]->get();
  }
  // A grid tap on button i of multi-item category c; returns the new item (or nullptr).
  GameObject* Place(int c, int i = 0) {
    Select(c);
    size_t before = Items(c).size();
    gc->OnClickMultiItems(i);
    return Items(c).size() > before ? Items(c).back().get() : nullptr;
  }
  int Count(const std::string& clip_part) const {
    int n = 0;
    for (const auto& c : backend.PlayedClips())
      n += c.find(clip_part) != std::string::npos;
    return n;
  }
  static InputField* FieldOf(GameObject& bubble) { return bubble.GetComponentInChildren<InputField>(true); }
};

TEST_F(MultiItems, EachKindPlacesANewDressedItemUnderItsContainer) {
  // The catalogue spots themselves: here no face and no banner to keep clear (new items move
  // away from those in multi_item_placement_test.cpp).
  gc->GO_FaceArea->SetActive(false);
  gc->HideBanner();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.prefix);
    const int button = 1;
    const int entry = k.category == category::SpeechBubbles ? 2 * button : button;
    const Contents& e = Entry(k.category, entry);
    Select(k.category);
    const int clicks = Count("Click");
    GameObject* first = Place(k.category, button);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Count("Click"), clicks + 1) << "one click sound";
    GameObject* second = Place(k.category, button);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    EXPECT_EQ(first->parent(), Container(k.category));
    EXPECT_EQ(first->name(), std::string(k.prefix) + "0");
    EXPECT_EQ(second->name(), std::string(k.prefix) + "1");
    EXPECT_EQ(first->tag(), k.tag);
    EXPECT_EQ(first->localPosition(), (Vec3{static_cast<float>(e.iXPosition), static_cast<float>(e.iYPosition), k.depthBase}));
    EXPECT_FLOAT_EQ(second->localPosition().z, k.depthBase + 1);
    EXPECT_EQ(first->size(), (Vec2{static_cast<float>(e.iWidth), static_cast<float>(e.iHeight)}));
    auto* box = first->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (Vec2{static_cast<float>(e.iWidthCollider), static_cast<float>(e.iHeightCollider)}));
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(SpriteOf(*first).substr(0, 5), e.sCode.substr(0, 5)) << "shows its entry's art";
    EXPECT_EQ(Mirrors(k.category), (std::vector<bool>{false, false}));
    auto* trigger = first->GetComponent<EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    for (auto kind : {PointerEventKind::PointerDown, PointerEventKind::PointerUp, PointerEventKind::BeginDrag,
                      PointerEventKind::Drag})
      EXPECT_EQ(trigger->CountOf(kind), 1) << "one binding per pointer event";
  }
  // Each kind counts its own items only.
  for (const Kind& k : kKinds) EXPECT_EQ(Items(k.category).size(), 2u) << k.prefix;
}

TEST_F(MultiItems, ASpeechBubbleDressesItsTextFieldFromTheOddEntry) {
  const int button = 2;
  const Contents& field_entry = Entry(category::SpeechBubbles, 2 * button + 1);
  GameObject* bubble = Place(category::SpeechBubbles, button);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(SpriteOf(*bubble).substr(0, 5), Entry(category::SpeechBubbles, 2 * button).sCode.substr(0, 5));
  InputField* field = FieldOf(*bubble);
  ASSERT_NE(field, nullptr);
  GameObject& fo = field->gameObject();
  EXPECT_EQ(fo.size(), (Vec2{static_cast<float>(field_entry.iWidth), static_cast<float>(field_entry.iHeight)}));
  EXPECT_FLOAT_EQ(fo.localPosition().x, static_cast<float>(field_entry.iXPosition));
  EXPECT_FLOAT_EQ(fo.localPosition().y, static_cast<float>(field_entry.iYPosition));
  EXPECT_EQ(field->textColor, HtmlColor(field_entry.sCode));
  ASSERT_NE(field->textLabel(), nullptr);
  EXPECT_EQ(field->textLabel()->color, HtmlColor(field_entry.sCode)) << "the label shows the entry's colour";
  EXPECT_FALSE(field->enabled()) << "no typing until the bubble is tapped";
  EXPECT_FALSE(field->focused());
}

// A full bubble gives a sign when it refuses more: its text shakes and the warning sounds, once
// for each refusal rather than for every repeat of a held key.
TEST_F(MultiItems, AFullSpeechBubbleRefusesMoreTypingWithTheWarningSound) {
  GameObject* bubble = Place(category::SpeechBubbles, 0);
  ASSERT_NE(bubble, nullptr);
  InputField* field = FieldOf(*bubble);
  ASSERT_NE(field, nullptr);
  field->SetEnabled(true);
  field->Focus();
  Step();
  const int warnings = Count("Warning");
  backend.InputAt(0).text = "Hello";
  Step();
  EXPECT_EQ(Count("Warning"), warnings) << "room for it all";
  backend.InputAt(0).text = std::string(400, 'w');
  Step();
  ASSERT_TRUE(field->atLimit());
  EXPECT_EQ(Count("Warning"), warnings + 1);
  const float before = field->textLabel()->gameObject().localPosition().x;
  Step(2);
  EXPECT_NE(field->textLabel()->gameObject().localPosition().x, before) << "the text shakes";
  backend.InputAt(0).text = "w";
  Step();
  EXPECT_EQ(Count("Warning"), warnings + 1) << "a held key while it shakes: no new sound";
  Step(40);
  EXPECT_FLOAT_EQ(field->textLabel()->gameObject().localPosition().x, 0) << "the shake ends";
  backend.InputAt(0).text = "w";
  Step();
  EXPECT_EQ(Count("Warning"), warnings + 2) << "a new refusal later sounds again";
}

TEST_F(MultiItems, TheLimitCountsEachKindAndWarnsWithoutAddingOrClicking) {
  for (int i = 0; i < gc->GetMaxItemCount() - 1; ++i) ASSERT_NE(Place(category::Pets, i % 3), nullptr);
  ASSERT_EQ(Items(category::Pets).size(), 299u);
  ASSERT_NE(Place(category::Pets), nullptr) << "the 300th pet is placed";
  EXPECT_EQ(Items(category::Pets).back()->name(), "Image_Pet299");
  EXPECT_FLOAT_EQ(Items(category::Pets).back()->localPosition().z, 600 + 299);

  const int clicks = Count("Click"), warnings = Count("Warning");
  const size_t pets_in_scene = scene().FindAllWithTag("Pet").size();
  EXPECT_EQ(Place(category::Pets), nullptr) << "the 301st pet is refused";
  EXPECT_EQ(Items(category::Pets).size(), 300u);
  EXPECT_EQ(Mirrors(category::Pets).size(), 300u);
  EXPECT_EQ(scene().FindAllWithTag("Pet").size(), pets_in_scene) << "no object made";
  EXPECT_EQ(Count("Click"), clicks) << "no click sound on the refusal";
  EXPECT_EQ(Count("Warning"), warnings + 1) << "the popup's warning sound";
  ASSERT_NE(Singleton::instance, nullptr);
  EXPECT_TRUE(Singleton::instance->GetShowInfoPopup());
  EXPECT_TRUE(Shown(gc->GO_WindowInfo));
  ASSERT_TRUE(gc->IC_Info && gc->IC_Info->Txt_Info);
  EXPECT_NE(gc->IC_Info->Txt_Info->text().find("300"), std::string::npos) << gc->IC_Info->Txt_Info->text();

  // Letters and bubbles have limits of their own.
  EXPECT_NE(Place(category::Letters), nullptr);
  EXPECT_NE(Place(category::SpeechBubbles), nullptr);
}

TEST_F(MultiItems, TheMirrorToggleFlipsTheNextItemAndMovesOnlyWingsAndBubbles) {
  // The catalogue spots themselves: here no face and no banner to keep clear (new items move
  // away from those in multi_item_placement_test.cpp).
  gc->GO_FaceArea->SetActive(false);
  gc->HideBanner();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.prefix);
    const int button = 1;
    const Contents& e = Entry(k.category, k.category == category::SpeechBubbles ? 2 * button : button);
    gc->bMirrorToggle = true;
    GameObject* flipped = Place(k.category, button);
    ASSERT_TRUE(flipped);
    const float x = static_cast<float>(e.iXPosition);
    EXPECT_FLOAT_EQ(flipped->localPosition().x, k.xNegatedWhenMirrored ? -x : x);
    EXPECT_EQ(flipped->localScale(), (Vec3{-1, 1, 0}));
    // Dragged aside, so that the next one is not a repeat landing on it.
    flipped->SetLocalPosition(flipped->localPosition() + Vec3{0, -300, 0});
    gc->bMirrorToggle = false;
    GameObject* plain = Place(k.category, button);
    ASSERT_TRUE(plain);
    EXPECT_FLOAT_EQ(plain->localPosition().x, x);
    EXPECT_EQ(plain->localScale(), (Vec3{1, 1, 0}));
    EXPECT_EQ(Mirrors(k.category), (std::vector<bool>{true, false}));
  }
  EXPECT_TRUE(gc->GetListMEtcFront(0));
  EXPECT_FALSE(gc->GetListMEtcBack(1));
  EXPECT_TRUE(gc->GetListMPet(0));
  EXPECT_TRUE(gc->GetListMSpeechBubble(0));
  EXPECT_TRUE(gc->GetListMFont(0));
  for (int bad : {-1, 2, 300}) EXPECT_FALSE(gc->GetListMPet(bad)) << "index " << bad;
}

TEST_F(MultiItems, AMirroredBubbleShowsItsTextTheRightWayRound) {
  gc->bMirrorToggle = true;
  GameObject* bubble = Place(category::SpeechBubbles, 0);
  ASSERT_NE(bubble, nullptr);
  InputField* field = FieldOf(*bubble);
  ASSERT_NE(field, nullptr);
  EXPECT_FLOAT_EQ(bubble->WorldScale().x, -1);
  EXPECT_FLOAT_EQ(field->gameObject().WorldScale().x, 1) << "the field's flip undoes the bubble's";
}

TEST_F(MultiItems, RenumberingTouchesOnlyTheCurrentCategory) {
  for (int i = 0; i < 3; ++i) Place(category::Pets);
  for (int i = 0; i < 2; ++i) Place(category::Letters);
  // A gap in the pets, as a drop on the trash leaves it while letters are current.
  Engine::Get().Destroy(*Items(category::Pets)[1]);
  Items(category::Pets).erase(Items(category::Pets).begin() + 1);
  Mirrors(category::Pets).erase(Mirrors(category::Pets).begin() + 1);

  gc->ChangeItemsName();  // letters are current
  EXPECT_EQ(Items(category::Pets)[1]->name(), "Image_Pet2");
  EXPECT_EQ(gc->V_ClothesPosition.z, 1200 + 1) << "the last letter's position stays";

  gc->LoadChangeItemsName(category::Pets);
  EXPECT_EQ(Items(category::Pets)[0]->name(), "Image_Pet0");
  EXPECT_EQ(Items(category::Pets)[1]->name(), "Image_Pet1");
  EXPECT_FLOAT_EQ(Items(category::Pets)[1]->localPosition().z, 601);
  EXPECT_FLOAT_EQ(gc->V_ClothesPosition.z, 601);

  const Vec3 kept = gc->V_ClothesPosition;
  for (int c : {-1, category::Glasses, category::Backgrounds, 99}) {
    gc->LoadChangeItemsName(c);
    EXPECT_EQ(gc->V_ClothesPosition, kept) << "category " << c;
  }
}

TEST_F(MultiItems, InitMultiItemsRemovesEveryItemOfEveryKind) {
  for (const Kind& k : kKinds) {
    Place(k.category);
    Place(k.category);
  }
  GameObject* hidden = Items(category::Pets)[0].get();
  hidden->SetActive(false);
  std::vector<Handle<GameObject>> all;
  for (const Kind& k : kKinds)
    for (auto& h : Items(k.category)) all.push_back(h);

  gc->InitMultiItems();
  for (const Kind& k : kKinds) {
    EXPECT_TRUE(Items(k.category).empty()) << k.prefix;
    EXPECT_TRUE(Mirrors(k.category).empty()) << k.prefix;
    EXPECT_TRUE(scene().FindAllWithTag(k.tag).empty()) << k.prefix;
  }
  Step();
  for (auto& h : all) EXPECT_FALSE(h) << "destroyed at the end of the frame, hidden ones too";
  EXPECT_NE(Place(category::Pets), nullptr);
  EXPECT_EQ(Items(category::Pets)[0]->name(), "Image_Pet0") << "numbering starts again";
}

TEST_F(MultiItems, LoadingRebuildsItemsWithTheirFlagsPositionsAndTexts) {
  struct Stored {
    int category;
    int index;
    int x, y;
    bool mirrored;
    std::string text;
  };
  const std::vector<Stored> stored = {
      {category::Decorations, 2, -30, 40, false, ""},   {category::Wings, 1, 12, -8, true, ""},
      {category::Pets, 0, 100, -200, true, ""},         {category::Pets, 2, -100, -210, false, ""},
      {category::SpeechBubbles, 2, 50, 300, true, "Hello!"}, {category::SpeechBubbles, 0, -50, 280, false, "Lumeo"},
      {category::Letters, 3, -170, 330, false, ""},
  };
  Place(category::Pets);  // something to replace
  gc->InitMultiItems();
  for (const Stored& s : stored) {
    switch (s.category) {
      case category::Decorations: gc->AddListMEtcFront(s.mirrored); break;
      case category::Wings: gc->AddListMEtcBack(s.mirrored); break;
      case category::Pets: gc->AddListMPet(s.mirrored); break;
      case category::SpeechBubbles: gc->AddListMSpeechBubble(s.mirrored); break;
      default: gc->AddListMFont(s.mirrored); break;
    }
    gc->LoadMultiItems(s.category, s.index, s.x, s.y, s.text);
  }
  for (const Kind& k : kKinds) gc->LoadChangeItemsName(k.category);

  std::map<int, int> seen;
  for (const Stored& s : stored) {
    const int i = seen[s.category]++;
    const Kind& k = kKinds[s.category - category::Decorations];
    SCOPED_TRACE(std::string(k.prefix) + std::to_string(i));
    ASSERT_LT(static_cast<size_t>(i), Items(s.category).size());
    GameObject& o = *Items(s.category)[static_cast<size_t>(i)];
    EXPECT_EQ(o.name(), std::string(k.prefix) + std::to_string(i));
    EXPECT_EQ(o.localPosition(), (Vec3{static_cast<float>(s.x), static_cast<float>(s.y), k.depthBase + i}));
    EXPECT_FLOAT_EQ(o.localScale().x, s.mirrored ? -1.f : 1.f);
    EXPECT_EQ(Mirrors(s.category)[static_cast<size_t>(i)], s.mirrored);
    EXPECT_EQ(SpriteOf(o).substr(0, 5), Entry(s.category, s.index).sCode.substr(0, 5));
    EXPECT_EQ(o.parent(), Container(s.category));
    if (s.category == category::SpeechBubbles) {
      InputField* field = FieldOf(o);
      ASSERT_NE(field, nullptr);
      const Contents& fe = Entry(s.category, s.index + 1);
      EXPECT_EQ(field->text(), s.text);
      EXPECT_TRUE(field->gameObject().activeInHierarchy()) << "the stored text is visible";
      EXPECT_FALSE(field->enabled());
      ASSERT_NE(field->textLabel(), nullptr);
      EXPECT_EQ(field->textLabel()->text(), s.text);
      EXPECT_EQ(field->textLabel()->color, HtmlColor(fe.sCode));
      EXPECT_FLOAT_EQ(field->gameObject().WorldScale().x, 1);
      EXPECT_EQ(field->gameObject().size(), (Vec2{static_cast<float>(fe.iWidth), static_cast<float>(fe.iHeight)}));
    }
  }
  for (const Kind& k : kKinds) EXPECT_EQ(Items(k.category).size(), Mirrors(k.category).size()) << k.prefix;
  EXPECT_EQ(gc->GetListPet().size(), 2u);
  EXPECT_EQ(gc->GetListSpeechBubble().size(), 2u);
}

}  // namespace
}  // namespace ld::testing
