// The age window of the main menu on the real scene: asked once and stored, the arrows and the
// slider, accept refused at 0, and the advertising start that follows, with the age deciding the
// child-directed tag year by year.
#include <gtest/gtest.h>

#include <string>

#include "ads/ad_provider.h"
#include "ads/age_controller.h"
#include "ads/ads_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "messages/texts.h"

namespace ld {
namespace {

using testing::AdsTest;

class AgeWindowTest : public AdsTest {
 protected:
  AgeController* Window() { return Find<AgeController>(); }
  GameObject* Part(const char* name) { return Window()->gameObject().FindDescendant(name); }
  std::string Shown() { return Window()->Txt_Age->text(); }
  // The atlas hands out its sprites as renamed clones.
  std::string ButtonSprite() {
    std::string name = Window()->Img_Button->spriteName();
    const std::string clone = "(Clone)";
    if (name.ends_with(clone)) name.resize(name.size() - clone.size());
    return name;
  }
  std::string Stored(const char* key) { return engine->prefs().GetString(key, "(none)"); }
  void SetSlider(int v) { Window()->Sli_Age->SetValue(static_cast<float>(v)); }
};

TEST_F(AgeWindowTest, FreshInstallAsksTheAgeAndAcceptingStoresItThenStartsTheAds) {
  OpenMenu();
  AgeController* w = Window();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->gameObject().activeSelf()) << "a fresh installation asks the age";
  EXPECT_TRUE(w->GO_Panel->activeSelf());
  EXPECT_EQ(Shown(), "00");
  EXPECT_EQ(ButtonSprite(), "98");
  EXPECT_EQ(w->Txt_AgeEnter->text(), "Please enter your age");
  EXPECT_TRUE(sdk.calls.empty()) << "no advertising before the age is given";
  StepSeconds(0.5);  // the window has popped in

  // Accept at 0: nothing at all, not even the click.
  const size_t clicks = Clicks();
  Tap(Part("ButtonAccept"));
  StepSeconds(0.6);
  EXPECT_TRUE(w->gameObject().activeSelf());
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_EQ(Stored("Age"), "(none)");

  SetSlider(10);
  EXPECT_EQ(Shown(), "10");
  EXPECT_EQ(ButtonSprite(), "49");
  Tap(Part("ButtonAccept"));
  EXPECT_EQ(Clicks(), clicks + 1);
  // Stored (and saved) at once, before the window has gone.
  EXPECT_EQ(Stored("Age"), "10");
  EXPECT_EQ(Stored("AgeCheckYear"), "2026");
  EXPECT_TRUE(sdk.calls.empty()) << "the ads start at the end of the window's animation";
  EXPECT_EQ(engine->time().timeScale, 1) << "the age window never pauses the menu";
  // A second tap during the animation stores and starts nothing more.
  Tap(Part("ButtonAccept"));
  StepSeconds(0.5);
  EXPECT_FALSE(w->gameObject().activeSelf());
  EXPECT_FALSE(w->GO_Panel->activeSelf());
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(sdk.Count("consent-info"), 1);
  EXPECT_TRUE(sdk.config.tagForChildDirectedTreatment);
  EXPECT_EQ(sdk.config.maxAdContentRating, "PG");
  EXPECT_TRUE(sdk.underAgeOfConsent);
  EXPECT_EQ(sdk.calls.front(), "main-thread");

  // The next start of the game asks nothing and starts the ads at once.
  Restart();
  sdk.calls.clear();
  OpenMenu();
  EXPECT_FALSE(Window()->gameObject().activeSelf());
  EXPECT_EQ(sdk.Count("consent-info"), 1);
  EXPECT_EQ(State().GetAge(), "10");
}

TEST_F(AgeWindowTest, ArrowsStepTheAgeBetweenZeroAndSixtyFivePlus) {
  OpenMenu();
  GameObject* left = Part("ButtonLeft");
  GameObject* right = Part("ButtonRight");
  StepSeconds(0.5);

  // The left arrow at 0 only greys the button.
  const size_t clicks = Clicks();
  Tap(left);
  EXPECT_EQ(Shown(), "00");
  EXPECT_EQ(ButtonSprite(), "98");
  EXPECT_EQ(Clicks(), clicks + 1);

  Tap(right);
  EXPECT_EQ(Shown(), "01");
  EXPECT_EQ(ButtonSprite(), "49");
  Tap(left);
  EXPECT_EQ(Shown(), "00");
  EXPECT_EQ(ButtonSprite(), "98");

  SetSlider(64);
  Tap(right);
  EXPECT_EQ(Shown(), "65+");
  Tap(right);
  EXPECT_EQ(Shown(), "65+") << "the right arrow stops at 65";
  EXPECT_EQ(Window()->Value(), 65);
  Tap(Part("ButtonAccept"));
  EXPECT_EQ(Stored("Age"), "65") << "stored as the number, without the plus";
}

TEST_F(AgeWindowTest, AnAgeAcceptedJustBeforeTheGameEndsIsKept) {
  OpenMenu();
  StepSeconds(0.5);
  SetSlider(9);
  Tap(Part("ButtonAccept"));
  Restart();  // the game ends during the window's animation
  EXPECT_TRUE(sdk.calls.empty());
  OpenMenu();
  EXPECT_FALSE(Window()->gameObject().activeSelf()) << "the age is never asked again";
  EXPECT_EQ(sdk.Count("consent-info"), 1);
  EXPECT_TRUE(sdk.config.tagForChildDirectedTreatment);
}

TEST_F(AgeWindowTest, AgeShownWithTwoDigits) {
  const struct {
    int age;
    const char* shown;
  } cases[] = {{0, "00"}, {5, "05"}, {12, "12"}, {64, "64"}, {65, "65+"}};
  for (const auto& c : cases) EXPECT_EQ(AgeController::AgeText(c.age), c.shown) << c.age;
}

TEST_F(AgeWindowTest, BackKeyLeavesTheWindowToTheMenu) {
  OpenMenu();
  StepSeconds(0.5);
  backend.PressBack();
  Step(2);
  EXPECT_EQ(backend.quitCalls, 1) << "the menu's back key ends the game while the age is asked";
  EXPECT_TRUE(Window()->gameObject().activeSelf());
  EXPECT_EQ(Stored("Age"), "(none)");
}

TEST_F(AgeWindowTest, PromptInEveryLanguage) {
  for (int language = 0; language < kLanguageCount; ++language) {
    // The age is asked at the first menu of a run only.
    engine->prefs().SetInt("Language", language);
    engine->prefs().Save();
    Restart();
    OpenMenu();
    const std::string prompt = Window()->Txt_AgeEnter->text();
    EXPECT_EQ(prompt, GameTexts().Get("age_enter", language)) << language;
    EXPECT_FALSE(prompt.empty()) << language;
    if (language != 0) {
      EXPECT_NE(prompt, "Please enter your age") << language;
    }
  }
}

TEST_F(AgeWindowTest, TheAgeGrowsEachYearForTheChildDirectedTag) {
  const struct {
    const char* age;
    const char* year;
    int now;
    bool child;
  } cases[] = {
      {"10", "2026", 2026, true},   {"10", "2024", 2026, true},    // 12: still a child
      {"10", "2023", 2026, false},                                 // 13: no longer tagged
      {"13", "2026", 2026, false},  {"12", "2026", 2026, true},    // the boundary
      {"65", "2026", 2026, false},
      {"7", "0000", 2026, true},    // no year stored: the age does not grow
      {"x", "2026", 2026, true},    // an age that cannot be read counts as a child
      // Stored texts no age window writes: each gives a defined answer (run under UBSan too).
      {"120", "2026", 2026, false}, {"121", "2026", 2026, true},   // above 120 counts as a child
      {"200", "2026", 2026, true},  {"-5", "2026", 2026, true},
      {"2147483647", "2026", 2026, true},  {"-2147483648", "2026", 2026, true},
      {"99999999999", "2026", 2026, true}, {"", "2026", 2026, true},
      {"10", "-2147483648", 2026, true},   {"10", "2147483647", 2026, true},
      {"100", "-2147483648", 2147483647, false},  // the year lies too far away: it adds nothing
      {"10", "1", 2026, true},             {"10", "x", 2026, true},
      {"10", "2030", 2026, true},          // the clock set back: 6 now
      {"2147483647", "-2147483648", 2147483647, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsChildAge(AgeNow(c.age, c.year, c.now)), c.child) << c.age << " in " << c.year << ", now " << c.now;
  }
  // The same rule through the menu's start of the ads.
  for (const auto& c : {cases[1], cases[2]}) {
    StoreAge(c.age, c.year);
    sdk = {};
    Restart();
    OpenMenu();
    EXPECT_EQ(sdk.config.tagForChildDirectedTreatment, c.child) << c.year;
    EXPECT_EQ(sdk.underAgeOfConsent, c.child) << c.year;
    EXPECT_EQ(State().GetChildDirected(), c.child);
  }
}

}  // namespace
}  // namespace ld
