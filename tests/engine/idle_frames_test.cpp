// Frames on the wall clock: a frame that looks like the last one drawn is left undrawn and the
// next one waits until something is due, while time, routines and animations keep their pace.
// Frames on a fixed time step are all run and drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace ld {
namespace {

using testing::EngineTest;

class Owner : public Component {};

class IdleFrames : public EngineTest {
 protected:
  IdleFrames() {
    backend.sleepWhenIdle = true;
    AddSprite("Pictures/Still");
    GameObject& o = scene().CreateObject("still");
    o.SetSize({100, 100});
    o.AddComponent<Image>().sprite = engine->resources().LoadSprite("Pictures/Still");
    owner = &o.AddComponent<Owner>();
  }
  ~IdleFrames() override { engine.reset(); }

  // Runs frames until `seconds` of game time have passed; returns how many ran.
  int RunFor(double seconds) {
    const double end = engine->time().unscaledTime + seconds;
    int frames = 0;
    while (engine->time().unscaledTime < end - 1e-9) {
      engine->Step();
      ++frames;
    }
    return frames;
  }

  // An object playing `frames` different pictures at `fps`.
  Animator& Animation(int frames, float fps, bool loop = true) {
    auto controller = std::make_shared<AnimationController>();
    controller->name = "Blink";
    controller->fps = fps;
    controller->loop = loop;
    for (int i = 0; i < frames; ++i) {
      AddSprite("Pictures/Frame" + std::to_string(i));
      controller->frames.push_back(engine->resources().LoadSprite("Pictures/Frame" + std::to_string(i)));
    }
    GameObject& o = scene().CreateObject("animated");
    o.SetSize({50, 50});
    o.AddComponent<Image>();
    Animator& a = o.AddComponent<Animator>();
    a.SetController(controller);
    return a;
  }

  Owner* owner = nullptr;
};

Routine Stamps(std::vector<double>& at, float seconds, bool unscaled) {
  for (;;) {
    // One await for both clocks: clang 14 crashes splitting a loop with one in each branch.
    co_await (unscaled ? WaitSecondsUnscaled(seconds) : WaitSeconds(seconds));
    at.push_back(Engine::Get().time().unscaledTime);
  }
}

TEST_F(IdleFrames, AStillScreenIsDrawnOnceAndSleeps) {
  engine->Step();
  const int drawn = backend.drawnFrames;
  EXPECT_EQ(drawn, 1);
  const int frames = RunFor(30);
  EXPECT_EQ(backend.drawnFrames, drawn);  // nothing changed, nothing drawn
  EXPECT_LE(frames, 32);                  // a wake-up a second at most, not 60 frames
  EXPECT_NEAR(backend.sleptSeconds, 30, 1);
  EXPECT_EQ(engine->framesDrawn(), 1);
  EXPECT_EQ(engine->framesUndrawn(), frames);
}

TEST_F(IdleFrames, RoutinesWakeTheGameOnTimeOnScaledAndUnscaledClocks) {
  std::vector<double> scaled, unscaled;
  owner->StartRoutine("scaled", Stamps(scaled, 2.5f, false));
  owner->StartRoutine("unscaled", Stamps(unscaled, 4, true));
  RunFor(10.05);
  ASSERT_EQ(scaled.size(), 4u);
  ASSERT_EQ(unscaled.size(), 2u);
  for (size_t i = 0; i < scaled.size(); ++i)  // each wait starts in the frame the last one ended
    EXPECT_NEAR(scaled[i], 2.5 * static_cast<double>(i + 1), static_cast<double>(i + 1) / 60 + 1e-3) << i;
  for (size_t i = 0; i < unscaled.size(); ++i)
    EXPECT_NEAR(unscaled[i], 4.0 * static_cast<double>(i + 1), static_cast<double>(i + 1) / 60 + 1e-3) << i;
  EXPECT_EQ(backend.drawnFrames, 1);

  // A window holds game time: scaled waits stand still, unscaled ones go on.
  engine->time().timeScale = 0;
  RunFor(8);
  EXPECT_EQ(scaled.size(), 4u);
  EXPECT_EQ(unscaled.size(), 4u);
  engine->time().timeScale = 0.5f;  // half speed: the 2.5 s wait takes 5 s
  RunFor(5.1);
  EXPECT_EQ(scaled.size(), 5u);
}

TEST_F(IdleFrames, AnAnimationCostsOneDrawingPerFrameOfIt) {
  Animation(4, 8);
  engine->Step();
  const int drawn = backend.drawnFrames;
  const int frames = RunFor(10);
  EXPECT_NEAR(backend.drawnFrames - drawn, 80, 2);  // 8 a second
  EXPECT_LE(frames, 2 * 80 + 4);                    // each drawing and the quiet frame after it
}

TEST_F(IdleFrames, AnAnimationThatStopsOnItsLastFrameLetsTheGameSleep) {
  Animation(3, 8, /*loop=*/false);
  RunFor(1);
  const int drawn = backend.drawnFrames;
  EXPECT_EQ(drawn, 3);
  EXPECT_LE(RunFor(10), 12);
  EXPECT_EQ(backend.drawnFrames, drawn);
}

TEST_F(IdleFrames, AFrameIsDrawnWhenALabelOrATweenChangesWhatIsShown) {
  GameObject& o = scene().CreateObject("label");
  o.SetSize({200, 50});
  Text& label = o.AddComponent<Text>();
  label.SetText("one");
  RunFor(2);
  const int drawn = backend.drawnFrames;
  label.SetText("two");
  engine->Step();
  EXPECT_EQ(backend.drawnFrames, drawn + 1);
  label.fontSize = 20;
  engine->Step();
  EXPECT_EQ(backend.drawnFrames, drawn + 2);

  // A half-second move is drawn frame by frame, then the game sleeps again.
  tween::MoveLocalY(o, 300, 0.5f);
  const int before_move = backend.drawnFrames;
  RunFor(2);
  EXPECT_NEAR(backend.drawnFrames - before_move, 30, 2);
  EXPECT_NEAR(o.localPosition().y, 300, 1e-3);
}

TEST_F(IdleFrames, InputIsAnsweredAtOnceAndASleepCountsWholeInTheClock) {
  RunFor(3);
  // The next frame after a long sleep counts all of it (timers must not fall behind), however
  // much longer than the longest frame it is.
  EXPECT_GT(engine->time().unscaledDeltaTime, engine->time().maximumDeltaTime);
  const double slept = backend.sleptSeconds;
  backend.Press({0, 0});
  engine->Step();
  engine->Step();
  EXPECT_EQ(backend.sleptSeconds, slept);  // the press came before any sleep
}

TEST(FixedFrames, EveryFrameIsRunAndDrawnWhenTheBackendDoesNotSleep) {
  log::SetEcho(false);
  testing::TempDir dir;
  HeadlessBackend backend;
  Engine engine(backend, dir.path() / "content", dir.path() / "prefs.sqlite3");
  engine.scenes().active().CreateObject("panel").AddComponent<Image>().color = {1, 0, 0, 1};
  for (int i = 0; i < 120; ++i) engine.Step();
  EXPECT_EQ(backend.presentedFrames, 120);
  EXPECT_EQ(backend.drawnFrames, 120);
  EXPECT_EQ(backend.sleptSeconds, 0);
  EXPECT_NEAR(engine.time().unscaledTime, 2, 1e-3);
}

}  // namespace
}  // namespace ld
