// Wearing an item: a grid tap on a single-slot category (OnClickItem), dressing an object with a
// catalogue entry (ApplyClothes, and LoadClothes for stored positions), the pointer relays of the
// multi items, the undo record of a slot, and the small art helpers the dressing code shares.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/item_picker.h"
#include "catalogue/naming.h"
#include "engine/engine.h"
#include "engine/physics2d/physics2d.h"
#include "engine/resources/resources.h"
#include "engine/ui/animator.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

// Depth an applied object gets; the multi items keep the depth their renumbering left.
float DepthOf(int c, float current) {
  switch (c) {
    case category::HairAdd: return 7;
    case category::Tops: return 4;
    case category::LowerA:
    case category::LowerB: return 3;
    case category::Coats: return 5;
    case category::Socks: return 1;
    case category::Shoes: return 2;
    case category::Bags: return 6;
    case category::Hairbands: return 8;
    case category::Glasses: return 9;
    default: return c >= category::Decorations && c <= category::Letters ? current : 0;
  }
}

bool IsMultiItem(int c) { return c >= category::Decorations && c <= category::Letters; }

// The mirror list of a multi-item category.
std::vector<bool>* MirrorListOf(GameController& gc, int c) {
  switch (c) {
    case category::Decorations: return &gc.L_MEtcFront;
    case category::Wings: return &gc.L_MEtcBack;
    case category::Pets: return &gc.L_MPet;
    case category::SpeechBubbles: return &gc.L_MSpeechBubble;
    case category::Letters: return &gc.L_MFont;
    default: return nullptr;
  }
}

// Atlas sprites come back as copies named with "(Clone)"; the name must equal the item code.
void RemoveCloneMarks(Sprite& s) {
  constexpr std::string_view kClone = "(Clone)";
  for (auto p = s.name.find(kClone); p != std::string::npos; p = s.name.find(kClone)) s.name.erase(p, kClone.size());
}

Resources& Res() { return Engine::Get().resources(); }

}  // namespace

// --- Art helpers ---

void GameController::ShowSprite(GameObject& o, std::shared_ptr<Sprite> sprite) {
  RemoveController(o);
  if (auto* img = o.GetComponent<Image>()) img->sprite = std::move(sprite);
}

void GameController::ShowController(GameObject& o, std::shared_ptr<AnimationController> controller) {
  auto* anim = o.GetComponent<Animator>();
  if (!anim) {
    if (!controller) return;
    anim = &o.AddComponent<Animator>();
  }
  anim->SetController(std::move(controller));
}

void GameController::RemoveController(GameObject& o) {
  if (auto* anim = o.GetComponent<Animator>(); anim && anim->controller()) anim->SetController(nullptr);
}

void GameController::Tint(GameObject& o, const Color& c) {
  if (auto* img = o.GetComponent<Image>()) img->color = c;
}

std::string GameController::ShownSpriteName(const GameObject& o) {
  const auto* img = o.GetComponent<Image>();
  return img && img->sprite ? img->sprite->name : std::string();
}

bool GameController::HasController(const GameObject& o) {
  const auto* anim = o.GetComponent<Animator>();
  return anim && anim->controller();
}

const LumeoData& GameController::CatalogueOf(int c) const {
  static const LumeoData kEmpty;
  if (c < 0 || c >= kCategoryCount) return kEmpty;
  const auto& d = LD_Data[static_cast<size_t>(c)];
  return d ? *d : kEmpty;
}

// --- A tap on an item ---

void GameController::OnClickItem(int iClickedIndex) {
  if (SC_Sounds) SC_Sounds->PlayClick();
  ForgetSurpriseStep();
  const int c = iCurrentCategory;
  // The rest of its row and the next row, where a child's next tap most likely goes, decoded
  // ahead (behind what the item itself asks ahead for, such as a hair's recolourable parts).
  DecodeGridAhead(c, iClickedIndex + 1, 2 * kItemGridColumns);
  if (GameObject* slot = SlotObject(c)) {
    // Eyebrows, eyes, mouth and front hair are always worn; an empty slot leaves nothing to undo
    // and keeps the step recorded before.
    bool always_worn = c == category::Eyebrows || c == category::Eyes || c == category::Mouth || c == category::HairFront;
    if ((always_worn || slot->activeSelf()) && ShowsItemOfCurrentCategory(*slot)) RecordUndoStep(*slot);
    ApplyClothes(*slot, iClickedIndex);
  }
  bRedo = false;
  iRedo = 0;
  if (GO_ButtonRedo && SA_UI)
    if (auto* img = GO_ButtonRedo->GetComponent<Image>()) img->sprite = SA_UI->GetSprite("96");
}

void GameController::RecordUndoStep(GameObject& slot) {
  bUndo = true;
  if (GO_ButtonUndo && SA_UI)
    if (auto* img = GO_ButtonUndo->GetComponent<Image>()) img->sprite = SA_UI->GetSprite("95");
  iUndo = ShownItemIndex(slot);
  bUndoMirror = static_cast<int>(slot.localScale().x) != 1;
  const int c = iCurrentCategory;
  bool keeps_position = c == category::HairAdd || (c >= category::Tops && c <= category::Shoes) ||
                        (c >= category::Bags && c <= category::Glasses);
  if (keeps_position) V_Undo = slot.localPosition();
}

int GameController::ShownItemIndex(const GameObject& slot) const {
  std::string s = ShownSpriteName(slot);
  // A frame of animated art carries its frame digit at position 4; the code has '1' there.
  if (IsAnimatedCode(s)) s[4] = '1';
  const LumeoData& data = CatalogueOf(iCurrentCategory);
  bool hair = iCurrentCategory >= category::HairFront && iCurrentCategory <= category::HairAdd;
  if (!hair) return data.IndexOfCode(s);
  if (s.size() < 5) return 0;
  for (size_t i = 0; i < data.Llist.size(); ++i)
    if (HairKey(data.Llist[i].sCode) == HairKey(s)) return static_cast<int>(i);
  return 0;
}

// --- Dressing an object ---

void GameController::FitEntry(GameObject& obj, int c, const Contents& e) {
  V_ClothesSize = {static_cast<float>(e.iWidth), static_cast<float>(e.iHeight)};
  obj.SetSize(V_ClothesSize);
  if (c < 0 || c >= kCategoryCount || !Category(c).draggable) return;
  V_ClothesColliderSize = {static_cast<float>(e.iWidthCollider), static_cast<float>(e.iHeightCollider)};
  V_ClothesColliderOffset = {static_cast<float>(e.iOffsetX), static_cast<float>(e.iOffsetY)};
  if (auto* box = obj.GetComponent<BoxCollider>()) {
    box->size = V_ClothesColliderSize;
    box->offset = V_ClothesColliderOffset;
  }
}

void GameController::ApplyClothes(GameObject& GO_Category, int iClickedIndex) {
  const int c = iCurrentCategory;
  int i = iClickedIndex;
  if (c == category::SpeechBubbles) i *= 2;  // entry 2i is the bubble, 2i + 1 its text field
  const LumeoData& data = CatalogueOf(c);
  const Contents& e = data.At(i);
  FitEntry(GO_Category, c, e);

  // Position: the catalogue's, mirrored about the centre for the slots, wings and bubbles; the
  // decorations, pets and letters keep their x when flipped.
  bool negate = bMirrorToggle && (c < category::Decorations || c == category::Wings || c == category::SpeechBubbles);
  V_ClothesPosition = {static_cast<float>(negate ? -e.iXPosition : e.iXPosition), static_cast<float>(e.iYPosition),
                       DepthOf(c, V_ClothesPosition.z)};
  GO_Category.SetLocalPosition(V_ClothesPosition);
  V_ClothesMirror.x = bMirrorToggle ? -1.f : 1.f;
  GO_Category.SetLocalScale({V_ClothesMirror.x, 1, 0});
  if (c >= 0 && c < kSingleSlotCount) {
    if (bMirror.size() < kSingleSlotCount) bMirror.resize(kSingleSlotCount, false);
    bMirror[static_cast<size_t>(c)] = bMirrorToggle;
  } else if (auto* list = MirrorListOf(*this, c)) {
    list->push_back(bMirrorToggle);
  }

  if (c == category::SpeechBubbles) {
    GameObject* field = nullptr;
    for (size_t k = 0; k < GO_Category.childCount() && !field; ++k)
      if (GO_Category.child(k)->GetComponent<InputField>()) field = GO_Category.child(k);
    const Contents& e2 = data.At(i + 1);
    V_ClothesSize = {static_cast<float>(e2.iWidth), static_cast<float>(e2.iHeight)};
    V_ClothesPosition.x = static_cast<float>(e2.iXPosition);
    V_ClothesPosition.y = static_cast<float>(e2.iYPosition);
    C_Font = HtmlColor(e2.sCode);
    if (field) {
      field->SetSize(V_ClothesSize);
      field->SetLocalPosition(V_ClothesPosition);
      // The bubble's own flip is undone by the field's, so the text reads normally.
      field->SetLocalScale({V_ClothesMirror.x, 1, 0});
      field->GetComponent<InputField>()->textColor = C_Font;
      for (size_t k = 0; k < field->childCount(); ++k)
        if (auto* label = field->child(k)->GetComponent<Text>()) {
          label->color = C_Font;
          break;
        }
    }
  }

  if (IsMultiItem(c)) BindPointerRelays(GO_Category);
  WearEntry(GO_Category, c, i, e, /*loading=*/false);
}

void GameController::LoadClothes(GameObject& GO_Category, int iCategory, int iIndex, int iPositionX, int iPositionY) {
  const int c = iCategory;
  const Contents& e = CatalogueOf(c).At(iIndex);
  FitEntry(GO_Category, c, e);
  V_ClothesPosition = {static_cast<float>(iPositionX), static_cast<float>(iPositionY), DepthOf(c, V_ClothesPosition.z)};
  GO_Category.SetLocalPosition(V_ClothesPosition);
  // The stored flag decides for the slots; the loader has set up the multi items' scale and lists.
  if (c >= 0 && c < kSingleSlotCount) GO_Category.SetLocalScale({GetMirror(c) ? -1.f : 1.f, 1, 0});
  if (IsMultiItem(c)) BindPointerRelays(GO_Category);
  WearEntry(GO_Category, c, iIndex, e, /*loading=*/true);
}

void GameController::WearEntry(GameObject& obj, int c, int index, const Contents& e, bool loading) {
  if (c < 0 || c >= kCategoryCount) return;
  const std::string& code = e.sCode;
  const char letter = CategoryLetter(c);
  const bool hair = c >= category::HairFront && c <= category::HairAdd;
  GameObject *base = nullptr, *line = nullptr, *acc = nullptr;
  int* color_index = nullptr;
  const bool hair_slot = hair && HairSlotOf(c - category::HairFront, base, line, acc, color_index);
  const bool recoloured = hair_slot && *color_index != 0;
  // Recoloured hair gets its base art from ApplyHairColor below; its own art is not loaded for it.
  const bool art_later = recoloured && &obj == base;
  if (!art_later && !IsAnimatedCode(code)) {
    std::shared_ptr<Sprite> sprite;
    if (paths::UsesAtlas(letter)) {
      if (const auto& atlas = StillAtlas(c)) sprite = atlas->GetSprite(paths::AtlasSpriteName(letter, index));
    } else {
      sprite = Res().LoadSprite(paths::StillItem(code));
    }
    if (sprite) RemoveCloneMarks(*sprite);
    ShowSprite(obj, std::move(sprite));
  } else if (!art_later) {
    // The sprite stays until the controller's first frame replaces it.
    ShowController(obj, Res().LoadAnimator(paths::AnimatedItem(code)));
  }
  obj.SetActive(true);

  if (c == category::Shoes || c == category::Necklaces || c == category::Tops) AdjustLayer();
  if (c == category::FaceAdornment && GO_FaceAdorment) {
    if (IsAdornmentOverBody(code)) {
      if (GO_Body) GO_FaceAdorment->SetSiblingIndex(GO_Body->GetSiblingIndex() + 1);
    } else if (GO_Socks) {
      GO_FaceAdorment->SetSiblingIndex(GO_Socks->GetSiblingIndex() - 1);
    }
  }

  if (recoloured) {
    ApplyHairColor(c - category::HairFront, code, *base, *line, *acc);
  } else if (hair_slot) {
    if (loading) Tint(*base, Color::White());
    for (GameObject* part : {line, acc}) {
      RemoveController(*part);
      part->SetActive(false);
    }
    // A child who puts a hair on often recolours it next: its recolourable parts are decoded
    // in the background meanwhile, so the colour tap finds them ready. Not for a whole outfit
    // being put on (the opening one, a saved one): that would slow the screen that is opening.
    const bool animated = IsAnimatedCode(code);
    if (!loading && code.size() >= 5)
      Res().DecodeAhead({paths::HairPart(code, animated, 'B'), paths::HairPart(code, animated, 'L'),
                         paths::HairPart(code, animated, 'A')});
  }

  if (c == category::Coats) {
    if (IsOwnColorCoat(code)) {
      if (GO_PoseBase) Tint(*GO_PoseBase, Color::White());
      if (GO_PoseLine) GO_PoseLine->SetActive(false);
    } else {
      ApplyPoseColor(code);
    }
  }
}

const std::shared_ptr<SpriteAtlas>& GameController::StillAtlas(int c) {
  static const std::shared_ptr<SpriteAtlas> kNone;
  std::shared_ptr<SpriteAtlas>* atlas = c == category::Decorations ? &SA_S
                                        : c == category::Wings     ? &SA_T
                                        : c == category::Pets      ? &SA_U
                                        : c == category::Letters   ? &SA_W
                                                                   : nullptr;
  if (!atlas) return kNone;
  if (!*atlas) *atlas = Res().LoadAtlas(paths::AtlasOf(CategoryLetter(c)));
  return *atlas;
}

void GameController::DecodeGridAhead(int c, int first, int count) {
  if (c < 0 || c >= kSingleSlotCount) return;
  GameObject *base = nullptr, *line = nullptr, *acc = nullptr;
  int* color_index = nullptr;
  const bool hair = c >= category::HairFront && c <= category::HairAdd;
  const bool recoloured = hair && HairSlotOf(c - category::HairFront, base, line, acc, color_index) && *color_index != 0;
  const auto& list = CatalogueOf(c).Llist;
  std::vector<std::string> art;
  const size_t end = static_cast<size_t>(std::max(0, first)) + static_cast<size_t>(std::max(0, count));
  for (size_t i = static_cast<size_t>(std::max(0, first)); i < list.size() && i < end; ++i) {
    const std::string& code = list[i].sCode;
    if (code.size() < 5) continue;
    const bool animated = IsAnimatedCode(code);
    if (recoloured) {
      for (char part : {'B', 'L', 'A'}) art.push_back(paths::HairPart(code, animated, part));
    } else {
      art.push_back(animated ? paths::AnimatedItem(code) : paths::StillItem(code));
      // A coat in the skin's colour shows its colour layer with it.
      if (c == category::Coats && !IsOwnColorCoat(code)) art.push_back(paths::CoatColorLayer(code, animated));
    }
  }
  Res().DecodeAhead(std::vector<std::string_view>(art.begin(), art.end()));
}

// --- Pointer relays of the multi items ---

void GameController::BindPointerRelays(GameObject& obj) {
  auto* trigger = obj.GetComponent<EventTrigger>();
  if (!trigger) trigger = &obj.AddComponent<EventTrigger>();
  auto relay = [h = HandleAs<GameController>()](void (GameController::*fn)()) {
    return [h, fn](const PointerData&) {
      if (h) (h.get()->*fn)();
    };
  };
  trigger->Add(PointerEventKind::PointerDown, relay(&GameController::OnPointerDown));
  trigger->Add(PointerEventKind::PointerUp, relay(&GameController::OnPointerUp));
  trigger->Add(PointerEventKind::BeginDrag, relay(&GameController::OnDragBegin));
  trigger->Add(PointerEventKind::Drag, relay(&GameController::OnDrag));
}

namespace {
DragDropInput* DragDropOf(const Handle<Component>& dd) { return dynamic_cast<DragDropInput*>(dd.get()); }
}  // namespace

void GameController::OnPointerDown() {
  if (auto* dd = DragDropOf(DD)) dd->OnPointerDown();
}
void GameController::OnPointerUp() {
  if (auto* dd = DragDropOf(DD)) dd->OnPointerUp();
}
void GameController::OnDragBegin() {
  if (auto* dd = DragDropOf(DD)) dd->OnDragBegin();
}
void GameController::OnDrag() {
  if (auto* dd = DragDropOf(DD)) dd->OnDrag();
}

}  // namespace ld
