// The advertising start and the full-screen ad on the real scenes with a fake ad SDK: the consent
// paths, the banner made once and kept hidden, the timer counting game time only, the due ad shown
// at the next category switch or menu start, and what follows when it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_provider.h"
#include "ads/ads_fixture.h"
#include "engine/backend/headless/headless_backend.h"

namespace ld {
namespace {

using testing::AdsTest;
using AdState = Singleton::AdState;

class AdvertisingTest : public AdsTest {
 protected:
  // A player who gave an adult age earlier: the menu starts the ads at once.
  void StartWithAdsRunning() {
    StoreAge("30", "2026");
    OpenMenu();
    ASSERT_EQ(State().GetAdState(), AdState::Running);
  }
  // Plays `seconds` of game time in frames of a quarter second (the engine's longest frame is a third).
  void Play(int seconds) {
    backend.frameSeconds = 0.25;
    Step(seconds * 4);
  }
  // A tab different from the current one.
  void SwitchCategory(GameController& gc) { gc.OnClickCategory(gc.iCurrentCategory == 1 ? 2 : 1); }
};

TEST_F(AdvertisingTest, ConsentResultsDecideWhetherTheAdsRun) {
  const struct {
    const char* name;
    AdError info_error;
    AdError form_error;
    bool can_request;
    AdState state;
    bool logged;
  } cases[] = {
      {"consent given", {}, {}, true, AdState::Running, false},
      {"consent information error", "network down", {}, true, AdState::Stopped, true},
      {"consent form error", {}, "form failed", true, AdState::Stopped, true},
      {"consent refused", {}, {}, false, AdState::Stopped, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sdk = {};
    errors.clear();
    sdk.consentInfoError = c.info_error;
    sdk.consentFormError = c.form_error;
    sdk.canRequestAds = c.can_request;
    StoreAge("30", "2026");
    Restart();
    OpenMenu();
    EXPECT_EQ(State().GetAdState(), c.state);
    EXPECT_EQ(!errors.empty(), c.logged);
    const bool runs = c.state == AdState::Running;
    EXPECT_EQ(sdk.Count("initialize"), runs ? 1 : 0);
    EXPECT_EQ(State().bannerView != nullptr, runs);
    EXPECT_EQ(sdk.Count("interstitial-load"), runs ? 1 : 0);
    EXPECT_FALSE(sdk.config.tagForChildDirectedTreatment) << "an adult's requests are not tagged";

    // Whatever the game asks for next shows nothing where the ads stopped.
    GameController& gc = OpenGame();
    gc.ShowBanner();
    EXPECT_EQ(sdk.bannerShown, runs);
    State().ShowInterstitialAD();
    EXPECT_EQ(sdk.Count("interstitial-show"), runs ? 1 : 0);
    EXPECT_EQ(sdk.Count("interstitial-load"), runs ? 1 : 0);
  }
}

TEST_F(AdvertisingTest, StartUpMakesTheBannerOnceHiddenAtTheTopAndLoadsAFullScreenAd) {
  const struct {
    int market;
    const char* banner;
    const char* interstitial;
  } cases[] = {{0, "lumeodiru-android-banner", "lumeodiru-android-interstitial"},
               {1, "lumeodiru-android-banner", "lumeodiru-android-interstitial"},
               {2, "lumeodiru-ios-banner", "lumeodiru-ios-interstitial"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.market);
    sdk = {};
    StoreAge("30", "2026");
    Restart();
    engine->scenes().LoadSceneNow("02.Main");
    Singleton::instance->iMarket = c.market;
    Step();
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"main-thread", "configure", "consent-info", "consent-form", "initialize",
                                                   "banner-create", "banner-load", "banner-hide", "interstitial-load"}));
    ASSERT_NE(sdk.banner, nullptr);
    EXPECT_EQ(sdk.banner->adUnitId, c.banner);
    EXPECT_EQ(sdk.banner->position, AdPosition::Top);
    EXPECT_EQ(sdk.banner->size.width, backend.screenWidth * 160 / static_cast<int>(backend.ScreenDpi()));
    EXPECT_EQ(sdk.interstitialUnitId, c.interstitial);
    // Further menu visits start nothing again.
    OpenMenu();
    EXPECT_EQ(sdk.Count("consent-info"), 1);
    EXPECT_EQ(sdk.Count("banner-create"), 1);
  }
}

TEST_F(AdvertisingTest, AdsThatStartAfterTheGameScreenWaitHiddenForTheNextShowBanner) {
  StoreAge("30", "2026");
  sdk.answerAtOnce = false;
  OpenMenu();
  GameController& gc = OpenGame();
  sdk.Deliver();
  ASSERT_EQ(State().GetAdState(), AdState::Running);
  EXPECT_FALSE(sdk.bannerShown);
  gc.OnClickMenu();  // the side menu opens ...
  gc.OnClickMenu();  // ... and closes
  EXPECT_TRUE(sdk.bannerShown);
}

TEST_F(AdvertisingTest, TheTimerCountsOnlyGameTimeAndTheDueAdWaitsForACategorySwitch) {
  StartWithAdsRunning();
  GameController& gc = OpenGame();
  EXPECT_EQ(State().iAdFullTime, 240);
  EXPECT_EQ(State().GetShowAdFull(), 0) << "the game screen starts the count";
  Play(100);
  const int counted = State().iAdFullCurrent;
  EXPECT_NEAR(counted, 100, 1);

  // A window that freezes time freezes the count.
  gc.OnClickMenu();
  gc.OnClickSetting();
  ASSERT_EQ(engine->time().timeScale, 0);
  Play(50);
  EXPECT_EQ(State().iAdFullCurrent, counted);
  engine->time().timeScale = 1;
  Play(240 - counted + 1);
  EXPECT_EQ(State().GetShowAdFull(), 1);
  EXPECT_EQ(State().iAdFullCurrent, 240);

  // Nothing shows until a switch to a different tab; the tab already shown is no switch.
  Play(30);
  EXPECT_EQ(sdk.Count("interstitial-show"), 0);
  gc.OnClickCategory(gc.iCurrentCategory);
  EXPECT_EQ(sdk.Count("interstitial-show"), 0);
  SwitchCategory(gc);
  EXPECT_EQ(sdk.Count("interstitial-show"), 1);
  EXPECT_EQ(State().GetShowAdFull(), -1);
  EXPECT_EQ(State().iAdFullCurrent, 0);

  // The music pauses while the ad shows and the game music starts again from its beginning.
  sdk.OpenShown();
  EXPECT_FALSE(State().IsPlayMusic());
  const size_t plays = backend.PlayedClips("Singleton").size();
  sdk.CloseShown();
  EXPECT_TRUE(State().IsPlayMusic());
  EXPECT_EQ(backend.PlayedClips("Singleton").size(), plays + 1);
  EXPECT_EQ(backend.PlayedClips("Singleton").back(), "Game");
  EXPECT_EQ(sdk.Count("interstitial-destroy"), 1);
  EXPECT_EQ(sdk.Count("interstitial-load"), 2) << "the next ad loads";
  EXPECT_EQ(State().GetShowAdFull(), 0) << "counting starts again from 0";
  Play(10);
  EXPECT_NEAR(State().iAdFullCurrent, 10, 1);
}

TEST_F(AdvertisingTest, TheCountCarriesOverAVisitToTheMenu) {
  StartWithAdsRunning();
  OpenGame();
  Play(100);
  const int counted = State().iAdFullCurrent;
  engine->scenes().LoadSceneNow("03.Loading");
  Step(3);  // the loading screen goes on to the game by itself, so only a few frames here
  EXPECT_EQ(State().iAdFullCurrent, counted) << "the loading screen stops the count";
  OpenMenu();
  Play(20);
  EXPECT_EQ(State().iAdFullCurrent, counted) << "the menu does not count";
  OpenGame();
  Play(10);
  EXPECT_NEAR(State().iAdFullCurrent, counted + 10, 1) << "the count goes on, not from 0";
  EXPECT_EQ(State().GetShowAdFull(), 0);
}

TEST_F(AdvertisingTest, AnAdDueInTheGameShowsAtTheNextMenuStartAndTheMenuStartsNoCount) {
  StartWithAdsRunning();
  OpenGame();
  Play(241);
  ASSERT_EQ(State().GetShowAdFull(), 1);
  engine->scenes().LoadSceneNow("03.Loading");
  Step();
  OpenMenu();
  EXPECT_EQ(sdk.Count("interstitial-show"), 1);
  sdk.OpenShown();
  sdk.CloseShown();
  EXPECT_EQ(backend.PlayedClips("Singleton").back(), "Main");
  Play(20);
  EXPECT_EQ(State().GetShowAdFull(), -1) << "no count in the main menu";
  EXPECT_EQ(State().iAdFullCurrent, 0);
  OpenGame();
  EXPECT_EQ(State().GetShowAdFull(), 0) << "the next game screen counts again";
}

TEST_F(AdvertisingTest, AnAdThatFailedToLoadIsLoadedAgainAtTheNextChance) {
  sdk.adAvailable = false;
  StartWithAdsRunning();
  GameController& gc = OpenGame();
  EXPECT_EQ(State().interstitial, nullptr);
  Play(241);
  ASSERT_EQ(State().GetShowAdFull(), 1);
  SwitchCategory(gc);
  EXPECT_EQ(sdk.Count("interstitial-show"), 0);
  EXPECT_EQ(sdk.Count("interstitial-load"), 2);
  EXPECT_EQ(State().GetShowAdFull(), -1);
  Play(300);
  EXPECT_EQ(State().GetShowAdFull(), -1) << "no count until the next game screen or shown ad";
  EXPECT_EQ(State().iAdFullCurrent, 0);
}

TEST_F(AdvertisingTest, ALateAnswerOfAReplacedLoadIsDropped) {
  StartWithAdsRunning();
  OpenGame();
  sdk.answerAtOnce = false;
  State().ShowInterstitialAD();  // shows the held ad and loads ...
  sdk.CloseShown();              // ... the next, which answers late
  State().ShowInterstitialAD();  // nothing held yet: a newer load replaces that one
  sdk.Deliver();
  ASSERT_NE(State().interstitial, nullptr);
  EXPECT_EQ(State().interstitial, sdk.lastLoaded) << "the newest load's ad is kept";
  EXPECT_GE(sdk.Count("interstitial-destroy"), 2) << "the older answer's ad is let go";
}

TEST_F(AdvertisingTest, TheDesktopShowsNoAdsButPacesTheSame) {
  SetAdProvider(nullptr);
  StoreAge("8", "2026");
  OpenMenu();
  EXPECT_EQ(State().GetAdState(), AdState::Running);
  EXPECT_EQ(State().interstitial, nullptr) << "no ad loaded on the desktop";
  GameController& gc = OpenGame();
  Play(241);
  ASSERT_EQ(State().GetShowAdFull(), 1);
  SwitchCategory(gc);
  EXPECT_EQ(State().GetShowAdFull(), -1);
  EXPECT_EQ(State().iAdFullCurrent, 0);
  EXPECT_TRUE(State().IsPlayMusic());
}

}  // namespace
}  // namespace ld
