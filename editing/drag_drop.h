// Drag and drop of the items on the character, and the trash area that removes a dropped item.
//
// One gesture on an item: press (pick-up: the topmost collider under the finger names the held
// item, the trash area replaces the tab row), drag begin once the finger moved past the drag
// threshold, drag steps (the item follows the finger), release (put down; removed when it lies
// over the trash area; a speech bubble released without a drag opens its text entry). Every event
// of a gesture comes from the item the press began on, through GameController's pointer relays.
#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/object.h"
#include "game/game_controller.h"

namespace ld {

class Singleton;

// The trash area's component: learns from the physics engine when the held item overlaps the
// area's trigger collider, tints the area and tells the game controller.
class Trash : public Component, public TriggerListener {
 public:
  static constexpr const char* kColorOver = "#DC3232C8";  // the held item lies over the area
  static constexpr const char* kColorIdle = "#781919C8";  // after any overlap ended

  Handle<GameController> GC_Controller;

  // Name of the held item; "" when nothing is held.
  void SetObjectName(std::string sParam) { sObjectName = std::move(sParam); }
  const std::string& GetObjectName() const { return sObjectName; }

  void OnTriggerEnter(BoxCollider& other) override;
  void OnTriggerExit(BoxCollider& other) override;

 protected:
  // The area starts in its idle colour, as it shows after an item has left it.
  void OnCreate() override { Paint(kColorIdle); }

 private:
  void Paint(const char* html);
  Color C_Area;
  std::string sObjectName;
};

class DragDropController : public Component, public DragDropInput {
 public:
  Handle<GameController> GC_Controller;
  Handle<Trash> T_Trash;

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnDragBegin() override;
  void OnDrag() override;

  // The held item, or nullptr.
  GameObject* held() const override { return icon.get(); }
  void ThrowAway(GameObject& item) override;
  bool dragMoved() const { return bSpeechBubbleMove; }

 protected:
  void OnFirstRun() override;
  void OnFrame() override;

 private:
  // Forgets the gesture: nothing held, no name at the trash area, no drag seen.
  void EndGesture();
  // Presses and releases are ignored while a window that pauses the screen is open.
  bool Blocked();
  // Where the pointer of the current event is, on the canvas (z 0): this frame's last event of
  // the finger that pressed (its press for a pick-up); the last known place when the frame has
  // none.
  Vec3 getScreenPosition(bool press);

  Singleton* S_Singleton = nullptr;
  Vec2 prevDragPos;
  Handle<GameObject> icon;
  Vec3 resPos;
  std::vector<Handle<BoxCollider>> R_Hit;
  bool bSpeechBubbleMove = false;
  bool bHolding = false;  // an item was picked up by this gesture (it may be gone since)
  int iPointerId = 0;
  Vec3 lastPointer;
};

}  // namespace ld
