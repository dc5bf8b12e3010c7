// Drag and drop: the pointer steps of a gesture, the trash area's overlap reports, and the game
// controller's pick-up and put-down (drawing order, tab row and trash area, removal, text entry).
#include "editing/drag_drop.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {

// --- Trash area ---

void Trash::Paint(const char* html) {
  C_Area = HtmlColor(html);
  if (auto* img = GetComponent<Image>()) img->color = C_Area;
}

void Trash::OnTriggerEnter(BoxCollider& other) {
  if (sObjectName.empty() || other.gameObject().name() != sObjectName) return;
  if (auto* anim = GetComponent<Animator>()) anim->speed = 0;
  Paint(kColorOver);
  if (GameController* gc = GC_Controller.get()) gc->DeleteIcon(true);
}

void Trash::OnTriggerExit(BoxCollider&) {
  Paint(kColorIdle);
  if (GameController* gc = GC_Controller.get()) gc->DeleteIcon(false);
}

// --- Pointer input ---

void DragDropController::OnFirstRun() { S_Singleton = Singleton::instance; }

bool DragDropController::Blocked() {
  if (!S_Singleton) S_Singleton = Singleton::instance;
  GameController* gc = GC_Controller.get();
  if (gc && gc->bSaveLoad) return true;
  return S_Singleton && (S_Singleton->GetShowSettingPopup() || S_Singleton->GetShowTutorialPopup() ||
                         S_Singleton->GetShowInfoPopup());
}

Vec3 DragDropController::getScreenPosition(bool press) {
  // The relays pass no event; the event being handled is the latest of this frame's input for the
  // finger of the gesture. Several moves in one frame all read the last one, so the first step
  // moves the item all the way and the others by nothing.
  const auto& events = Engine::Get().input().pointer;
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (press ? it->type != PointerEvent::Type::Down : it->id != iPointerId) continue;
    if (press) iPointerId = it->id;
    lastPointer = {it->position.x, it->position.y, 0};
    break;
  }
  return lastPointer;
}

void DragDropController::OnPointerDown() {
  if (Blocked()) return;
  GameController* gc = GC_Controller.get();
  if (!gc) return;
  // A drag of an ignored gesture (under a window) must not count against this one's tap.
  bSpeechBubbleMove = false;
  resPos = getScreenPosition(/*press=*/true);
  R_Hit.clear();
  for (BoxCollider* c : Physics2D::OverlapPointAll({resPos.x, resPos.y})) R_Hit.push_back(c->HandleAs<BoxCollider>());
  if (R_Hit.empty() || !R_Hit.back()) return;
  GameObject& hit = R_Hit.back()->gameObject();
  GameObject* found = Engine::Get().scenes().Find(hit.name());
  if (!found) return;
  // Names are unique among the items; should another shown object share this one's, the object
  // under the finger is the one meant.
  GameObject* item = found == &hit || hit.destroyed() ? found : &hit;
  icon = item->handle();
  bHolding = true;
  if (Trash* trash = T_Trash.get()) trash->SetObjectName(item->name());
  gc->DragBegin(*item);
}

void DragDropController::OnDragBegin() {
  bSpeechBubbleMove = true;
  Vec3 q = getScreenPosition(/*press=*/false);
  prevDragPos = {q.x, q.y};
}

void DragDropController::OnDrag() {
  GameObject* item = icon.get();
  if (!item) return;
  Vec3 q = getScreenPosition(/*press=*/false);
  Vec2 at = item->WorldPosition();
  resPos = {q.x - prevDragPos.x + at.x, q.y - prevDragPos.y + at.y, item->localPosition().z};
  Vec2 local = item->parent() ? item->parent()->WorldToLocal({resPos.x, resPos.y}) : Vec2{resPos.x, resPos.y};
  item->SetLocalPosition({local.x, local.y, resPos.z});
  prevDragPos = {q.x, q.y};
}

void DragDropController::OnPointerUp() {
  const bool blocked = Blocked();
  if (blocked && !bHolding) return;  // ignored entirely
  GameObject* item = icon.get();
  GameController* gc = GC_Controller.get();
  if (item && gc) {
    // A window that opened while the item was held (the back key, say) does not keep the tab row
    // hidden: the item is put down where it is, without removal or text entry.
    if (blocked) gc->DeleteIcon(false);
    bool edit = !blocked && !bSpeechBubbleMove && item->name().find("Image_SpeechBubble") != std::string::npos;
    gc->DragEnd(*item, edit);
  }
  EndGesture();
}

void DragDropController::ThrowAway(GameObject& item) {
  GameController* gc = GC_Controller.get();
  if (!gc) return;
  gc->DeleteIcon(true);
  gc->DragEnd(item, /*bSpeechBubbleEdit=*/false);
}

void DragDropController::EndGesture() {
  icon = {};
  bHolding = false;
  if (Trash* trash = T_Trash.get()) trash->SetObjectName("");
  bSpeechBubbleMove = false;
}

void DragDropController::OnFrame() {
  // The held item was removed meanwhile (a reset, say): its release will never come, since it
  // went with the item. The tab row comes back all the same.
  if (!bHolding || icon) return;
  if (GameController* gc = GC_Controller.get()) {
    gc->iItemLayout = -1;
    gc->DeleteIcon(false);
    if (gc->GO_MenuCategory) gc->GO_MenuCategory->SetActive(true);
    if (gc->GO_TrashArea) gc->GO_TrashArea->SetActive(false);
  }
  EndGesture();
}

// --- GameController: pick-up and put-down ---

void GameController::DragBegin(GameObject& GO_Icon) {
  iItemLayout = GO_Icon.GetSiblingIndex();
  GO_Icon.SetAsLastSibling();
  if (GO_MenuCategory) GO_MenuCategory->SetActive(false);
  if (GO_TrashArea) GO_TrashArea->SetActive(true);
}

void GameController::DragEnd(GameObject& GO_Icon, bool bSpeechBubbleEdit) {
  if (iItemLayout >= 0) GO_Icon.SetSiblingIndex(iItemLayout);
  iItemLayout = -1;
  bool removed = false;
  if (bDelete) {
    // The item is known by its object, not by the name of its art (which is empty when the art is
    // missing): a slot object of categories 0..17, or an entry of a multi-item list. Anything
    // else stays where it is, and no delete sound claims otherwise.
    int slot = -1, kind = -1;
    std::ptrdiff_t index = -1;
    for (int k = 0; k < category::Decorations && slot < 0; ++k)
      if (SlotObject(k) == &GO_Icon) slot = k;
    for (int k = category::Decorations; k <= category::Letters && slot < 0 && kind < 0; ++k) {
      const std::vector<ObjectRef>* list = MultiItemList(k);
      if (!list) continue;
      auto it = std::find_if(list->begin(), list->end(), [&](const ObjectRef& r) { return r.get() == &GO_Icon; });
      if (it != list->end()) kind = k, index = it - list->begin();
    }
    if (slot >= 0) {
      if (SC_Sounds) SC_Sounds->PlayDelete();
      GO_Icon.SetActive(false);
      removed = true;
    } else if (kind >= 0) {
      if (SC_Sounds) SC_Sounds->PlayDelete();
      std::vector<ObjectRef>& items = *MultiItemList(kind);
      items.erase(items.begin() + index);
      if (auto* mirrors = MultiMirrorList(kind); mirrors && index < static_cast<std::ptrdiff_t>(mirrors->size()))
        mirrors->erase(mirrors->begin() + index);
      Engine::Get().Destroy(GO_Icon);
      ChangeItemsName();
      removed = true;
    }
    bDelete = false;
  }
  if (GO_MenuCategory) GO_MenuCategory->SetActive(true);
  if (GO_TrashArea) GO_TrashArea->SetActive(false);
  if (!removed) KeepMultiItemInView(GO_Icon);
  if (bSpeechBubbleEdit && !removed) {
    InputField* field = GO_Icon.GetComponentInChildren<InputField>(/*include_hidden=*/true);
    if (field) {
      field->gameObject().SetActive(true);
      field->SetEnabled(true);
      field->Focus();
    }
  }
}

}  // namespace ld
