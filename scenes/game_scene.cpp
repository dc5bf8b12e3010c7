// The game scene "04.Game": the dress-up screen on the 720 x 1280 canvas (y up, origin at the
// centre). Bottom to top: the background, the character container with every slot object, the
// side buttons, the colour window, the clothes menu (tab row and grids), the side menu, the
// capture objects and the windows.
//
// The character's slot objects are siblings in the order the layer rules expect: socks before
// tops, lower-body clothing and shoes; coat base and necklace before the bag. A hair's line and
// accessory objects are children of its base, and the coat's colour layer a child of the coat
// base, so they follow the base's position, mirroring, drawing order and shown state.
#include "scenes/game_scene.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "capture/capture_flow.h"
#include "capture/capture_scene.h"
#include "capture/gallery_window.h"
#include "catalogue/item_picker.h"
#include "catalogue/naming.h"
#include "editing/drag_drop.h"
#include "saves/backup_window.h"
#include "saves/save_load_controller.h"
#include "engine/engine.h"
#include "engine/physics2d/physics2d.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/cached_layer.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/list_view.h"
#include "engine/ui/long_press.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/screen_overlay.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "messages/info_controller.h"
#include "scenes/scene_flow.h"
#include "scenes/window_widgets.h"
#include "scenes/windows.h"
#include "shell/setting_controller.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

constexpr float kMenuTop = -335;      // the clothes menu fills the canvas below this line
constexpr float kTabRowHeight = 92;
constexpr float kSideButton = 96;
// An entry of the side menu (its art is drawn at this size).
constexpr Vec2 kSideEntry{340, 104};

Color Hex(const char* html) { return HtmlColor(html); }

// Copies the size of its parent each frame before drawing: line, accessory and colour-layer
// objects stay exactly on their base.
class FollowParentSize : public Component {
 protected:
  void OnLateFrame() override {
    if (auto* p = gameObject().parent()) gameObject().SetSize(p->size());
  }
};

// Wears the opening outfit (eyebrows, eyes, mouth and front hair of catalogue entry 0) once the
// controller has loaded its catalogues.
class InitialOutfit : public Component {
 public:
  Handle<GameController> controller;

 protected:
  void OnFirstRun() override {
    GameController* gc = controller.get();
    if (!gc) return;
    const int categories[] = {category::Eyebrows, category::Eyes, category::Mouth, category::HairFront};
    for (int c : categories) {
      GameObject* slot = gc->SlotObject(c);
      const auto& data = gc->LD_Data[static_cast<size_t>(c)];
      if (!slot || !data || data->Llist.empty()) continue;
      const Contents& e = data->Llist[0];
      gc->LoadClothes(*slot, c, 0, e.iXPosition, e.iYPosition);
    }
    gc->ApplyColorSkin();  // the body in the skin colour the controller starts with
  }
};

struct Builder {
  Scene& scene;
  Resources& res;
  std::shared_ptr<SpriteAtlas> ui;

  GameObject& Object(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
    GameObject& o = scene.CreateObject(name, parent);
    o.SetLocalPosition(pos.x, pos.y);
    o.SetSize(size);
    return o;
  }
  Image& Picture(GameObject& o, const std::string& sprite_path, Color tint = Color::White()) {
    auto& img = o.AddComponent<Image>();
    if (!sprite_path.empty()) img.sprite = res.LoadSprite(sprite_path);
    img.color = tint;
    return img;
  }
  Image& Plain(GameObject& o, Color c) {
    auto& img = o.AddComponent<Image>();
    img.drawMode = DrawMode::Filled;
    img.color = c;
    return img;
  }
  std::shared_ptr<Sprite> UiSprite(const std::string& name) { return ui ? ui->GetSprite(name) : nullptr; }
  // A round side button: a UI atlas sprite or a sprite by path, and what a tap does.
  GameObject& SideButton(GameObject& parent, const char* name, Vec2 pos, std::shared_ptr<Sprite> sprite,
                         std::function<void()> on_click) {
    GameObject& o = Object(&parent, name, pos, {kSideButton, kSideButton});
    auto& img = o.AddComponent<Image>();
    img.sprite = std::move(sprite);
    img.preserveAspect = true;
    o.AddComponent<Button>().onClick = std::move(on_click);
    return o;
  }
  Text& Label(GameObject& o, float font_size, Color color, TextAlign align = TextAlign::Center) {
    auto& t = o.AddComponent<Text>();
    t.fontSize = font_size;
    t.color = color;
    t.align = align;
    return t;
  }
};

// The small lock in a corner of a tab or button that the dice leaves alone; hidden until locked.
GameObject& LockBadge(Builder& b, GameObject& parent, Vec2 at) {
  GameObject& badge = b.Object(&parent, "Lock", at, {38, 38});
  auto& img = b.Picture(badge, "UI/Game/Lock");
  img.preserveAspect = true;
  img.raycastTarget = false;
  badge.SetActive(false);
  return badge;
}

// Reads the doll's layout written by the content build; sensible defaults when it is missing.
struct DollLayout {
  Vec2 containerSize{720, 1000};
  Vec2 bodySize{460, 780};
  Vec2 bodyPosition{0, 0};
  std::string skin = "UI/Body/Skin", line = "UI/Body/Line";
  // The face's eyes, brows, nose and mouth, from the chin up to just above the brows.
  Rect face{{0, 195}, {184, 178}};
};

DollLayout ReadLayout(Resources& res) {
  DollLayout l;
  auto j = res.LoadJson("Data/Layout");
  if (!j || !j->is_object()) return l;
  auto num = [](const nlohmann::json& o, const char* key, float def) {
    return o.is_object() && o.contains(key) && o[key].is_number() ? o[key].get<float>() : def;
  };
  if (auto c = j->find("container"); c != j->end()) {
    l.containerSize = {num(*c, "width", l.containerSize.x), num(*c, "height", l.containerSize.y)};
  }
  if (auto b = j->find("body"); b != j->end() && b->is_object()) {
    l.bodySize = {num(*b, "width", l.bodySize.x), num(*b, "height", l.bodySize.y)};
    l.bodyPosition = {num(*b, "x", l.bodyPosition.x), num(*b, "y", l.bodyPosition.y)};
    l.skin = b->value("skin", l.skin);
    l.line = b->value("line", l.line);
  }
  if (auto m = j->find("landmarks"); m != j->end() && m->is_object()) {
    // The features fill about as much of the head above the eye line as between it and the chin,
    // and the face is about as wide as that is tall.
    const float chin = num(*m, "chin", 106), eyes = num(*m, "eyeLine", 208);
    const float below = std::max(eyes - chin, 1.f), top = eyes + below * 0.75f;
    l.face = {{l.bodyPosition.x, (chin + top) / 2}, {below * 1.8f, top - chin}};
  }
  return l;
}

// One grid panel: a scroll view with a recycling list of rows of item buttons.
GameObject& GridPanel(Builder& b, GameObject& parent, char letter, Vec2 pos, Vec2 size, GameController& gc) {
  std::string name = std::string("Category") + letter;
  GameObject& panel = b.Object(&parent, "", pos, size);
  panel.SetName(name);
  GameObject& viewport = b.Object(&panel, "Viewport", {0, 0}, size);
  ScrollView::Create(viewport, {size.x, 0});
  auto& list = viewport.AddComponent<ListView>();
  auto& scroller = panel.AddComponent<ScrollerController>();
  scroller.GC_Controller = gc.handle();
  scroller.sCategory = std::string(1, letter);
  scroller.ES_Controller = list.HandleAs<ListView>();
  float width = size.x;
  scroller.BV_Prefb = [width](GameObject& content, int columns) -> GameObject& {
    GameObject& row = content.CreateChild("Row");
    auto& view = row.AddComponent<ButtonView>();
    float cell = width / static_cast<float>(columns);
    float height = columns == 2 ? kPaletteRowHeight : kGridRowHeight;
    for (int i = 0; i < columns; ++i) {
      GameObject& item = row.CreateChild("Item");
      item.SetLocalPosition(-width / 2 + cell * (static_cast<float>(i) + 0.5f), 0);
      item.SetSize({cell, height});
      auto& bi = item.AddComponent<ButtonItem>();
      GameObject& container = item.CreateChild("Container");
      container.SetSize({cell - 8, height - 8});
      // A transparent hit area: the button images carry their own frame.
      auto& bg = container.AddComponent<Image>();
      bg.drawMode = DrawMode::Filled;
      bg.color = HtmlColor("#FFFFFF00");
      container.AddComponent<Button>().onClick = [h = bi.HandleAs<ButtonItem>()] {
        if (h) h->OnSelected();
      };
      // While the button's picture is on its way: a soft pale tile where it will be.
      GameObject& waiting = container.CreateChild("Waiting");
      waiting.SetSize({cell - 20, height - 20});
      auto& tile = waiting.AddComponent<Image>();
      tile.drawMode = DrawMode::Filled;
      tile.color = HtmlColor("#FFFFFFA0");
      tile.raycastTarget = false;
      waiting.SetActive(false);
      bi.GO_Waiting = waiting.handle();
      GameObject& icon = container.CreateChild("Icon");
      icon.SetSize({cell - 16, height - 16});
      auto& img = icon.AddComponent<Image>();
      img.preserveAspect = true;
      img.raycastTarget = false;
      bi.GO_Container = container.handle();
      bi.Img_ButtonSprite = img.HandleAs<Image>();
      view.GBI_Items.push_back(bi.HandleAs<ButtonItem>());
    }
    return row;
  };
  return panel;
}

}  // namespace

void BuildGameScene(Scene& scene) {
  auto& engine = Engine::Get();
  Builder b{scene, engine.resources(), engine.resources().LoadAtlas("Atlas/SA_UI")};
  DollLayout layout = ReadLayout(b.res);
  if (!Singleton::instance) CreateGlobalStateObject(scene);

  GameObject& canvas = b.Object(nullptr, "Canvas", {0, 0}, {kCanvasW, kCanvasH});
  GameObject& sounds = CreateSoundObject(scene, &canvas);

  GameController::RegisterItemComponentTypes();
  GameObject& controller_obj = b.Object(&canvas, "GameController", {0, 0}, {0, 0});
  GameController& gc = controller_obj.AddComponent<GameController>();
  gc.SC_Sounds = sounds.GetComponent<SoundsController>()->HandleAs<SoundsController>();
  gc.SA_UI = b.ui;  // the multi items' atlases load on first use
  auto on = [h = gc.HandleAs<GameController>()](void (GameController::*fn)()) {
    return [h, fn] {
      if (h) (h.get()->*fn)();
    };
  };

  // --- Background (covers the canvas; pictures tile) ---
  GameObject& background = b.Object(&canvas, "Background", {0, 0}, {kCanvasW, kCanvasH});
  // Background 0 of the catalogue, which a reset or a saved outfit without a choice shows too.
  b.Plain(background, Hex("#FFE4EE")).raycastTarget = false;
  gc.GO_Background = background.handle();

  // --- The character ---
  GameObject& doll = b.Object(&canvas, "GameObjects", {0, 155}, layout.containerSize);
  gc.GO_GameObjects = doll.handle();
  // Hundreds of overlapping items: what did not change lately is drawn from kept pictures.
  doll.AddComponent<CachedLayer>();
  auto slot = [&](const char* name, Handle<GameObject>& field, GameObject* parent = nullptr) -> GameObject& {
    GameObject& o = b.Object(parent ? parent : &doll, name, {0, 0}, {0, 0});
    auto& img = o.AddComponent<Image>();
    img.raycastTarget = false;
    o.SetActive(false);
    field = o.handle();
    return o;
  };
  auto hair = [&](const char* base_name, Handle<GameObject>& base, Handle<GameObject>& line, Handle<GameObject>& acc) {
    GameObject& bo = slot(base_name, base);
    bo.AddComponent<Animator>();
    for (auto [name, field] : {std::pair<const char*, Handle<GameObject>*>{"Line", &line}, {"Acc", &acc}}) {
      GameObject& part = slot(name, *field, &bo);
      part.AddComponent<FollowParentSize>();
      part.AddComponent<Animator>();
    }
  };
  GameObject& etc_back = b.Object(&doll, "EtcBack", {0, 0}, layout.containerSize);
  gc.GO_EtcBack = etc_back.handle();
  hair("HairBack", gc.GO_HairBackBase, gc.GO_HairBackLine, gc.GO_HairBackAcc);
  GameObject& body = b.Object(&doll, "Body", layout.bodyPosition, layout.bodySize);
  Image& skin = b.Picture(body, layout.skin);
  skin.raycastTarget = false;
  gc.Img_Skin = skin.HandleAs<Image>();
  gc.GO_Body = body.handle();
  GameObject& outline = b.Object(&body, "Line", {0, 0}, layout.bodySize);
  b.Picture(outline, layout.line).raycastTarget = false;
  slot("FaceAdorment", gc.GO_FaceAdorment).AddComponent<Animator>();
  slot("Eyebrow", gc.GO_Eyebrow).AddComponent<Animator>();
  slot("Eye", gc.GO_Eye).AddComponent<Animator>();
  slot("Mouth", gc.GO_Mouth).AddComponent<Animator>();
  slot("Socks", gc.GO_Socks).AddComponent<Animator>();
  slot("Shoes", gc.GO_Shoes).AddComponent<Animator>();
  slot("Pants", gc.GO_Pants).AddComponent<Animator>();
  slot("Shirt", gc.GO_Shirt).AddComponent<Animator>();
  GameObject& pose = slot("PoseBase", gc.GO_PoseBase);
  pose.AddComponent<Animator>();
  GameObject& pose_line = slot("PoseLine", gc.GO_PoseLine, &pose);
  pose_line.AddComponent<FollowParentSize>();
  pose_line.AddComponent<Animator>();
  slot("AccNecklace", gc.GO_AccNecklace).AddComponent<Animator>();
  slot("AccBag", gc.GO_AccBag).AddComponent<Animator>();
  hair("HairFront", gc.GO_HairFrontBase, gc.GO_HairFrontLine, gc.GO_HairFrontAcc);
  hair("HairAdd", gc.GO_HairAddBase, gc.GO_HairAddLine, gc.GO_HairAddAcc);
  slot("AccEarring", gc.GO_AccEarring).AddComponent<Animator>();
  slot("AccGlass", gc.GO_AccGlass).AddComponent<Animator>();
  slot("AccHairband", gc.GO_AccHairband).AddComponent<Animator>();
  // Colliders on the draggable slots (sized when an item is worn); their presses and drags go to
  // the drag-and-drop input like those of the multi items.
  for (int c = 0; c < kSingleSlotCount; ++c)
    if (Category(c).draggable)
      if (GameObject* o = gc.SlotObject(c); o && !o->GetComponent<BoxCollider>()) {
        o->AddComponent<BoxCollider>();
        o->GetComponent<Image>()->raycastTarget = true;
        auto& trigger = o->AddComponent<EventTrigger>();
        auto relay = [h = gc.HandleAs<GameController>()](void (GameController::*fn)()) {
          return [h, fn](const PointerData&) {
            if (h) (h.get()->*fn)();
          };
        };
        trigger.Add(PointerEventKind::PointerDown, relay(&GameController::OnPointerDown));
        trigger.Add(PointerEventKind::PointerUp, relay(&GameController::OnPointerUp));
        trigger.Add(PointerEventKind::BeginDrag, relay(&GameController::OnDragBegin));
        trigger.Add(PointerEventKind::Drag, relay(&GameController::OnDrag));
      }
  for (auto [name, field] : {std::pair<const char*, Handle<GameObject>*>{"Pet", &gc.GO_Pet},
                             {"EtcFront", &gc.GO_EtcFront},
                             {"SpeechBubble", &gc.GO_SpeechBubble},
                             {"Font", &gc.GO_Font}}) {
    GameObject& c = b.Object(&doll, name, {0, 0}, layout.containerSize);
    *field = c.handle();
  }
  // Not drawn and not hit: only marks where the face is.
  gc.GO_FaceArea = b.Object(&doll, "FaceArea", layout.face.center, layout.face.size).handle();
  doll.AddComponent<InitialOutfit>().controller = gc.HandleAs<GameController>();

  // --- Side buttons (they slide with the clothes menu) ---
  // Two columns of four, the lowest a little above the tab row; slid down with the menu, the
  // lowest keeps the same room (its shadow included) above the screen's bottom edge.
  const float left = -kCanvasW / 2 + 64, right = kCanvasW / 2 - 64;
  const float row[4] = {70, -40, -150, -260};
  gc.GO_ButtonMenu = b.SideButton(canvas, "ButtonMenu", {left, row[0]}, b.res.LoadSprite("UI/Game/ButtonMenu"), on(&GameController::OnClickMenu)).handle();
  gc.GO_ButtonMirror = b.SideButton(canvas, "ButtonMirror", {left, row[1]}, b.UiSprite("91"), on(&GameController::OnClickMirror)).handle();
  gc.GO_ButtonUndo = b.SideButton(canvas, "ButtonUndo", {left, row[2]}, b.UiSprite("94"), on(&GameController::OnClickUndo)).handle();
  gc.GO_ButtonRedo = b.SideButton(canvas, "ButtonRedo", {left, row[3]}, b.UiSprite("96"), on(&GameController::OnClickRedo)).handle();
  gc.GO_ButtonColor = b.SideButton(canvas, "ButtonColor", {right, row[0]}, b.res.LoadSprite("UI/Game/ButtonColor"), on(&GameController::OnClickColor)).handle();
  gc.GO_ButtonLayer = b.SideButton(canvas, "ButtonLayer", {right, row[1]}, b.UiSprite("88"), on(&GameController::OnClickLayer)).handle();
  gc.GO_ButtonDelete = b.SideButton(canvas, "ButtonDelete", {right, row[2]}, b.res.LoadSprite("UI/Game/ButtonDelete"), on(&GameController::OnClickDelete)).handle();
  gc.GO_ButtonToggle = b.SideButton(canvas, "ButtonToggle", {right, row[3]}, b.UiSprite("84"), on(&GameController::OnClickToggleMenu)).handle();
  // The dice above the colour button, beside the doll's shoulder.
  gc.GO_ButtonSurprise = b.SideButton(canvas, "ButtonSurprise", {right, row[0] + 110}, b.res.LoadSprite("UI/Game/ButtonSurprise"), on(&GameController::OnClickSurprise)).handle();
  // A long press on the colour button locks the skin tone for the dice (or unlocks it); a small
  // lock on the button shows it is kept.
  {
    GameObject& color = *gc.GO_ButtonColor;
    auto& hold = color.AddComponent<LongPress>();
    hold.onLongPress = on(&GameController::OnLongPressColor);
    color.GetComponent<Button>()->onClick = [h = gc.HandleAs<GameController>(), lp = hold.HandleAs<LongPress>()] {
      if (lp && lp->TakeLongPress()) return;
      if (h) h->OnClickColor();
    };
    gc.GO_SkinLock = LockBadge(b, color, {30, 30}).handle();
  }
  // The trash area takes the place of the tab row while an item is held.
  const Vec2 trash_size{kCanvasW / 2, kTabRowHeight};
  GameObject& trash = b.Object(&canvas, "TrashArea", {0, kMenuTop - kTabRowHeight / 2}, trash_size);
  b.Picture(trash, "UI/Game/TrashArea").preserveAspect = true;
  auto& trash_box = trash.AddComponent<BoxCollider>();
  trash_box.size = trash_size;
  trash_box.isTrigger = true;
  gc.GO_TrashArea = trash.handle();
  auto& trash_area = trash.AddComponent<Trash>();
  trash_area.GC_Controller = gc.HandleAs<GameController>();
  auto& drag_drop = controller_obj.AddComponent<DragDropController>();
  drag_drop.GC_Controller = gc.HandleAs<GameController>();
  drag_drop.T_Trash = trash_area.HandleAs<Trash>();
  gc.DD = drag_drop.handle();
  gc.OpenSaveWindow = on(&GameController::OnClickSaveLoad);

  // --- Colour window with the skin and hair palettes ---
  // Beside the right leg, from just above the tab row: under the colour button and left of the
  // button column, so that button can close it again, and below the hair it colours.
  GameObject& color_window = b.Object(&canvas, "WindowColor", {121, GameController::kColorWindowShownY}, {250, 364});
  b.Picture(color_window, "UI/Game/ColorWindow");
  gc.GO_WindowColor = color_window.handle();

  // --- Clothes menu: the tab row and the grids ---
  GameObject& menu_category = b.Object(&canvas, "MenuCategory", {0, kMenuTop - kTabRowHeight / 2}, {kCanvasW, kTabRowHeight});
  b.Picture(menu_category, "UI/Game/TabBar");
  gc.GO_MenuCategory = menu_category.handle();
  const float tab_w = 100;
  GameObject& tabs_view = b.Object(&menu_category, "Tabs", {0, 0}, {kCanvasW, kTabRowHeight});
  auto& tabs_scroll = ScrollView::Create(tabs_view, {tab_w * kTabCategoryCount, kTabRowHeight}, false, true);
  gc.SR_Category = tabs_scroll.HandleAs<ScrollView>();
  GameObject* tabs_content = tabs_scroll.content.get();
  for (int c = 0; c < kTabCategoryCount; ++c) {
    GameObject& tab = b.Object(tabs_content, "Tab", {-tab_w * kTabCategoryCount / 2 + tab_w * (static_cast<float>(c) + 0.5f), 0}, {tab_w - 6, kTabRowHeight - 8});
    auto& img = tab.AddComponent<Image>();
    img.sprite = b.UiSprite(paths::TabSpriteName(c, false));
    img.preserveAspect = true;
    // A tap opens the category; a long press locks it for the dice (or unlocks it).
    auto& hold = tab.AddComponent<LongPress>();
    hold.onLongPress = [h = gc.HandleAs<GameController>(), c] {
      if (h) h->OnLongPressCategory(c);
    };
    tab.AddComponent<Button>().onClick = [h = gc.HandleAs<GameController>(), c, lp = hold.HandleAs<LongPress>()] {
      if (lp && lp->TakeLongPress()) return;
      if (h) h->OnClickCategory(c);
    };
    gc.Img_Category[static_cast<size_t>(c)] = img.HandleAs<Image>();
    gc.GO_TabLock[static_cast<size_t>(c)] = LockBadge(b, tab, {32, 26}).handle();
  }
  const float grid_h = kCanvasH / 2 + kMenuTop - kTabRowHeight;
  GameObject& menu_clothes = b.Object(&canvas, "MenuClothes", {0, -kCanvasH / 2 + grid_h / 2}, {kCanvasW, grid_h});
  b.Picture(menu_clothes, "UI/Game/MenuBack");
  gc.GO_MenuClothes = menu_clothes.handle();
  for (int c = 0; c < kTabCategoryCount; ++c) {
    GameObject& panel = GridPanel(b, menu_clothes, CategoryLetter(c), {0, 0}, {kCanvasW - 16, grid_h - 8}, gc);
    panel.SetActive(c == 0);
    gc.GO_Category[static_cast<size_t>(c)] = panel.handle();
  }
  if (auto* sv = GameController::ScrollViewOf(gc.GO_Category[0].get())) gc.SR_Clothes = sv->HandleAs<ScrollView>();
  // Swatch tiles 88 units across, three rows and the top of the fourth in sight: the cut row and
  // the scroll bar show that there is more below. The columns leave room for the bar.
  GameObject& skin_grid = GridPanel(b, color_window, 'Y', {0, -4}, {236, 336}, gc);
  GameObject& hair_grid = GridPanel(b, color_window, 'Z', {0, -4}, {236, 336}, gc);
  hair_grid.SetActive(false);
  gc.GO_CategoryColorSkin = skin_grid.handle();
  gc.GO_CategoryColorHair = hair_grid.handle();
  if (auto* sv = GameController::ScrollViewOf(&skin_grid)) gc.SR_Color = sv->HandleAs<ScrollView>();
  // The palettes hold more swatches than the window shows: a bar along their right edge says so.
  for (GameObject* grid : {&skin_grid, &hair_grid})
    if (auto* sv = GameController::ScrollViewOf(grid)) ScrollBar::Add(*sv);

  // --- Full-screen mode and capture ---
  gc.GO_ButtonFullScreenCancel = b.SideButton(canvas, "ButtonFullScreenCancel", {right, 560}, b.res.LoadSprite("UI/Game/ButtonFullScreenCancel"), on(&GameController::OnClickFullScreenCancel)).handle();
  gc.GO_ButtonPicture = b.SideButton(canvas, "ButtonPicture", {-90, -560}, b.res.LoadSprite("UI/Game/ButtonPicture"), on(&GameController::OnClickPicture)).handle();
  gc.GO_ButtonMovie = b.SideButton(canvas, "ButtonMovie", {90, -560}, b.res.LoadSprite("UI/Game/ButtonMovie"), on(&GameController::OnClickMovie)).handle();
  // Beside them: whether the picture keeps the background (left) and the gallery (right).
  GameObject& transparent = b.SideButton(canvas, "ButtonTransparent", {-270, -560}, nullptr, on(&GameController::OnClickTransparent));
  gc.GO_ButtonTransparent = transparent.handle();
  gc.Img_Transparent = transparent.GetComponent<Image>()->HandleAs<Image>();
  gc.GO_ButtonGallery = b.SideButton(canvas, "ButtonGallery", {270, -560}, b.res.LoadSprite("UI/Game/ButtonGallery"), on(&GameController::OnClickGallery)).handle();
  capture::ShowCaptureButtons(gc, false);
  GameObject& flash = b.Object(&canvas, "Flash", {0, 0}, {kCanvasW, kCanvasH});
  b.Plain(flash, Hex("#FFFFFF")).raycastTarget = false;
  flash.SetActive(false);
  gc.GO_Flash = flash.handle();
  GameObject& rec_bg = b.Object(&canvas, "RecordingBackground", {0, 0}, {kCanvasW, kCanvasH});
  b.Plain(rec_bg, Hex("#00000060"));
  rec_bg.SetActive(false);
  gc.GO_RecordingBackground = rec_bg.handle();
  // A card in the middle of the screen with the waiting text and the percentage under it: the
  // window frame at the info popup's size and place, so the message that follows takes its place.
  const Vec2 rec_size = kInfoWindowSize;
  const float rec_body_top = window_widgets::FrameBodyTop(rec_size);
  GameObject& rec = b.Object(&canvas, "Recording", {0, 0}, rec_size);
  b.Picture(rec, "UI/Window/Frame");
  GameObject& waiting = b.Object(&rec, "Waiting", {0, rec_body_top - 235}, {520, 240});
  gc.Txt_Recording = b.Label(waiting, 38, Hex("#E0245E")).HandleAs<Text>();
  GameObject& progress = b.Object(&rec, "Progress", {0, rec_body_top - 395}, {360, 90});
  gc.Txt_Progress = b.Label(progress, 56, Hex("#333340")).HandleAs<Text>();
  rec.SetActive(false);
  gc.GO_Recording = rec.handle();
  // The controls and the recording overlay are drawn over the game, not part of it: pictures and
  // GIFs of the character leave them out.
  for (auto* o : {&gc.GO_ButtonFullScreenCancel, &gc.GO_ButtonPicture, &gc.GO_ButtonMovie, &gc.GO_ButtonTransparent,
                  &gc.GO_ButtonGallery, &gc.GO_RecordingBackground, &gc.GO_Recording})
    (*o)->AddComponent<ScreenOverlay>();

  // --- Banner placeholder (the desktop build shows no advertisement in it) ---
  GameObject& banner = b.Object(&canvas, "BannerAds", {0, kCanvasH / 2 - 50}, {kCanvasW, 100});
  gc.GO_BannerAds = banner.handle();

  // --- Side menu: a dimmed backdrop and eight entries ---
  GameObject& menu_panel = b.Object(&canvas, "MenuPanel", {0, 0}, {kCanvasW, kCanvasH});
  b.Plain(menu_panel, Hex("#2A1B3D99"));
  menu_panel.AddComponent<Button>().onClick = on(&GameController::OnClickMenu);
  gc.GO_MenuPanel = menu_panel.handle();
  GameObject& sub_menu = b.Object(&canvas, "SubMenu", {-150, 120}, {400, 900});
  b.Picture(sub_menu, "UI/Game/SideMenuPanel", Color::White());
  if (!sub_menu.GetComponent<Image>()->sprite) {
    sub_menu.GetComponent<Image>()->drawMode = DrawMode::Filled;
    sub_menu.GetComponent<Image>()->color = Hex("#FFF7FB");
  }
  struct Entry {
    const char* name;
    const char* art;
    Handle<Text>* label;
    void (GameController::*fn)();
    const char* fill;  // the entry art's colour, which the caption's outline darkens
  };
  const Entry entries[] = {
      {"FullScreen", "FullScreen", &gc.Txt_FullScreen, &GameController::OnClickFullScreen, "#4A5A9C"},
      {"Share", "Share", &gc.Txt_Share, &GameController::OnClickShare, "#5C84C4"},
      {"Init", "Reset", &gc.Txt_Init, &GameController::OnClickInit, "#3FB5B0"},
      {"SaveLoad", "SaveLoad", &gc.Txt_SaveLoad, &GameController::OnClickSaveLoad, "#A33A5A"},
      {"Settings", "Settings", &gc.Txt_Settings, &GameController::OnClickSetting, "#8E6CC8"},
      {"Tutorial", "Tutorial", &gc.Txt_Tutorial, &GameController::OnClickTutorial, "#4E4656"},
      {"MoreApps", "MoreGames", &gc.Txt_MoreApps, &GameController::OnClickMoreApps, "#E8505B"},
      {"Exit", "Exit", &gc.Txt_Exit, &GameController::OnClickExit, "#9A6A4A"},
  };
  // The captions share one size: a long one takes two lines before they all shrink together.
  auto& captions = sub_menu.AddComponent<TextFitGroup>();
  for (size_t i = 0; i < 8; ++i) {
    GameObject& entry =
        b.Object(&sub_menu, entries[i].name, {0, 378 - 108.f * static_cast<float>(i)}, {kSideEntry.x, kSideEntry.y});
    b.Picture(entry, std::string("UI/Game/Side") + entries[i].art);
    entry.AddComponent<Button>().onClick = on(entries[i].fn);
    // From right of the icon at the entry's left end to the pill's round right end, and within
    // its face (the art's shadow takes the bottom), so that two lines fit.
    GameObject& label = b.Object(&entry, "Label", {39, 3}, {222, 78});
    Text& caption = window_widgets::WhiteCaption(label, 30, Hex(entries[i].fill), false);
    captions.Add(caption);
    *entries[i].label = caption.HandleAs<Text>();
  }
  gc.GO_SubMenu = sub_menu.handle();
  sub_menu.SetActive(false);

  // --- Windows, above everything else ---
  WindowContext ctx{scene, canvas, gc.SC_Sounds, gc.handle()};
  gc.GO_WindowSetting = BuildSettingsWindow(ctx).handle();
  gc.GO_WindowTutorial = BuildTutorialWindow(ctx).handle();
  gc.GO_WindowMoreApps = BuildMoreAppsWindow(ctx).handle();
  SaveLoadController& saves = AttachSaveLoad(gc.gameObject(), gc);  // the slots' controller beside the screen's
  BuildSaveLoadWindow(ctx);
  // The backups of the saved outfits, opened from the settings window's buttons.
  GameObject& backups = BuildBackupWindow(ctx, &saves);
  if (auto* sc = gc.GO_WindowSetting->GetComponent<SettingController>())
    sc->BK_Controller = backups.GetComponent<BackupController>()->HandleAs<Component>();
  GameObject& gallery = BuildGalleryWindow(ctx);
  GameObject& info = BuildInfoWindow(ctx);
  gc.GO_WindowInfo = info.handle();
  if (auto* ic = info.GetComponent<InfoController>()) {
    gc.IC_Info = ic->HandleAs<InfoController>();
    if (auto* gl = gallery.GetComponent<GalleryController>()) gl->IC_Info = gc.IC_Info;
  }
  // --- Full-screen mode, pictures, GIFs and sharing ---
  AttachCapture(gc.gameObject(), gc);
}

void RegisterGameScene(SceneManager& scenes) { scenes.Register("04.Game", BuildGameScene); }

}  // namespace ld
