// This frame's input, gathered by the backend before the frame runs: pointer events in canvas
// units (y up, origin at the centre), the back key (Escape, Android back), typed text and files
// dropped onto the window.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ld {

struct PointerEvent {
  enum class Type { Down, Move, Up, Cancel };
  Type type = Type::Down;
  int id = 0;         // 0 for the mouse, the finger id for touches
  Vec2 position;      // canvas units
};

enum class EditKey { None, Backspace, Delete, Left, Right, Home, End, Enter };

// Desktop command shortcuts: Ctrl (Cmd on a Mac) with Z, with Y or Shift+Z, and with S.
enum class Shortcut { Undo, Redo, Save };

struct Input {
  std::vector<PointerEvent> pointer;   // this frame's pointer events, in order
  float wheel = 0;                     // wheel steps this frame, positive away from the user
  Vec2 wheelPosition;                  // pointer position while wheeling
  bool backDown = false;               // the back key went down this frame
  bool closeRequested = false;         // the player asked to close the window (window manager, Alt+F4)
  std::string text;                    // text typed this frame (UTF-8, after IME composition)
  std::string composition;             // IME text being composed, not yet committed
  std::vector<EditKey> editKeys;       // editing keys pressed this frame
  std::vector<Shortcut> shortcuts;     // command shortcuts pressed this frame
  bool multiTouch = true;              // false: only the first finger counts
  std::vector<std::string> droppedFiles;  // files dropped onto the window this frame, in order

  // Nothing came in this frame (what is being composed aside).
  bool quiet() const {
    return pointer.empty() && wheel == 0 && !backDown && !closeRequested && text.empty() && editKeys.empty() &&
           shortcuts.empty() && droppedFiles.empty();
  }

  void Clear() {
    pointer.clear();
    wheel = 0;
    backDown = false;
    closeRequested = false;
    text.clear();
    editKeys.clear();
    droppedFiles.clear();
    shortcuts.clear();
  }
};

}  // namespace ld
