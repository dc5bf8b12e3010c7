// Small builders shared by the settings window and the info popup: positioned child objects,
// art with a plain-colour stand-in, captions and buttons bound to a controller operation.
#pragma once

#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "scenes/windows.h"

namespace ld {

class Image;
class PopupWindow;

namespace window_widgets {

// A child of `parent` at `pos` (relative to the parent's centre) of `size`.
GameObject& Child(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size);
// An image of the sprite at `path`; when the content has none, a plain `stand_in` colour.
Image& Art(GameObject& o, const std::string& path, Color stand_in);
// A text label filling the object.
Text& Caption(GameObject& o, float font_size, Color color, TextAlign align, bool bold = false);
// The outline the art gives white text on a fill of this colour: a darker shade of the fill,
// pulled a little towards a warm plum, so a white caption reads on pale and bright buttons alike.
Color LineOf(Color fill);
inline constexpr float kCaptionLineWidth = 3;
// A white caption filling the object over a button of colour `fill`, outlined in its LineOf.
Text& WhiteCaption(GameObject& o, float font_size, Color fill, bool bold = true);
// A caption that writes text `id` in the current language each time its window opens.
class TrCaption : public Component {
 public:
  std::string id;

 protected:
  void OnShow() override;
};
// A white caption object with a TrCaption over a button of colour `fill` (the art leaves room for it).
Text& ButtonCaption(GameObject& button, const std::string& id, Vec2 pos, Vec2 size, float font_size, Color fill);

// The dim full-screen backdrop behind a window: takes every tap meant for the screen behind.
void Backdrop(GameObject& panel);
// A button with art that calls `on_click`.
GameObject& ArtButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& art,
                      Color stand_in, std::function<void()> on_click);

// Under the canvas, the window's dim backdrop (hidden) and the window object `name` of `size`
// (hidden) with the window frame art; returns the window and its backdrop.
GameObject& FramedWindow(WindowContext& ctx, const std::string& name, Vec2 size, GameObject*& panel);
// Wires the head every window controller shares (global state, sounds, backdrop, window, game
// screen) and gives the window its opening animation. Call after adding the controller.
void WireWindowHead(PopupWindow& controller, WindowContext& ctx, GameObject& panel);

// Both of the above: a framed window carrying a new controller T, wired; returns the controller.
template <class T>
T& FramedWindowWith(WindowContext& ctx, const std::string& name, Vec2 size) {
  GameObject* panel = nullptr;
  T& controller = FramedWindow(ctx, name, size, panel).template AddComponent<T>();
  WireWindowHead(controller, ctx, *panel);
  return controller;
}

// A controller's operation as a button's action: it runs while the controller lives.
template <class T>
std::function<void()> Calls(T& controller, void (T::*fn)()) {
  return [h = controller.template HandleAs<T>(), fn] {
    if (h) (h.get()->*fn)();
  };
}

// The title label in the frame's header band of a window of `size` (returned, written by the
// controller) and the close button on its corner, which calls the controller's OnClickClose.
Text& TitleAndCloseButton(PopupWindow& controller, Vec2 size);

// The window frame art (FramedWindow): its header band is the top 13.5 % of the window.
constexpr float FrameHeaderHeight(Vec2 window) { return 0.135f * window.y; }
// The height, from the window's centre, where a title sits in the header band.
constexpr float FrameTitleY(Vec2 window) { return window.y / 2 - FrameHeaderHeight(window) / 2 - 4; }
// The top of the window's body, just below the header band.
constexpr float FrameBodyTop(Vec2 window) { return window.y / 2 - FrameHeaderHeight(window); }

// The settings window's size; the backups window over it has the same, so that it covers it.
inline constexpr Vec2 kSettingsWindowSize{640, 1080};

// The ink of window texts and titles.
Color Ink();
Color TitleInk();

}  // namespace window_widgets
}  // namespace ld
