// InputField: a text box of one line, or of wrapped lines (wrapLines). A tap focuses it (the
// platform then shows its keyboard or IME); typed text goes in at the caret, the editing keys move
// and delete by code point, and Enter or a press anywhere else ends editing (onEndEdit, once).
// Text being composed in an IME is shown after the caret, underlined, until it is committed. The
// caret blinks on real time. Typing that does not fit (the character limit, or a wrapped box that
// is full) is refused, and the field shows it: the text shakes and the caret stays red until
// something is deleted.
//
// A field may take only whole numbers (contentType), and may select all its text when it gets the
// focus (selectAllOnFocus), so that typing replaces the old value instead of adding to it.
//
// Children, made in OnCreate unless present: "Text" and "Placeholder" (Text labels, left aligned),
// "Caret" and "Composition" (thin Images), "Selection" (an Image under the text). The field clips
// its children to its rectangle.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace ld {

class Text;

class InputField : public Component, public PointerHandler {
 public:
  enum class ContentType {
    Standard,  // any printable text
    // Decimal digits, with a minus sign only as the first character. Full-width digits and minus
    // signs (as a phone's IME sends them) become their plain forms; anything else typed is
    // dropped. Text set by code is kept as given.
    Integer,
  };
  ContentType contentType = ContentType::Standard;
  // Getting the focus (a tap, or Focus) selects all the text: the first character typed replaces
  // it, Backspace or Delete clears it, a caret key or a tap on the focused field keeps it and
  // only drops the selection.
  bool selectAllOnFocus = false;
  Color selectionColor = {0.66f, 0.8f, 1, 0.8f};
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
  // Off: one line that scrolls to keep the caret in sight. On (a speech bubble's text): the text
  // is centred and wraps inside the box, while edited exactly as afterwards; it shrinks as it
  // grows, down to minFontSize, and typing stops when no more fits.
  bool wrapLines = false;
  float minFontSize = 16;
  // Seconds the caret stays on, then off.
  float caretBlinkSeconds = 0.5f;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;
  // Called when typing is refused because the text is full (the text shakes then): once per
  // shake, so a held key does not call it on every repeat.
  std::function<void()> onRefused;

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
  // Moves the caret; drops a selection.
  void SetCaretPosition(int index);
  // Whether all the text is selected (only while focused, never when empty).
  bool allSelected() const { return selectAll_; }
  void SelectAll();

  bool focused() const { return focused_; }
  // The last typed text was refused, whole or in part, because it did not fit (until the next edit).
  bool atLimit() const { return atLimit_; }
  // Takes the keyboard focus (as a tap would) with the caret at the end.
  void Focus();
  // Ends editing if focused: drops the focus and calls onEndEdit.
  void EndEdit();

  // The labels and caret (for tests and for styling).
  Text* textLabel() const { return label_.get(); }
  Text* placeholderLabel() const { return placeholder_.get(); }
  GameObject* caretObject() const { return caretObj_.get(); }
  GameObject* compositionObject() const { return underline_.get(); }
  GameObject* selectionObject() const { return selection_.get(); }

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
  bool Fits(const std::string& text);
  const TextLines& Wrapped(const std::string& shown, float& size, bool& fits);
  std::string text_;
  std::string composition_;
  std::string pendingPlaceholder_;
  int caret_ = 0;
  bool focused_ = false;
  double blinkStart_ = 0;
  bool atLimit_ = false;
  double refusedAt_ = -1e9;
  // The wrapped layout last computed, and what it was computed for.
  std::string wrapKey_;
  TextLines wrapLines_;
  float wrapSize_ = 0;
  bool wrapFits_ = true;
  int fonts_ = 0;  // Text::fontGeneration() when the view was last laid out
  Handle<Text> label_, placeholder_;
  Handle<GameObject> caretObj_, underline_;
  // Selection: all of the text, or nothing.
  bool selectAll_ = false;
  Handle<GameObject> selection_;
  // What of `typed` the content type lets in at code point `at` of `into`.
  std::string Accepted(std::string_view typed, const std::string& into, int at) const;
  // Removes the selected text, if any; returns whether there was a selection.
  bool TakeSelection();
};

}  // namespace ld
