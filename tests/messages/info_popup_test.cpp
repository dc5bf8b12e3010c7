// The info popup on the real game screen built headless: every message's buttons, sound, pause
// and text; closing on unscaled time; confirmations that act only once the popup is hidden; the
// back key that always cancels; the exit flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "messages/info_controller.h"
#include "messages/texts.h"
#include "shell/singleton.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {
namespace {

// Stands in for the save/load window: records each confirmed operation with what the player
// would see at that moment.
class FakeSlots : public Component, public SaveSlotConfirmations {
 public:
  // The fields are copied when the operation is called, so a test can check afterwards that the
  // flag was down, the window hidden and time running at that very moment.
  struct Call {
    std::string what;
    bool popupFlag;
    bool windowShown;
    float timeScale;
  };
  std::vector<Call> calls;
  Handle<GameObject> window;

  void DeleteData() override { Record("DeleteData"); }
  void SaveData() override { Record("SaveData"); }

 private:
  void Record(const char* what) {
    // An unset window handle counts as not shown; the null check must stand before activeSelf().
    calls.push_back({what, Singleton::instance->GetShowInfoPopup(), window && window->activeSelf(),
                     Engine::Get().time().timeScale});
  }
};

class InfoPopup : public GameSceneTest {
 protected:
  // Call this before using any other helper that reads ic, which is null until then. ic is fetched
  // again on every call, so a test that opens the screen once per row works with the latest
  // controller.
  void OpenScreen() {
    Open();
    ic = gc->IC_Info.get();
    ASSERT_NE(ic, nullptr);
  }
  // Runs `seconds` of frames at the fixture's 60 frames per second.
  void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
  // Clips played from now on.
  void MarkSounds() { soundMark = backend.PlayedClips().size(); }
  // Returns the tail of the backend's list past soundMark: with 3 clips at the mark and 4 now, the
  // result is the one new clip. This relies on the list only growing between the mark and the
  // call.
  std::vector<std::string> SoundsSinceMark() const {
    auto all = backend.PlayedClips();
    return {all.begin() + static_cast<long>(soundMark), all.end()};
  }
  // Puts a recorder in place of the real slot operations. It needs the popup's window to fill in
  // windowShown, and the returned reference is how a test reads the recorded calls.
  FakeSlots& WireFakeSlots() {
    auto& slots = gc->gameObject().AddComponent<FakeSlots>();
    slots.window = ic->GO_Window;
    ic->SL_Controller = slots.handle();
    return slots;
  }
  // An unwired label gives a readable marker, so a comparison fails with a message instead of
  // dereferencing a null handle.
  std::string Text() const { return ic->Txt_Info ? ic->Txt_Info->text() : "<no label>"; }
  // Column 0 is English. Expected texts come from the table by id, so rewording a text does not
  // break these tests.
  std::string English(const char* id) const { return GameTexts().Get(id, 0); }
  // The flag outlives the player's answer: it stays set through the close animation, so tests
  // check it apart from the window's own active state.
  bool Flag() const { return Singleton::instance->GetShowInfoPopup(); }
  // The visibility check comes first so that a test cannot click a button the player could not
  // reach, and so that an empty handle is not dereferenced.
  void Press(const Handle<GameObject>& button) {
    ASSERT_TRUE(ShownOnScreen(button));
    button->GetComponent<Button>()->Click();
  }

  // Borrowed from the handle in gc, not owned; it must not be used once that screen has been
  // unloaded.
  InfoController* ic = nullptr;
  // Length of the backend's clip list at the last MarkSounds(), used as the index of the first new
  // clip.
  size_t soundMark = 0;
};

// Every message operation with its row of the message table.
TEST_F(InfoPopup, EachMessageShowsItsButtonsSoundPauseAndText) {
  // kNone demands that no clip plays; the other two demand exactly one clip whose name contains
  // "Click" or "Warning".
  enum Sound { kNone, kClick, kWarning };
  using B = Handle<GameObject> InfoController::*;
  // buttons lists every answer button that may be visible: the loop below demands that those left
  // out are hidden. A null text skips the exact comparison, for a message that has a number put
  // into it.
  struct Case {
    const char* name;
    std::function<void(InfoController&)> show;
    Sound sound;
    bool pause;
    std::vector<B> buttons;
    const char* text;
  };
  // Pointers to members let the table be built before OpenScreen() has set ic; each is resolved
  // later with ic->*b.
  const B okay = &InfoController::GO_ButtonOkay, accept = &InfoController::GO_ButtonAccept,
          cancel = &InfoController::GO_ButtonCancel, all = &InfoController::GO_ButtonDeleteAllItems,
          del = &InfoController::GO_ButtonDeleteSave, over = &InfoController::GO_ButtonOverwrite;
  // The two saved notices expect the game-folder wording, which holds for store 0 with an API
  // level below 29. A fixture starting with other values would need other ids in those rows.
  const Case cases[] = {
      {"FailDelete", [](InfoController& c) { c.FailDelete(); }, kWarning, true, {okay}, "info_fail_delete"},
      {"Warning(0)", [](InfoController& c) { c.Warning(0); }, kClick, true, {accept, cancel}, "info_warning_reset"},
      {"Warning(1)", [](InfoController& c) { c.Warning(1); }, kClick, true, {accept, cancel}, "info_warning_exit"},
      {"LimitItemMaxcount", [](InfoController& c) { c.LimitItemMaxcount(300); }, kWarning, true, {okay}, nullptr},
      {"DeleteAllItems(0)", [](InfoController& c) { c.DeleteAllItems(0); }, kNone, true, {all, cancel}, "info_delete_all_misc"},
      {"DeleteAllItems(1)", [](InfoController& c) { c.DeleteAllItems(1); }, kNone, true, {all, cancel}, "info_delete_all_wings"},
      {"DeleteAllItems(2)", [](InfoController& c) { c.DeleteAllItems(2); }, kNone, true, {all, cancel}, "info_delete_all_animals"},
      {"DeleteAllItems(3)", [](InfoController& c) { c.DeleteAllItems(3); }, kNone, true, {all, cancel}, "info_delete_all_speech_bubbles"},
      {"DeleteAllItems(4)", [](InfoController& c) { c.DeleteAllItems(4); }, kNone, true, {all, cancel}, "info_delete_all_letters"},
      {"FailedSearch", [](InfoController& c) { c.FailedSearch(); }, kWarning, true, {okay}, "info_failed_search"},
      {"DeleteSave", [](InfoController& c) { c.DeleteSave(); }, kNone, true, {del, cancel}, "info_delete_save"},
      {"SaveOverwrite", [](InfoController& c) { c.SaveOverwrite(); }, kNone, true, {over, cancel}, "info_save_overwrite"},
      {"LoadEmpty", [](InfoController& c) { c.LoadEmpty(); }, kNone, true, {okay}, "info_load_empty"},
      {"CompletePicture", [](InfoController& c) { c.CompletePicture(); }, kClick, false, {okay}, "info_complete_picture_game_folder"},
      {"CompleteMovie", [](InfoController& c) { c.CompleteMovie(); }, kClick, false, {okay}, "info_complete_movie_game_folder"},
      {"FailMovie", [](InfoController& c) { c.FailMovie(); }, kWarning, false, {okay}, "info_fail_movie"},
      {"FailedPermission", [](InfoController& c) { c.FailedPermission(); }, kWarning, false, {okay}, "info_failed_permission"},
  };
  OpenScreen();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Marked again for each row, so clips from earlier messages and their closing are not counted.
    MarkSounds();
    k.show(*ic);
    // No frame is run between showing the message and these checks, so the flag, panel, banner,
    // time scale, buttons, sound and text must all be set within the call itself.
    EXPECT_TRUE(Flag());
    EXPECT_TRUE(ShownOnScreen(ic->GO_Window));
    EXPECT_TRUE(ShownOnScreen(ic->GO_Panel));
    EXPECT_FALSE(ShownOnScreen(gc->GO_BannerAds)) << "an info popup on the game screen hides the banner";
    EXPECT_FLOAT_EQ(engine->time().timeScale, k.pause ? 0.f : 1.f);
    for (B b : {okay, accept, cancel, all, del, over}) {
      bool wanted = std::find(k.buttons.begin(), k.buttons.end(), b) != k.buttons.end();
      // A button that was never wired has no name to print, hence the fallback in the failure
      // text.
      EXPECT_EQ(ShownOnScreen(ic->*b), wanted) << (ic->*b ? (ic->*b)->name() : "<unwired button>");
    }
    auto sounds = SoundsSinceMark();
    if (k.sound == kNone) {
      EXPECT_TRUE(sounds.empty());
    } else {
      // Fatal on a mismatch, because the next line reads sounds[0].
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_NE(sounds[0].find(k.sound == kClick ? "Click" : "Warning"), std::string::npos) << sounds[0];
    }
    if (k.text) {
      EXPECT_EQ(Text(), English(k.text));
    }
    EXPECT_FALSE(Text().empty());

    // Each row closes its message, so the next starts with the flag down, time at 1 and the banner
    // back, and cannot pass on leftovers. Run(0.5f) is 30 frames, past the 0.4 s close.
    ic->OnClickClose();
    Run(0.5f);
    EXPECT_FALSE(Flag());
    EXPECT_FALSE(ShownOnScreen(ic->GO_Window));
    EXPECT_FALSE(ShownOnScreen(ic->GO_Panel));
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
    EXPECT_TRUE(ShownOnScreen(gc->GO_BannerAds));
  }
}

TEST_F(InfoPopup, TheItemLimitStandsTwoLinesBelowItsSentence) {
  OpenScreen();
  ic->LimitItemMaxcount(300);
  EXPECT_EQ(Text(), "Maximum number of items has been reached.\n\n300");
  // Changing the language is followed by showing the message again, since the text is chosen at
  // that point.
  Singleton::instance->SetLanguage(kGerman);
  ic->LimitItemMaxcount(300);
  std::string german = Text();
  // "\n\n300" is 5 characters long; a shorter text would make size() - 5 wrap around and substr
  // throw.
  ASSERT_GE(german.size(), 5u);
  EXPECT_EQ(german.substr(german.size() - 5), "\n\n300");
  // The German text ends the same way, so only this comparison shows that the sentence itself
  // changed.
  EXPECT_NE(german, "Maximum number of items has been reached.\n\n300");
}

// Each text is chosen by the language index when shown; any index without texts shows English.
TEST_F(InfoPopup, TheTextFollowsTheLanguageOfTheMomentItIsShown) {
  OpenScreen();
  // 14 and -1 lie just outside the language columns at either end, and both must fall back to
  // column 0.
  const struct {
    int language;
    int expectedColumn;
  } cases[] = {{0, 0}, {14, 0}, {-1, 0}, {kGerman, kGerman}, {kThai, kThai}, {kJapanese, kJapanese}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.language);
    Singleton::instance->SetLanguage(k.language);
    // The previous message is still open here, so showing the question again must also refresh the
    // label on its Cancel button.
    ic->Warning(1);
    EXPECT_EQ(Text(), GameTexts().Get("info_warning_exit", k.expectedColumn));
    EXPECT_EQ(ic->Txt_ButtonCancel->text(), GameTexts().Get("button_cancel", k.expectedColumn));
  }
  // If the German and English texts were equal, the loop could pass with the language ignored.
  EXPECT_NE(GameTexts().Get("info_warning_exit", kGerman), English("info_warning_exit"));
}

TEST_F(InfoPopup, SavedNoticesNameTheAlbumOrTheFolderByStoreAndApiLevel) {
  OpenScreen();
  // Market 2 names the album at both levels tried. For market 0 the wording turns between 28 and
  // 29: up to 28 the game folder, from 29 the pictures folder.
  const struct {
    int market, sdk;
    const char* picture;
    const char* movie;
  } cases[] = {
      {0, 0, "info_complete_picture_game_folder", "info_complete_movie_game_folder"},
      {0, 28, "info_complete_picture_game_folder", "info_complete_movie_game_folder"},
      {0, 29, "info_complete_picture_pictures_folder", "info_complete_movie_pictures_folder"},
      {1, 33, "info_complete_picture_pictures_folder", "info_complete_movie_pictures_folder"},
      {2, 0, "info_complete_picture_album", "info_complete_movie_album"},
      {2, 30, "info_complete_picture_album", "info_complete_movie_album"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.market) + "/" + std::to_string(k.sdk));
    // Store and API level must be set before the notice is shown, because the wording is picked
    // then.
    Singleton::instance->iMarket = k.market;
    Singleton::instance->SetAndroidSDK(k.sdk);
    ic->CompletePicture();
    EXPECT_EQ(Text(), English(k.picture));
    ic->CompleteMovie();
    EXPECT_EQ(Text(), English(k.movie));
  }
  Singleton::instance->iMarket = 0;
  Singleton::instance->SetAndroidSDK(28);
  ic->CompletePicture();
  EXPECT_NE(Text().find("\n\nLumeoDiru/Pictures"), std::string::npos);
  Singleton::instance->SetAndroidSDK(29);
  ic->CompletePicture();
  // The last 10 characters are two line breaks and the 8 letters of "Pictures". The game-folder
  // text would give "u/Pictures" here, so the two wordings cannot be confused.
  EXPECT_EQ(Text().substr(Text().size() - 10), "\n\nPictures");
}

// The close animation runs on unscaled time: 0.4 s while the game stands still, the popup flag
// set until its very end.
TEST_F(InfoPopup, ClosingTakesFourTenthsOfASecondWhileTheGameIsPaused) {
  OpenScreen();
  ic->FailDelete();
  Run(0.3f);  // the opening pop has finished
  ASSERT_FLOAT_EQ(engine->time().timeScale, 0);
  GameObject& w = *ic->GO_Window;
  EXPECT_FLOAT_EQ(w.localScale().x, 1);
  // Marked after the opening, so the warning clip of FailDelete is not taken for the button's
  // click.
  MarkSounds();
  Press(ic->GO_ButtonOkay);
  ASSERT_EQ(SoundsSinceMark().size(), 1u);
  EXPECT_NE(SoundsSinceMark()[0].find("Click"), std::string::npos);
  // 12 of the 24 frames that 0.4 s takes, so both animations are expected at half way.
  Run(0.2f);
  EXPECT_TRUE(Flag()) << "still closing";
  EXPECT_TRUE(w.activeSelf());
  // InBack is below zero early on, so the scale rises above 1 first. With the customary overshoot
  // of 1.70158 its value at 0.5 is about -0.088, giving a scale near 1.088.
  EXPECT_NEAR(w.localScale().x, 1 - Evaluate(Ease::InBack, 0.5f), 0.03f) << "InBack: a small swell, then the shrink";
  float alpha = w.GetComponent<Image>()->color.a;
  // One frame moves a 0.4 s linear fade by 1/24, about 0.042, so the tolerance of 0.06 allows the
  // fade to be one frame off.
  EXPECT_NEAR(alpha, 0.5f, 0.06f) << "the fade is linear";
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0);
  Run(0.2f);
  // The frames so far add up to exactly 0.4 s; one more keeps the check from depending on rounding
  // in that sum.
  Step();
  EXPECT_FALSE(Flag());
  EXPECT_FALSE(w.activeSelf());
  EXPECT_FLOAT_EQ(w.localScale().x, 0);
  EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
}

TEST_F(InfoPopup, ANoticeThatDoesNotPauseStillRestoresFullSpeedWhenClosed) {
  OpenScreen();
  // A scale that is neither 0 nor 1 tells "left alone" apart from "paused" and from "set to full
  // speed". Closing then sets 1 and does not bring back the 0.5.
  engine->time().timeScale = 0.5f;
  ic->CompletePicture();
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0.5f);
  ic->OnClickClose();
  Run(0.5f);
  EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
}

// The popup hides the banner while the game screen runs and shows it again when it closes,
// except in full-screen mode, which keeps the banner away.
TEST_F(InfoPopup, TheBannerComesBackAfterTheCloseUnlessInFullScreen) {
  OpenScreen();
  ASSERT_TRUE(ShownOnScreen(gc->GO_BannerAds));
  ic->LoadEmpty();
  EXPECT_FALSE(ShownOnScreen(gc->GO_BannerAds));
  // Set while the popup is already open, so the close has to look at the mode when it ends rather
  // than when the message was shown.
  gc->bFullScreen = true;
  ic->OnClickClose();
  Run(0.5f);
  EXPECT_FALSE(ShownOnScreen(gc->GO_BannerAds));
  gc->bFullScreen = false;
  Singleton::instance->SetInfoPopup(false);  // as once the loading screen has started
  // The close in full-screen mode left the banner hidden, so it must be shown again before the
  // last check can mean anything.
  gc->ShowBanner();
  ic->LoadEmpty();
  EXPECT_TRUE(ShownOnScreen(gc->GO_BannerAds)) << "outside the running game screen the popup leaves the banner alone";
}

TEST_F(InfoPopup, AReopenedPopupComesBackAtFullSizeAndOpacity) {
  OpenScreen();
  ic->FailedSearch();
  ic->OnClickClose();
  Run(0.5f);
  ic->LoadEmpty();
  // The close leaves the window at scale 0 and faded out, so showing it must restore both; 0.4 s
  // is enough for the opening pop to finish.
  Run(0.4f);
  GameObject& w = *ic->GO_Window;
  EXPECT_FLOAT_EQ(w.localScale().x, 1);
  EXPECT_FLOAT_EQ(w.GetComponent<Image>()->color.a, 1);
}

// Save-slot confirmations: the slot operation runs once, after the popup is hidden, the flag
// cleared and the game running again; Cancel and the back key leave the slot alone.
TEST_F(InfoPopup, SlotConfirmationsActOnlyOnceThePopupIsHidden) {
  // answer is null exactly when back is true, and is not read then. An empty expected list means
  // the slot must not be touched.
  struct Case {
    const char* name;
    void (InfoController::*ask)();
    Handle<GameObject> InfoController::*answer;
    bool back;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"overwrite", &InfoController::SaveOverwrite, &InfoController::GO_ButtonOverwrite, false, {"SaveData"}},
      {"delete", &InfoController::DeleteSave, &InfoController::GO_ButtonDeleteSave, false, {"DeleteData"}},
      {"overwrite cancelled", &InfoController::SaveOverwrite, &InfoController::GO_ButtonCancel, false, {}},
      {"delete cancelled", &InfoController::DeleteSave, &InfoController::GO_ButtonCancel, false, {}},
      {"overwrite, back key", &InfoController::SaveOverwrite, nullptr, true, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each row opens the screen anew and wires its own recorder, so calls starts empty and no
    // earlier question carries over.
    OpenScreen();
    FakeSlots& slots = WireFakeSlots();
    // Not (member->*pointer)(): g++ 12 with UBSan checks an object pointer it never set on that path.
    std::invoke(k.ask, ic);
    Step();
    if (k.back) {
      backend.PressBack();
      Step();
    } else {
      Press(ic->*k.answer);
    }
    // 0.3 s is inside the 0.4 s close and the next 0.2 s goes past its end, so the operation is
    // pinned to the end of the animation.
    Run(0.3f);
    EXPECT_TRUE(slots.calls.empty()) << "nothing happens while the popup closes";
    Run(0.2f);
    // Fatal on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(slots.calls.size(), k.expected.size());
    for (size_t i = 0; i < slots.calls.size(); ++i) {
      EXPECT_EQ(slots.calls[i].what, k.expected[i]);
      EXPECT_FALSE(slots.calls[i].popupFlag);
      EXPECT_FALSE(slots.calls[i].windowShown);
      EXPECT_FLOAT_EQ(slots.calls[i].timeScale, 1);
    }
    // The pending marks must be cleared after a cancel too, or a later close could carry out a
    // question that was refused.
    EXPECT_FALSE(ic->bDeleteSave || ic->bOverWrite || ic->bDeleteAllItem);
    Run(1);
    EXPECT_EQ(slots.calls.size(), k.expected.size()) << "a confirmation runs once";
  }
}

TEST_F(InfoPopup, ASlotConfirmationReachesTheGameScreensSaveLoadWindow) {
  OpenScreen();
  FakeSlots& slots = WireFakeSlots();
  // With the popup's own link emptied, the operation can reach the recorder only through the one
  // in gc.
  ic->SL_Controller.reset();
  gc->SL_Controller = slots.handle();
  ic->DeleteSave();
  Press(ic->GO_ButtonDeleteSave);
  Run(0.5f);
  ASSERT_EQ(slots.calls.size(), 1u);
  EXPECT_EQ(slots.calls[0].what, "DeleteData");
}

// Leaving the game: the back key cancels; Accept quits after the close animation while there is
// no loading screen, and goes to the loading screen with the menu as its target once there is.
TEST_F(InfoPopup, TheExitQuestionLeavesOnlyOnAcceptAfterTheCloseAnimation) {
  OpenScreen();
  gc->OnClickExit();
  Step();
  backend.PressBack();
  Run(0.5f);
  EXPECT_FALSE(Flag());
  EXPECT_EQ(backend.quitCalls, 0) << "the back key never confirms";
  // A cancelled exit must not stay remembered, or closing a later message could act on it.
  EXPECT_EQ(ic->iWarning, InfoController::kNoWarning);

  gc->OnClickExit();
  Step();
  Press(ic->GO_ButtonAccept);
  // Still inside the close animation: accepting must not quit at once.
  Run(0.3f);
  EXPECT_EQ(backend.quitCalls, 0);
  Run(0.2f);
  EXPECT_EQ(backend.quitCalls, 1);
  EXPECT_EQ(ic->iWarning, InfoController::kNoWarning);
}

TEST_F(InfoPopup, AcceptedExitGoesThroughTheLoadingScreenToTheMenu) {
  std::string built;
  // Registering a builder under this name is what makes a loading screen exist; the test above
  // registers none and expects a quit. The lambda writes to built, which must outlive the scene
  // change.
  engine->scenes().Register("03.Loading", [&built](Scene& s) { built = s.name(); });
  OpenScreen();
  gc->OnClickExit();
  Step();
  Press(ic->GO_ButtonAccept);
  Run(0.5f);
  EXPECT_EQ(built, "03.Loading");
  EXPECT_EQ(engine->scenes().activeName(), "03.Loading");
  // Load state 1 stands for the menu as the target; quitting and loading exclude each other, hence
  // the zero quit calls below.
  EXPECT_EQ(Singleton::instance->GetLoadState(), 1);
  EXPECT_EQ(backend.quitCalls, 0);
}

TEST_F(InfoPopup, BackKeyClosesOnlyThePopupOverTheSettingsWindow) {
  OpenScreen();
  gc->OnClickSetting();
  Step();
  ic->LoadEmpty();
  Step();
  // One key press may close only the topmost window; the second press, with the popup gone, must
  // reach the settings window.
  backend.PressBack();
  Run(0.5f);
  EXPECT_FALSE(Flag());
  EXPECT_TRUE(Singleton::instance->GetShowSettingPopup()) << "the settings window stays open";
  EXPECT_TRUE(gc->GO_WindowSetting->activeSelf());
  backend.PressBack();
  Run(0.5f);
  EXPECT_FALSE(Singleton::instance->GetShowSettingPopup());
  EXPECT_FALSE(gc->GO_WindowSetting->activeSelf());
}

// A message that arrives while the previous one is still closing keeps the window open with its
// own buttons, and nobody's earlier answer is taken for it.
TEST_F(InfoPopup, AMessageDuringTheCloseOfAnotherTakesTheWindowOver) {
  OpenScreen();
  ic->Warning(0);
  Step();
  Press(ic->GO_ButtonCancel);
  Run(0.2f);
  ic->Warning(1);
  // The cancelled question had 0.2 s of closing left. Waiting 0.6 s goes well past that, so a
  // close still running would have hidden the window by now.
  Run(0.6f);
  EXPECT_TRUE(Flag());
  EXPECT_TRUE(ic->GO_Window->activeSelf());
  EXPECT_FLOAT_EQ(ic->GO_Window->localScale().x, 1);
  EXPECT_TRUE(ShownOnScreen(ic->GO_ButtonAccept));
  EXPECT_EQ(backend.quitCalls, 0) << "the exit was never accepted";
  // Here the question is fully open, not closing, and is replaced directly by a notice.
  ic->FailDelete();
  EXPECT_FALSE(ShownOnScreen(ic->GO_ButtonAccept)) << "a notice over a question drops the question's buttons";
  EXPECT_TRUE(ShownOnScreen(ic->GO_ButtonOkay));
}

TEST_F(InfoPopup, LeavingTheScreenWithAQuestionOpenConfirmsNothing) {
  OpenScreen();
  gc->OnClickExit();
  Step();
  // ic belongs to the screen being replaced, so nothing after this line uses it. Tearing down an
  // open question must not count as its answer.
  engine->scenes().LoadSceneNow("04.Game");
  Step();
  EXPECT_EQ(backend.quitCalls, 0);
}

}  // namespace
}  // namespace ld::testing
