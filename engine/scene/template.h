// Copies of object templates: a Template (loaded by Resources) describes an object tree as data;
// Instantiate builds it as new objects. Component types are created by name through a registry
// that the engine fills with its own types and the game may extend.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/resources/resources.h"
#include "engine/scene/object.h"

namespace ld {

class Scene;

// Adds a component described by `data` (the component's JSON object) to `obj`.
using ComponentMaker = std::function<void(GameObject& obj, const nlohmann::json& data)>;

void RegisterComponentType(std::string type, ComponentMaker make);
bool IsComponentTypeRegistered(std::string_view type);

// Builds a copy of the template under `parent` (nullptr: a root of `scene`). The copy is named
// like the template. Its components get OnCreate/OnShow once the whole copy exists.
// Unknown component types are logged and skipped.
GameObject& Instantiate(const Template& t, Scene& scene, GameObject* parent = nullptr);

// Registers Image, Animator and Text (called by the engine at start).
void RegisterEngineComponentTypes();

}  // namespace ld
