// Dropdown: a box showing the selected option's caption; a tap opens a list of the options on top of
// everything else in its canvas, a tap on an option selects it and closes the list, a tap anywhere
// else just closes it. A list taller than the room on screen scrolls.
//
// While open, the list (and a see-through blocker under it that catches taps outside) are children
// of the dropdown's root object, after everything else, so they are drawn and hit on top. A list
// may have a frame around it and a shadow under it, drawn just below the list. They are made on
// opening and destroyed on closing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/ui/event_system.h"

namespace ld {

class Text;

class Dropdown : public Component, public PointerHandler {
 public:
  // The label showing the selected option. When empty at OnCreate, the first Text below the
  // dropdown is used.
  Handle<Text> caption;
  // Called when the selection changed through the list or SetValue.
  std::function<void(int)> onValueChanged;
  bool interactable = true;

  // Look of the open list, in the dropdown's own units.
  float itemHeight = 80;
  float fontSize = 32;
  float listWidth = 0;      // 0: as wide as the dropdown
  float maxListHeight = 0;  // 0: as tall as the options, up to the room on screen
  std::shared_ptr<Sprite> listSprite, itemSprite;
  // The frame around the open list: a border this wide (0: no frame) in frameColor, and a shadow
  // of the framed list's size moved by shadowOffset (a clear shadowColor: no shadow). The room
  // on screen counts the frame; the shadow may fall outside it.
  float frameWidth = 0;
  Color frameColor = {0.8f, 0.8f, 0.85f, 1};
  Color shadowColor = Color::Clear();
  Vec2 shadowOffset{0, -8};
  Color listColor = Color::White();
  Color itemColor = {1, 1, 1, 0};
  Color selectedItemColor = {0.85f, 0.9f, 1, 1};
  Color textColor = {0.2f, 0.2f, 0.25f, 1};
  // The bar along the list's right edge that shows a list taller than its room scrolls.
  Color scrollThumbColor = {0.55f, 0.35f, 0.55f, 0.85f};
  Color scrollTrackColor = {0.55f, 0.35f, 0.55f, 0.18f};
  // The visible canvas: the list stays inside it, opening upwards when there is more room above.
  Rect screenRect{{0, 0}, {720, 1280}};

  // Adds an Image (unless there is one), a "Label" child with a Text and the dropdown to `box`.
  static Dropdown& Build(GameObject& box, std::vector<std::string> options, float fontSize = 32);

  const std::vector<std::string>& options() const { return options_; }
  // Replaces the options; the value is kept if still valid (else 0, or -1 without options).
  void SetOptions(std::vector<std::string> options);
  void AddOptions(const std::vector<std::string>& options);

  // The selected index, -1 without options.
  int value() const { return value_; }
  // Clamps to the options, updates the caption, and calls onValueChanged if the index changed.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);

  void Show();
  void Hide();
  bool isOpen() const { return static_cast<bool>(list_); }
  // The open list's panel (a ScrollView viewport; its content holds one child per option), or nullptr.
  GameObject* list() const { return list_.get(); }
  // The open list's frame and shadow, or nullptr (closed, or none asked for).
  GameObject* frame() const { return frame_.get(); }
  GameObject* shadow() const { return shadow_.get(); }

  bool TakesPress() const override { return true; }
  void OnPointerClick(const PointerData&) override;

 protected:
  void OnCreate() override;
  void OnHide() override;

 private:
  void Set(int index, bool notify);
  void UpdateCaption();
  std::vector<std::string> options_;
  int value_ = -1;
  Handle<GameObject> list_;
  Handle<GameObject> blocker_;
  Handle<GameObject> frame_, shadow_;
};

}  // namespace ld
