// Builders shared by the settings window and the info popup.
#include "scenes/window_widgets.h"

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "messages/texts.h"
#include "scenes/window_frame.h"
#include "shell/popup_window.h"

namespace ld::window_widgets {

GameObject& Child(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject& o = parent.CreateChild(name);
  o.SetLocalPosition(pos.x, pos.y);
  o.SetSize(size);
  return o;
}

Image& Art(GameObject& o, const std::string& path, Color stand_in) {
  auto& img = o.AddComponent<Image>();
  img.sprite = Engine::Get().resources().LoadSprite(path);
  if (!img.sprite) {
    img.drawMode = DrawMode::Filled;
    img.color = stand_in;
  }
  return img;
}

Text& Caption(GameObject& o, float font_size, Color color, TextAlign align, bool bold) {
  auto& t = o.AddComponent<Text>();
  t.fontSize = font_size;
  t.color = color;
  t.align = align;
  t.bold = bold;
  return t;
}

// Takes 75 % of the darkened fill and 25 % of the plum in each channel. Green is darkened most,
// which keeps the line warm. White gives about (0.49, 0.40, 0.45). The fill's own alpha is
// ignored: the line is opaque.
Color LineOf(Color fill) {
  const Color plum = HtmlColor("#4A2C3A");
  auto mix = [](float dark, float warm) { return dark * 0.75f + warm * 0.25f; };
  return {mix(fill.r * 0.55f, plum.r), mix(fill.g * 0.48f, plum.g), mix(fill.b * 0.52f, plum.b), 1};
}

Text& WhiteCaption(GameObject& o, float font_size, Color fill, bool bold) {
  Text& t = Caption(o, font_size, HtmlColor("#FFFFFF"), TextAlign::Center, bold);
  t.outlineWidth = kCaptionLineWidth;
  t.outlineColor = LineOf(fill);
  return t;
}

// Needs a Text on the same object and does nothing without one. Since the text is looked up on
// each show, a caption already on screen keeps its old language until it is shown again.
void TrCaption::OnShow() {
  if (auto* t = GetComponent<Text>()) t->SetText(Tr(id));
}

Text& ButtonCaption(GameObject& button, const std::string& id, Vec2 pos, Vec2 size, float font_size, Color fill) {
  GameObject& o = Child(button, "Caption", pos, size);
  Text& t = WhiteCaption(o, font_size, fill);
  t.wrap = false;
  // The caption lies over the button, so it must let taps through to it.
  t.raycastTarget = false;
  o.AddComponent<TrCaption>().id = id;
  return t;
}

void Backdrop(GameObject& panel) {
  if (!panel.GetComponent<Image>()) Art(panel, "UI/Window/Panel", HtmlColor("#2A142E80"));
}

GameObject& ArtButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& art,
                      Color stand_in, std::function<void()> on_click) {
  GameObject& o = Child(parent, name, pos, size);
  // The art keeps its proportions inside `size`, so it may not fill the whole box.
  Art(o, art, stand_in).preserveAspect = true;
  o.AddComponent<Button>().onClick = std::move(on_click);
  return o;
}

GameObject& FramedWindow(WindowContext& ctx, const std::string& name, Vec2 size, GameObject*& panel) {
  // Fills `panel`, which the next line dereferences.
  GameObject& w = CreateWindowObjects(ctx, name, size, &panel);
  Backdrop(*panel);
  if (!w.GetComponent<Image>()) Art(w, "UI/Window/Frame", HtmlColor("#FFF7FB"));
  return w;
}

// The window is taken from the controller's own object, so `c` must already sit on the window, not
// on the backdrop.
void WireWindowHead(PopupWindow& c, WindowContext& ctx, GameObject& panel) {
  c.gameObject().AddComponent<PopupOpenAnimation>();
  WireWindowController(c, ctx, c.gameObject(), panel);
}

Text& TitleAndCloseButton(PopupWindow& controller, Vec2 size) {
  GameObject& w = controller.gameObject();
  GameObject& title = Child(w, "Title", {0, FrameTitleY(size)}, {420, 72});
  // The button's centre is 40 units in from the top right corner and its half size is 48, so it
  // sticks out 8 units past both edges. In a 640 x 1080 window it sits at (280, 500).
  ArtButton(w, "ButtonClose", {size.x / 2 - 40, size.y / 2 - 40}, {96, 96}, "UI/Window/ButtonClose",
            HtmlColor("#E8707E"), Calls(controller, &PopupWindow::OnClickClose));
  return Caption(title, 40, TitleInk(), TextAlign::Center, true);
}

Color Ink() { return HtmlColor("#4A3A52"); }
Color TitleInk() { return HtmlColor("#8A2E5A"); }

}  // namespace ld::window_widgets
