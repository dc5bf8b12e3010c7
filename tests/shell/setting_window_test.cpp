// The settings window on the real game screen built headless: the controls filled from the
// stored settings, sliders and language taking effect at once, the store saved on close, the
// close animation on unscaled time, the back key and the paused full-screen ad timer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/setting_controller.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {
namespace {

class SettingsWindow : public GameSceneTest {
 protected:
  // Opens the screen and the settings window from the side menu.
  void OpenSettings() {
    Open();
    sc = gc->GO_WindowSetting->GetComponent<SettingController>();
    ASSERT_NE(sc, nullptr);
    gc->OnClickMenu();
    gc->OnClickSetting();
    Step();
  }
  void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
  // What is on disk, read as the next run would.
  std::unique_ptr<PreferenceStore> Disk() { return std::make_unique<PreferenceStore>(prefsFile); }
  // Taps the slider's track at `t` (0 left end .. 1 right end).
  void TapSlider(const Handle<Slider>& s, float t) {
    Rect r = s->gameObject().WorldRect();
    backend.Tap({r.center.x + r.size.x * (t - 0.5f), r.center.y});
    Step(2);
  }
  std::string Caption(const Handle<Text>& t) const { return t ? t->text() : "<unwired>"; }
  void ExpectCaptionsIn(int column) {
    EXPECT_EQ(Caption(sc->Txt_Music), GameTexts().Get("settings_music", column));
    EXPECT_EQ(Caption(sc->Txt_Sound), GameTexts().Get("settings_sound", column));
    EXPECT_EQ(Caption(sc->Txt_Language), GameTexts().Get("settings_language", column));
  }

  SettingController* sc = nullptr;
};

TEST_F(SettingsWindow, OpeningShowsTheStoredSettingsAndWritesNothingBack) {
  backend.locale = "de_DE.UTF-8";
  engine->prefs().SetFloat("MusicVolume", 0.25f);
  engine->prefs().SetFloat("SoundVolume", 0.6f);
  engine->prefs().Save();
  OpenSettings();
  EXPECT_FLOAT_EQ(sc->S_MusicVolume->value(), 0.25f);
  EXPECT_FLOAT_EQ(sc->S_SoundVolume->value(), 0.6f);
  EXPECT_FLOAT_EQ(sc->fMusicVolume, 0.25f);
  EXPECT_FLOAT_EQ(sc->fSoundVolume, 0.6f);
  EXPECT_EQ(sc->D_Language->value(), kGerman);
  EXPECT_EQ(sc->D_Language->caption->text(), "Deutsch");
  ExpectCaptionsIn(kGerman);
  EXPECT_FALSE(engine->prefs().HasKey("Language")) << "the language stays detected until the player picks one";
  EXPECT_FALSE(engine->prefs().HasUnsavedChanges());
}

TEST_F(SettingsWindow, AStoredLanguageWithoutTextsShowsEnglishEverywhere) {
  engine->prefs().SetInt("Language", 14);
  OpenSettings();
  EXPECT_EQ(sc->D_Language->value(), kEnglish);
  ExpectCaptionsIn(kEnglish);
  EXPECT_EQ(Caption(sc->Txt_Music), "Music");
  EXPECT_EQ(Caption(sc->Txt_Sound), "SFX");
  EXPECT_EQ(Caption(sc->Txt_Language), "Language");
}

// Music at 0 silences only the music, at once; the store keeps it in memory and writes it to disk
// when the window closes, so the next start has it.
TEST_F(SettingsWindow, SlidersTakeEffectAtOnceAndTheStoreIsSavedOnClose) {
  OpenSettings();
  Singleton& s = *Singleton::instance;
  ASSERT_NE(s.AS_Music, nullptr);
  TapSlider(sc->S_MusicVolume, 0);
  EXPECT_FLOAT_EQ(s.GetMusicVolume(), 0);
  EXPECT_FLOAT_EQ(s.AS_Music->effectiveVolume(), 0);
  TapSlider(sc->S_SoundVolume, 0.5f);
  EXPECT_NEAR(s.GetSoundVolume(), 0.5f, 0.01f);
  EXPECT_NEAR(AudioSource::masterVolume(), 0.5f, 0.01f);
  SoundsController* sounds = gc->SC_Sounds.get();
  ASSERT_NE(sounds, nullptr);
  EXPECT_NEAR(sounds->AS_Click->effectiveVolume(), 0.5f, 0.01f) << "sound effects follow the sound volume";
  EXPECT_FLOAT_EQ(s.AS_Music->effectiveVolume(), 0) << "the music keeps its own volume";
  EXPECT_FALSE(Disk()->HasKey("MusicVolume")) << "not on disk before the window closes";

  sc->OnClickClose();
  EXPECT_TRUE(Disk()->HasKey("MusicVolume"));
  EXPECT_FLOAT_EQ(Disk()->GetFloat("MusicVolume", 1), 0);
  EXPECT_NEAR(Disk()->GetFloat("SoundVolume", 1), 0.5f, 0.01f);

  // The next start of the game.
  engine.reset();
  engine = std::make_unique<Engine>(backend, LD_TEST_CONTENT_DIR, prefsFile);
  RegisterGameScene(engine->scenes());
  OpenSettings();
  EXPECT_FLOAT_EQ(Singleton::instance->AS_Music->effectiveVolume(), 0);
  EXPECT_FLOAT_EQ(sc->S_MusicVolume->value(), 0);
  EXPECT_NEAR(sc->S_SoundVolume->value(), 0.5f, 0.01f);
}

// The dropdown relabels this window at once; the side menu takes the language when it next opens.
TEST_F(SettingsWindow, ChoosingALanguageRelabelsTheWindowAtOnce) {
  OpenSettings();
  ExpectCaptionsIn(kEnglish);
  sc->D_Language->SetValue(kRussian);
  EXPECT_EQ(Singleton::instance->GetLanguage(), kRussian);
  ExpectCaptionsIn(kRussian);
  EXPECT_EQ(Caption(sc->Txt_Title), GameTexts().Get("menu_settings", kRussian));
  EXPECT_EQ(engine->prefs().GetInt("Language", -1), kRussian);
  EXPECT_FALSE(Disk()->HasKey("Language"));
  sc->OnClickClose();
  Run(0.5f);
  EXPECT_EQ(Disk()->GetInt("Language", -1), kRussian);
  gc->OnClickMenu();
  EXPECT_EQ(gc->Txt_Settings->text(), GameTexts().Get("menu_settings", kRussian));
}

TEST_F(SettingsWindow, TheLanguageListOffersEachLanguageInItsOwnName) {
  OpenSettings();
  const auto& options = sc->D_Language->options();
  ASSERT_EQ(options.size(), 14u);
  EXPECT_EQ(options[kEnglish], "English");
  EXPECT_EQ(options[kJapanese], "日本語");
  EXPECT_EQ(options[kThai], "ไทย");
  EXPECT_EQ(options[kIndonesian], "Bahasa Indonesia");
  // A real pick through the list.
  backend.Tap(sc->D_Language->gameObject().WorldPosition());
  Step(2);
  ASSERT_TRUE(sc->D_Language->isOpen());
  GameObject* list = sc->D_Language->list();
  GameObject* content = list->GetComponentInChildren<ScrollView>(true)->content.get();
  backend.Tap(content->child(kJapanese)->WorldPosition());
  Step(3);
  EXPECT_FALSE(sc->D_Language->isOpen());
  EXPECT_EQ(Singleton::instance->GetLanguage(), kJapanese);
  ExpectCaptionsIn(kJapanese);
}

// The open language list stands in a frame of its own, inside the window and drawn over all of
// it: each slider's track and heart lie wholly under the framed list or wholly outside it,
// wherever the hearts stand.
TEST_F(SettingsWindow, TheOpenLanguageListIsFramedAndCoversWholeControls) {
  OpenSettings();
  Run(0.5f);  // the opening animation
  for (float volume : {0.f, 1.f}) {
    SCOPED_TRACE("volumes at " + std::to_string(volume));
    for (const Handle<Slider>* s : {&sc->S_MusicVolume, &sc->S_SoundVolume}) (*s)->SetValue(volume);
    backend.Tap(sc->D_Language->gameObject().WorldPosition());
    Step(2);
    ASSERT_TRUE(sc->D_Language->isOpen());
    GameObject* list = sc->D_Language->list();
    GameObject* frame = sc->D_Language->frame();
    ASSERT_NE(frame, nullptr) << "the list has no frame";
    ASSERT_NE(sc->D_Language->shadow(), nullptr) << "the list has no shadow";
    const Rect framed = frame->WorldRect(), inner = list->WorldRect();
    auto encloses = [](const Rect& outer, const Rect& r) {
      return std::abs(r.center.x - outer.center.x) + r.size.x / 2 <= outer.size.x / 2 + 0.01f &&
             std::abs(r.center.y - outer.center.y) + r.size.y / 2 <= outer.size.y / 2 + 0.01f;
    };
    EXPECT_TRUE(encloses(framed, inner));
    EXPECT_GT(framed.size.x, inner.size.x) << "a border shows around the list";
    EXPECT_TRUE(encloses(gc->GO_WindowSetting->WorldRect(), framed)) << "the list stays inside the window";
    // Drawn after the window, shadow first and the list last.
    const GameObject& window = *gc->GO_WindowSetting;
    ASSERT_EQ(frame->parent(), window.parent());
    ASSERT_EQ(list->parent(), window.parent());
    EXPECT_LT(window.GetSiblingIndex(), sc->D_Language->shadow()->GetSiblingIndex());
    EXPECT_LT(sc->D_Language->shadow()->GetSiblingIndex(), frame->GetSiblingIndex());
    EXPECT_LT(frame->GetSiblingIndex(), list->GetSiblingIndex());
    for (const Handle<Slider>* s : {&sc->S_MusicVolume, &sc->S_SoundVolume})
      for (GameObject* part : {&(*s)->gameObject(), (*s)->handle.get()}) {
        const Rect r = part->WorldRect();
        EXPECT_TRUE(encloses(framed, r) || !framed.Overlaps(r)) << (*s)->gameObject().name() << " " << part->name();
      }
    sc->D_Language->Hide();
    EXPECT_EQ(sc->D_Language->frame(), nullptr);
  }
}

// Closing: click, then 0.4 s on unscaled time while the game stands still; at the end the game
// runs again, the flag is cleared, the window and its backdrop are hidden and the banner is back.
TEST_F(SettingsWindow, TheCloseButtonClosesWithItsAnimationWhileTheGameIsPaused) {
  OpenSettings();
  Run(0.3f);
  ASSERT_FLOAT_EQ(engine->time().timeScale, 0);
  size_t sounds = backend.PlayedClips().size();
  GameObject* close = gc->GO_WindowSetting->FindDescendant("ButtonClose");
  ASSERT_NE(close, nullptr);
  backend.Tap(close->WorldPosition());
  Step(2);
  ASSERT_EQ(backend.PlayedClips().size(), sounds + 1);
  EXPECT_NE(backend.PlayedClips().back().find("Click"), std::string::npos);
  Run(0.2f);
  EXPECT_TRUE(Singleton::instance->GetShowSettingPopup()) << "closing: the flag holds until the end";
  EXPECT_TRUE(gc->GO_WindowSetting->activeSelf());
  Run(0.25f);
  EXPECT_FALSE(Singleton::instance->GetShowSettingPopup());
  EXPECT_FALSE(gc->GO_WindowSetting->activeSelf());
  EXPECT_FALSE(sc->GO_Panel->activeSelf());
  EXPECT_FLOAT_EQ(engine->time().timeScale, 1);
  EXPECT_TRUE(gc->GO_BannerAds->activeSelf());
}

TEST_F(SettingsWindow, TheBackKeyClosesTheWindowAndAReopeningKeepsWhatWasSet) {
  OpenSettings();
  sc->S_MusicVolume->SetValue(0.4f);
  Singleton::instance->SetMusicVolume(0.9f);  // elsewhere; the window was filled once this visit
  backend.PressBack();
  Run(0.5f);
  EXPECT_FALSE(gc->GO_WindowSetting->activeSelf());
  EXPECT_FALSE(engine->prefs().HasUnsavedChanges()) << "the back key closes like the close button";
  gc->OnClickMenu();
  gc->OnClickSetting();
  Step();
  EXPECT_FLOAT_EQ(sc->S_MusicVolume->value(), 0.4f);
}

TEST_F(SettingsWindow, TheFullScreenAdTimerStandsStillWhileTheWindowIsOpen) {
  OpenSettings();
  Singleton& s = *Singleton::instance;
  int before = s.iAdFullCurrent;
  Run(3);
  EXPECT_EQ(s.iAdFullCurrent, before);
  sc->OnClickClose();
  Run(0.5f);
  int after_close = s.iAdFullCurrent;
  Run(2.1f);
  EXPECT_EQ(s.iAdFullCurrent, after_close + 2);
}

}  // namespace
}  // namespace ld::testing
