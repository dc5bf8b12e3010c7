// InputField: a one-line text box. A tap focuses it (the platform then shows its keyboard or IME);
// typed text goes in at the caret, the editing keys move and delete by code point, and Enter or a
// press anywhere else ends editing (onEndEdit, once). Text being composed in an IME is shown after
// the caret, underlined, until it is committed. The caret blinks on real time.
//
// Children, made in OnCreate unless present: "Text" and "Placeholder" (Text labels, left aligned),
// "Caret" and "Composition" (thin Images). The field clips its children to its rectangle.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/ui/event_system.h"

namespace ld {

class Text;

class InputField : public Component, public PointerHandler {
 public:
  // Most code points the text may hold; 0 for no limit.
  int characterLimit = 0;
  // Off: a tap does not focus.
  bool interactable = true;
  // The text can be focused and read but not changed.
  bool readOnly = false;
  float fontSize = 32;
  Color textColor = {0.2f, 0.2f, 0.25f, 1};
  // Space between the box's left edge and the text.
  float padding = 12;
  // While not being edited the text is centred, wraps and shrinks to fit the box (a speech
  // bubble's text); while edited it is one line that scrolls to keep the caret in sight.
  bool wrapWhenIdle = false;
  // Seconds the caret stays on, then off.
  float caretBlinkSeconds = 0.5f;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  // Width of `text` drawn at `fontSize`, for placing the caret and the composition underline. The
  // default guesses from the code points (wide for CJK); a renderer with fonts may replace it.
  static std::function<float(std::string_view text, float fontSize)> measure;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the character limit) and calls onValueChanged if it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  void SetPlaceholder(std::string text);

  // Caret position as a code point index into the text.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int index);

  bool focused() const { return focused_; }
  // Takes the keyboard focus (as a tap would) with the caret at the end.
  void Focus();
  // Ends editing if focused: drops the focus and calls onEndEdit.
  void EndEdit();

  // The labels and caret (for tests and for styling).
  Text* textLabel() const { return label_.get(); }
  Text* placeholderLabel() const { return placeholder_.get(); }
  GameObject* caretObject() const { return caretObj_.get(); }
  GameObject* compositionObject() const { return underline_.get(); }

  bool TakesPress() const override { return true; }
  void OnPointerClick(const PointerData& d) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnHide() override;

 private:
  void EnsureChildren();
  void Insert(std::string_view typed);
  void Apply(EditKey key);
  void Changed();
  void UpdateView();
  void RestartBlink();
  std::string text_;
  std::string composition_;
  std::string pendingPlaceholder_;
  int caret_ = 0;
  bool focused_ = false;
  double blinkStart_ = 0;
  Handle<Text> label_, placeholder_;
  Handle<GameObject> caretObj_, underline_;
};

}  // namespace ld
