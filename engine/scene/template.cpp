// Template copies and the component type registry.
#include "engine/scene/template.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/scene.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace ld {
namespace {

std::map<std::string, ComponentMaker, std::less<>>& registry() {
  static std::map<std::string, ComponentMaker, std::less<>> r;
  return r;
}

Vec3 ReadVec3(const nlohmann::json& j, const char* key, Vec3 def) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() < 2) return def;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : def.z};
}

void Build(const nlohmann::json& j, Scene& scene, GameObject* parent, GameObject*& out) {
  GameObject& o = scene.CreateObject(j.value("name", "Object"), parent);
  out = &o;
  Vec3 size = ReadVec3(j, "size", {100, 100, 0});
  o.SetSize({size.x, size.y});
  o.SetLocalPosition(ReadVec3(j, "position", {}));
  o.SetLocalScale(ReadVec3(j, "scale", {1, 1, 1}));
  o.SetTag(j.value("tag", ""));
  for (auto& c : j.value("components", nlohmann::json::array())) {
    std::string type = c.value("type", "");
    auto it = registry().find(type);
    if (it == registry().end()) {
      log::Warn("templates", "unknown component type '" + type + "' in '" + o.name() + "'");
      continue;
    }
    it->second(o, c);
  }
  for (auto& ch : j.value("children", nlohmann::json::array())) {
    GameObject* child = nullptr;
    Build(ch, scene, &o, child);
  }
  if (!j.value("active", true)) o.SetActive(false);
}

}  // namespace

void RegisterComponentType(std::string type, ComponentMaker make) { registry()[std::move(type)] = std::move(make); }

bool IsComponentTypeRegistered(std::string_view type) { return registry().count(type) > 0; }

GameObject& Instantiate(const Template& t, Scene& scene, GameObject* parent) {
  SceneBatch batch(scene);
  GameObject* root = nullptr;
  Build(*t.tree, scene, parent, root);
  root->SetName(t.name);
  return *root;
}

void RegisterEngineComponentTypes() {
  RegisterComponentType("Image", [](GameObject& o, const nlohmann::json& j) {
    auto& img = o.AddComponent<Image>();
    std::string sprite = j.value("sprite", "");
    if (!sprite.empty()) img.sprite = Engine::Get().resources().LoadSprite(sprite);
    img.color = HtmlColor(j.value("color", "#FFFFFFFF"));
    std::string mode = j.value("drawMode", "simple");
    img.drawMode = mode == "tiled" ? DrawMode::Tiled : mode == "filled" ? DrawMode::Filled : DrawMode::Simple;
    img.raycastTarget = j.value("raycastTarget", true);
    img.preserveAspect = j.value("preserveAspect", false);
  });
  RegisterComponentType("Animator", [](GameObject& o, const nlohmann::json& j) {
    auto& a = o.AddComponent<Animator>();
    std::string path = j.value("controller", "");
    if (!path.empty()) a.SetController(Engine::Get().resources().LoadAnimator(path));
  });
  RegisterComponentType("Text", [](GameObject& o, const nlohmann::json& j) {
    auto& t = o.AddComponent<Text>();
    t.SetText(j.value("text", ""));
    t.fontSize = j.value("fontSize", 32.f);
    if (j.contains("color")) t.color = HtmlColor(j.value("color", "#333340FF"));
    t.raycastTarget = j.value("raycastTarget", false);
  });
  RegisterComponentType("BoxCollider", [](GameObject& o, const nlohmann::json& j) {
    auto& c = o.AddComponent<BoxCollider>();
    Vec3 size = ReadVec3(j, "size", {0, 0, 0});
    Vec3 offset = ReadVec3(j, "offset", {0, 0, 0});
    c.size = {size.x, size.y};
    c.offset = {offset.x, offset.y};
    c.isTrigger = j.value("trigger", false);
  });
  RegisterComponentType("Button", [](GameObject& o, const nlohmann::json& j) {
    o.AddComponent<Button>().interactable = j.value("interactable", true);
  });
  RegisterComponentType("InputField", [](GameObject& o, const nlohmann::json& j) {
    auto& f = o.AddComponent<InputField>();
    f.fontSize = j.value("fontSize", 32.f);
    if (j.contains("color")) f.textColor = HtmlColor(j.value("color", "#333340FF"));
    f.characterLimit = j.value("characterLimit", 0);
    f.SetTextWithoutNotify(j.value("text", ""));
    f.SetPlaceholder(j.value("placeholder", ""));
  });
}

}  // namespace ld
