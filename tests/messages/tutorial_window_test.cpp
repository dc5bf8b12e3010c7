// The tutorial window on the real game screen built headless: its eleven pages, paging, the page
// kept between openings, the openings from the side menu and by itself on the first game.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "messages/tutorial_controller.h"
#include "shell/singleton.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {
namespace {

bool SwitchedOn(const Handle<GameObject>& o) { return o && o->activeSelf(); }

class TutorialWindow : public GameSceneTest {
 protected:
  explicit TutorialWindow(bool tutorial_seen = true) : GameSceneTest(tutorial_seen) {}

  TutorialController& Tutorial() {
    auto* tc = gc->GO_WindowTutorial ? gc->GO_WindowTutorial->GetComponent<TutorialController>() : nullptr;
    EXPECT_NE(tc, nullptr) << "the tutorial window has no TutorialController";
    return *tc;
  }
  // Opens the window from the side menu and lets its controller run.
  TutorialController& OpenFromMenu() {
    gc->OnClickMenu();
    gc->OnClickTutorial();
    Step();
    return Tutorial();
  }
  // Closes with the close button's handler and waits out the 0.4 s animation.
  void Close() {
    Tutorial().OnClickClose();
    Step(30);
  }
  void GoTo(int page) {
    TutorialController& tc = Tutorial();
    while (tc.GetPage() < page) tc.OnClickNext();
    while (tc.GetPage() > page) tc.OnClickPrev();
  }
  int Clicks() const {
    int n = 0;
    for (const auto& c : backend.PlayedClips())
      if (c.find("Click") != std::string::npos) ++n;
    return n;
  }
  std::string Title() { return Tutorial().Txt_Title->text(); }
  std::string Counter() { return Tutorial().Txt_Page->text(); }
  std::string Capture() {
    const auto& img = Tutorial().Img_Capture;
    return img && img->sprite ? img->sprite->name : "";
  }
  static std::string English(const std::string& id) { return GameTexts().Get(id, kEnglish); }
};

class TutorialFirstGame : public TutorialWindow {
 protected:
  TutorialFirstGame() : TutorialWindow(/*tutorial_seen=*/false) {}
};

// Every page paged to from page 1: its screenshot, counter, title and paragraphs, the picture's
// frame GO_2, which pages 4 to 9 leave as the page before set it, and the star sticker, shown on
// every page beside the picture and never over it.
TEST_F(TutorialWindow, EveryPageShowsItsPictureCounterTitleAndParagraphs) {
  struct Case {
    int page;
    const char* title;
    bool sticker;
  };
  const Case cases[] = {
      {1, "[ Categories and Items ]", true},
      {2, "[ Animation Images ]", false},
      {3, "[ Changing Colors ]", true},
      {4, "[ Drag & Drop ]", true},
      {5, "[ Delete ]", true},
      {6, "[ Side Menu : Reversing / Layers ]", true},
      {7, "[ Undo / Redo ]", true},
      {8, "[ Placing Multiple Items ]", true},
      {9, "[ Speech Bubble ]", true},
      {10, "[ Save / Load ]", true},
      {11, "[ Saving Screenshots / Videos ]", false},
  };
  Open();
  TutorialController& tc = OpenFromMenu();
  for (const Case& k : cases) {
    SCOPED_TRACE("page " + std::to_string(k.page));
    GoTo(k.page);
    ASSERT_EQ(tc.GetPage(), k.page);
    const std::string n = std::to_string(k.page);
    EXPECT_EQ(Capture(), "T" + n);
    EXPECT_EQ(Counter(), n + " / 11");
    EXPECT_EQ(Title(), k.title);
    EXPECT_EQ(tc.Txt_Tutorial1->text(), English("tutorial_text_" + n + "_1"));
    EXPECT_FALSE(tc.Txt_Tutorial2->text().empty());
    if (k.page < 11) {
      EXPECT_EQ(tc.Txt_Tutorial2->text(), English("tutorial_text_" + n + "_2"));
    }
    EXPECT_EQ(SwitchedOn(tc.GO_2), k.sticker);
    GameObject* star = gc->GO_WindowTutorial->FindDescendant("Sticker");
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->activeInHierarchy());
    EXPECT_FALSE(star->WorldRect().Overlaps(tc.Img_Capture->gameObject().WorldRect())) << "the star covers the picture";
  }
}

TEST_F(TutorialWindow, TheStickerIsSetByPages1_2_3_10_11AndKeptByTheOthers) {
  Open();
  TutorialController& tc = OpenFromMenu();
  for (int page = 1; page <= 11; ++page) {
    for (bool before : {false, true}) {
      SCOPED_TRACE("page " + std::to_string(page) + (before ? ", sticker shown before" : ", hidden before"));
      tc.GO_2->SetActive(before);
      tc.DrawPage(page);
      bool expected = page == 1 || page == 3 || page == 10 ? true : page == 2 || page == 11 ? false : before;
      EXPECT_EQ(SwitchedOn(tc.GO_2), expected);
    }
  }
}

TEST_F(TutorialWindow, DrawingAPageLeavesThePageNumberAlone) {
  Open();
  TutorialController& tc = OpenFromMenu();
  tc.Page7();
  EXPECT_EQ(Counter(), "7 / 11");
  EXPECT_EQ(tc.GetPage(), 1);
  tc.OnClickNext();
  EXPECT_EQ(Counter(), "2 / 11") << "paging goes on from the page number, not from the page drawn";
}

// Page 11's second paragraph names where pictures and videos go on this store and device.
TEST_F(TutorialWindow, Page11NamesThePlaceOfThisStoreAndAndroidVersion) {
  struct Case {
    int market;
    int sdk;
    const char* ends_with;
  };
  const Case cases[] = {
      {2, 0, "in the LumeoDiru album.\n\n"},
      {2, 33, "in the LumeoDiru album.\n\n"},
      {0, 0, "1. Save Screenshot : LumeoDiru/Pictures\n2. Save Video : LumeoDiru/Movies"},
      {0, 28, "1. Save Screenshot : LumeoDiru/Pictures\n2. Save Video : LumeoDiru/Movies"},
      {1, 28, "1. Save Screenshot : LumeoDiru/Pictures\n2. Save Video : LumeoDiru/Movies"},
      {0, 29, "in the following folder.\n\nPictures"},
      {1, 34, "in the following folder.\n\nPictures"},
  };
  Open();
  TutorialController& tc = OpenFromMenu();
  GoTo(11);
  for (const Case& k : cases) {
    SCOPED_TRACE("store " + std::to_string(k.market) + ", API level " + std::to_string(k.sdk));
    Singleton::instance->iMarket = k.market;
    Singleton::instance->SetAndroidSDK(k.sdk);
    tc.Page11();
    const std::string& text = tc.Txt_Tutorial2->text();
    ASSERT_GE(text.size(), std::string(k.ends_with).size());
    EXPECT_EQ(text.substr(text.size() - std::string(k.ends_with).size()), k.ends_with);
    EXPECT_EQ(text.rfind("Screenshots are saved as PNG files, and videos are saved as GIF files", 0), 0u);
  }
}

// Next on the last page and previous on the first only click.
TEST_F(TutorialWindow, PagingStopsAtBothEndsWithoutWrapping) {
  struct Case {
    int page;
    void (TutorialController::*press)();
  };
  const Case cases[] = {{1, &TutorialController::OnClickPrev}, {11, &TutorialController::OnClickNext}};
  Open();
  TutorialController& tc = OpenFromMenu();
  for (const Case& k : cases) {
    SCOPED_TRACE("page " + std::to_string(k.page));
    GoTo(k.page);
    const std::string title = Title(), counter = Counter(), capture = Capture();
    int clicks = Clicks();
    // Not (member->*pointer)(): g++ 12 with UBSan checks an object pointer it never set on that path.
    std::invoke(k.press, tc);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(tc.GetPage(), k.page);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(Counter(), counter);
    EXPECT_EQ(Capture(), capture);
  }
}

TEST_F(TutorialWindow, TheWindowsButtonsPageAndClose) {
  Open();
  TutorialController& tc = OpenFromMenu();
  GameObject& w = *gc->GO_WindowTutorial;
  Step(30);  // the opening animation
  int clicks = Clicks();
  TapOn(*w.FindDescendant("ButtonNext"));
  TapOn(*w.FindDescendant("ButtonNext"));
  EXPECT_EQ(Counter(), "3 / 11");
  TapOn(*w.FindDescendant("ButtonPrev"));
  EXPECT_EQ(Counter(), "2 / 11");
  EXPECT_EQ(Clicks(), clicks + 3);
  TapOn(*w.FindDescendant("ButtonClose"));
  Step(30);
  EXPECT_FALSE(SwitchedOn(gc->GO_WindowTutorial));
  EXPECT_EQ(tc.GetPage(), 2);
}

// Closing by the close button or the back key: the close animation, then game time runs again,
// the flag clears, the window and its backdrop hide and the banner comes back.
TEST_F(TutorialWindow, ClosingRestoresTimeFlagAndBanner) {
  struct Case {
    const char* name;
    bool back_key;
  };
  for (const Case& k : {Case{"close button", false}, Case{"back key", true}}) {
    SCOPED_TRACE(k.name);
    Open();
    TutorialController& tc = OpenFromMenu();
    ASSERT_FLOAT_EQ(engine->time().timeScale, 0);
    ASSERT_FALSE(SwitchedOn(gc->GO_BannerAds));
    if (k.back_key) {
      backend.PressBack();
      Step();
    } else {
      tc.OnClickClose();
    }
    Step(12);  // 0.2 s: still closing
    EXPECT_TRUE(SwitchedOn(gc->GO_WindowTutorial));
    EXPECT_TRUE(Singleton::instance->bShowTutorialPopup) << "the flag holds until the animation ends";
    Step(18);
    EXPECT_FALSE(SwitchedOn(gc->GO_WindowTutorial));
    EXPECT_FALSE(SwitchedOn(tc.GO_Panel));
    EXPECT_FALSE(Singleton::instance->bShowTutorialPopup);
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
    EXPECT_TRUE(SwitchedOn(gc->GO_BannerAds));
  }
}

TEST_F(TutorialWindow, TheBackKeyDoesNothingWhileTheWindowIsClosed) {
  Open();
  OpenFromMenu();
  Close();
  backend.PressBack();
  Step(30);
  EXPECT_FALSE(SwitchedOn(gc->GO_WindowTutorial));
  EXPECT_FALSE(Singleton::instance->bShowTutorialPopup);
}

TEST_F(TutorialWindow, ThePageIsKeptWithinAVisitAndStartsAgainOnTheNext) {
  Open();
  TutorialController& tc = OpenFromMenu();
  EXPECT_EQ(Counter(), "1 / 11") << "the first opening of a visit shows page 1";
  EXPECT_TRUE(SwitchedOn(tc.GO_Panel));
  GoTo(6);
  Close();
  OpenFromMenu();
  EXPECT_EQ(tc.GetPage(), 6);
  EXPECT_EQ(Counter(), "6 / 11");
  EXPECT_EQ(Capture(), "T6");
  EXPECT_EQ(Title(), "[ Side Menu : Reversing / Layers ]");
  Close();

  engine->scenes().LoadSceneNow("04.Game");  // leave the game screen and come back
  Step();
  gc = FindController();
  ASSERT_NE(gc, nullptr);
  OpenFromMenu();
  EXPECT_EQ(Tutorial().GetPage(), 1);
  EXPECT_EQ(Counter(), "1 / 11");
  EXPECT_EQ(Capture(), "T1");
}

TEST_F(TutorialWindow, ALanguageChosenWhileClosedShowsAtTheNextOpening) {
  struct Case {
    int language;
    const char* name;
  };
  const Case cases[] = {{kGerman, "German"}, {kJapanese, "Japanese"}, {kThai, "Thai"}, {kEnglish, "English"}};
  Open();
  OpenFromMenu();
  GoTo(3);
  Close();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string before = Title();
    Singleton::instance->SetLanguage(k.language);
    EXPECT_EQ(Title(), before) << "nothing is redrawn while closed";
    OpenFromMenu();
    const auto& texts = GameTexts();
    EXPECT_EQ(Title(), texts.Get("tutorial_title_3", k.language));
    EXPECT_EQ(Tutorial().Txt_Tutorial1->text(), texts.Get("tutorial_text_3_1", k.language));
    EXPECT_EQ(Tutorial().Txt_Tutorial2->text(), texts.Get("tutorial_text_3_2", k.language));
    EXPECT_EQ(Counter(), Format(texts.Get("tutorial_counter", k.language), 3));
    Close();
    Singleton::instance->SetLanguage(kEnglish);
  }
}

// Opening from the side menu stops game time, so the full-screen ad timer stands still.
TEST_F(TutorialWindow, AnOpeningFromTheSideMenuFreezesTheAdTimer) {
  Open();
  OpenFromMenu();
  int before = Singleton::instance->iAdFullCurrent;
  Step(150);
  EXPECT_EQ(Singleton::instance->iAdFullCurrent, before);
  Close();
  Step(150);
  EXPECT_GT(Singleton::instance->iAdFullCurrent, before);
}

// Every part of the window lies inside it, the texts do not run into each other or into the
// buttons, and the buttons are big enough for a child's finger.
TEST_F(TutorialWindow, ThePartsOfTheWindowFitInsideItWithoutOverlapping) {
  Open();
  TutorialController& tc = OpenFromMenu();
  Step(30);
  GameObject& w = *gc->GO_WindowTutorial;
  const Rect window = w.WorldRect();
  auto inside = [](const Rect& r, const Rect& outer) {
    return std::abs(r.center.x - outer.center.x) * 2 + r.size.x <= outer.size.x &&
           std::abs(r.center.y - outer.center.y) * 2 + r.size.y <= outer.size.y;
  };
  struct Part {
    const char* name;
    Rect rect;
  };
  std::vector<Part> parts = {
      {"title", tc.Txt_Title->gameObject().WorldRect()},
      {"capture", tc.Img_Capture->gameObject().WorldRect()},
      {"first paragraph", tc.Txt_Tutorial1->gameObject().WorldRect()},
      {"second paragraph", tc.Txt_Tutorial2->gameObject().WorldRect()},
      {"counter", tc.Txt_Page->gameObject().WorldRect()},
  };
  for (const char* b : {"ButtonPrev", "ButtonNext", "ButtonClose"}) {
    GameObject* o = w.FindDescendant(b);
    ASSERT_NE(o, nullptr) << b;
    EXPECT_GE(o->WorldRect().size.x, 88) << b;
    EXPECT_GE(o->WorldRect().size.y, 88) << b;
    parts.push_back({b, o->WorldRect()});
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (std::string(parts[i].name) != "ButtonClose") {
      EXPECT_TRUE(inside(parts[i].rect, window)) << parts[i].name;
    }
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(parts[i].rect.Overlaps(parts[j].rect)) << parts[i].name << " and " << parts[j].name;
  }
  EXPECT_TRUE(inside(window, Rect{{0, 0}, {720, 1280}})) << "the window fits on the screen";
}

TEST_F(TutorialFirstGame, TheFirstGameOpensPage1ByItselfWithoutPausing) {
  Open();
  Step();
  EXPECT_TRUE(SwitchedOn(gc->GO_WindowTutorial));
  EXPECT_TRUE(SwitchedOn(Tutorial().GO_Panel));
  EXPECT_TRUE(Singleton::instance->bShowTutorialPopup);
  EXPECT_EQ(Counter(), "1 / 11");
  EXPECT_EQ(Capture(), "T1");
  EXPECT_EQ(Title(), "[ Categories and Items ]");
  EXPECT_FALSE(SwitchedOn(gc->GO_BannerAds));
  EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
  EXPECT_EQ(Clicks(), 0) << "the automatic opening plays no click";
  EXPECT_FALSE(engine->prefs().GetBool("Tutorial", true));
  EXPECT_FALSE(PreferenceStore(prefsFile).GetBool("Tutorial", true)) << "saved to disk at once";

  // Game time runs on under the window: the full-screen ad timer counts.
  int before = Singleton::instance->iAdFullCurrent;
  Step(150);
  EXPECT_GT(Singleton::instance->iAdFullCurrent, before);

  Close();
  EXPECT_TRUE(SwitchedOn(gc->GO_BannerAds));
  EXPECT_FALSE(Singleton::instance->bShowTutorialPopup);
}

TEST_F(TutorialFirstGame, TheSecondGameDoesNotOpenIt) {
  Open();
  Close();
  // A new start of the program reads the stored flag back.
  engine.reset();
  engine = std::make_unique<Engine>(backend, LD_TEST_CONTENT_DIR, prefsFile);
  RegisterGameScene(engine->scenes());
  Open();
  Step();
  EXPECT_FALSE(SwitchedOn(gc->GO_WindowTutorial));
  EXPECT_FALSE(Singleton::instance->bShowTutorialPopup);
  EXPECT_TRUE(SwitchedOn(gc->GO_BannerAds));
}

}  // namespace
}  // namespace ld::testing
