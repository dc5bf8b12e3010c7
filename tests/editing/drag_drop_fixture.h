// The game screen opened headless with scripted pointer gestures: presses, moves and releases at
// canvas points, one event per frame, as a finger would make them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/drag_drop.h"
#include "engine/ui/image.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {

class DragDropTest : public GameSceneTest {
 protected:
  // Far enough to pass the drag threshold (half a centimetre: 31 units at the headless 160 dpi).
  static constexpr Vec2 kDragStart{40, 0};

  void SetUp() override {
    Open();
    dd = dynamic_cast<DragDropController*>(gc->DD.get());
    ASSERT_NE(dd, nullptr) << "the scene wires a DragDropController into DD";
    trash = gc->GO_TrashArea.get();
    ASSERT_NE(trash, nullptr);
  }

  void Select(int c) {
    if (gc->iCurrentCategory != c) gc->OnClickCategory(c);
  }
  // A grid tap on button i of multi-item category c; returns the new item.
  GameObject& Place(int c, int i = 0) {
    Select(c);
    gc->OnClickMultiItems(i);
    auto& items = *gc->MultiItemList(c);
    EXPECT_FALSE(items.empty());
    return *items.back();
  }
  std::vector<GameController::ObjectRef>& Items(int c) { return *gc->MultiItemList(c); }

  void Press(Vec2 p) {
    backend.Press(p);
    Step();
  }
  void MoveTo(Vec2 p) {
    backend.MoveTo(p);
    Step();
  }
  void Release(Vec2 p) {
    backend.Release(p);
    Step();
  }
  // Press at `from`, pass the threshold, move by (to - from), release there: the held item moves
  // by exactly to - from.
  void DragBy(Vec2 from, Vec2 to) {
    Press(from);
    MoveTo(from + kDragStart);
    MoveTo(to + kDragStart);
    Release(to + kDragStart);
  }
  // Drags the item at `from` so that its centre lands on `to`, held there (not released).
  void HoldAt(Vec2 from, Vec2 to) {
    Press(from);
    MoveTo(from + kDragStart);
    MoveTo(to + kDragStart);
  }

  Vec2 TrashCentre() const { return trash->WorldPosition(); }
  // A point just above the trash area (and the tab row it replaces): an item centred here still
  // overlaps the area with its lower part, and a press here reaches the item.
  Vec2 JustAboveTrash() const { return TrashCentre() + Vec2{0, trash->size().y / 2 + 35}; }
  // Puts an item's centre on a canvas point.
  static void MoveCentreTo(GameObject& o, Vec2 p) {
    Vec2 local = o.parent()->WorldToLocal(p);
    o.SetLocalPosition(local.x, local.y);
  }
  bool TrashShown() const { return trash->activeSelf(); }
  bool TabsShown() const { return gc->GO_MenuCategory && gc->GO_MenuCategory->activeSelf(); }
  Color TrashTint() const { return trash->GetComponent<Image>()->color; }
  int Played(const std::string& clip_part) const {
    int n = 0;
    for (const auto& c : backend.PlayedClips())
      n += c.find(clip_part) != std::string::npos;
    return n;
  }

  DragDropController* dd = nullptr;
  GameObject* trash = nullptr;
};

}  // namespace ld::testing
