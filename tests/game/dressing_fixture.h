// The game screen opened headless, with the small readers the dressing tests share: what an
// object shows (sprite, controller, tint, shown state, drawing position) and catalogue lookups
// that find items by their kind rather than by a fixed index.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "catalogue/category.h"
#include "catalogue/lumeo_data.h"
#include "engine/scene/template.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {

class DressingTest : public GameSceneTest {
 protected:
  void SetUp() override { Open(); }

  const LumeoData& Data(int c) const { return *gc->LD_Data[static_cast<size_t>(c)]; }
  const Contents& Entry(int c, int i) const { return Data(c).Llist[static_cast<size_t>(i)]; }
  // The first catalogue index of category c whose code satisfies `want`; fails the test when none does.
  int Find(int c, const std::function<bool(const std::string&)>& want) const {
    const auto& list = Data(c).Llist;
    for (size_t i = 0; i < list.size(); ++i)
      if (want(list[i].sCode)) return static_cast<int>(i);
    ADD_FAILURE() << "no item of category " << c << " fits";
    return 0;
  }
  // Replaces entry i of category c's catalogue with an edited copy (a fixture of one entry).
  void EditEntry(int c, int i, const std::function<void(Contents&)>& edit) {
    auto copy = std::make_shared<LumeoData>(Data(c));
    edit(copy->Llist[static_cast<size_t>(i)]);
    gc->LD_Data[static_cast<size_t>(c)] = std::move(copy);
  }
  static bool Still(const std::string& code) { return code.size() > 4 && code[4] == '0'; }
  static bool Animated(const std::string& code) { return code.size() > 4 && code[4] != '0'; }
  static char Variant(const std::string& code) { return code.size() > 5 ? code[5] : '\0'; }

  // Makes c the current category the way its tab does.
  void Select(int c) {
    if (gc->iCurrentCategory != c) gc->OnClickCategory(c);
    ASSERT_EQ(gc->iCurrentCategory, c);
  }
  // A grid tap on item i of category c.
  void Wear(int c, int i) {
    Select(c);
    gc->OnClickItem(i);
  }
  // A new multi item of category c (18..22) under its container, as the item-creating code makes it.
  GameObject& NewMultiItem(int c) {
    auto tmpl = engine->resources().LoadTemplate(MultiItemTemplatePath(c));
    EXPECT_TRUE(tmpl) << "no template for category " << c;
    const Handle<GameObject>* containers[] = {&gc->GO_EtcFront, &gc->GO_EtcBack, &gc->GO_Pet, &gc->GO_SpeechBubble,
                                              &gc->GO_Font};
    GameObject* parent = containers[c - category::Decorations]->get();
    return Instantiate(*tmpl, scene(), parent);
  }
  static std::string MultiItemTemplatePath(int c) {
    const char* names[] = {"EtcFront", "EtcBack", "Pet", "SpeechBubble", "Font"};
    return std::string("Prefab/Image_") + names[c - category::Decorations];
  }

  static std::string SpriteOf(const Handle<GameObject>& o) { return o ? SpriteOf(*o) : "<no object>"; }
  static std::string SpriteOf(const GameObject& o) {
    const auto* img = o.GetComponent<Image>();
    return img && img->sprite ? img->sprite->name : "";
  }
  static std::string ControllerOf(const Handle<GameObject>& o) { return o ? ControllerOf(*o) : "<no object>"; }
  static std::string ControllerOf(const GameObject& o) {
    const auto* a = o.GetComponent<Animator>();
    return a ? a->controllerName() : "";
  }
  static Color TintOf(const Handle<GameObject>& o) {
    const auto* img = o ? o->GetComponent<Image>() : nullptr;
    return img ? img->color : Color::Clear();
  }
  static bool Shown(const Handle<GameObject>& o) { return o && o->activeSelf(); }
  static int Position(const Handle<GameObject>& o) { return o ? o->GetSiblingIndex() : -1; }
  Color SkinColor(int k) const { return HtmlColor(Entry(category::SkinColors, k).sCode); }
  Color HairColor(int entry) const { return HtmlColor(Entry(category::HairColors, entry).sCode); }
};

}  // namespace ld::testing

namespace ld {
// Failure messages show colours as numbers.
inline void PrintTo(const Color& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace ld
