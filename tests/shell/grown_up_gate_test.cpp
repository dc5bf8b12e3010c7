// The grown-up check on the real screens, headless: every way the game can open a link (the main
// menu's privacy, other-games and promotion buttons, the review window, the more-games window)
// opens nothing until a grown-up has answered the check, and nothing at all after three wrong
// answers, the close button or the back key. The check itself: a new multiplication of 3..9
// each time, a pad of at most two digits, the warning on a wrong answer.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/system/system.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "game/game_controller.h"
#include "scenes/scene_flow.h"
#include "shell/links.h"
#include "shell/menu_controller.h"
#include "shell/more_apps_controller.h"
#include "shell/privacy_controller.h"
#include "shell/singleton.h"
#include "support/engine_fixture.h"
#include "support/grown_up_gate.h"
#include "support/real_scenes_fixture.h"

namespace ld::testing {
namespace {

class GrownUpGateTest : public RealScenesTest {
 public:
  void OpenScene(const char* scene, int market) {
    engine->scenes().LoadSceneNow(scene);
    Singleton::instance->iMarket = market;
    Step(2);
  }
  int Warnings() {
    int n = 0;
    for (const auto& c : backend.PlayedClips())
      if (c.find("Warning") != std::string::npos) ++n;
    return n;
  }
};

// One way out of the game: the screen and store kind it is on, what the player does, and the
// address that opens once a grown-up has passed the check.
struct Path {
  const char* name;
  const char* scene;
  int market;
  std::function<void(GrownUpGateTest&)> go;
  std::function<std::string()> url;
};

TEST_F(GrownUpGateTest, EveryLinkOutWaitsForTheCheck) {
  const std::vector<Path> paths = {
      {"privacy policy", "02.Main", 0,
       [](GrownUpGateTest& t) {
         t.Tap("ButtonPrivacy");
         t.Step(30);
         t.backend.Tap(t.Object("WindowPrivacy")->FindDescendant("ButtonWeb")->WorldPosition());
         t.Step(2);
       },
       [] { return links::PrivacyPolicy(); }},
      {"other games, ONE store", "02.Main", 1, [](GrownUpGateTest& t) { t.Tap("ButtonOtherGames"); },
       [] { return links::OtherGames(1); }},
      {"other games, App Store", "02.Main", 2, [](GrownUpGateTest& t) { t.Tap("ButtonOtherGames"); },
       [] { return links::OtherGames(2); }},
      {"promotion", "02.Main", 2, [](GrownUpGateTest& t) { t.Find<MenuController>()->OnClickAd(3); },
       [] { return links::GamePage(2, 3); }},
      {"review", "02.Main", 0,
       [](GrownUpGateTest& t) {
         t.Tap("ButtonReview");
         t.Step(30);
         // The window's own review button, not the menu's of the same name.
         t.backend.Tap(t.Object("WindowReview")->FindDescendant("ButtonReview")->WorldPosition());
         t.Step(45);
       },
       [] { return links::ThisGame(0); }},
      {"more games", "04.Game", 0,
       [](GrownUpGateTest& t) {
         GameController* gc = t.Find<GameController>();
         gc->OnClickMenu();
         gc->OnClickMoreApps();
         t.Step(30);
         gc->GO_WindowMoreApps->GetComponent<MoreAppsController>()->OnClickAd(2);
         t.Step(2);
       },
       [] { return links::GamePage(0, 2); }},
  };
  enum class Ending { ThreeWrong, CloseButton, BackKey, Passed };
  for (const Path& p : paths) {
    for (Ending ending : {Ending::ThreeWrong, Ending::CloseButton, Ending::BackKey, Ending::Passed}) {
      SCOPED_TRACE(std::string(p.name) + ", ending " + std::to_string(static_cast<int>(ending)));
      OpenScene(p.scene, p.market);
      backend.openedUrls.clear();
      p.go(*this);
      GrownUpGate* gate = ShownGrownUpGate();
      ASSERT_NE(gate, nullptr) << "the way out did not ask for a grown-up";
      EXPECT_TRUE(backend.openedUrls.empty()) << "something opened before the check";
      EXPECT_FLOAT_EQ(engine->time().timeScale, 0) << "the check pauses the game";
      switch (ending) {
        case Ending::ThreeWrong:
          for (int i = 0; i < GrownUpGate::kMaxWrong; ++i) {
            ASSERT_NE(ShownGrownUpGate(), nullptr) << "closed after " << i << " wrong answers";
            TypeOnGrownUpGate(backend, *engine, gate->iFactorA * gate->iFactorB + 1);
          }
          break;
        case Ending::CloseButton:
          backend.Tap(gate->gameObject().FindDescendant("ButtonClose")->WorldPosition());
          Step(2);
          break;
        case Ending::BackKey:
          backend.PressBack();
          Step();
          break;
        case Ending::Passed: PassGrownUpGate(backend, *engine); break;
      }
      Step(40);
      EXPECT_EQ(ShownGrownUpGate(), nullptr);
      EXPECT_FALSE(gate->gameObject().activeSelf());
      EXPECT_EQ(engine->scenes().activeName(), p.scene) << "the back key went to the check only";
      EXPECT_EQ(backend.quitCalls, 0);
      if (ending == Ending::Passed) {
        EXPECT_EQ(backend.openedUrls, std::vector<std::string>{p.url()});
        EXPECT_FALSE(p.url().empty());
      } else {
        EXPECT_TRUE(backend.openedUrls.empty());
      }
    }
  }
}

// The desktop's privacy page names the folders the game writes to, in every language, opens no
// link by itself, and takes the back key without ending the game.
TEST_F(GrownUpGateTest, TheDesktopPrivacyPageNamesTheGamesFoldersAndOpensNothing) {
  for (int language = 0; language < kLanguageCount; ++language) {
    SCOPED_TRACE("language " + std::to_string(language));
    engine->prefs().SetInt(Singleton::kLanguage, language);
    OpenScene("02.Main", 0);
    Singleton::instance->SetLanguage(language);
    backend.openedUrls.clear();
    Tap("ButtonPrivacy");
    Step(30);
    auto* page = Object("WindowPrivacy")->GetComponent<PrivacyController>();
    ASSERT_TRUE(page->gameObject().activeSelf());
    const std::string text = page->Txt_Text->text();
    EXPECT_NE(text.find(page->sDataFolder), std::string::npos) << text;
    EXPECT_NE(text.find(page->sPicturesFolder), std::string::npos) << text;
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
    EXPECT_EQ(page->Txt_Title->text(), GameTexts().Get("main_privacy_policy", language));
    EXPECT_FALSE(page->Txt_ButtonWeb->text().empty());
    EXPECT_TRUE(backend.openedUrls.empty());
    backend.PressBack();
    Step(40);
    EXPECT_FALSE(page->gameObject().activeSelf());
    EXPECT_EQ(backend.quitCalls, 0) << "the back key closed the page, not the game";
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
  }
  EXPECT_EQ(HomeRelativePath(std::filesystem::path(std::getenv("HOME")) / "Pictures" / "LumeoDiru"), "~/Pictures/LumeoDiru");
  EXPECT_EQ(HomeRelativePath("/srv/x"), "/srv/x");
}

// A new question each time, both factors 3..9; a wrong answer warns and asks again; the pad
// takes two digits at most and no leading zero.
TEST_F(GrownUpGateTest, TheCheckAsksANewMultiplicationAndTakesTwoDigits) {
  OpenScene("02.Main", 0);
  GrownUpGate* gate = GrownUpGate::Active();
  ASSERT_NE(gate, nullptr);
  std::set<std::pair<int, int>> seen;
  std::pair<int, int> last{0, 0};
  for (int i = 0; i < 40; ++i) {
    gate->Ask([] {});
    const std::pair<int, int> q{gate->iFactorA, gate->iFactorB};
    EXPECT_GE(q.first, 3);
    EXPECT_LE(q.first, 9);
    EXPECT_GE(q.second, 3);
    EXPECT_LE(q.second, 9);
    EXPECT_NE(q, last) << "the same question twice in a row";
    EXPECT_EQ(gate->Txt_Question->text(), std::to_string(q.first) + " \u00D7 " + std::to_string(q.second) + " = ?");
    seen.insert(q);
    last = q;
    gate->OnClickClose();
    Step(40);
  }
  EXPECT_GT(seen.size(), 10u);

  gate->Ask([] {});
  Step(20);
  for (int d : {0, 4, 2, 7}) gate->OnClickDigit(d);
  EXPECT_EQ(gate->sAnswer, "42") << "no leading zero, two digits at most";
  EXPECT_EQ(gate->Txt_Answer->text(), "42");
  gate->OnClickErase();
  EXPECT_EQ(gate->sAnswer, "4");
  const std::pair<int, int> before{gate->iFactorA, gate->iFactorB};
  const int warnings = Warnings();
  gate->sAnswer = std::to_string(gate->iFactorA * gate->iFactorB + 1);
  gate->OnClickEnter();
  EXPECT_EQ(Warnings(), warnings + 1);
  EXPECT_NE((std::pair<int, int>{gate->iFactorA, gate->iFactorB}), before) << "a wrong answer asks another";
  EXPECT_TRUE(gate->sAnswer.empty());
  EXPECT_NE(ShownGrownUpGate(), nullptr);
  gate->OnClickEnter();  // nothing typed: nothing counts
  EXPECT_EQ(Warnings(), warnings + 1);
}

// Every key of the pad and its close button is at least the 88-unit touch target.
TEST_F(GrownUpGateTest, ThePadKeysAreBigEnoughForSmallFingers) {
  OpenScene("02.Main", 0);
  GameObject& w = GrownUpGate::Active()->gameObject();
  for (const char* key : {"Key0", "Key1", "Key5", "Key9", "KeyErase", "KeyEnter", "ButtonClose"}) {
    GameObject* k = w.FindDescendant(key);
    ASSERT_NE(k, nullptr) << key;
    EXPECT_GE(k->size().x, 88) << key;
    EXPECT_GE(k->size().y, 88) << key;
  }
}

}  // namespace
}  // namespace ld::testing
