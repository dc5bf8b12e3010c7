// The review window on a small menu-like screen built headless from the generated content: the
// window with its backdrop over a canvas with the screen's sounds and no game controller, opened as
// the main menu's review button does. The store page opens only after the window has closed, and
// only from its review button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "scenes/windows.h"
#include "shell/review_controller.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"
#include "support/engine_fixture.h"
#include "support/grown_up_gate.h"
#include "review_store_kinds.h"

namespace ld::testing {
namespace {

class ReviewWindow : public ::testing::Test {
 protected:
  ReviewWindow() {
    log::SetEcho(false);
    engine = std::make_unique<Engine>(backend, LD_TEST_CONTENT_DIR, dir.path() / "data" / "prefs.sqlite3");
    engine->scenes().Register("Menu", [this](Scene& scene) { Build(scene); });
    engine->scenes().Register("Elsewhere", [](Scene& scene) { scene.CreateObject("Nothing"); });
  }
  ~ReviewWindow() override { engine.reset(); }

  void Build(Scene& scene) {
    if (!Singleton::instance) CreateGlobalStateObject(scene);
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.SetSize({720, 1280});
    GameObject& sounds = CreateSoundObject(scene, &canvas);
    WindowContext ctx{scene, canvas, sounds.GetComponent<SoundsController>()->HandleAs<SoundsController>(), {}};
    window = BuildReviewWindow(ctx).handle();
  }
  // Builds the screen, runs its first frame, then opens the window as the menu's review button
  // does and lets its opening animation end.
  void OpenMenuAndWindow() {
    engine->scenes().LoadSceneNow("Menu");
    Step();
    ASSERT_TRUE(window);
    OpenWindow(*window, Sounds(), true, [] { Singleton::instance->SetShowReviewPopup(true); });
    Step(30);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  ReviewController& Review() { return *window->GetComponent<ReviewController>(); }
  SoundsController* Sounds() { return Review().SC_Sounds.get(); }
  GameObject& Button(const char* name) {
    GameObject* b = window->FindDescendant(name);
    EXPECT_NE(b, nullptr) << name;
    return *b;
  }
  void TapOn(const GameObject& o) {
    backend.Tap(o.WorldPosition());
    Step(2);
  }
  int Clicks() const {
    int n = 0;
    for (const auto& c : backend.PlayedClips())
      if (c.find("Click") != std::string::npos) ++n;
    return n;
  }
  void ExpectClosed() {
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(Review().GO_Panel->activeSelf());
    EXPECT_FALSE(Singleton::instance->GetShowReviewPopup());
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
  }

  TempDir dir;
  HeadlessBackend backend;
  std::unique_ptr<Engine> engine;
  Handle<GameObject> window;
};

TEST_F(ReviewWindow, OpensOverItsBackdropWithTheThankYouTextAndTheReviewCaption) {
  OpenMenuAndWindow();
  EXPECT_TRUE(window->activeSelf());
  EXPECT_TRUE(Review().GO_Panel->activeSelf());
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0);
  EXPECT_EQ(Review().Txt_ReviewText->text(),
            "Thank you for playing 'Lumeo\u00A0Diru'.\n\nPlease leave a review! It'll help us improve Lumeo\u00A0Diru and "
            "develop other games that are even better.");
  EXPECT_EQ(Review().Txt_ButtonReview->text(), "Write a Review");
  EXPECT_FLOAT_EQ(window->localScale().x, 1) << "the opening animation brings the window to full size";
}

// The texts follow the language current when the menu is built, not later changes.
TEST_F(ReviewWindow, TheTextsAreInTheLanguageOfTheMenusVisit) {
  engine->prefs().SetInt(Singleton::kLanguage, kThai);
  OpenMenuAndWindow();
  EXPECT_EQ(Review().Txt_ReviewText->text(), GameTexts().Get("review_text", kThai));
  EXPECT_EQ(Review().Txt_ButtonReview->text(), GameTexts().Get("review_button", kThai));
  EXPECT_NE(Review().Txt_ReviewText->text().find(GameTexts().Get("main_game_name", kThai)), std::string::npos)
      << "the Thai text names the game in its Thai form";
}

// The review button clicks and closes; the store page of this build opens only once the window
// is hidden. The ONE store build opens nothing, and the window closes all the same.
TEST_F(ReviewWindow, TheReviewButtonOpensThisGamesStorePageOnceTheWindowHasClosed) {
  for (const StoreKindCase& k : kStoreKinds) {
    SCOPED_TRACE("store kind " + std::to_string(k.market));
    OpenMenuAndWindow();
    Singleton::instance->iMarket = k.market;
    backend.openedUrls.clear();
    const int clicks = Clicks();
    TapOn(Button("ButtonReview"));
    EXPECT_EQ(Clicks(), clicks + 1);
    Step(10);
    EXPECT_TRUE(backend.openedUrls.empty()) << "nothing opens while the window is still closing";
    EXPECT_TRUE(Singleton::instance->GetShowReviewPopup());
    Step(30);
    EXPECT_FALSE(Review().bReview);
    if (*k.page_prefix == '\0') {
      ExpectClosed();
      EXPECT_TRUE(backend.openedUrls.empty());
      continue;
    }
    EXPECT_TRUE(backend.openedUrls.empty()) << "a grown-up is asked first";
    PassGrownUpGate(backend, *engine);
    ExpectClosed();
    ASSERT_EQ(backend.openedUrls.size(), 1u);
    EXPECT_EQ(backend.openedUrls[0], ThisGameStoreLink(k.market));
    EXPECT_EQ(backend.openedUrls[0].rfind(k.page_prefix, 0), 0u) << backend.openedUrls[0];
  }
  EXPECT_NE(ThisGameStoreLink(0), ThisGameStoreLink(2));
}

TEST_F(ReviewWindow, TheCloseButtonAndTheBackKeyCloseWithoutOpeningAnything) {
  for (bool back_key : {false, true}) {
    SCOPED_TRACE(back_key ? "back key" : "close button");
    OpenMenuAndWindow();
    const int clicks = Clicks();
    if (back_key) {
      backend.PressBack();
      Step();
    } else {
      TapOn(Button("ButtonClose"));
    }
    EXPECT_EQ(Clicks(), clicks + 1);
    Step(10);
    EXPECT_TRUE(window->activeSelf()) << "still closing";
    EXPECT_TRUE(Singleton::instance->GetShowReviewPopup()) << "the flag holds until the animation ends";
    Step(30);
    ExpectClosed();
    EXPECT_TRUE(backend.openedUrls.empty());
    EXPECT_EQ(backend.quitCalls, 0);
  }
}

// A second press during the close (review again, or the back key) still opens the page only once.
TEST_F(ReviewWindow, PressesDuringTheCloseOpenThePageOnce) {
  OpenMenuAndWindow();
  Review().OnClickReview();
  Step(5);
  Review().OnClickReview();
  backend.PressBack();
  Step(60);
  PassGrownUpGate(backend, *engine);
  ExpectClosed();
  EXPECT_EQ(backend.openedUrls.size(), 1u);

  // Opened again and closed with its close button: the earlier choice does not carry over.
  OpenWindow(*window, Sounds(), true, [] { Singleton::instance->SetShowReviewPopup(true); });
  Step(30);
  Review().OnClickClose();
  Step(30);
  ExpectClosed();
  EXPECT_EQ(backend.openedUrls.size(), 1u);
}

// Leaving the screen while the window is still closing (the application quitting) opens nothing.
TEST_F(ReviewWindow, LeavingTheScreenDuringTheCloseOpensNoStore) {
  OpenMenuAndWindow();
  Review().OnClickReview();
  Step(5);
  engine->scenes().LoadSceneNow("Elsewhere");
  Step(30);
  EXPECT_TRUE(backend.openedUrls.empty());
}

}  // namespace
}  // namespace ld::testing
