// The way through the game's scenes on the real scene content, headless: intro, main menu, loading
// screen and game and back; the loading bar held at the load's 0.9 until it shows 1; music per
// scene; one global state throughout; the menu's back key, store-kind rules and links.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ads/age_controller.h"
#include "game/game_controller.h"
#include "messages/info_controller.h"
#include "messages/texts.h"
#include "scenes/scene_flow.h"
#include "shell/intro_controller.h"
#include "shell/loading_controller.h"
#include "shell/links.h"
#include "shell/menu_controller.h"
#include "shell/singleton.h"
#include "support/engine_fixture.h"
#include "support/real_scenes_fixture.h"
#include "support/grown_up_gate.h"

namespace ld {
namespace {

using testing::TempDir;

class SceneFlowTest : public testing::RealScenesTest {
 protected:
  const std::string& SceneName() { return engine->scenes().activeName(); }
  // Steps until `name` is the active scene; returns the frames it took, or -1 after `limit`.
  int StepUntil(const std::string& name, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (SceneName() == name) return i;
    }
    return -1;
  }
  int GlobalStateCount() {
    int n = 0;
    auto count = [&n](GameObject& o) { n += o.GetComponent<Singleton>() != nullptr; };
    engine->scenes().persistent().Visit(count);
    engine->scenes().active().Visit(count);
    return n;
  }
  // Opens the main menu on its own (the global state is made with it) as store kind `market`, and
  // runs its first frame.
  MenuController& OpenMenu(int market) {
    engine->scenes().LoadSceneNow("02.Main");
    Singleton::instance->iMarket = market;
    Step();
    return *Find<MenuController>();
  }
  std::vector<std::string> Music() { return backend.PlayedClips("Singleton"); }
  size_t Clicks() {
    auto clips = backend.PlayedClips("Sounds");
    return static_cast<size_t>(std::count(clips.begin(), clips.end(), "Click"));
  }
};

TEST_F(SceneFlowTest, IntroMenuLoadingGameAndBackToTheMenu) {
  engine->scenes().LoadSceneNow(kFirstScene);
  Step();
  ASSERT_EQ(SceneName(), "01.Intro");
  Singleton* s = Singleton::instance;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Music(), (std::vector<std::string>{"Main"}));
  GameObject* caption = Object("LoadingText");
  ASSERT_NE(caption, nullptr);
  EXPECT_FALSE(caption->activeSelf()) << "the caption shows only once the logo has played";

  // The logo plays (6 frames at 8 per second) and holds a second before the menu loads.
  Step(60);
  EXPECT_EQ(SceneName(), "01.Intro");
  EXPECT_FALSE(caption->activeSelf());
  int frames = 0;
  while (!caption->activeSelf() && frames < 120) {
    Step();
    ++frames;
  }
  ASSERT_TRUE(caption->activeSelf()) << "the caption shows while the menu loads";
  EXPECT_EQ(caption->GetComponent<Text>()->text(), Tr("loading_caption"));
  EXPECT_FALSE(caption->GetComponent<Text>()->text().empty());
  int loading = StepUntil("02.Main");
  ASSERT_GT(loading, 0) << "the intro never led to the menu";
  EXPECT_LT(60 + frames + loading, 150);
  Step();
  EXPECT_EQ(Music(), (std::vector<std::string>{"Main"})) << "the menu must not restart the intro's music";
  EXPECT_TRUE(s->IsPlayMusic());
  EXPECT_EQ(GlobalStateCount(), 1);

  s->SetLoadState(1);
  Tap("ButtonPlay");
  EXPECT_EQ(backend.PlayedClips("Sounds").back(), "Start");
  ASSERT_GT(StepUntil("03.Loading", 40), 0);
  Step();
  EXPECT_EQ(s->GetLoadState(), 0);
  EXPECT_FALSE(s->IsPlayMusic()) << "the loading screen stops the music";
  ASSERT_GT(StepUntil("04.Game", 120), 0);
  Step();
  EXPECT_EQ(Music().back(), "Game");
  EXPECT_TRUE(s->GetInfoPopup());
  EXPECT_EQ(GlobalStateCount(), 1) << "the game screen reached through the flow makes no global state";
  EXPECT_EQ(Singleton::instance, s);

  // Leaving the game (the exit confirmation accepted) goes back through the loading screen.
  auto* gc = Find<GameController>();
  ASSERT_NE(gc, nullptr);
  gc->Exit();
  ASSERT_GT(StepUntil("03.Loading", 2), 0);
  Step();
  EXPECT_EQ(s->GetLoadState(), 1);
  EXPECT_FALSE(s->GetInfoPopup());
  EXPECT_FALSE(s->IsPlayMusic());
  ASSERT_GT(StepUntil("02.Main", 120), 0);
  Step();
  EXPECT_EQ(Music(), (std::vector<std::string>{"Main", "Game", "Main"})) << "back in the menu the music starts again";
  EXPECT_EQ(GlobalStateCount(), 1);
  EXPECT_EQ(backend.quitCalls, 0);
}

// A picture opened with the game at its first start: the age question comes first, then the
// game screen opens by itself and takes the picture (this one carries no outfit, so it says so).
TEST_F(SceneFlowTest, APictureOpenedAtTheFirstStartReachesTheGameScreenAfterTheAgeQuestion) {
  engine->prefs().DeleteKey("Age");
  const auto picture = dir.path() / "plain.png";
  engine->scenes().LoadSceneNow(kFirstScene);
  backend.InputAt(0).droppedFiles.push_back(picture.string());
  ASSERT_GT(StepUntil("02.Main"), 0);
  Step(30);
  auto* age = Find<AgeController>();
  ASSERT_NE(age, nullptr);
  ASSERT_TRUE(age->gameObject().activeInHierarchy()) << "the age question comes first";
  EXPECT_EQ(Singleton::instance->GetPendingPicture(), picture.string());
  age->Sli_Age->SetValue(30);
  age->OnClickAccept();
  ASSERT_GT(StepUntil("04.Game"), 0) << "on to the game screen without a tap on Play";
  Step(5);
  EXPECT_TRUE(Singleton::instance->GetPendingPicture().empty());
  auto* game = Find<GameController>();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->IC_Info->Txt_Info->text(), Tr("info_picture_no_outfit"));
}

TEST_F(SceneFlowTest, IntroVisitedAgainKeepsTheFirstGlobalState) {
  engine->scenes().LoadSceneNow(kFirstScene);
  ASSERT_GT(StepUntil("02.Main"), 0);
  Singleton* first = Singleton::instance;
  first->SetMusicVolume(0.3f);
  first->SetLanguage(9);
  first->SetLoadState(1);
  engine->scenes().LoadSceneNow(kFirstScene);  // brings another global-state object
  Step(2);
  EXPECT_EQ(Singleton::instance, first);
  EXPECT_EQ(GlobalStateCount(), 1);
  EXPECT_FLOAT_EQ(first->GetMusicVolume(), 0.3f);
  EXPECT_EQ(first->GetLanguage(), 9);
  EXPECT_EQ(first->GetLoadState(), 1);
  EXPECT_TRUE(first->IsPlayMusic());
}

TEST_F(SceneFlowTest, LoadingScreenLeadsWhereTheLoadStateSays) {
  struct Case {
    int load_state;
    const char* target;
  };
  for (const Case& c : {Case{0, "04.Game"}, Case{1, "02.Main"}, Case{7, "02.Main"}}) {
    engine->scenes().LoadSceneNow("03.Loading");
    Singleton::instance->SetLoadState(c.load_state);
    EXPECT_GT(StepUntil(c.target, 120), 0) << "load state " << c.load_state;
  }
}

// Writes down the bar's value at the end of each frame's updates, before the frame is drawn.
class BarRecorder : public Component {
 public:
  std::vector<float>* values = nullptr;

 protected:
  void OnLateFrame() override {
    if (auto* bar = GetComponent<Slider>()) values->push_back(bar->value());
  }
};

TEST_F(SceneFlowTest, BarEasesToExactlyOneBeforeTheNextSceneIsLetIn) {
  engine->scenes().LoadSceneNow("03.Loading");
  Singleton::instance->SetLoadState(0);
  Slider* bar = Find<Slider>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 0);
  std::vector<float> values;
  bar->gameObject().AddComponent<BarRecorder>().values = &values;
  // The game scene loads in a frame, yet the bar still eases over frames of the loading screen.
  int frames = StepUntil("04.Game", 200);
  ASSERT_GT(frames, 0);
  ASSERT_GE(values.size(), 10u) << "the bar jumped straight to the end";
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "the bar never goes back";
  EXPECT_LE(values.size(), 62u) << "once loaded, the bar reaches 1 within a second";
  EXPECT_EQ(values.back(), 1.f) << "the scene changes only after the bar showed 1";
  EXPECT_EQ(std::count(values.begin(), values.end(), 1.f), 1) << "the scene is let in in the frame the bar reaches 1";
  size_t between = static_cast<size_t>(std::count_if(values.begin(), values.end(), [](float v) { return v > 0 && v < 1; }));
  EXPECT_GE(between, 5u);
}

// Counts the bytes of the files a run reads.
void CountBytes(Resources& res, uintmax_t& bytes) {
  res.onFileRead = [&bytes](const std::filesystem::path& f) {
    std::error_code ec;
    uintmax_t n = std::filesystem::file_size(f, ec);
    if (!ec) bytes += n;
  };
}

TEST_F(SceneFlowTest, GameArtIsReadWhileTheBarRunsNotWhenTheGameOpens) {
  engine->scenes().LoadSceneNow("03.Loading");
  Singleton::instance->SetLoadState(0);
  uintmax_t bytes = 0, before_open = 0;
  CountBytes(engine->resources(), bytes);
  while (SceneName() == "03.Loading" && engine->time().frameCount < 200) {
    before_open = bytes;
    Step();
  }
  ASSERT_EQ(SceneName(), "04.Game");
  Step();  // the game screen's first run
  const uintmax_t at_open = bytes - before_open;
  // The same screen opened straight away reads everything as it opens.
  TempDir other;
  HeadlessBackend cold_backend;
  uintmax_t cold = 0;
  {
    Engine cold_engine(cold_backend, LD_TEST_CONTENT_DIR, other.path() / "prefs.sqlite3");
    cold_engine.prefs().SetBool("Tutorial", false);
    CountBytes(cold_engine.resources(), cold);
    RegisterAllScenes(cold_engine.scenes());
    cold_engine.scenes().LoadSceneNow("04.Game");
    cold_engine.Step();
  }
  EXPECT_LT(at_open * 4, cold) << at_open << " of " << cold << " bytes read as the game opened";
}

TEST_F(SceneFlowTest, LoadingScreenRunsEvenWhenLeftWithTheGamePaused) {
  engine->scenes().LoadSceneNow("03.Loading");
  Singleton::instance->SetLoadState(1);
  engine->time().timeScale = 0;
  EXPECT_GT(StepUntil("02.Main", 120), 0);
  EXPECT_EQ(engine->time().timeScale, 1);
}

TEST_F(SceneFlowTest, LoadingScreenStopsTheAdTimer) {
  engine->scenes().LoadSceneNow("02.Main");
  Step();
  Singleton& s = *Singleton::instance;
  s.StartCountAdFullTime();
  Step(130);
  const int counted = s.iAdFullCurrent;
  ASSERT_GE(counted, 2);
  engine->scenes().LoadSceneNow("03.Loading");
  s.SetLoadState(1);
  Step(130);
  EXPECT_EQ(s.iAdFullCurrent, counted);
}

TEST_F(SceneFlowTest, PlayWaitsHalfASecondOfGameTime) {
  OpenMenu(0);
  Tap("ButtonPlay");
  engine->time().timeScale = 0;  // a window holding the game still
  Step(60);
  EXPECT_EQ(SceneName(), "02.Main");
  engine->time().timeScale = 1;
  Step(20);
  EXPECT_EQ(SceneName(), "02.Main");
  EXPECT_GT(StepUntil("03.Loading", 20), 0);
}

TEST_F(SceneFlowTest, BackKeyOnTheMenuEndsTheGameUnlessTheReviewWindowIsOpen) {
  struct Case {
    const char* scene;
    bool review_open;
    int quits;
  };
  for (const Case& c : {Case{"02.Main", false, 1}, Case{"02.Main", true, 0}, Case{"01.Intro", false, 0},
                        Case{"03.Loading", false, 0}}) {
    backend.quitCalls = 0;
    engine->scenes().LoadSceneNow(c.scene);
    Singleton::instance->SetLoadState(1);
    Singleton::instance->SetShowReviewPopup(c.review_open);
    Step();
    size_t clicks = Clicks();
    backend.PressBack();
    Step();
    EXPECT_EQ(backend.quitCalls, c.quits) << c.scene << " review open " << c.review_open;
    EXPECT_EQ(Clicks(), clicks + static_cast<size_t>(c.quits)) << c.scene;
  }
}

TEST_F(SceneFlowTest, ExitButtonEndsTheGame) {
  OpenMenu(0);
  Tap("ButtonExit");
  EXPECT_EQ(backend.quitCalls, 1);
}

TEST_F(SceneFlowTest, StoreKindDecidesOtherGamesButtonAndButtonPlaces) {
  struct Case {
    int market;
    bool other_games;
    Vec2 exit, review;
  };
  for (const Case& c : {Case{0, false, {-120, 230}, {120, 230}}, Case{1, true, {-230, 230}, {0, 230}},
                        Case{2, true, {-230, 230}, {0, 230}}}) {
    engine->prefs().SetInt("KorvanAds", 3);
    MenuController& menu = OpenMenu(c.market);
    EXPECT_EQ(menu.GO_ButtonOtherGames->activeSelf(), c.other_games) << "store kind " << c.market;
    Vec3 exit = menu.GO_ButtonExit->localPosition(), review = menu.GO_ButtonReview->localPosition();
    EXPECT_EQ((Vec2{exit.x, exit.y}), c.exit) << "store kind " << c.market;
    EXPECT_EQ((Vec2{review.x, review.y}), c.review) << "store kind " << c.market;
    // The bottom buttons' parent is at the bottom centre: anchored positions.
    EXPECT_FLOAT_EQ(menu.GO_ButtonExit->WorldPosition().y, -640 + 230);
    auto promotions = menu.Promotions();
    int shown = static_cast<int>(std::count_if(promotions.begin(), promotions.end(), [](GameObject* o) { return o->activeSelf(); }));
    EXPECT_EQ(shown, c.market == 0 ? 0 : 1) << "store kind " << c.market;
    if (c.market == 0) {
      EXPECT_EQ(Singleton::instance->GetKorvanAds(), 3) << "Google Play never advances the counter";
    }
    engine->scenes().LoadSceneNow("03.Loading");  // leaves the menu; the global state stays
  }
}

TEST_F(SceneFlowTest, PromotionRotatesOverMenuStarts) {
  struct Case {
    int stored;  // -1: no stored value
    int shown;   // 0: none
    int next;
  };
  // From no stored value: none, then 1..5, then none again.
  const Case cases[] = {{-1, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 5}, {5, 5, 0}, {0, 0, 1}, {7, 0, 0}};
  for (const Case& c : cases) {
    if (c.stored < 0)
      engine->prefs().DeleteKey("KorvanAds");
    else
      engine->prefs().SetInt("KorvanAds", c.stored);
    engine->prefs().Save();
    // A new run reads the stored counter afresh.
    engine.reset();
    engine = std::make_unique<Engine>(backend, LD_TEST_CONTENT_DIR, dir.path() / "prefs.sqlite3");
    RegisterAllScenes(engine->scenes());
    MenuController& menu = OpenMenu(1);
    auto promotions = menu.Promotions();
    for (int n = 1; n <= 5; ++n)
      EXPECT_EQ(promotions[static_cast<size_t>(n - 1)]->activeSelf(), n == c.shown) << "stored " << c.stored << " object " << n;
    EXPECT_EQ(Singleton::instance->GetKorvanAds(), c.next) << "stored " << c.stored;
    PreferenceStore disk(dir.path() / "prefs.sqlite3");
    EXPECT_EQ(disk.GetInt("KorvanAds", -1), c.next) << "the counter is saved at once";
  }
}

TEST_F(SceneFlowTest, ButtonsOpenTheirLinks) {
  struct Case {
    int market;
    const char* button;
    std::string url;  // "" : nothing opens
  };
  const Case cases[] = {
      {0, "ButtonPrivacy", links::PrivacyPolicy()},
      {1, "ButtonPrivacy", links::PrivacyPolicy()},
      {1, "ButtonOtherGames", links::OtherGames(1)},
      {2, "ButtonOtherGames", links::OtherGames(2)},
  };
  for (const Case& c : cases) {
    MenuController& menu = OpenMenu(c.market);
    (void)menu;
    backend.openedUrls.clear();
    size_t clicks = Clicks();
    Tap(c.button);
    EXPECT_EQ(Clicks(), clicks + 1);
    if (std::string_view(c.button) == "ButtonPrivacy") {
      // The desktop shows its own page first; its web button leads to the published one.
      EXPECT_TRUE(backend.openedUrls.empty());
      Step(30);
      backend.Tap(Object("WindowPrivacy")->FindDescendant("ButtonWeb")->WorldPosition());
      Step(2);
    }
    EXPECT_TRUE(backend.openedUrls.empty()) << "a grown-up is asked first";
    testing::PassGrownUpGate(backend, *engine);
    EXPECT_EQ(backend.openedUrls, (std::vector<std::string>{c.url})) << c.button << " store kind " << c.market;
  }
  // Each link is a web address, distinct per store kind.
  for (int market : {0, 1, 2}) {
    EXPECT_EQ(links::OtherGames(market).rfind("https://", 0), 0u);
    EXPECT_NE(links::OtherGames(market), links::OtherGames((market + 1) % 3));
  }
}

TEST_F(SceneFlowTest, PromotionOpensItsGamePageByStoreKind) {
  struct Case {
    int market;
    int flag;
    bool opens;
  };
  const Case cases[] = {{0, 1, true}, {0, 5, true}, {2, 3, true}, {1, 2, false}, {0, 0, false}, {2, 6, false}, {0, -1, false}};
  for (const Case& c : cases) {
    MenuController& menu = OpenMenu(c.market);
    backend.openedUrls.clear();
    size_t clicks = Clicks();
    menu.OnClickAd(c.flag);
    EXPECT_EQ(Clicks(), clicks + 1) << "the click sounds in every case";
    Step(30);
    if (c.opens) testing::PassGrownUpGate(backend, *engine);
    std::vector<std::string> expected;
    if (c.opens) expected.push_back(links::GamePage(c.market, c.flag));
    EXPECT_EQ(backend.openedUrls, expected) << "store kind " << c.market << " flag " << c.flag;
  }
  // Five different games, on a different page per store.
  for (int n = 1; n <= 5; ++n) {
    EXPECT_NE(links::GamePage(0, n), links::GamePage(2, n));
    if (n > 1) {
      EXPECT_NE(links::GamePage(0, n), links::GamePage(0, n - 1));
    }
  }
  // A shown promotion is tappable in the real scene.
  Singleton::instance->KorvanAds = 4;
  MenuController& menu = OpenMenu(2);
  ASSERT_TRUE(menu.GO_KorvanAd4->activeSelf());
  backend.openedUrls.clear();
  Tap("KorvanAd4");
  Step(30);
  testing::PassGrownUpGate(backend, *engine);
  EXPECT_EQ(backend.openedUrls, (std::vector<std::string>{links::GamePage(2, 4)}));
}

TEST_F(SceneFlowTest, TitleAndCaptionsFollowTheLanguage) {
  struct Case {
    int language;
    const char* title;
  };
  const Case cases[] = {{0, "TitleE"},  {1, "TitleJ"},  {2, "TitleK"},  {3, "TitleCN"}, {4, "TitleTW"},
                        {5, "TitleE"},  {6, "TitleE"},  {7, "TitleS"},  {8, "TitleP"},  {9, "TitleR"},
                        {10, "TitleT"}, {11, "TitleV"}, {12, "TitleE"}, {13, "TitleE"}, {42, "TitleE"}};
  for (const Case& c : cases) {
    engine->scenes().LoadSceneNow("03.Loading");
    if (Singleton::instance) Singleton::instance->SetLanguage(c.language);
    engine->prefs().SetInt("Language", c.language);
    MenuController& menu = OpenMenu(0);
    std::vector<std::string> shown;
    for (GameObject* t : menu.Titles())
      if (t->activeSelf()) shown.push_back(t->name());
    EXPECT_EQ(shown, (std::vector<std::string>{c.title})) << "language " << c.language;
    // The privacy and play captions and the subtitle under the name: the title art is shared by
    // the languages of a group, so these are labels written in the player's language.
    const std::pair<Text*, const char*> captions[] = {{menu.Txt_Privacy.get(), "main_privacy_policy"},
                                                      {menu.Txt_Play.get(), "main_play"},
                                                      {menu.Txt_Subtitle.get(), "main_subtitle"}};
    for (const auto& [label, id] : captions) {
      ASSERT_NE(label, nullptr) << id;
      EXPECT_EQ(label->text(), GameTexts().Get(id, c.language)) << id << ", language " << c.language;
      EXPECT_FALSE(label->text().empty()) << id;
    }
  }
}

TEST_F(SceneFlowTest, AdvertisingStartsOnTheFirstMenuOfTheRunOnly) {
  engine->prefs().SetString("Age", "07");
  MenuController& first = OpenMenu(0);
  (void)first;
  Singleton& s = *Singleton::instance;
  EXPECT_TRUE(s.GetADInit());
  // A due full-screen ad is shown when the menu starts again in the same run.
  s.iShowAdFull = 1;
  engine->scenes().LoadSceneNow("03.Loading");
  OpenMenu(0);
  EXPECT_EQ(s.GetShowAdFull(), -1);
}

TEST_F(SceneFlowTest, ReviewWindowPausesTheMenuAndTakesTheBackKey) {
  MenuController& menu = OpenMenu(0);
  ASSERT_TRUE(menu.GO_WindowReview);
  EXPECT_FALSE(menu.GO_WindowReview->activeSelf()) << "the menu starts with its windows closed";
  size_t clicks = Clicks();
  Tap("ButtonReview");
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(engine->time().timeScale, 0);
  EXPECT_TRUE(Singleton::instance->GetShowReviewPopup());
  EXPECT_TRUE(menu.GO_WindowReview->activeSelf());
  // The back key closes the window, not the game.
  backend.PressBack();
  Step(40);
  EXPECT_EQ(backend.quitCalls, 0);
  EXPECT_FALSE(menu.GO_WindowReview->activeSelf());
  EXPECT_FALSE(Singleton::instance->GetShowReviewPopup());
  EXPECT_EQ(engine->time().timeScale, 1);
  backend.PressBack();
  Step();
  EXPECT_EQ(backend.quitCalls, 1);
}

TEST_F(SceneFlowTest, MenuWithoutAReviewWindowDoesNotPause) {
  MenuController& menu = OpenMenu(0);
  menu.GO_WindowReview = {};
  size_t clicks = Clicks();
  Tap("ButtonReview");
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(engine->time().timeScale, 1) << "nothing could resume a menu paused for a missing window";
  EXPECT_FALSE(Singleton::instance->GetShowReviewPopup());
}

TEST_F(SceneFlowTest, AndroidApiLevelStaysZeroOffAndroid) {
  OpenMenu(0);
  EXPECT_EQ(Singleton::instance->GetAndroidSDK(), 0);
}

}  // namespace
}  // namespace ld
