// The popup window pattern on a bare window: the opener's order, a second close request during
// the close animation, a window without an image and a reopening after a close; and the game
// screen's five sound effects.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/ui/image.h"
#include "shell/popup_window.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"
#include "support/engine_fixture.h"
#include "support/game_scene_fixture.h"

namespace ld {
namespace {

using testing::EngineTest;

// A window whose popup flag lives in itself; it notes what it saw when it was shown and how
// often its close ended.
class TestWindow : public PopupWindow {
 public:
  bool flag = false;
  struct Seen {
    float timeScale;
    bool flag;
    size_t sounds;
  } seenAtShow{-1, false, 0};
  int showOffs = 0;
  HeadlessBackend* backend = nullptr;

  void CallbackShowOff() override {
    ++showOffs;
    PopupWindow::CallbackShowOff();
  }

 protected:
  bool PopupFlag() const override { return flag; }
  void SetPopupFlag(bool open) override { flag = open; }
  void OnShow() override {
    seenAtShow = {Engine::Get().time().timeScale, flag, backend ? backend->PlayedClips().size() : 0};
    PopupWindow::OnShow();
  }
};

class PopupWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    engine->scenes().Register("Test", [this](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      sounds = &canvas.CreateChild("Sounds");
      for (int i = 0; i < 5; ++i) sounds->AddComponent<AudioSource>();
      sounds->AddComponent<SoundsController>();
      panel = &canvas.CreateChild("Panel");
      panel->SetActive(false);
      window = &canvas.CreateChild("Window");
      window->SetActive(false);
      if (withImage) window->AddComponent<Image>();
      tw = &window->AddComponent<TestWindow>();
      window->AddComponent<PopupOpenAnimation>();
      tw->backend = &backend;
      tw->GO_Panel = panel->handle();
      tw->GO_Window = window->handle();
    });
    engine->scenes().LoadSceneNow("Test");
    Step();
    tw->SC_Sounds = sounds->GetComponent<SoundsController>()->HandleAs<SoundsController>();
  }
  void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
  void OpenIt() {
    OpenWindow(*window, tw->SC_Sounds.get(), true, [this] { tw->flag = true; });
    Run(0.3f);
  }

  bool withImage = true;
  GameObject* sounds = nullptr;
  GameObject* panel = nullptr;
  GameObject* window = nullptr;
  TestWindow* tw = nullptr;
};

TEST_F(PopupWindowTest, TheOpenerPausesClicksAndSetsTheFlagBeforeTheWindowShows) {
  size_t before = backend.PlayedClips().size();
  OpenIt();
  EXPECT_FLOAT_EQ(tw->seenAtShow.timeScale, 0);
  EXPECT_TRUE(tw->seenAtShow.flag);
  EXPECT_EQ(tw->seenAtShow.sounds, before + 1) << "the click sounds before the window shows";
  EXPECT_TRUE(panel->activeSelf()) << "the backdrop shows with the window";
  EXPECT_FLOAT_EQ(window->localScale().x, 1);
  EXPECT_FLOAT_EQ(window->GetComponent<Image>()->color.a, 1);
}

// Each request runs its own animations and end steps; together they leave the state one leaves.
TEST_F(PopupWindowTest, ASecondCloseDuringTheAnimationEndsInTheSameState) {
  OpenIt();
  tw->OnClickClose();
  Run(0.1f);
  tw->OnClickClose();
  Run(0.6f);
  EXPECT_EQ(tw->showOffs, 2);
  EXPECT_FALSE(tw->flag);
  EXPECT_FALSE(window->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(engine->time().timeScale, 1);

}

// A window reopened while a second close request is still animating stays open: the reopening
// stops what was left of the old close.
TEST_F(PopupWindowTest, AReopeningStopsALeftoverClose) {
  OpenIt();
  tw->OnClickClose();
  Run(0.1f);
  tw->OnClickClose();
  Run(0.35f);
  ASSERT_FALSE(window->activeSelf()) << "the first close has ended";
  ASSERT_EQ(tw->showOffs, 1);
  OpenIt();
  Run(1);
  EXPECT_TRUE(window->activeSelf());
  EXPECT_EQ(tw->showOffs, 1);
  EXPECT_FLOAT_EQ(window->localScale().x, 1) << "the reopened window is back at full size";
  EXPECT_FLOAT_EQ(window->GetComponent<Image>()->color.a, 1);
}

TEST_F(PopupWindowTest, TheBackKeyClosesOnlyWhileTheFlagIsSet) {
  OpenIt();
  tw->flag = false;
  backend.PressBack();
  Run(0.6f);
  EXPECT_TRUE(window->activeSelf());
  tw->flag = true;
  backend.PressBack();
  Run(0.6f);
  EXPECT_FALSE(window->activeSelf());
  EXPECT_EQ(tw->showOffs, 1);
}

class PopupWindowWithoutImage : public PopupWindowTest {
 protected:
  PopupWindowWithoutImage() { withImage = false; }
};

TEST_F(PopupWindowWithoutImage, TheScaleAnimationAloneEndsTheClose) {
  OpenIt();
  tw->OnClickClose();
  Run(0.3f);
  EXPECT_EQ(tw->showOffs, 0);
  Run(0.2f);
  EXPECT_EQ(tw->showOffs, 1);
  EXPECT_FALSE(window->activeSelf());
}

// The game screen's five effects: each operation starts its own clip, and every effect follows
// the sound volume (the master volume).
class SoundEffects : public testing::GameSceneTest {};

TEST_F(SoundEffects, EachEffectStartsItsOwnClipAtTheSoundVolume) {
  Open();
  SoundsController* sc = gc->SC_Sounds.get();
  ASSERT_NE(sc, nullptr);
  Singleton::instance->SetSoundVolume(0.3f);
  const struct {
    void (SoundsController::*play)();
    AudioSource* SoundsController::*player;
    const char* clip;
  } cases[] = {{&SoundsController::PlayClick, &SoundsController::AS_Click, "Click"},
               {&SoundsController::PlayGame, &SoundsController::AS_Play, "Start"},
               {&SoundsController::PlayDelete, &SoundsController::AS_Delete, "Delete"},
               {&SoundsController::PlayWarning, &SoundsController::AS_Warning, "Warning"},
               {&SoundsController::PlayCamera, &SoundsController::AS_Camera, "Camera"},
               {&SoundsController::PlayDice, &SoundsController::AS_Dice, "Dice"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.clip);
    AudioSource* player = sc->*k.player;
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->ignoreListenerVolume);
    size_t before = backend.audioEvents.size();
    // Not (member->*pointer)(): g++ 12 with UBSan checks an object pointer it never set on that path.
    std::invoke(k.play, sc);
    ASSERT_EQ(backend.audioEvents.size(), before + 1);
    const auto& e = backend.audioEvents.back();
    EXPECT_EQ(e.kind, HeadlessBackend::AudioEvent::Kind::Play);
    EXPECT_NE(e.clip.find(k.clip), std::string::npos) << e.clip;
    EXPECT_NEAR(e.volume, 0.3f, 1e-4);
  }
}

}  // namespace
}  // namespace ld
