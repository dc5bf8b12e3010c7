// Scene objects, component lifecycle, handles and scene changes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/template.h"
#include "support/engine_fixture.h"

namespace ld {
namespace {

using testing::EngineTest;

// Records every lifecycle call into a shared journal, tagged with the object's name.
struct Journal {
  std::vector<std::string> lines;
};

class Probe : public Component {
 public:
  explicit Probe(Journal& j) : j_(j) {}
  bool destroySelfOnFrame = false;

 protected:
  void OnCreate() override { Log("create"); }
  void OnShow() override { Log("show"); }
  void OnFirstRun() override { Log("first"); }
  void OnFrame() override {
    Log("frame");
    if (destroySelfOnFrame) Engine::Get().Destroy(gameObject());
  }
  void OnHide() override { Log("hide"); }
  void OnDestroy() override { Log("destroy"); }

 private:
  void Log(const char* what) { j_.lines.push_back(gameObject().name() + ":" + what); }
  Journal& j_;
};

class SceneTest : public EngineTest {
 protected:
  // The probes write into the journal until the engine is gone.
  ~SceneTest() override { engine.reset(); }
  Journal j;
};

TEST_F(SceneTest, LifecycleRunsInOrderAndFirstRunFollowsShow) {
  GameObject& a = scene().CreateObject("a");
  a.AddComponent<Probe>(j);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a:create", "a:show"}));
  Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a:create", "a:show", "a:first", "a:frame"}));
  j.lines.clear();
  a.SetActive(false);
  Step();
  a.SetActive(true);
  Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a:hide", "a:show", "a:frame"}));
  j.lines.clear();
  engine->Destroy(a);
  Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a:hide", "a:destroy"}));
}

TEST_F(SceneTest, HiddenObjectIsCreatedOnlyWhenFirstShown) {
  GameObject& parent = scene().CreateObject("window");
  parent.SetActive(false);
  GameObject& child = parent.CreateChild("child");
  child.AddComponent<Probe>(j);
  Step(2);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"child:create", "child:show", "child:first", "child:frame"}));
}

TEST_F(SceneTest, BatchDeliversCreateAfterWholeTreeExists) {
  {
    SceneBatch batch(scene());
    GameObject& a = scene().CreateObject("a");
    a.AddComponent<Probe>(j);
    scene().CreateObject("b").AddComponent<Probe>(j);
    EXPECT_TRUE(j.lines.empty());
  }
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a:create", "a:show", "b:create", "b:show"}));
}

TEST_F(SceneTest, HandleReadsEmptyAfterDestroyAtEndOfFrame) {
  GameObject& a = scene().CreateObject("a");
  Handle<GameObject> h = a.handle();
  Handle<Probe> p = a.AddComponent<Probe>(j).HandleAs<Probe>();
  engine->Destroy(a);
  EXPECT_TRUE(h);  // still there until the frame ends
  EXPECT_EQ(scene().Find("a"), nullptr);
  Step();
  EXPECT_FALSE(h);
  EXPECT_FALSE(p);
  EXPECT_EQ(scene().rootCount(), 0u);
}

TEST_F(SceneTest, ObjectMayDestroyItselfFromItsOwnHandler) {
  GameObject& a = scene().CreateObject("a");
  a.AddComponent<Probe>(j).destroySelfOnFrame = true;
  a.CreateChild("kid").AddComponent<Probe>(j);
  Step();
  EXPECT_EQ(scene().rootCount(), 0u);
  // The child's teardown runs before its parent's.
  auto last = std::vector<std::string>(j.lines.end() - 4, j.lines.end());
  EXPECT_EQ(last, (std::vector<std::string>{"kid:hide", "kid:destroy", "a:hide", "a:destroy"}));
}

TEST_F(SceneTest, TeardownRunsInReverseCreationOrder) {
  engine->scenes().Register("one", [&](Scene& s) {
    s.CreateObject("first").AddComponent<Probe>(j);
    s.CreateObject("second").AddComponent<Probe>(j);
  });
  engine->scenes().Register("two", [](Scene&) {});
  engine->scenes().LoadSceneNow("one");
  j.lines.clear();
  engine->scenes().LoadScene("two");
  Step();  // the change happens at the end of this frame, after its first runs and frames
  ASSERT_GE(j.lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(j.lines.end() - 4, j.lines.end()), (std::vector<std::string>{"second:hide", "second:destroy", "first:hide", "first:destroy"}));
  EXPECT_EQ(engine->scenes().activeName(), "two");
}

TEST_F(SceneTest, TeardownGoesInReverseCreationOrderForChildrenAndRootsWhateverTheirSiblingOrder) {
  // Drawing order moves objects among their siblings (a held item goes last, a window on top);
  // teardown still takes the newest first, children before their parent.
  engine->scenes().Register("one", [&](Scene& s) {
    GameObject& first = s.CreateObject("first");
    first.AddComponent<Probe>(j);
    for (const char* n : {"a", "b", "c"}) first.CreateChild(n).AddComponent<Probe>(j);
    first.child(0)->CreateChild("a1").AddComponent<Probe>(j);
    s.CreateObject("second").AddComponent<Probe>(j);
    s.CreateObject("third").AddComponent<Probe>(j);
    first.child(0)->SetAsLastSibling();  // b c a
    first.child(1)->SetAsFirstSibling();  // c b a
    first.SetAsLastSibling();             // second third first
  });
  engine->scenes().Register("two", [](Scene&) {});
  engine->scenes().LoadSceneNow("one");
  j.lines.clear();
  engine->scenes().LoadScene("two");
  Step();
  std::vector<std::string> destroyed;
  for (const std::string& line : j.lines)
    if (line.ends_with(":destroy")) destroyed.push_back(line.substr(0, line.size() - 8));
  EXPECT_EQ(destroyed, (std::vector<std::string>{"third", "second", "c", "b", "a1", "a", "first"}));
}

TEST_F(SceneTest, SiblingIndexMovesAndShiftsTheOnesBetween) {
  struct Case {
    int from, to;
    std::string order;
  };
  for (const Case& c : {Case{0, 3, "bcda"}, Case{3, 0, "dabc"}, Case{1, 2, "acbd"}, Case{2, 2, "abcd"},
                        Case{0, 99, "bcda"}, Case{3, -5, "dabc"}}) {
    GameObject& parent = scene().CreateObject("p");
    for (const char* n : {"a", "b", "c", "d"}) parent.CreateChild(n);
    parent.child(static_cast<size_t>(c.from))->SetSiblingIndex(c.to);
    std::string order;
    for (size_t i = 0; i < parent.childCount(); ++i) {
      order += parent.child(i)->name();
      EXPECT_EQ(parent.child(i)->GetSiblingIndex(), static_cast<int>(i));
    }
    EXPECT_EQ(order, c.order) << "from " << c.from << " to " << c.to;
    engine->Destroy(parent);
    Step();
  }
}

TEST_F(SceneTest, FindSeesOnlyShownObjectsAndTags) {
  GameObject& a = scene().CreateObject("a");
  GameObject& b = a.CreateChild("b");
  b.SetTag("pet");
  GameObject& c = scene().CreateObject("c");
  c.SetTag("pet");
  EXPECT_EQ(engine->scenes().Find("b"), &b);
  EXPECT_EQ(engine->scenes().FindAllWithTag("pet").size(), 2u);
  a.SetActive(false);
  EXPECT_EQ(engine->scenes().Find("b"), nullptr);
  EXPECT_EQ(engine->scenes().FindAllWithTag("pet"), std::vector<GameObject*>{&c});
}

TEST_F(SceneTest, WorldPositionFollowsParentsAndMirroring) {
  GameObject& a = scene().CreateObject("a");
  a.SetLocalPosition({0, 155, 0});
  a.SetLocalScale({-1, 1, 1});
  GameObject& b = a.CreateChild("b");
  b.SetLocalPosition({40, -10, 7});
  EXPECT_EQ(b.WorldPosition(), (Vec2{-40, 145}));
  EXPECT_EQ(b.localPosition().z, 7);
  EXPECT_EQ(a.WorldToLocal(b.WorldPosition()), (Vec2{40, -10}));
}

TEST_F(SceneTest, PersistentObjectSurvivesSceneChange) {
  engine->scenes().Register("one", [](Scene& s) {
    GameObject& keep = s.CreateObject("keep");
    Engine::Get().scenes().DontDestroyOnLoad(keep);
    s.CreateObject("drop");
  });
  engine->scenes().Register("two", [](Scene&) {});
  engine->scenes().LoadSceneNow("one");
  Handle<GameObject> keep = engine->scenes().Find("keep")->handle();
  Handle<GameObject> drop = engine->scenes().Find("drop")->handle();
  engine->scenes().LoadSceneNow("two");
  EXPECT_TRUE(keep);
  EXPECT_FALSE(drop);
  EXPECT_EQ(engine->scenes().Find("keep"), keep.get());
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  AddSprite("Images/A/A0000");
  engine->scenes().Register("next", [](Scene& s) { s.CreateObject("here"); }, {"sprite:Images/A/A0000"});
  auto load = engine->scenes().LoadSceneAsync("next");
  load->allowSceneActivation = false;
  Step(5);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->done);
  EXPECT_NE(engine->scenes().activeName(), "next");
  load->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(load->done);
  EXPECT_FLOAT_EQ(load->progress, 1.f);
  EXPECT_EQ(engine->scenes().activeName(), "next");
  EXPECT_NE(engine->scenes().Find("here"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
  engine->scenes().LoadScene("nowhere");
  Step();
  EXPECT_EQ(engine->scenes().activeName(), "");
  ASSERT_FALSE(backend.logLines.empty());
  EXPECT_NE(backend.logLines.back().text.find("nowhere"), std::string::npos);
}

TEST_F(SceneTest, TemplateCopiesTreeAndSkipsUnknownComponents) {
  AddContent("Prefab/Thing.prefab.json", R"({
    "name": "Thing", "size": [120, 80], "position": [5, 6, 2],
    "components": [{"type": "Image", "color": "#FF0000"}, {"type": "NoSuchThing"}],
    "children": [{"name": "Label", "components": [{"type": "Text", "text": "hi"}], "active": false}]})");
  auto t = engine->resources().LoadTemplate("Prefab/Thing");
  ASSERT_TRUE(t);
  GameObject& a = Instantiate(*t, scene());
  GameObject& b = Instantiate(*t, scene());
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.name(), "Thing");
  EXPECT_EQ(a.size(), (Vec2{120, 80}));
  EXPECT_EQ(a.localPosition(), (Vec3{5, 6, 2}));
  EXPECT_EQ(a.componentCount(), 1u);
  ASSERT_EQ(a.childCount(), 1u);
  EXPECT_FALSE(a.child(0)->activeSelf());
}

}  // namespace
}  // namespace ld
