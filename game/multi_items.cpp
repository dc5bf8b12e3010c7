// Multi items: decorations, wings, pets, speech bubbles and letters. Every tap on a grid button
// of categories 18..22 places a new copy of the kind's template under the kind's container, up to
// iMaxItemCount per kind. Items are named by their kind's prefix and index and take their depth
// from it (renumbering); a speech bubble carries a text field that a tap opens for typing. A new
// item in front of the doll appears where it hides neither the face nor its earlier repeats.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/naming.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/template.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "messages/info_controller.h"
#include "shell/sounds_controller.h"

namespace ld {

// Closes the text entry of a speech bubble: its text field calls DisableSpeechBubble when editing
// ends. The field stays shown (the typed text remains on the bubble) but takes no input until a
// tap on the bubble enables it again.
class SpeechBubbleDisable : public Component {
 public:
  Handle<InputField> IF_SpeechBubble;
  // Name of the child that holds the field, resolved once the whole copy exists.
  std::string sFieldName = "InputField";

  void DisableSpeechBubble() {
    if (InputField* field = IF_SpeechBubble.get()) field->SetEnabled(false);
  }

 protected:
  void OnCreate() override {
    if (!IF_SpeechBubble)
      if (GameObject* child = gameObject().FindDescendant(sFieldName))
        if (auto* field = child->GetComponent<InputField>()) IF_SpeechBubble = field->HandleAs<InputField>();
    if (InputField* field = IF_SpeechBubble.get()) {
      // The words wrap inside the bubble, while typed just as afterwards.
      field->wrapLines = true;
      field->onEndEdit = [h = HandleAs<SpeechBubbleDisable>()](const std::string&) {
        if (h) h->DisableSpeechBubble();
      };
    }
  }
};

namespace {

struct MultiKind {
  int category;
  GameController::ObjectRef GameController::*container;
  std::vector<GameController::ObjectRef> GameController::*items;
  std::vector<bool> GameController::*mirrors;
  const char* tag;
  const char* prefix;
  int depthFactor;  // depth base = depthFactor x iMaxItemCount
};

// In the order outfits are loaded and reset.
constexpr MultiKind kKinds[] = {
    {category::Decorations, &GameController::GO_EtcFront, &GameController::L_EtcFront, &GameController::L_MEtcFront,
     "EtcFront", "Image_EtcFront", 3},
    {category::Wings, &GameController::GO_EtcBack, &GameController::L_EtcBack, &GameController::L_MEtcBack, "EtcBack",
     "Image_EtcBack", 0},
    {category::Pets, &GameController::GO_Pet, &GameController::L_Pet, &GameController::L_MPet, "Pet", "Image_Pet", 2},
    {category::SpeechBubbles, &GameController::GO_SpeechBubble, &GameController::L_SpeechBubble,
     &GameController::L_MSpeechBubble, "SpeechBubble", "Image_SpeechBubble", 1},
    {category::Letters, &GameController::GO_Font, &GameController::L_Font, &GameController::L_MFont, "Font",
     "Image_Font", 4},
};

const MultiKind* KindOf(int c) {
  for (const MultiKind& k : kKinds)
    if (k.category == c) return &k;
  return nullptr;
}

// The bubble's text field object (the first child with an InputField), or nullptr.
GameObject* TextFieldOf(GameObject& bubble) {
  for (size_t i = 0; i < bubble.childCount(); ++i)
    if (bubble.child(i)->GetComponent<InputField>()) return bubble.child(i);
  return nullptr;
}

}  // namespace

void GameController::RegisterItemComponentTypes() {
  if (IsComponentTypeRegistered("SpeechBubbleDisable")) return;
  RegisterComponentType("SpeechBubbleDisable", [](GameObject& o, const nlohmann::json& j) {
    auto& d = o.AddComponent<SpeechBubbleDisable>();
    if (j.contains("IF_SpeechBubble") && j["IF_SpeechBubble"].is_string()) d.sFieldName = j["IF_SpeechBubble"];
  });
}

std::vector<GameController::ObjectRef>* GameController::MultiItemList(int iCategory) {
  const MultiKind* k = KindOf(iCategory);
  return k ? &(this->*k->items) : nullptr;
}

std::vector<bool>* GameController::MultiMirrorList(int iCategory) {
  const MultiKind* k = KindOf(iCategory);
  return k ? &(this->*k->mirrors) : nullptr;
}

namespace {

// A new copy of the kind's template under its container, at the origin of the container with the
// template's own rotation and scale; nullptr when the template or the container is missing.
GameObject* NewItem(GameController& gc, const MultiKind& k) {
  GameObject* container = (gc.*k.container).get();
  if (!container || !container->scene()) return nullptr;
  GameController::RegisterItemComponentTypes();
  auto tmpl = Engine::Get().resources().LoadTemplate(paths::MultiItemTemplate(k.category));
  if (!tmpl) return nullptr;
  GameObject& item = Instantiate(*tmpl, *container->scene(), container);
  if (k.category == category::SpeechBubbles)
    if (GameObject* field = TextFieldOf(item)) {
      // The field is shown so its text stays on the bubble, and takes input only while typing.
      auto* input = field->GetComponent<InputField>();
      input->SetEnabled(false);
      field->SetActive(true);
      // A full bubble refuses more typing with a shake and the warning sound.
      input->onRefused = [sounds = gc.SC_Sounds] {
        if (SoundsController* s = sounds.get()) s->PlayWarning();
      };
    }
  return &item;
}

void Renumber(GameController& gc, const MultiKind& k) {
  const float base = static_cast<float>(k.depthFactor * gc.iMaxItemCount);
  auto& items = gc.*k.items;
  for (size_t i = 0; i < items.size(); ++i) {
    GameObject* o = items[i].get();
    if (!o) continue;
    o->SetName(k.prefix + std::to_string(i));
    Vec3 p = o->localPosition();
    gc.V_ClothesPosition = {p.x, p.y, static_cast<float>(i) + base};
    o->SetLocalPosition(gc.V_ClothesPosition);
  }
}

// --- Where a new item appears ---
//
// A new item takes its catalogue spot when that is a good one: clear of the doll's face and of
// the items of its kind (a repeated tap), inside the screen and not under the side buttons, the
// tab row or the banner. Otherwise it goes to the nearest good spot on a grid around the
// catalogue one. Wings are drawn behind the doll and always keep their spot.

// Room kept around the face and the screen's controls, and at the screen's edges.
constexpr float kClearance = 8;
constexpr float kScreenMargin = 4;
// A repeat lands at least this share of its size (and this many units) away from each item of
// its kind, across or up and down, so that the one under it still shows. Letters go side by
// side (see NextInLine), so that a child who taps one after another sees a word.
constexpr float kStaggerShare = 0.6f;
constexpr float kLetterShare = 0.9f;
constexpr float kStaggerStep = 28;
// The grid of spots tried (fine enough for an item that only just fits beside the face), and
// how far from the catalogue spot they reach.
constexpr float kSearchStep = 4;
constexpr float kSearchReach = 480;

Rect Grown(Rect r, float by) {
  r.size = {std::abs(r.size.x) + 2 * by, std::abs(r.size.y) + 2 * by};
  return r;
}

// Offsets from the catalogue spot, nearest first; among equally near ones, lower ones first
// (repeats cascade down), then those on the left.
const std::vector<Vec2>& SearchOffsets() {
  static const std::vector<Vec2> offsets = [] {
    std::vector<Vec2> v;
    const int n = static_cast<int>(kSearchReach / kSearchStep);
    for (int y = -n; y <= n; ++y)
      for (int x = -n; x <= n; ++x)
        if (x * x + y * y <= n * n)
          v.push_back({static_cast<float>(x) * kSearchStep, static_cast<float>(y) * kSearchStep});
    std::stable_sort(v.begin(), v.end(), [](Vec2 a, Vec2 b) {
      const float da = a.x * a.x + a.y * a.y, db = b.x * b.x + b.y * b.y;
      if (da != db) return da < db;
      return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return v;
  }();
  return offsets;
}

class Placement {
 public:
  Placement(GameController& gc, const MultiKind& k, GameObject& item) : gc_(gc), kind_(k), item_(item) {
    GameObject* container = item.parent();
    origin_ = container ? container->WorldPosition() : Vec2{};
    scale_ = container ? container->WorldScale() : Vec2{1, 1};
    const Vec2 s = item.WorldScale();
    size_ = {std::abs(item.size().x * s.x), std::abs(item.size().y * s.y)};
    const float share = k.category == category::Letters ? kLetterShare : kStaggerShare;
    spacing_ = {std::max(kStaggerStep, share * std::abs(item.size().x)),
                std::max(kStaggerStep, share * std::abs(item.size().y))};
    if (GameObject* face = Shown(gc.GO_FaceArea)) face_ = Grown(face->WorldRect(), kClearance);
    if (GameObject* doll = gc.GO_GameObjects.get(); doll && doll->parent()) {
      const Rect screen = Grown(doll->parent()->WorldRect(), -kScreenMargin);
      lo_ = screen.center - screen.size * 0.5f;
      hi_ = screen.center + screen.size * 0.5f;
    }
    // The banner above and the tab row (with the grids under it) below bound the stage.
    if (GameObject* banner = Shown(gc.GO_BannerAds)) hi_.y = std::min(hi_.y, Bottom(banner->WorldRect()) - kClearance);
    if (GameObject* tabs = Shown(gc.GO_MenuCategory)) lo_.y = std::max(lo_.y, Top(tabs->WorldRect()) + kClearance);
    for (const auto* button : {&gc.GO_ButtonMenu, &gc.GO_ButtonMirror, &gc.GO_ButtonSurprise, &gc.GO_ButtonUndo, &gc.GO_ButtonRedo,
                               &gc.GO_ButtonColor, &gc.GO_ButtonLayer, &gc.GO_ButtonDelete, &gc.GO_ButtonToggle,
                               &gc.GO_WindowColor})
      if (GameObject* o = Shown(*button)) controls_.push_back(Grown(o->WorldRect(), kClearance));
  }

  // After a drop: an item left mostly off the screen, under a control or over the tab row is
  // moved to the nearest place where at least its middle half shows (it would be hard to pick
  // up again there).
  void KeepInView() {
    if (scale_.x == 0 || scale_.y == 0) return;
    const Vec3 start = item_.localPosition();
    const Vec2 at{start.x, start.y};
    const auto middle_shows = [this](Vec2 p) { return OnStage(p, 0.5f); };
    if (middle_shows(at)) return;
    if (std::optional<Vec2> spot = NearestWhere(at, middle_shows)) item_.SetLocalPosition({spot->x, spot->y, start.z});
  }

  // Moves the item from its catalogue spot when that spot is not a good one.
  void Run() {
    if (scale_.x == 0 || scale_.y == 0) return;
    const Vec3 start = item_.localPosition();
    const Vec2 at{start.x, start.y};
    if (Good(at)) return;
    std::optional<Vec2> spot = kind_.category == category::Letters ? NextInLine(at) : std::nullopt;
    if (!spot) spot = Nearest(at, true);
    if (!spot) spot = Nearest(at, false);  // every spot apart from its kind taken: a good one else
    if (!spot) return;
    item_.SetLocalPosition({spot->x, spot->y, start.z});
    gc_.V_ClothesPosition = {spot->x, spot->y, start.z};
  }

 private:
  static GameObject* Shown(const GameController::ObjectRef& o) {
    return o && o->activeInHierarchy() ? o.get() : nullptr;
  }
  static float Top(const Rect& r) { return r.center.y + std::abs(r.size.y) / 2; }
  static float Bottom(const Rect& r) { return r.center.y - std::abs(r.size.y) / 2; }

  // The item's rectangle on screen at `local`, or of the middle `share` of it.
  Rect WorldRectAt(Vec2 local, float share = 1) const {
    return {{origin_.x + local.x * scale_.x, origin_.y + local.y * scale_.y}, size_ * share};
  }
  bool HidesFace(Vec2 local) const { return face_ && WorldRectAt(local).Overlaps(*face_); }
  bool OnItsKind(Vec2 local) const {
    for (const auto& ref : gc_.*kind_.items) {
      GameObject* o = ref.get();
      if (!o || o == &item_) continue;
      const Vec3 p = o->localPosition();
      if (std::abs(p.x - local.x) < spacing_.x && std::abs(p.y - local.y) < spacing_.y) return true;
    }
    return false;
  }
  // Whether the item (or the middle `share` of it) lies on the stage, clear of the controls.
  bool OnStage(Vec2 local, float share = 1) const {
    const Rect r = WorldRectAt(local, share);
    const Vec2 half = r.size * 0.5f;
    if (r.center.x - half.x < lo_.x || r.center.x + half.x > hi_.x) return false;
    if (r.center.y - half.y < lo_.y || r.center.y + half.y > hi_.y) return false;
    return std::none_of(controls_.begin(), controls_.end(), [&](const Rect& c) { return c.Overlaps(r); });
  }
  bool Good(Vec2 p) const { return OnStage(p) && !HidesFace(p) && !OnItsKind(p); }
  // Letters flow like written text: right of the last one, else on the next line down, which
  // starts under the first letter of the last one's line.
  std::optional<Vec2> NextInLine(Vec2 at) const {
    GameObject* last = nullptr;
    for (const auto& ref : gc_.*kind_.items)
      if (ref && ref.get() != &item_) last = ref.get();
    if (!last) return std::nullopt;
    const Vec2 p{last->localPosition().x, last->localPosition().y};
    if (const Vec2 right{p.x + spacing_.x, p.y}; Good(right)) return right;
    float line_start = p.x;
    for (const auto& ref : gc_.*kind_.items)
      if (ref && ref.get() != &item_ && std::abs(ref->localPosition().y - p.y) < spacing_.y / 2)
        line_start = std::min(line_start, ref->localPosition().x);
    const float line_height = spacing_.y / kLetterShare;
    for (float y = p.y - line_height; y > p.y - 8 * line_height; y -= line_height)
      for (float x = std::min(line_start, at.x); x < line_start + 8 * spacing_.x; x += spacing_.x)
        if (Good({x, y})) return Vec2{x, y};
    return std::nullopt;
  }
  // The nearest spot around `at` (on the search grid) that `fits`.
  template <class Fits>
  std::optional<Vec2> NearestWhere(Vec2 at, Fits&& fits) const {
    for (Vec2 d : SearchOffsets()) {
      const Vec2 p{at.x + d.x / scale_.x, at.y + d.y / scale_.y};
      if (fits(p)) return p;
    }
    return std::nullopt;
  }
  std::optional<Vec2> Nearest(Vec2 at, bool apart_from_its_kind) const {
    return NearestWhere(at, [&](Vec2 p) { return OnStage(p) && !HidesFace(p) && (!apart_from_its_kind || !OnItsKind(p)); });
  }

  GameController& gc_;
  const MultiKind& kind_;
  GameObject& item_;
  Vec2 origin_, scale_{1, 1}, size_;
  Vec2 spacing_;  // local units
  std::optional<Rect> face_;
  Vec2 lo_{-1e9f, -1e9f}, hi_{1e9f, 1e9f};
  std::vector<Rect> controls_;
};

// Whether the kind's container is drawn behind the doll's body.
bool BehindTheDoll(const GameController& gc, const MultiKind& k) {
  const GameObject* container = (gc.*k.container).get();
  const GameObject* body = gc.GO_Body.get();
  return container && body && container->parent() == body->parent() &&
         container->GetSiblingIndex() < body->GetSiblingIndex();
}

}  // namespace

void GameController::OnClickMultiItems(int iClickedIndex) {
  const MultiKind* k = KindOf(iCurrentCategory);
  if (!k) return;
  ForgetSurpriseStep();
  auto& items = this->*k->items;
  if (static_cast<int>(items.size()) >= iMaxItemCount) {
    if (IC_Info) IC_Info->LimitItemMaxcount(iMaxItemCount);
    return;
  }
  if (SC_Sounds) SC_Sounds->PlayClick();
  GameObject* item = NewItem(*this, *k);
  if (!item) {
    log::Warn("game", "no template for the items of category " + std::to_string(iCurrentCategory));
    return;
  }
  items.push_back(item->handle());
  L_PlacedOrder.push_back(item->handle());
  ChangeItemsName();
  ApplyClothes(*item, iClickedIndex);
  if (!BehindTheDoll(*this, *k)) Placement(*this, *k, *item).Run();
}

void GameController::KeepMultiItemInView(GameObject& item) {
  for (const MultiKind& k : kKinds)
    for (const ObjectRef& ref : this->*k.items)
      if (ref.get() == &item) {
        if (!BehindTheDoll(*this, k)) Placement(*this, k, item).KeepInView();
        return;
      }
}

void GameController::ChangeItemsName() { LoadChangeItemsName(iCurrentCategory); }

void GameController::LoadChangeItemsName(int iCategory) {
  if (const MultiKind* k = KindOf(iCategory)) Renumber(*this, *k);
}

void GameController::InitMultiItems() {
  auto& scenes = Engine::Get().scenes();
  for (const MultiKind& k : kKinds) {
    std::vector<GameObject*> doomed = scenes.FindAllWithTag(k.tag);
    // Listed items that are hidden at the moment are not found by tag; they go as well.
    for (const ObjectRef& ref : this->*k.items)
      if (GameObject* o = ref.get(); o && std::find(doomed.begin(), doomed.end(), o) == doomed.end()) doomed.push_back(o);
    (this->*k.items).clear();
    (this->*k.mirrors).clear();
    for (GameObject* o : doomed)
      if (!o->destroyed()) Engine::Get().Destroy(*o);
  }
}

void GameController::LoadMultiItems(int iCategory, int iIndex, int iPositionX, int iPositionY, const std::string& sText) {
  const MultiKind* k = KindOf(iCategory);
  if (!k) return;
  GameObject* item = NewItem(*this, *k);
  if (!item) return;
  const auto& mirrors = this->*k->mirrors;
  const Vec3 scale{!mirrors.empty() && mirrors.back() ? -1.f : 1.f, 1, 0};
  item->SetLocalScale(scale);
  (this->*k->items).push_back(item->handle());

  if (iCategory == category::SpeechBubbles)
    if (GameObject* field = TextFieldOf(*item)) {
      const Contents& e = CatalogueOf(iCategory).At(iIndex + 1);
      field->SetSize({static_cast<float>(e.iWidth), static_cast<float>(e.iHeight)});
      Vec3 p = field->localPosition();
      field->SetLocalPosition({static_cast<float>(e.iXPosition), static_cast<float>(e.iYPosition), p.z});
      field->SetLocalScale(scale);
      C_Font = HtmlColor(e.sCode);
      auto* input = field->GetComponent<InputField>();
      input->textColor = C_Font;
      input->SetTextWithoutNotify(sText);
      if (Text* label = input->textLabel() ? input->textLabel() : field->GetComponentInChildren<Text>(true))
        label->color = C_Font;
    }
  LoadClothes(*item, iCategory, iIndex, iPositionX, iPositionY);
}

}  // namespace ld
