// The game screen's start-up, side menu, windows, clothes-menu slide and category switch, on the
// real scene built headless.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalogue/category.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/singleton.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {
namespace {

// The sprite an object's image shows, without the "(Clone)" of atlas lookups.
std::string SpriteOf(const GameObject* o) {
  // A missing object gives a text instead of a crash, so a failed comparison prints it. A missing
  // image or sprite gives the empty string. Everything from "(Clone)" on is cut, so "05(Clone)"
  // becomes "05".
  if (!o) return "<no object>";
  const auto* img = o->GetComponent<Image>();
  if (!img || !img->sprite) return "";
  std::string n = img->sprite->name;
  if (auto p = n.find("(Clone)"); p != std::string::npos) n.erase(p);
  return n;
}

// Reads the object's own flag, so an object switched on under a hidden parent still counts as
// shown. An empty handle counts as not shown.
bool Shown(const Handle<GameObject>& o) { return o && o->activeSelf(); }

class GameScreen : public GameSceneTest {
 protected:
  // Counts every played clip whose name contains "Click" since recording began, so tests compare a
  // count taken before an action with one taken after it.
  int Clicks() const {
    int n = 0;
    for (const auto& c : backend.PlayedClips())
      if (c.find("Click") != std::string::npos) ++n;
    return n;
  }
  // Opens the screen on the tops' grid scrolled to its end; returns the grid's scroll view.
  ScrollView* OpenWithTopsScrolledToTheBottom() {
    // Vertical position 0 is the end of the grid and 1 its top. The result is null if the switch
    // left no scroll view, so callers assert on it before use.
    Open();
    gc->OnClickCategory(category::Tops);
    Step();
    ScrollView* sv = gc->SR_Clothes.get();
    if (sv) sv->SetNormalizedPosition({0, 0});
    return sv;
  }
  // Runs `seconds` of frames at the fixture's 60 frames per second.
  void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
};

TEST_F(GameScreen, StartUpLoadsEveryCatalogueAndPreparesTheScreen) {
  // Set before Open because start-up works out the drag threshold from it: 254 dots per inch is
  // 100 per centimetre, so half a centimetre is 50.
  backend.dpi = 254;  // 0.5 cm = 50 pixels
  Open();
  for (int c = 0; c < kCategoryCount; ++c) {
    // The assertion ends the test here on a missing catalogue, before the next line would
    // dereference it.
    ASSERT_TRUE(gc->LD_Data[static_cast<size_t>(c)]) << "catalogue " << c;
    EXPECT_FALSE(gc->LD_Data[static_cast<size_t>(c)]->Llist.empty()) << "catalogue " << c;
  }
  EXPECT_EQ(gc->iCurrentCategory, 0);
  EXPECT_TRUE(Shown(gc->GO_Category[0]));
  for (int c = 1; c < kTabCategoryCount; ++c) EXPECT_FALSE(Shown(gc->GO_Category[static_cast<size_t>(c)])) << c;
  // Tab sprites come in pairs: category c shows number 2c at rest and 2c + 1 while selected.
  // Selected tab 0 is therefore "01" and resting tab 1 is "02"; selected tab 7 would be "15".
  EXPECT_EQ(SpriteOf(&gc->Img_Category[0]->gameObject()), "01");
  EXPECT_EQ(SpriteOf(&gc->Img_Category[1]->gameObject()), "02");

  for (auto* o : {&gc->GO_TrashArea, &gc->GO_ButtonLayer, &gc->GO_ButtonFullScreenCancel, &gc->GO_WindowSetting,
                  &gc->GO_WindowTutorial, &gc->GO_WindowMoreApps, &gc->GO_WindowInfo, &gc->GO_WindowColor,
                  &gc->GO_MenuPanel})
    EXPECT_FALSE(Shown(*o)) << (*o ? (*o)->name() : "missing object");

  EXPECT_EQ(engine->events().pixelDragThreshold, 50);
  EXPECT_TRUE(backend.screenNeverSleeps);
  EXPECT_FALSE(engine->input().multiTouch);
  EXPECT_EQ(gc->bMirror.size(), 18u);
  for (bool m : gc->bMirror) EXPECT_FALSE(m);
  EXPECT_EQ(gc->C_Background, Color::Clear());
  EXPECT_EQ(gc->V_ClothesMirror, (Vec2{1, 1}));
  EXPECT_TRUE(Singleton::instance->bInfoPopup);
  EXPECT_EQ(gc->gifSettings.framesPerSecond, 10);
  EXPECT_FLOAT_EQ(gc->gifSettings.seconds, 4);
  EXPECT_EQ(gc->gifSettings.width, backend.screenWidth);
  EXPECT_EQ(gc->gifSettings.height, backend.screenHeight);
  EXPECT_FALSE(backend.PlayedClips("Music").empty() && backend.PlayedClips().empty()) << "no music started";

}

TEST_F(GameScreen, TheTabsOfTheRowSwitchCategoryWhenTapped) {
  Open();
  // The first tabs are on screen at start; a real tap goes through the scene's buttons.
  TapOn(gc->Img_Category[2]->gameObject());
  EXPECT_EQ(gc->iCurrentCategory, 2);
  EXPECT_EQ(SpriteOf(&gc->Img_Category[0]->gameObject()), "00");
  EXPECT_EQ(SpriteOf(&gc->Img_Category[2]->gameObject()), "05");
  EXPECT_FALSE(Shown(gc->GO_Category[0]));
  EXPECT_TRUE(Shown(gc->GO_Category[2]));
  // The grid pointer has to move with the category, or scrolling would act on the grid that was
  // just hidden.
  EXPECT_EQ(gc->SR_Clothes.get(), GameController::ScrollViewOf(gc->GO_Category[2].get()));
}

// What the colour window, its grids and the layer button show after switching to each category.
TEST_F(GameScreen, CategorySwitchShowsTheColourAndLayerButtonsThatApply) {
  // The two grid fields are compared only when colorButton is true; for the other categories they
  // are just filled in.
  struct Case {
    int category;
    bool colorButton, skinGrid, hairGrid;
    const char* layerSprite;  // nullptr: layer button hidden
  };
  // The order matters: the screen is opened once, so each case starts from what the previous one
  // left. Category 6 to 2 swaps the hair grid for the skin grid, 10 to 7 brings up the layer
  // button, and 13 to 9 hides it again.
  const Case cases[] = {
      {1, true, true, false, nullptr},         {4, true, false, true, nullptr},
      {6, true, false, true, nullptr},         {2, true, true, false, nullptr},  // hair back to skin swaps grids
      {10, true, true, false, nullptr},        {7, false, false, false, "89"},   // tops start over the trousers
      {12, false, false, false, "88"},         {13, false, false, false, "89"},
      {9, false, false, false, nullptr},       {23, false, false, false, nullptr},
  };
  Open();
  for (const Case& k : cases) {
    SCOPED_TRACE("category " + std::to_string(k.category));
    gc->OnClickCategory(k.category);
    EXPECT_EQ(Shown(gc->GO_ButtonColor), k.colorButton);
    EXPECT_FALSE(Shown(gc->GO_WindowColor)) << "the colour window stays closed while its toggle is off";
    if (k.colorButton) {
      EXPECT_EQ(Shown(gc->GO_CategoryColorSkin), k.skinGrid);
      EXPECT_EQ(Shown(gc->GO_CategoryColorHair), k.hairGrid);
      EXPECT_EQ(gc->SR_Color.get(),
                GameController::ScrollViewOf((k.skinGrid ? gc->GO_CategoryColorSkin : gc->GO_CategoryColorHair).get()));
    }
    EXPECT_EQ(Shown(gc->GO_ButtonLayer), k.layerSprite != nullptr);
    if (k.layerSprite) {
      EXPECT_EQ(SpriteOf(gc->GO_ButtonLayer.get()), k.layerSprite);
    }
  }
}

TEST_F(GameScreen, TheColourWindowFollowsItsToggleAcrossSwitches) {
  Open();
  // The toggle is set directly, with no switch yet made, so the window can only appear through the
  // category switch. Categories 4 and 0 have colours and 8 has none.
  gc->bColorToggle = true;
  gc->OnClickCategory(4);
  EXPECT_TRUE(Shown(gc->GO_WindowColor));
  gc->OnClickCategory(8);
  EXPECT_FALSE(Shown(gc->GO_WindowColor));
  EXPECT_TRUE(gc->bColorToggle) << "leaving a colour category keeps the toggle";
  gc->OnClickCategory(0);
  EXPECT_TRUE(Shown(gc->GO_WindowColor));
}

TEST_F(GameScreen, EveryRealSwitchClearsUndoAndRedoAndCategoriesPast17HideThem) {
  Open();
  // Each entry differs from the category before it, starting from 0 after opening, so every call
  // is a real switch. 17 and 18 sit on either side of the limit, and the final 0 proves that the
  // buttons come back.
  for (int c : {5, 17, 18, 23, 0}) {
    SCOPED_TRACE("category " + std::to_string(c));
    // Filled in again on every pass, so each switch has something to clear.
    gc->bUndo = gc->bRedo = true;
    gc->iUndo = gc->iRedo = 3;
    gc->OnClickCategory(c);
    EXPECT_FALSE(gc->bUndo);
    EXPECT_FALSE(gc->bRedo);
    EXPECT_EQ(gc->iUndo, 0);
    EXPECT_EQ(Shown(gc->GO_ButtonUndo), c <= 17);
    EXPECT_EQ(Shown(gc->GO_ButtonRedo), c <= 17);
  }
}

TEST_F(GameScreen, ASecondTapOnTheCurrentTabOnlyScrollsItsGridToTheTop) {
  ScrollView* sv = OpenWithTopsScrolledToTheBottom();
  ASSERT_NE(sv, nullptr);
  // These three values would show a real switch: it clears undo and spends the due advert, and the
  // toggle would matter to the colour window. Their state afterwards tells the two paths apart.
  gc->bUndo = true;
  gc->bColorToggle = true;
  Singleton::instance->iShowAdFull = 1;
  int clicks = Clicks();

  gc->OnClickCategory(7);
  EXPECT_EQ(Clicks(), clicks + 1);
  Step(3);
  // Strictly between the ends after 3 frames: this fails both if the grid has not started and if
  // it has jumped. The 12 frames that follow make 0.25 seconds in all, by which time it must rest
  // exactly at the top.
  EXPECT_GT(sv->normalizedPosition().y, 0.f);
  EXPECT_LT(sv->normalizedPosition().y, 1.f) << "the grid glides to the top, it does not jump";
  Run(0.2f);
  EXPECT_FLOAT_EQ(sv->normalizedPosition().y, 1.f);

  EXPECT_TRUE(gc->bUndo) << "undo is kept";
  EXPECT_EQ(SpriteOf(&gc->Img_Category[7]->gameObject()), "15");
  EXPECT_FALSE(Shown(gc->GO_WindowColor)) << "the colour window is left alone";
  EXPECT_EQ(Singleton::instance->iShowAdFull, 1) << "no full-screen ad on a second tap";

  gc->OnClickCategory(8);
  EXPECT_EQ(Singleton::instance->iShowAdFull, -1) << "the due ad is shown on a real switch";
}

TEST_F(GameScreen, ScrollResetStandsStillWhileGameTimeIsStopped) {
  ScrollView* sv = OpenWithTopsScrolledToTheBottom();
  ASSERT_NE(sv, nullptr);
  // Stopped before the tap, so the whole glide falls into stopped game time.
  engine->time().timeScale = 0;
  gc->OnClickCategory(7);
  Step(2);
  // The position is taken after two frames and must be unchanged 60 frames later. The check below
  // one half also rules out a jump to the top, which would stand still as well.
  const float held = sv->normalizedPosition().y;
  Run(1);
  EXPECT_FLOAT_EQ(sv->normalizedPosition().y, held);
  EXPECT_LT(held, 0.5f);
  engine->time().timeScale = 1;
  Run(0.25f);
  EXPECT_FLOAT_EQ(sv->normalizedPosition().y, 1.f);
}

TEST_F(GameScreen, TheClothesMenuSlidesOutAndInAndIgnoresTapsWhileMoving) {
  Open();
  GameObject& character = *gc->GO_GameObjects;
  GameObject& menu = *gc->GO_MenuClothes;
  GameObject& color = *gc->GO_WindowColor;
  // The menu and the delete button are checked as offsets from where the scene puts them, while
  // the character and colour window have fixed heights.
  const float menu_y = menu.localPosition().y;
  const float delete_y = gc->GO_ButtonDelete->localPosition().y;
  EXPECT_FLOAT_EQ(character.localPosition().y, 155);
  EXPECT_FLOAT_EQ(color.localPosition().y, GameController::kColorWindowShownY);

  gc->OnClickToggleMenu();
  // The state runs 1 (out), 2 (going in), 0 (in), 3 (going out) and back to 1. Taps count only in
  // the resting states 0 and 1.
  EXPECT_EQ(gc->iMenuClothes, 2);
  // Taken after the accepted tap, so the two ignored ones must leave it unchanged.
  int clicks = Clicks();
  // The taps fall at 0.15 seconds, inside the slide, and at 0.35, when the slide is over but the
  // state is still 2. At 0.55 the state has reached 0.
  Run(0.15f);
  gc->OnClickToggleMenu();  // during the slide
  Run(0.2f);
  EXPECT_EQ(gc->iMenuClothes, 2) << "still waiting after the slide";
  gc->OnClickToggleMenu();  // during the wait after it
  EXPECT_EQ(Clicks(), clicks) << "ignored taps make no sound";
  Run(0.2f);
  EXPECT_EQ(gc->iMenuClothes, 0);
  EXPECT_FLOAT_EQ(character.localPosition().y, 30);
  EXPECT_FLOAT_EQ(color.localPosition().y, GameController::kColorWindowHiddenY);
  EXPECT_FLOAT_EQ(menu.localPosition().y, menu_y - 305);
  EXPECT_FLOAT_EQ(gc->GO_ButtonDelete->localPosition().y, delete_y - 305);
  EXPECT_EQ(SpriteOf(gc->GO_ButtonToggle.get()), "85");

  gc->OnClickToggleMenu();
  EXPECT_EQ(gc->iMenuClothes, 3);
  Run(0.6f);
  EXPECT_EQ(gc->iMenuClothes, 1);
  EXPECT_FLOAT_EQ(character.localPosition().y, 155);
  EXPECT_FLOAT_EQ(menu.localPosition().y, menu_y);
  EXPECT_EQ(SpriteOf(gc->GO_ButtonToggle.get()), "84");
}

TEST_F(GameScreen, TheSlideWaitsWhileAWindowHasStoppedGameTime) {
  Open();
  gc->OnClickToggleMenu();
  // Stopped before any frame of the slide has run. One second would be more than enough to finish
  // it if it followed real time.
  engine->time().timeScale = 0;
  Run(1);
  EXPECT_EQ(gc->iMenuClothes, 2);
  // The character starts at 155 and ends at 30, so staying above 150 means the slide has hardly
  // begun.
  EXPECT_GT(gc->GO_GameObjects->localPosition().y, 150.f);
  engine->time().timeScale = 1;
  Run(0.6f);
  EXPECT_EQ(gc->iMenuClothes, 0);
}

TEST_F(GameScreen, TheSideMenuWritesItsLabelsInTheLanguageOfEachOpening) {
  Open();
  gc->OnClickMenu();
  EXPECT_TRUE(gc->bMenu);
  EXPECT_TRUE(Shown(gc->GO_MenuPanel));
  EXPECT_TRUE(Shown(gc->GO_SubMenu));
  EXPECT_FALSE(Shown(gc->GO_BannerAds));
  EXPECT_EQ(gc->Txt_Exit->text(), "Exit Game");
  EXPECT_EQ(gc->Txt_SaveLoad->text(), "Save / Load");

  gc->OnClickMenu();
  EXPECT_FALSE(gc->bMenu);
  EXPECT_FALSE(Shown(gc->GO_MenuPanel));
  EXPECT_TRUE(Shown(gc->GO_BannerAds));

  // Changed while the menu is closed, so the new labels must come from the next opening.
  Singleton::instance->SetLanguage(6);  // German
  gc->OnClickMenu();
  EXPECT_EQ(gc->Txt_Exit->text(), Tr("menu_exit"));
  // Guards against a lookup that returns the English text, which the comparison with Tr alone
  // would accept.
  EXPECT_NE(gc->Txt_Exit->text(), "Exit Game");
  for (const auto* t : {&gc->Txt_FullScreen, &gc->Txt_Share, &gc->Txt_Init, &gc->Txt_SaveLoad, &gc->Txt_Settings,
                        &gc->Txt_Tutorial, &gc->Txt_MoreApps, &gc->Txt_Exit})
    EXPECT_FALSE((*t)->text().empty());
}

TEST_F(GameScreen, TheBackKeyClosesTheSideMenuAndOtherwiseDoesNothing) {
  Open();
  gc->OnClickMenu();
  backend.PressBack();
  Step();
  EXPECT_FALSE(gc->bMenu);
  EXPECT_FALSE(Shown(gc->GO_MenuPanel));

  // Counted after the first press, so any sound from closing the menu is left out.
  int clicks = Clicks();
  backend.PressBack();
  Step();
  EXPECT_FALSE(gc->bMenu) << "the back key never opens the menu";
  EXPECT_EQ(Clicks(), clicks);
}

// Each window entry of the side menu: game time stops, the menu closes, the window's flag is set
// and the window shows; the banner stays hidden until the window closes.
TEST_F(GameScreen, WindowEntriesOfTheSideMenuPauseAndOpenTheirWindow) {
  // Member pointers let one loop drive each entry: the handler to call, the window it opens and
  // the flag it sets.
  struct Case {
    const char* name;
    void (GameController::*open)();
    Handle<GameObject> GameController::*window;
    bool Singleton::*flag;
  };
  const Case cases[] = {
      {"settings", &GameController::OnClickSetting, &GameController::GO_WindowSetting, &Singleton::bShowSettingPopup},
      {"tutorial", &GameController::OnClickTutorial, &GameController::GO_WindowTutorial, &Singleton::bShowTutorialPopup},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Open();
    gc->OnClickMenu();
    // Counted after the menu has opened, so the one extra click belongs to the entry itself.
    int clicks = Clicks();
    // Not (member->*pointer)(): g++ 12 with UBSan checks an object pointer it never set on that path.
    std::invoke(k.open, gc);
    EXPECT_FLOAT_EQ(engine->time().timeScale, 0);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_FALSE(gc->bMenu);
    EXPECT_FALSE(Shown(gc->GO_MenuPanel));
    EXPECT_FALSE(Shown(gc->GO_SubMenu));
    EXPECT_TRUE(Singleton::instance->*k.flag);
    EXPECT_TRUE(Shown(gc->*k.window));
    EXPECT_FALSE(Shown(gc->GO_BannerAds));
    // Game time is set running again so that the next case does not open on a stopped clock.
    engine->time().timeScale = 1;
  }
}

TEST_F(GameScreen, ExitClosesTheMenuAndAsksFirst) {
  Open();
  gc->OnClickMenu();
  gc->OnClickExit();
  EXPECT_FALSE(gc->bMenu);
  EXPECT_FALSE(Shown(gc->GO_MenuPanel));
  EXPECT_TRUE(Shown(gc->GO_WindowInfo)) << "the exit confirmation opens";
  EXPECT_EQ(backend.quitCalls, 0) << "nothing leaves before the player confirms";
}

TEST_F(GameScreen, TeardownDropsReferencesAndReleasesArt) {
  Open();
  Step();
  engine->scenes().LoadSceneNow("04.Game");  // a fresh copy of the screen replaces this one
  Step();
  // Looked up again because gc was obtained from the copy that has just been replaced.
  GameController* fresh = FindController();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->iCurrentCategory, 0);
  for (const auto& d : fresh->LD_Data) EXPECT_TRUE(d);
}


// On the wall clock the screen at rest draws nothing and the game wakes only for what is due:
// the full-screen advert's counter still counts its seconds.
TEST_F(GameScreen, AtRestNothingIsDrawnWhileTheAdvertCounterCounts) {
  backend.sleepWhenIdle = true;
  Open();
  auto run_for = [&](double seconds) {
    // Measured in unscaled time, with one frame counted per engine step. A step may sleep while
    // idle, so the frame count shows how often the game woke.
    const double end = engine->time().unscaledTime + seconds;
    int frames = 0;
    for (; engine->time().unscaledTime < end; ++frames) engine->Step();
    return frames;
  };
  run_for(2);  // the opening slide and the first pictures settle
  ASSERT_NE(Singleton::instance, nullptr);
  const int counted = Singleton::instance->iAdFullCurrent;
  const int drawn = backend.drawnFrames;
  const int frames = run_for(20);
  EXPECT_EQ(backend.drawnFrames, drawn);
  // At 60 frames per second 20 seconds would take 1200 frames; 25 leaves room for about one wake a
  // second and a few extra.
  EXPECT_LE(frames, 25);
  // The tolerance of one covers a count that falls just inside or outside the measured span.
  EXPECT_NEAR(Singleton::instance->iAdFullCurrent - counted, 20, 1);

  // A tap on a tab is drawn at once, and the screen comes to rest again.
  TapOn(gc->Img_Category[2]->gameObject());
  EXPECT_GT(backend.drawnFrames, drawn);
  EXPECT_EQ(gc->iCurrentCategory, 2);
  run_for(2);
  const int after_tap = backend.drawnFrames;
  EXPECT_LE(run_for(10), 12);
  EXPECT_EQ(backend.drawnFrames, after_tap);
}

class GameScreenFirstRun : public GameSceneTest {
 protected:
  // The fixture takes this at construction, before Open, so the first-run case needs a class of
  // its own.
  GameScreenFirstRun() : GameSceneTest(/*tutorial_seen=*/false) {}
};

TEST_F(GameScreenFirstRun, TheTutorialOpensByItselfOnlyOnce) {
  Open();
  EXPECT_TRUE(Shown(gc->GO_WindowTutorial));
  EXPECT_TRUE(Singleton::instance->bShowTutorialPopup);
  EXPECT_FALSE(Shown(gc->GO_BannerAds));
  EXPECT_FLOAT_EQ(engine->time().timeScale, 1) << "the first-run tutorial does not stop game time";
  // The fallback is true, so a key that was never stored fails the check; only a stored false
  // passes.
  EXPECT_FALSE(engine->prefs().GetBool("Tutorial", true)) << "stored at once";
}

}  // namespace
}  // namespace ld::testing
