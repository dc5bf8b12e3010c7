// Closing the window (the window manager's close, Alt+F4) on the real screens, headless: on the
// game screen with an outfit that was neither the opening one nor saved or loaded, the exit
// question of the side menu is asked and accepting it quits the program; with the outfit as it
// was, and on any other screen, the program quits at once.
#include <gtest/gtest.h>

#include "game/game_controller.h"
#include "messages/info_controller.h"
#include "saves/save_load_controller.h"
#include "shell/singleton.h"
#include "support/real_scenes_fixture.h"

namespace ld::testing {
namespace {

class CloseWindow : public RealScenesTest {
 public:
  GameController& OpenGame() {
    engine->scenes().LoadSceneNow("04.Game");
    Step(3);
    return *Find<GameController>();
  }
  void Close() {
    backend.RequestClose();
    Step();
  }
  bool Asking(GameController& gc) {
    return Singleton::instance->GetShowInfoPopup() && gc.IC_Info->iWarning == InfoController::kWarningExit &&
           gc.IC_Info->gameObject().activeSelf();
  }
  // Another item of the first category on the doll.
  void ChangeOutfit(GameController& gc) {
    gc.OnClickCategory(0);
    gc.OnClickItem(3);
    Step(2);
  }
};

TEST_F(CloseWindow, AnUnchangedOutfitOrAnotherScreenQuitsAtOnce) {
  GameController& gc = OpenGame();
  EXPECT_FALSE(gc.OutfitChanged());
  Step(5);
  EXPECT_FALSE(gc.OutfitChanged());
  Close();
  EXPECT_TRUE(engine->quitRequested()) << "the opening outfit: nothing to lose";

  engine.reset();
  engine = std::make_unique<Engine>(backend, LD_TEST_CONTENT_DIR, dir.path() / "prefs.sqlite3");
  RegisterAllScenes(engine->scenes());
  engine->scenes().LoadSceneNow("02.Main");
  Step(2);
  Close();
  EXPECT_TRUE(engine->quitRequested()) << "the main menu quits at once";
}

TEST_F(CloseWindow, AChangedOutfitAsksAndAcceptingQuitsTheProgram) {
  GameController& gc = OpenGame();
  ChangeOutfit(gc);
  ASSERT_TRUE(gc.OutfitChanged());
  Close();
  EXPECT_FALSE(engine->quitRequested());
  EXPECT_TRUE(Asking(gc)) << "the side menu's exit question";
  Close();  // asked again while asking: still one question
  EXPECT_FALSE(engine->quitRequested());
  gc.IC_Info->OnClickWarning();
  Step(40);
  EXPECT_EQ(backend.quitCalls, 1) << "accepting quits the program";
  EXPECT_EQ(engine->scenes().activeName(), "04.Game") << "not the way back to the menu";
}

TEST_F(CloseWindow, CancellingKeepsPlayingAndTheSideMenusExitStillGoesToTheMenu) {
  GameController& gc = OpenGame();
  ChangeOutfit(gc);
  Close();
  ASSERT_TRUE(Asking(gc));
  gc.IC_Info->OnClickClose();
  Step(40);
  EXPECT_FALSE(engine->quitRequested());
  EXPECT_EQ(backend.quitCalls, 0);

  gc.OnClickMenu();
  gc.OnClickExit();
  Step(30);
  gc.IC_Info->OnClickWarning();
  Step(40);
  EXPECT_EQ(backend.quitCalls, 0);
  EXPECT_EQ(engine->scenes().activeName(), "03.Loading");
}

TEST_F(CloseWindow, ASavedOutfitQuitsAtOnce) {
  GameController& gc = OpenGame();
  ChangeOutfit(gc);
  gc.OnClickSaveLoad();
  Step(30);
  auto* sl = dynamic_cast<SaveLoadController*>(gc.SL_Controller.get());
  ASSERT_NE(sl, nullptr);
  ASSERT_FALSE(sl->sSaveData.empty());
  sl->iCurrentData = 0;
  sl->SaveData();
  Step(2);
  EXPECT_FALSE(gc.OutfitChanged());
  Close();
  EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
}  // namespace ld::testing
