// Multi items: decorations, wings, pets, speech bubbles and letters. Every tap on a grid button
// of categories 18..22 places a new copy of the kind's template under the kind's container, up to
// iMaxItemCount per kind. Items are named by their kind's prefix and index and take their depth
// from it (renumbering); a speech bubble carries a text field that a tap opens for typing.
#include <algorithm>
#include <string>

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
      // Between edits the words wrap inside the bubble and shrink to fit it.
      field->wrapWhenIdle = true;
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
      field->GetComponent<InputField>()->SetEnabled(false);
      field->SetActive(true);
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

}  // namespace

void GameController::OnClickMultiItems(int iClickedIndex) {
  const MultiKind* k = KindOf(iCurrentCategory);
  if (!k) return;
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
  ChangeItemsName();
  ApplyClothes(*item, iClickedIndex);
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
