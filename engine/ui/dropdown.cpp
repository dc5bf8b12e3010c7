// Dropdown selection, the caption, and the list built on opening.
#include "engine/ui/dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace ld {
namespace {

// Catches every press outside the open list and closes it.
class DropdownBlocker : public Component, public PointerHandler {
 public:
  // A handle rather than a pointer, so a press after the dropdown is gone finds null and does
  // nothing.
  Handle<Dropdown> owner;
  void OnPointerDown(const PointerData&) override {
    if (Dropdown* d = owner.get()) d->Hide();
  }
};

}  // namespace

Dropdown& Dropdown::Build(GameObject& box, std::vector<std::string> options, float size) {
  if (!box.GetComponent<Image>()) box.AddComponent<Image>();
  GameObject& label = box.CreateChild("Label");
  label.SetSize({box.size().x - 20, box.size().y});
  auto& text = label.AddComponent<Text>();
  text.fontSize = size;
  auto& d = box.AddComponent<Dropdown>();
  d.fontSize = size;
  d.caption = text.HandleAs<Text>();
  d.SetOptions(std::move(options));
  return d;
}

void Dropdown::OnCreate() {
  if (!caption)
    if (Text* t = GetComponentInChildren<Text>(true)) caption = t->HandleAs<Text>();
  UpdateCaption();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  bool open = isOpen();
  if (open) Hide();
  int n = static_cast<int>(options_.size());
  // The selection is kept by index, not by text: index 2 stays 2 among five new options but falls
  // back to 0 among two. onValueChanged is not called for this.
  value_ = n == 0 ? -1 : (value_ >= 0 && value_ < n ? value_ : 0);
  UpdateCaption();
  if (open) Show();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  auto all = options_;
  all.insert(all.end(), options.begin(), options.end());
  SetOptions(std::move(all));
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

// Out-of-range indices are clamped, so 7 with three options selects 2. The callback runs last,
// when value() and the caption already show the new selection.
void Dropdown::Set(int index, bool notify) {
  int n = static_cast<int>(options_.size());
  index = n == 0 ? -1 : std::clamp(index, 0, n - 1);
  bool changed = index != value_;
  value_ = index;
  UpdateCaption();
  if (changed && notify && onValueChanged) onValueChanged(value_);
}

void Dropdown::UpdateCaption() {
  if (Text* t = caption.get()) t->SetText(value_ >= 0 ? options_[static_cast<size_t>(value_)] : std::string());
}

void Dropdown::OnPointerClick(const PointerData&) {
  if (interactable && !options_.empty()) Show();
}

void Dropdown::Show() {
  if (isOpen() || options_.empty()) return;
  GameObject& self = gameObject();
  Scene* scene = self.scene();
  if (!scene) return;
  GameObject* root = &self;
  while (root->parent()) root = root->parent();
  if (root == &self) root = nullptr;  // a root dropdown puts its list among the scene's roots

  Vec2 rootScale = root ? root->WorldScale() : Vec2{1, 1};
  auto toRoot = [root](Vec2 world) { return root ? root->WorldToLocal(world) : world; };
  Vec2 scale = self.WorldScale();
  // Scale that gives an object under the root the dropdown's own world scale: a dropdown at world
  // scale 1 under a root at 2 needs 0.5.
  Vec2 unit{rootScale.x != 0 ? scale.x / rootScale.x : 1, rootScale.y != 0 ? scale.y / rootScale.y : 1};
  // Kept positive and non-zero because the room below and above is divided by it, and a mirrored
  // dropdown must still measure upwards as positive.
  float sy = std::abs(scale.y) > 0 ? std::abs(scale.y) : 1;

  // The blocker covers well past the canvas, so letterbox bars are covered too.
  GameObject& blocker = scene->CreateObject("Dropdown Blocker", root);
  blocker.SetLocalPosition(toRoot(screenRect.center).x, toRoot(screenRect.center).y);
  blocker.SetSize({std::abs(screenRect.size.x * 3 / rootScale.x), std::abs(screenRect.size.y * 3 / rootScale.y)});
  // The hit test looks at raycastTarget and not at the colour, so a clear Image is enough to catch
  // presses.
  blocker.AddComponent<Image>().color = Color::Clear();
  blocker.AddComponent<DropdownBlocker>().owner = HandleAs<Dropdown>();
  blocker_ = blocker.handle();

  // Room below and above the dropdown, in its own units, less the frame on both ends of the list.
  Rect box = self.WorldRect();
  float boxTop = box.center.y + std::abs(box.size.y) / 2, boxBottom = box.center.y - std::abs(box.size.y) / 2;
  const float edge = std::max(0.f, frameWidth);
  float below = (boxBottom - (screenRect.center.y - screenRect.size.y / 2)) / sy - 2 * edge;
  float above = ((screenRect.center.y + screenRect.size.y / 2) - boxTop) / sy - 2 * edge;
  float full = itemHeight * static_cast<float>(options_.size());
  // Opens downwards if everything fits there or the room below is at least as large. With the
  // default screenRect, no frame and scale 1, a box from -400 to -320 has 240 below and 960 above,
  // so five options of 80 (400) open upwards.
  bool down = full <= below || below >= above;
  // At least one row high even when the room is smaller; maxListHeight is applied afterwards and
  // may cut below that.
  float height = std::max(itemHeight, std::min(full, down ? below : above));
  if (maxListHeight > 0) height = std::min(height, maxListHeight);
  float width = listWidth > 0 ? listWidth : self.size().x;

  // Moved away from the box by half the list plus the frame, so the frame's outer edge, not the
  // list's, touches the box.
  Vec2 centre{box.center.x, down ? boxBottom - (height / 2 + edge) * sy : boxTop + (height / 2 + edge) * sy};
  // Shadow, then frame, then the list: each drawn over the one before.
  auto backing = [&](const char* name, Vec2 offset, Color color) -> GameObject& {
    GameObject& o = scene->CreateObject(name, root);
    o.SetLocalScale({unit.x, unit.y, 1});
    o.SetSize({width + 2 * edge, height + 2 * edge});
    Vec2 at = toRoot({centre.x + offset.x * std::abs(scale.x), centre.y + offset.y * sy});
    o.SetLocalPosition(at.x, at.y);
    auto& img = o.AddComponent<Image>();
    img.drawMode = DrawMode::Filled;
    img.color = color;
    // Presses on the frame or shadow pass through to the blocker below and close the list.
    img.raycastTarget = false;
    return o;
  };
  if (shadowColor.a > 0) shadow_ = backing("Dropdown Shadow", shadowOffset, shadowColor).handle();
  if (edge > 0) frame_ = backing("Dropdown Frame", {0, 0}, frameColor).handle();

  GameObject& panel = scene->CreateObject("Dropdown List", root);
  panel.SetLocalScale({unit.x, unit.y, 1});
  panel.SetSize({width, height});
  panel.SetLocalPosition(toRoot(centre).x, toRoot(centre).y);
  auto& bg = panel.AddComponent<Image>();
  bg.drawMode = DrawMode::Filled;  // without a sprite: the plain list colour
  bg.sprite = listSprite;
  bg.color = listColor;
  // The content has the full height of all options while the panel has only the room found, and
  // the difference is what scrolls.
  auto& sv = ScrollView::Create(panel, {width, full});
  sv.movementType = ScrollMovement::Clamped;
  auto& bar = ScrollBar::Add(sv);
  bar.thumbColor = scrollThumbColor;
  bar.trackColor = scrollTrackColor;
  GameObject& content = *sv.content;

  Handle<Dropdown> me = HandleAs<Dropdown>();
  for (size_t i = 0; i < options_.size(); ++i) {
    GameObject& item = content.CreateChild("Item " + std::to_string(i));
    item.SetSize({width, itemHeight});
    // Rows are placed from the content's centre, first option on top: with five rows of 80, row 0
    // sits at 200 - 40 = 160 and row 4 at -160.
    item.SetLocalPosition(0, full / 2 - itemHeight * (static_cast<float>(i) + 0.5f));
    auto& img = item.AddComponent<Image>();
    img.drawMode = DrawMode::Filled;
    img.sprite = itemSprite;
    img.color = static_cast<int>(i) == value_ ? selectedItemColor : itemColor;
    int index = static_cast<int>(i);
    item.AddComponent<Button>().onClick = [me, index] {
      if (Dropdown* d = me.get()) {
        d->SetValue(index);
        // This destroys the list holding the clicked button; Button::Click runs copies of its
        // callbacks, so the call can still finish.
        d->Hide();
      }
    };
    GameObject& label = item.CreateChild("Label");
    label.SetSize({width - 20, itemHeight});
    auto& t = label.AddComponent<Text>();
    t.SetText(options_[i]);
    t.fontSize = fontSize;
    t.color = textColor;
  }
  // Start with the selected option in sight.
  if (value_ >= 0) sv.SetScrollOffset({0, itemHeight * static_cast<float>(value_) - (height - itemHeight) / 2});
  // isOpen() tests this handle, so the dropdown counts as open only once the whole list is built.
  list_ = panel.handle();
}

void Dropdown::Hide() {
  for (Handle<GameObject>* h : {&list_, &frame_, &shadow_, &blocker_}) {
    if (GameObject* o = h->get()) {
      // Deactivated first, since the hit test skips inactive objects: later pointer events cannot
      // land on the closing list, whenever the destruction takes effect.
      o->SetActive(false);
      if (Engine* e = Engine::Current()) e->Destroy(*o);
    }
    // Clearing the handle makes isOpen() false at once, which lets SetOptions call Show straight
    // after Hide. Handles that are already empty pass through harmlessly, so hiding a closed
    // dropdown is fine.
    h->reset();
  }
}

// The list hangs under the root object or among the scene's roots, not under the dropdown, so it
// would stay on screen if it were not closed here.
void Dropdown::OnHide() { Hide(); }

}  // namespace ld
