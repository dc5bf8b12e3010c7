// Point queries in drawing order, mirrored boxes, and trigger begins/ends told exactly once.
#include "engine/physics2d/physics2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "ui_fixture.h"

namespace ld {
namespace {

using testing_ui::UiTest;

// Records what its object's colliders are told, as "+name" / "-name".
class Recorder : public Component, public TriggerListener {
 public:
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(BoxCollider& other) override { log->push_back(gameObject().name() + "+" + other.gameObject().name()); }
  void OnTriggerExit(BoxCollider& other) override { log->push_back(gameObject().name() + "-" + other.gameObject().name()); }
};

class PhysicsTest : public UiTest {
 protected:
  std::vector<std::string> told;
  GameObject& Collider(std::string name, Vec2 pos, Vec2 size, bool trigger = false, GameObject* parent = nullptr) {
    GameObject& o = scene().CreateObject(std::move(name), parent);
    o.SetLocalPosition(pos.x, pos.y);
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    o.AddComponent<Recorder>().log = &told;
    return o;
  }
};

std::vector<std::string> ColliderNames(const std::vector<BoxCollider*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(c->gameObject().name());
  return out;
}

TEST_F(PhysicsTest, PointQueryListsCollidersInDrawingOrderTopmostLast) {
  GameObject& a = Collider("A", {0, 0}, {100, 100});
  Collider("A1", {10, 0}, {50, 50}, false, &a);
  Collider("B", {0, 0}, {200, 200});
  GameObject& persistent = Collider("P", {0, 0}, {300, 300});
  engine.scenes().DontDestroyOnLoad(persistent);
  Collider("Hidden", {0, 0}, {300, 300}).SetActive(false);
  Collider("Off", {0, 0}, {300, 300}).GetComponent<BoxCollider>()->SetEnabled(false);
  Collider("Far", {500, 0}, {10, 10});

  EXPECT_EQ(ColliderNames(Physics2D::OverlapPointAll({5, 5})), (std::vector<std::string>{"P", "A", "A1", "B"}));
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5})->gameObject().name(), "B");
  EXPECT_EQ(ColliderNames(Physics2D::OverlapPointAll({90, 90})), (std::vector<std::string>{"P", "B"}));
  EXPECT_EQ(Physics2D::OverlapPoint({1000, 1000}), nullptr);
}

TEST_F(PhysicsTest, ZeroSizeUsesTheObjectRectangle) {
  GameObject& o = Collider("O", {0, 0}, {0, 0});
  o.SetSize({40, 20});
  EXPECT_TRUE(o.GetComponent<BoxCollider>()->WorldBounds().Contains({19, 9}));
  EXPECT_FALSE(o.GetComponent<BoxCollider>()->WorldBounds().Contains({21, 0}));
}

struct MirrorCase {
  const char* name;
  Vec3 parentScale, scale;
  Vec2 offset, size;
  Vec2 inside, outside;
};

class MirroredCollider : public PhysicsTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MirroredCollider, BoxHasPositiveSizeAndMirroredOffset) {
  const MirrorCase& c = GetParam();
  GameObject& parent = scene().CreateObject("Parent");
  parent.SetLocalPosition(100, 0);
  parent.SetLocalScale(c.parentScale);
  GameObject& o = Collider("O", {0, 0}, c.size, false, &parent);
  o.SetLocalScale(c.scale);
  o.GetComponent<BoxCollider>()->offset = c.offset;
  Rect r = o.GetComponent<BoxCollider>()->WorldBounds();
  EXPECT_GT(r.size.x, 0);
  EXPECT_GT(r.size.y, 0);
  EXPECT_EQ(ColliderNames(Physics2D::OverlapPointAll(c.inside)), std::vector<std::string>{"O"});
  EXPECT_TRUE(Physics2D::OverlapPointAll(c.outside).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MirroredCollider,
    ::testing::Values(
        MirrorCase{"Plain", {1, 1, 1}, {1, 1, 1}, {50, 0}, {20, 20}, {150, 0}, {50, 0}},
        MirrorCase{"MirroredX", {1, 1, 1}, {-1, 1, 1}, {50, 0}, {20, 20}, {50, 0}, {150, 0}},
        MirrorCase{"MirroredAndStretched", {1, 1, 1}, {-2, 1, 1}, {50, 0}, {20, 20}, {-19, 0}, {-22, 0}},
        MirrorCase{"MirroredY", {1, 1, 1}, {1, -1, 1}, {0, 30}, {20, 20}, {100, -30}, {100, 30}},
        MirrorCase{"MirroredParent", {-1, 1, 1}, {1, 1, 1}, {50, 0}, {20, 20}, {50, 0}, {150, 0}},
        MirrorCase{"BothMirrored", {-1, 1, 1}, {-1, 1, 1}, {50, 0}, {20, 20}, {150, 0}, {50, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, TriggerBeginAndEndAreToldOnceToBothSides) {
  Collider("Zone", {0, 0}, {100, 100}, true);
  GameObject& item = Collider("Item", {300, 0}, {20, 20});
  Steps(2);
  EXPECT_TRUE(told.empty());

  item.SetLocalPosition(40, 0);
  Steps(3);
  EXPECT_EQ(told, (std::vector<std::string>{"Zone+Item", "Item+Zone"}));
  item.SetLocalPosition(-40, 0);  // still inside
  Steps(2);
  EXPECT_EQ(told.size(), 2u);

  item.SetLocalPosition(300, 0);
  Steps(3);
  EXPECT_EQ(told, (std::vector<std::string>{"Zone+Item", "Item+Zone", "Zone-Item", "Item-Zone"}));
}

TEST_F(PhysicsTest, TwoSolidCollidersTellNothingAndOneObjectDoesNotTriggerItself) {
  Collider("A", {0, 0}, {100, 100});
  Collider("B", {10, 0}, {100, 100});
  GameObject& self = Collider("Self", {500, 0}, {100, 100}, true);
  self.AddComponent<BoxCollider>().size = {50, 50};
  Steps(3);
  EXPECT_TRUE(told.empty());
}

struct EndCase {
  const char* name;
  void (*end)(Engine&, GameObject& item);
};

class TriggerEnds : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEnds, GoingAwayEndsTheOverlapOnce) {
  Collider("Zone", {0, 0}, {100, 100}, true);
  GameObject& holder = scene().CreateObject("Holder");
  GameObject& item = Collider("Item", {10, 0}, {20, 20}, false, &holder);
  Steps(2);
  ASSERT_EQ(told, (std::vector<std::string>{"Zone+Item", "Item+Zone"}));
  told.clear();

  GetParam().end(engine, item);
  Steps(3);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front(), "Zone-Item");
  EXPECT_EQ(std::count(told.begin(), told.end(), "Zone-Item"), 1);
  EXPECT_EQ(std::count(told.begin(), told.end(), "Zone+Item"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerEnds,
    ::testing::Values(EndCase{"MovedAway", [](Engine&, GameObject& o) { o.SetLocalPosition(400, 0); }},
                      EndCase{"Hidden", [](Engine&, GameObject& o) { o.SetActive(false); }},
                      EndCase{"ParentHidden", [](Engine&, GameObject& o) { o.parent()->SetActive(false); }},
                      EndCase{"ColliderDisabled",
                              [](Engine&, GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); }},
                      EndCase{"TriggerOff",
                              [](Engine& e, GameObject&) { e.scenes().Find("Zone")->GetComponent<BoxCollider>()->isTrigger = false; }},
                      EndCase{"Destroyed", [](Engine& e, GameObject& o) { e.Destroy(o); }},
                      EndCase{"ColliderDestroyed", [](Engine& e, GameObject& o) { e.Destroy(*o.GetComponent<BoxCollider>()); }},
                      EndCase{"ParentDestroyed", [](Engine& e, GameObject& o) { e.Destroy(*o.parent()); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, HiddenColliderBeginsAgainWhenShown) {
  Collider("Zone", {0, 0}, {100, 100}, true);
  GameObject& item = Collider("Item", {10, 0}, {20, 20});
  Steps(1);
  item.SetActive(false);
  Steps(1);
  item.SetActive(true);
  Steps(2);
  EXPECT_EQ(told, (std::vector<std::string>{"Zone+Item", "Item+Zone", "Zone-Item", "Item-Zone", "Zone+Item", "Item+Zone"}));
}

// A listener that hides what it touched: the pair's end is told once and no stale begin follows.
class Hider : public Component, public TriggerListener {
 public:
  void OnTriggerEnter(BoxCollider& other) override { other.gameObject().SetActive(false); }
};

TEST_F(PhysicsTest, ListenerHidingTheOtherColliderDuringBeginIsSafe) {
  GameObject& zone = Collider("Zone", {0, 0}, {100, 100}, true);
  zone.AddComponent<Hider>();
  Collider("Item1", {10, 0}, {20, 20});
  Collider("Item2", {-10, 0}, {20, 20});
  Steps(2);
  for (const char* name : {"Item1", "Item2"}) {
    std::string enter = std::string("Zone+") + name, leave = std::string("Zone-") + name;
    EXPECT_EQ(std::count(told.begin(), told.end(), enter), 1) << name;
    EXPECT_EQ(std::count(told.begin(), told.end(), leave), 1) << name;
  }
  EXPECT_EQ(Physics2D::colliderCount(), 1u);
}

// Drags its object along with the pointer, and notes the zones it overlaps when dropped.
class DragItem : public Component, public PointerHandler {
 public:
  std::vector<std::string> droppedOn;
  bool TakesDrag() const override { return true; }
  void OnDrag(const PointerData& d) override { gameObject().SetLocalPosition(d.position.x, d.position.y); }
  void OnEndDrag(const PointerData&) override {
    for (auto* c : GetComponent<BoxCollider>()->touching()) droppedOn.push_back(c->gameObject().name());
  }
};

TEST_F(PhysicsTest, ADropSeesTheOverlapOfTheMoveInTheSameFrame) {
  Collider("Zone", {200, 0}, {100, 100}, true);
  GameObject& item = Collider("Item", {0, 0}, {20, 20});
  item.AddComponent<Image>();
  auto& drag = item.AddComponent<DragItem>();
  backend.Press({0, 0}, 0);
  backend.MoveTo({100, 0}, 1);
  // The last move and the release arrive in one frame.
  backend.MoveTo({200, 0}, 2);
  backend.Release({200, 0}, 2);
  Steps(3);
  EXPECT_EQ(drag.droppedOn, std::vector<std::string>{"Zone"});
}

}  // namespace
}  // namespace ld
