// The save/load window of the game screen: a band over the bottom of the screen, where the
// clothes menu stands, so the character stays in sight above it. Top row: previous page, the page
// field (tap to type a page), next page and close. Middle: the three slots of the page, each with
// its number and a miniature of its outfit. Bottom row: save, load and delete.
//
// The window is not a popup: it has no backdrop and does not pause the game. Its controller is
// the save/load controller that sits beside the GameController (AttachSaveLoad); the builder
// wires the window's objects into it.
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "saves/save_load_controller.h"
#include "scenes/window_widgets.h"

namespace ld {
namespace {
namespace save_load_window {

using namespace window_widgets;
using ObjectRef = Handle<GameObject>;

// The band covers the clothes menu's place up to just below the character's feet.
constexpr Vec2 kWindowSize{720, 405};
constexpr float kWindowY = -1280.f / 2 + kWindowSize.y / 2;
constexpr float kTopRowY = 162;
constexpr float kSlotsY = 6;
constexpr float kButtonsY = -158;
// Slot art is 400 x 520 px; three of them across the band.
constexpr Vec2 kSlotSize{176, 229};
constexpr float kSlotSpacing = 228;
// The miniature: the character container's layout at this scale, a little below the slot's centre.
constexpr float kPreviewScale = 0.23f;
constexpr float kPreviewY = -18;
// The torn-sheet picture of a slot that cannot be read.
constexpr Vec2 kUnreadableSize{119, 147};

struct BodyLayout {
  Vec2 size{400, 776};
  Vec2 position{0, 2};
  std::string skin = "UI/Body/Skin", line = "UI/Body/Line";
};

// The doll's body as the content build lays it out (the same table the game screen reads).
BodyLayout ReadBody() {
  BodyLayout l;
  auto j = Engine::Get().resources().LoadJson("Data/Layout");
  if (!j || !j->is_object() || !j->contains("body") || !(*j)["body"].is_object()) return l;
  const auto& b = (*j)["body"];
  auto num = [&b](const char* key, float def) { return b.contains(key) && b[key].is_number() ? b[key].get<float>() : def; };
  l.size = {num("width", l.size.x), num("height", l.size.y)};
  l.position = {num("x", l.position.x), num("y", l.position.y)};
  l.skin = b.value("skin", l.skin);
  l.line = b.value("line", l.line);
  return l;
}

// A part of a miniature: an image that takes no taps, hidden until dressed.
GameObject& Part(GameObject& parent, const char* name) {
  GameObject& o = parent.CreateChild(name);
  o.SetSize({0, 0});
  o.AddComponent<Image>().raycastTarget = false;
  o.SetActive(false);
  return o;
}

// The miniature of position k under `preview`, its parts wired into the controller.
void BuildPreview(GameObject& preview, size_t k, SaveLoadController* sl, const BodyLayout& body) {
  auto wire = [sl, k](SaveLoadController::PerSlot<GameObject> SaveLoadController::*field, GameObject& o) {
    if (sl) (sl->*field)[k] = o.handle();
  };
  using C = SaveLoadController;
  // A hair base with its line and accessory as children, so they follow its place and mirroring.
  auto hair = [&](const char* name, auto base_field, auto line_field, auto acc_field) {
    GameObject& base = Part(preview, name);
    wire(base_field, base);
    wire(line_field, Part(base, "Line"));
    wire(acc_field, Part(base, "Acc"));
  };
  hair("HairBack", &C::GO_DataHairBackBase, &C::GO_DataHairBackLine, &C::GO_DataHairBackAcc);
  GameObject& skin = preview.CreateChild("Body");
  skin.SetLocalPosition(body.position.x, body.position.y);
  skin.SetSize(body.size);
  Art(skin, body.skin, HtmlColor("#FFE3D3")).raycastTarget = false;
  wire(&C::GO_DataBodyBase, skin);
  GameObject& outline = skin.CreateChild("Line");
  outline.SetSize(body.size);
  Art(outline, body.line, HtmlColor("#00000000")).raycastTarget = false;
  wire(&C::GO_DataBodyLine, outline);
  wire(&C::GO_DataFaceAdorment, Part(preview, "FaceAdorment"));
  wire(&C::GO_DataEyeBrow, Part(preview, "Eyebrow"));
  wire(&C::GO_DataEye, Part(preview, "Eye"));
  wire(&C::GO_DataMouth, Part(preview, "Mouth"));
  // The layer rules rely on the socks before shoes, pants and shirt, and on the coat and
  // necklace before the bag, as on the character.
  wire(&C::GO_DataSocks, Part(preview, "Socks"));
  wire(&C::GO_DataShoes, Part(preview, "Shoes"));
  wire(&C::GO_DataPants, Part(preview, "Pants"));
  wire(&C::GO_DataShirt, Part(preview, "Shirt"));
  GameObject& coat = Part(preview, "PoseBase");
  wire(&C::GO_DataPoseBase, coat);
  wire(&C::GO_DataPoseLine, Part(coat, "PoseLine"));
  wire(&C::GO_DataAccNecklace, Part(preview, "AccNecklace"));
  wire(&C::GO_DataAccBag, Part(preview, "AccBag"));
  hair("HairFront", &C::GO_DataHairFrontBase, &C::GO_DataHairFrontLine, &C::GO_DataHairFrontAcc);
  hair("HairAdd", &C::GO_DataHairAddBase, &C::GO_DataHairAddLine, &C::GO_DataHairAddAcc);
  wire(&C::GO_DataAccEarring, Part(preview, "AccEarring"));
  wire(&C::GO_DataAccGlass, Part(preview, "AccGlass"));
  wire(&C::GO_DataAccHairband, Part(preview, "AccHairband"));
}

}  // namespace save_load_window
}  // namespace

GameObject& BuildSaveLoadWindow(WindowContext& ctx) {
  using namespace save_load_window;
  auto* gc = dynamic_cast<GameController*>(ctx.gameController.get());
  auto* sl = gc ? dynamic_cast<SaveLoadController*>(gc->SL_Controller.get()) : nullptr;
  Handle<SaveLoadController> h = sl ? sl->HandleAs<SaveLoadController>() : Handle<SaveLoadController>();
  auto on = [h](void (SaveLoadController::*fn)()) {
    return [h, fn] {
      if (h) (h.get()->*fn)();
    };
  };

  GameObject& w = ctx.scene.CreateObject("SaveLoad", &ctx.canvas);
  w.SetLocalPosition(0, kWindowY);
  w.SetSize(kWindowSize);
  // A solid band: taps on it never reach the screen behind.
  auto& back = w.AddComponent<Image>();
  back.drawMode = DrawMode::Filled;
  back.color = HtmlColor("#FFF7FB");
  GameObject& edge = Child(w, "Edge", {0, kWindowSize.y / 2 - 3}, {kWindowSize.x, 6});
  auto& edge_line = edge.AddComponent<Image>();
  edge_line.drawMode = DrawMode::Filled;
  edge_line.color = HtmlColor("#F3C3DA");
  edge_line.raycastTarget = false;

  // --- Top row: pages and close ---
  const Vec2 round{80, 80};
  ArtButton(w, "ButtonBefore", {-180, kTopRowY}, round, "UI/Window/ButtonPrev", HtmlColor("#E8D8F0"),
            on(&SaveLoadController::OnClickBefore));
  ArtButton(w, "ButtonNext", {180, kTopRowY}, round, "UI/Window/ButtonNext", HtmlColor("#E8D8F0"),
            on(&SaveLoadController::OnClickNext));
  ArtButton(w, "ButtonExit", {305, kTopRowY}, round, "UI/Window/ButtonClose", HtmlColor("#E8707A"),
            on(&SaveLoadController::OnClickSaveLoadExit));
  GameObject& page = Child(w, "Page", {0, kTopRowY}, {210, 70});
  Art(page, "UI/SaveLoad/SearchBox", HtmlColor("#FFFFFF"));
  auto& field = page.AddComponent<InputField>();
  field.fontSize = 38;
  field.padding = 28;
  field.textColor = Ink();
  field.characterLimit = 6;
  // A page number: digits only; a tap selects the number shown, so typing replaces it.
  field.contentType = InputField::ContentType::Integer;
  field.selectAllOnFocus = true;
  field.selectionColor = HtmlColor("#FFC8DE");
  field.onEndEdit = [h](const std::string&) {
    if (h) h->CallbackSearchPage();
  };
  if (sl) sl->IF_Page = field.HandleAs<InputField>();

  // --- The three slots ---
  const BodyLayout body = ReadBody();
  for (size_t k = 0; k < SaveLoadController::kSlotsPerPage; ++k) {
    const float x = kSlotSpacing * (static_cast<float>(k) - 1);
    GameObject& slot = Child(w, "Slot" + std::to_string(k), {x, kSlotsY}, kSlotSize);
    slot.AddComponent<RectMask>();
    const int position = static_cast<int>(k);
    slot.AddComponent<Button>().onClick = [h, position] {
      if (h) h->OnSelectedSlot(position);
    };
    GameObject& unselected = Child(slot, "Unselected", {0, 0}, kSlotSize);
    Art(unselected, "UI/SaveLoad/Slot", HtmlColor("#FFFFFF"));
    GameObject& selected = Child(slot, "Selected", {0, 0}, kSlotSize);
    Art(selected, "UI/SaveLoad/SlotSelected", HtmlColor("#FFF3D6"));
    selected.SetActive(false);
    GameObject& preview = Child(slot, "Preview", {0, kPreviewY}, {0, 0});
    preview.SetLocalScale({kPreviewScale, kPreviewScale, 1});
    BuildPreview(preview, k, sl, body);
    // Shown instead of the miniature when the slot's data cannot be read.
    GameObject& unreadable = Child(slot, "Unreadable", {0, kPreviewY / 2}, kUnreadableSize);
    Art(unreadable, "UI/SaveLoad/SlotUnreadable", HtmlColor("#FFFFFF")).raycastTarget = false;
    unreadable.SetActive(false);
    if (sl) sl->GO_DataUnreadable[k] = unreadable.handle();
    // Laid over a free slot's frame and miniature: faded, with a dashed line and a plus badge.
    GameObject& free = Child(slot, "Free", {0, 0}, kSlotSize);
    Art(free, "UI/SaveLoad/SlotEmpty", HtmlColor("#FFFFFF80")).raycastTarget = false;
    free.SetActive(false);
    if (sl) sl->GO_DataFree[k] = free.handle();
    GameObject& number = Child(slot, "Number", {0, kSlotSize.y / 2 - 17}, {kSlotSize.x - 30, 30});
    Text& label = Caption(number, 26, TitleInk(), TextAlign::Center, true);
    label.wrap = false;
    label.raycastTarget = false;
    if (sl) {
      sl->GO_DataUnselected[k] = unselected.handle();
      sl->GO_DataSelected[k] = selected.handle();
      sl->Txt_Data[k] = label.HandleAs<Text>();
    }
  }

  // --- Bottom row: save, load, delete ---
  // Save and load at the art's own size. Their captions sit right of the icon drawn at the art's
  // left end (its right edge 55 units left of the button's centre), clear of it and of the pill's
  // round right end (122 units right of the centre).
  constexpr Vec2 kLabelButtonSize{260, 96};
  constexpr Vec2 kCaptionPos{36, 2};
  constexpr Vec2 kCaptionSize{152, 60};
  GameObject& save = ArtButton(w, "ButtonSave", {-200, kButtonsY}, kLabelButtonSize, "UI/SaveLoad/ButtonSave",
                               HtmlColor("#6CCB8E"), on(&SaveLoadController::OnClickSave));
  // Both captions take one size, shrinking together when either is long.
  auto& captions = w.AddComponent<TextFitGroup>();
  captions.Add(ButtonCaption(save, "button_save", kCaptionPos, kCaptionSize, 30, HtmlColor("#6CCB8E")));
  GameObject& load = ArtButton(w, "ButtonLoad", {72, kButtonsY}, kLabelButtonSize, "UI/SaveLoad/ButtonLoad",
                               HtmlColor("#8FB8F0"), on(&SaveLoadController::OnClickLoad));
  captions.Add(ButtonCaption(load, "button_load", kCaptionPos, kCaptionSize, 30, HtmlColor("#8FB8F0")));
  ArtButton(w, "ButtonDelete", {265, kButtonsY}, {87, 87}, "UI/SaveLoad/ButtonDelete", HtmlColor("#E8707A"),
            on(&SaveLoadController::OnClickDeleteData));

  w.SetActive(false);
  if (sl) {
    sl->GO_SaveLoad = w.handle();
    sl->SC_Sounds = ctx.sounds;
  }
  return w;
}

}  // namespace ld
