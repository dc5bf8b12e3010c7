// The more-games window on the real game screen built headless: opened from the side menu, each
// play button opening its game's store page for each store kind, the names following the
// language, the list's inertia during the opening, and closing with its button or the back key.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/links.h"
#include "shell/more_apps_controller.h"
#include "shell/setting_controller.h"
#include "shell/singleton.h"
#include "support/game_scene_fixture.h"
#include "support/grown_up_gate.h"
#include "review_store_kinds.h"

namespace ld::testing {
namespace {

bool Shown(const Handle<GameObject>& o) { return o && o->activeInHierarchy(); }

// The name's ASCII letters in lower case, as the maker's package names spell the game.
std::string Slug(const std::string& name) {
  std::string out;
  for (char c : name)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += static_cast<char>(c | 0x20);
  return out;
}

class MoreAppsWindow : public GameSceneTest {
 protected:
  MoreAppsController& MoreApps() {
    auto* mc = gc->GO_WindowMoreApps ? gc->GO_WindowMoreApps->GetComponent<MoreAppsController>() : nullptr;
    EXPECT_NE(mc, nullptr) << "the game scene has no more-games window";
    return *mc;
  }
  GameObject& Find(const Handle<GameObject>& root, const std::string& name) {
    GameObject* o = root ? root->FindDescendant(name) : nullptr;
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Opens the side menu and taps its "More Games" entry.
  void OpenFromSideMenu() {
    TapOn(*gc->GO_ButtonMenu);
    ASSERT_TRUE(gc->bMenu);
    TapOn(Find(gc->GO_SubMenu, "MoreApps"));
  }
  // Lets the opening animation end (it runs on real time).
  void WaitOpened() { Step(30); }
  // Lets the 0.4 s close animation end.
  void WaitClosed() { Step(30); }
  int Clicks() const {
    int n = 0;
    for (const auto& c : backend.PlayedClips())
      if (c.find("Click") != std::string::npos) ++n;
    return n;
  }
  GameObject& PlayButton(int game) {
    GameObject* b = Find(gc->GO_WindowMoreApps, "Game" + std::to_string(game)).FindDescendant("ButtonPlay");
    EXPECT_NE(b, nullptr) << "game " << game << " has no play button";
    return *b;
  }
  // Scrolls the list so that entry `game` is in view, then taps its play button.
  void TapPlay(int game) {
    ScrollView& sv = *MoreApps().SR_Contents;
    sv.SetNormalizedPosition({0, game <= 3 ? 1.f : 0.f});
    sv.StopMovement();
    Step();
    TapOn(PlayButton(game));
  }
  void ExpectClosed() {
    EXPECT_FALSE(Shown(gc->GO_WindowMoreApps));
    EXPECT_FALSE(Shown(MoreApps().GO_Panel));
    EXPECT_FALSE(Singleton::instance->GetShowMoreAppsPopup());
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
  }
};

TEST_F(MoreAppsWindow, TheSideMenuEntryPausesTheGameAndOpensTheWindowWithItsTexts) {
  Open();
  OpenFromSideMenu();
  MoreAppsController& mc = MoreApps();
  EXPECT_TRUE(Shown(gc->GO_WindowMoreApps));
  EXPECT_TRUE(Shown(mc.GO_Panel)) << "the backdrop shows with the window";
  EXPECT_TRUE(Singleton::instance->GetShowMoreAppsPopup());
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0);
  EXPECT_FALSE(gc->bMenu);
  EXPECT_FALSE(Shown(gc->GO_MenuPanel));
  EXPECT_FALSE(Shown(gc->GO_BannerAds)) << "the banner stays hidden while the window is open";

  const char* names[] = {"Petal Bakery", "Star Pet Salon", "Ocean Friends", "Candy Castle", "Rainbow Garden"};
  for (int game = 1; game <= kOtherGameCount; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    EXPECT_EQ((*mc.TitleOf(game))->text(), names[game - 1]);
    EXPECT_EQ((*mc.ButtonCaptionOf(game))->text(), "Play Now");
  }
  EXPECT_EQ(mc.Txt_WindowTitle->text(), "More Games");
}

// Entry n opens game n's page in this build's store, the page the main menu's promotion n opens;
// the ONE store opens nothing but still clicks.
TEST_F(MoreAppsWindow, EachPlayButtonOpensItsGamesPageInTheStoreOfTheBuild) {
  Open();
  OpenFromSideMenu();
  WaitOpened();
  for (const StoreKindCase& k : kStoreKinds) {
    Singleton::instance->iMarket = k.market;
    std::set<std::string> pages;
    for (int game = 1; game <= kOtherGameCount; ++game) {
      SCOPED_TRACE("store kind " + std::to_string(k.market) + ", game " + std::to_string(game));
      backend.openedUrls.clear();
      const int clicks = Clicks();
      TapPlay(game);
      EXPECT_EQ(Clicks(), clicks + 1);
      if (*k.page_prefix == '\0') {
        EXPECT_TRUE(backend.openedUrls.empty());
        EXPECT_EQ(ShownGrownUpGate(), nullptr) << "no page, no check";
        continue;
      }
      EXPECT_TRUE(backend.openedUrls.empty()) << "a grown-up is asked first";
      PassGrownUpGate(backend, *engine);
      EXPECT_FLOAT_EQ(engine->time().timeScale, 0) << "the window under the check still pauses the game";
      ASSERT_EQ(backend.openedUrls.size(), 1u);
      const std::string& url = backend.openedUrls[0];
      EXPECT_EQ(url, links::GamePage(k.market, game)) << "the main menu's promotion " << game << " opens another page";
      EXPECT_EQ(url.rfind(k.page_prefix, 0), 0u) << url;
      if (k.market == 0) {
        EXPECT_NE(url.find(Slug(GameTexts().Get("more_games_game_" + std::to_string(game), kEnglish))), std::string::npos)
            << url << ": the package is not that of the game the entry names";
      }
      pages.insert(url);
    }
    if (*k.page_prefix != '\0') {
      EXPECT_EQ(pages.size(), 5u) << "every entry has a page of its own";
    }
  }
  EXPECT_TRUE(Shown(gc->GO_WindowMoreApps)) << "opening a store page leaves the window open";
}

TEST_F(MoreAppsWindow, AGameNumberOutsideOneToFiveOnlyClicks) {
  Open();
  OpenFromSideMenu();
  for (int market : {0, 2}) {
    Singleton::instance->iMarket = market;
    for (int game : {0, 6, -1, 100}) {
      SCOPED_TRACE(game);
      const int clicks = Clicks();
      MoreApps().OnClickAd(game);
      EXPECT_EQ(Clicks(), clicks + 1);
    }
  }
  EXPECT_TRUE(backend.openedUrls.empty());
}

// The close button and the back key close with the 0.4 s animation on real time; the end restores
// the time scale and shows the banner again, except in full-screen mode.
TEST_F(MoreAppsWindow, ClosingRestoresTimeAndTheBannerUnlessFullScreen) {
  struct Case {
    const char* how;
    bool back_key;
    bool full_screen;
  };
  const Case cases[] = {
      {"close button", false, false},
      {"back key", true, false},
      {"close button in full-screen mode", false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.how);
    Open();
    OpenFromSideMenu();
    WaitOpened();
    gc->bFullScreen = k.full_screen;
    const int clicks = Clicks();
    if (k.back_key) {
      backend.PressBack();
      Step();
    } else {
      TapOn(Find(gc->GO_WindowMoreApps, "ButtonClose"));
    }
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_FALSE(gc->bMenu) << "the back key went to the window, not to the side menu";
    Step(10);
    EXPECT_TRUE(Shown(gc->GO_WindowMoreApps)) << "still closing";
    EXPECT_TRUE(Singleton::instance->GetShowMoreAppsPopup()) << "the flag holds until the animation ends";
    EXPECT_FLOAT_EQ(engine->time().timeScale, 0);
    WaitClosed();
    ExpectClosed();
    EXPECT_EQ(Shown(gc->GO_BannerAds), !k.full_screen);
    EXPECT_TRUE(backend.openedUrls.empty());
  }
}

TEST_F(MoreAppsWindow, ReopeningShowsTheNamesInTheLanguageChosenInTheSettingsMeanwhile) {
  Open();
  OpenFromSideMenu();
  WaitOpened();
  MoreApps().OnClickClose();
  WaitClosed();

  gc->OnClickMenu();
  gc->OnClickSetting();
  Step();
  auto* sc = gc->GO_WindowSetting->GetComponent<SettingController>();
  ASSERT_NE(sc, nullptr);
  sc->OnChangeLanguage(kKorean);
  sc->OnClickClose();
  WaitClosed();

  OpenFromSideMenu();
  WaitOpened();
  MoreAppsController& mc = MoreApps();
  const TextTable& texts = GameTexts();
  for (int game = 1; game <= kOtherGameCount; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    EXPECT_EQ((*mc.TitleOf(game))->text(), texts.Get("more_games_game_" + std::to_string(game), kKorean));
    EXPECT_EQ((*mc.ButtonCaptionOf(game))->text(), texts.Get("button_play_now", kKorean));
  }
  EXPECT_EQ(mc.Txt_WindowTitle->text(), texts.Get("menu_more_games", kKorean));
  EXPECT_NE((*mc.TitleOf(1))->text(), "Petal Bakery");
  // The window came back at full size after the last close shrank it to nothing.
  EXPECT_FLOAT_EQ(gc->GO_WindowMoreApps->localScale().x, 1);
}

// A flick while the window is still opening stops where the finger leaves; once open, it coasts.
TEST_F(MoreAppsWindow, TheListCoastsAfterAFlickOnlyOnceTheWindowHasOpened) {
  Open();
  OpenFromSideMenu();
  MoreAppsController& mc = MoreApps();
  ScrollView& sv = *mc.SR_Contents;
  EXPECT_FALSE(sv.inertia);

  // Flicks upwards from the middle of the list and returns how far the list went on after release.
  auto flick = [&] {
    sv.SetNormalizedPosition({0, 1});
    const Vec2 c = sv.gameObject().WorldPosition();
    backend.Press(c);
    for (size_t f = 1; f <= 3; ++f) backend.MoveTo({c.x, c.y + 30.f * static_cast<float>(f)}, f);
    backend.Release({c.x, c.y + 90}, 4);
    Step(5);
    const float at_release = sv.scrollOffset().y;
    Step(5);
    return sv.scrollOffset().y - at_release;
  };
  EXPECT_FLOAT_EQ(flick(), 0) << "the list must not coast while the window opens";
  WaitOpened();
  EXPECT_TRUE(sv.inertia);
  EXPECT_GT(flick(), 1) << "once open, a flick coasts";
}

}  // namespace
}  // namespace ld::testing
