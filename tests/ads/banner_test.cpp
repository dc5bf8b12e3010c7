// Who shows and hides the banner on the real game screen, with a fake ad SDK recording the banner:
// hidden while the side menu, the info popup or full-screen mode is on and shown again after,
// never in full-screen mode, never in the main menu or on the loading screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/ads_fixture.h"
#include "messages/info_controller.h"
#include "shell/popup_window.h"
#include "shell/setting_controller.h"

namespace ld {
namespace {

using testing::AdsTest;

class BannerTest : public AdsTest {
 protected:
  GameController& StartGame() {
    StoreAge("30", "2026");
    OpenMenu();
    EXPECT_FALSE(sdk.bannerShown) << "the main menu never shows the banner";
    return OpenGame();
  }
  // Closes a window the way its close button does, and lets the animation end.
  template <class T>
  void Close() {
    T* w = Find<T>();
    ASSERT_NE(w, nullptr);
    w->OnClickClose();
    StepSeconds(0.6);
  }
  // The SDK's banner and the screen's placeholder agree.
  void ExpectBanner(GameController& gc, bool shown, const std::string& when) {
    EXPECT_EQ(sdk.bannerShown, shown) << when;
    EXPECT_EQ(gc.GO_BannerAds->activeSelf(), shown) << when;
  }
};

TEST_F(BannerTest, ShownOnTheGameScreenAndHiddenUnderItsMenusAndModes) {
  GameController& gc = StartGame();
  EXPECT_TRUE(sdk.bannerShown) << "the game screen's first run shows the banner";

  const struct {
    const char* step;
    std::function<void()> act;
    bool shown;
  } steps[] = {
      {"side menu opens", [&] { gc.OnClickMenu(); }, false},
      {"side menu closes", [&] { gc.OnClickMenu(); }, true},
      {"settings opens from the side menu", [&] { gc.OnClickMenu(), gc.OnClickSetting(); }, false},
      {"settings closes", [&] { Close<SettingController>(); }, true},
      {"info popup opens", [&] { gc.IC_Info->FailDelete(); }, false},
      {"info popup closes", [&] { Close<InfoController>(); }, true},
      {"full screen starts", [&] { gc.OnClickFullScreen(), StepSeconds(0.6); }, false},
      {"info popup closes in full screen", [&] { gc.IC_Info->FailDelete(), Close<InfoController>(); }, false},
      {"full screen ends", [&] { gc.OnClickFullScreenCancel(), StepSeconds(0.6); }, true},
  };
  for (const auto& s : steps) {
    s.act();
    Step();
    ExpectBanner(gc, s.shown, s.step);
  }

  engine->scenes().LoadSceneNow("03.Loading");
  Step();
  EXPECT_FALSE(sdk.bannerShown) << "the loading screen hides the banner";
}

TEST_F(BannerTest, TheFirstGameHidesItUnderTheTutorialUntilItCloses) {
  engine->prefs().SetBool("Tutorial", true);
  GameController& gc = StartGame();
  ExpectBanner(gc, false, "the tutorial opened by itself");
  gc.OnClickMenu();
  gc.OnClickMenu();
  EXPECT_TRUE(sdk.bannerShown);
}

TEST_F(BannerTest, NothingShowsBeforeTheAdsRun) {
  // The age was never given: no ads have started, and the game screen's calls show nothing.
  GameController& gc = OpenGame();
  gc.ShowBanner();
  EXPECT_EQ(State().bannerView, nullptr);
  EXPECT_EQ(sdk.Count("banner-show"), 0);
}

}  // namespace
}  // namespace ld
