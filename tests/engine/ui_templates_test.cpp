// The widget and collider types templates can name, and the values they read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics2d/physics2d.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace ld {
namespace {

using testing_ui::UiTest;

class UiTemplates : public UiTest {};

TEST_F(UiTemplates, CollidersButtonsAndInputFieldsComeFromTemplates) {
  auto tree = std::make_shared<nlohmann::json>(nlohmann::json::parse(R"({
    "name": "Root", "size": [300, 100],
    "components": [
      {"type": "Image"},
      {"type": "BoxCollider", "size": [120, 60], "offset": [10, -5], "trigger": true},
      {"type": "Button", "interactable": false}
    ],
    "children": [
      {"name": "Plain", "components": [{"type": "BoxCollider"}]},
      {"name": "Field", "size": [400, 80],
       "components": [{"type": "Image"}, {"type": "InputField", "fontSize": 28, "color": "#FF0000", "characterLimit": 12}]}
    ]})"));
  GameObject& root = Instantiate(Template{"Thing", tree}, scene());

  auto* c = root.GetComponent<BoxCollider>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->size, (Vec2{120, 60}));
  EXPECT_EQ(c->offset, (Vec2{10, -5}));
  EXPECT_TRUE(c->isTrigger);
  EXPECT_FALSE(root.FindChild("Plain")->GetComponent<BoxCollider>()->isTrigger);
  ASSERT_NE(root.GetComponent<Button>(), nullptr);
  EXPECT_FALSE(root.GetComponent<Button>()->interactable);

  auto* f = root.FindChild("Field")->GetComponent<InputField>();
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->fontSize, 28);
  EXPECT_EQ(f->textColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(f->characterLimit, 12);
  ASSERT_NE(f->textLabel(), nullptr);  // children made once the copy is shown
  EXPECT_FLOAT_EQ(f->textLabel()->fontSize, 28);
}

}  // namespace
}  // namespace ld
