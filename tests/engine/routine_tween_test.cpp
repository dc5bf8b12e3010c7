// Routines and tweens on the engine's clock: scaled waits stand still at time scale 0,
// unscaled tweens do not; routines die with their owner.
#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "support/engine_fixture.h"

namespace ld {
namespace {

using testing::EngineTest;

class Owner : public Component {};

class RoutineTest : public EngineTest {
 protected:
  ~RoutineTest() override { engine.reset(); }
  std::vector<std::string> log;
};

Routine Waits(std::vector<std::string>& log, float seconds) {
  log.push_back("start");
  co_await WaitSeconds(seconds);
  log.push_back("waited");
}

TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZero) {
  backend.frameSeconds = 0.1;
  Owner& o = scene().CreateObject("o").AddComponent<Owner>();
  o.StartRoutine("w", Waits(log, 0.25f));
  EXPECT_EQ(log, std::vector<std::string>{"start"});  // runs at once to its first wait
  engine->time().timeScale = 0;
  Step(50);
  EXPECT_EQ(log.size(), 1u);
  engine->time().timeScale = 1;
  Step(2);
  EXPECT_EQ(log.size(), 1u);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "waited"}));
}

Routine FrameSteps(std::vector<std::string>& log) {
  co_await WaitFrame();
  log.push_back("frame");
  co_await WaitEndOfFrame();
  log.push_back("end");
  co_await Waits(log, 0);
  log.push_back("after child");
}

TEST_F(RoutineTest, FrameEndOfFrameAndNestedRoutines) {
  Owner& o = scene().CreateObject("o").AddComponent<Owner>();
  o.StartRoutine(FrameSteps(log));
  EXPECT_TRUE(log.empty());
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"frame", "end", "start"}));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"frame", "end", "start", "waited", "after child"}));
  EXPECT_EQ(engine->routineCount(), 0u);
}

TEST_F(RoutineTest, StopByNameHideAndDestroyEndRoutines) {
  for (const char* how : {"stop", "hide", "destroy"}) {
    log.clear();
    GameObject& obj = scene().CreateObject(how);
    Owner& o = obj.AddComponent<Owner>();
    o.StartRoutine("w", Waits(log, 0.05f));
    o.StartRoutine("other", Waits(log, 10));
    if (std::string(how) == "stop") o.StopRoutine("w");
    if (std::string(how) == "hide") obj.SetActive(false);
    if (std::string(how) == "destroy") engine->Destroy(obj);
    Step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "start"})) << how;
    EXPECT_EQ(engine->routineCount(), std::string(how) == "stop" ? 1u : 0u) << how;
    if (std::string(how) != "destroy") o.StopAllRoutines();  // a destroyed owner is gone
  }
}

TEST(Easing, CurvesHitTheirEndsAndShape) {
  for (Ease e : {Ease::Linear, Ease::OutCirc, Ease::InBack, Ease::OutQuad}) {
    EXPECT_FLOAT_EQ(Evaluate(e, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(e, 1), 1);
  }
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);     // pulls back before it goes
  EXPECT_GT(Evaluate(Ease::OutCirc, 0.2f), 0.5f);  // fast start
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
}

class TweenTest : public EngineTest {};

TEST_F(TweenTest, UnscaledCloseAnimationPlaysAtTimeScaleZero) {
  GameObject& w = scene().CreateObject("window");
  Image& img = w.AddComponent<Image>();
  int completed = 0;
  engine->time().timeScale = 0;
  tween::ScaleTo(w, {0, 0, 0}, 0.4f).SetEase(Ease::InBack).SetUnscaled();
  tween::FadeImage(img, 0, 0.4f).SetEase(Ease::Linear).SetUnscaled().OnComplete([&] { ++completed; });
  Step(12);  // 0.2 s
  EXPECT_NEAR(img.color.a, 0.5f, 0.02f);
  EXPECT_EQ(completed, 0);
  Step(13);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(w.localScale(), (Vec3{0, 0, 0}));
  EXPECT_FLOAT_EQ(img.color.a, 0);
  Step(5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine->tweens().activeCount(), 0u);
}

TEST_F(TweenTest, ScaledMoveWaitsForTimeAndRelativeMoveAddsUp) {
  GameObject& menu = scene().CreateObject("menu");
  menu.SetLocalPosition({10, 0, 3});
  engine->time().timeScale = 0;
  tween::MoveLocalBy(menu, {0, -305, 0}, 0.3f).SetEase(Ease::OutCirc);
  Step(30);
  EXPECT_EQ(menu.localPosition(), (Vec3{10, 0, 3}));
  engine->time().timeScale = 1;
  Step(20);
  EXPECT_EQ(menu.localPosition(), (Vec3{10, -305, 3}));
  tween::MoveLocalY(menu, 0, 0.1f);
  Step(10);
  EXPECT_EQ(menu.localPosition(), (Vec3{10, 0, 3}));
}

TEST_F(TweenTest, TweenOfDestroyedTargetStopsWithoutCompleting) {
  GameObject& o = scene().CreateObject("o");
  bool completed = false;
  tween::MoveLocalY(o, 100, 0.5f).OnComplete([&] { completed = true; });
  Step();
  engine->Destroy(o);
  Step(60);
  EXPECT_FALSE(completed);
  EXPECT_EQ(engine->tweens().activeCount(), 0u);
}

}  // namespace
}  // namespace ld
