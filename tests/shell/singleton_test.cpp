// The global state: stored settings and their defaults, the save-at-once rule, language
// detection, music per scene, the volume rule, pause saving and duplicate destruction.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "shell/singleton.h"
#include "support/engine_fixture.h"

namespace ld {
namespace {

using testing::EngineTest;

class SingletonTest : public EngineTest {
 protected:
  SingletonTest() {
    AddContent("Music/Main.ogg", "main");
    AddContent("Music/Game.ogg", "game");
  }
  // Starts a program run: the intro scene with the global-state object, one frame.
  Singleton& Start(const std::string& first_scene = "01.Intro") {
    engine->scenes().Register(first_scene, [](Scene& s) { CreateGlobalStateObject(s); });
    engine->scenes().LoadSceneNow(first_scene);
    Step();
    return *Singleton::instance;
  }
  // What is on disk, read by a second store as the next run would.
  std::unique_ptr<PreferenceStore> Disk() { return std::make_unique<PreferenceStore>(prefsFile); }
  // Ends this run and begins a new one on the same store file.
  void Restart() {
    engine.reset();
    engine = std::make_unique<Engine>(backend, content, prefsFile);
  }
};

TEST_F(SingletonTest, FreshStartUsesDefaultsAndWritesNothing) {
  backend.locale = "en_GB.UTF-8";
  Singleton& s = Start();
  EXPECT_EQ(s.GetKorvanAds(), 0);
  EXPECT_FLOAT_EQ(s.GetMusicVolume(), 1);
  EXPECT_FLOAT_EQ(s.GetSoundVolume(), 1);
  EXPECT_EQ(s.GetLanguage(), 0);
  EXPECT_EQ(s.GetCurrentData(), 0);
  EXPECT_EQ(s.GetAgeCheckYear(), "0000");
  EXPECT_EQ(s.GetAge(), "00");
  EXPECT_TRUE(s.GetTutorial());
  EXPECT_EQ(s.GetMarket(), 0);
  EXPECT_EQ(backend.targetFrameRate, 60);
  EXPECT_FALSE(engine->prefs().HasKey("Language"));
  EXPECT_FALSE(engine->prefs().HasUnsavedChanges());
}

TEST_F(SingletonTest, SettersSaveAtOnceOrWaitForTheNextSave) {
  struct Case {
    const char* key;
    std::function<void(Singleton&)> set;
    bool saved_at_once;
  };
  const Case cases[] = {
      {"KorvanAds", [](Singleton& s) { s.SetKorvanAds(3); }, true},
      {"CurrentData", [](Singleton& s) { s.SetCurrentData(2996); }, true},
      {"AgeCheckYear", [](Singleton& s) { s.SetAgeCheckYear("2026"); }, true},
      {"Age", [](Singleton& s) { s.SetAge("7"); }, true},
      {"Tutorial", [](Singleton& s) { s.SetTutorial(false); }, true},
      {"MusicVolume", [](Singleton& s) { s.SetMusicVolume(0.25f); }, false},
      {"SoundVolume", [](Singleton& s) { s.SetSoundVolume(0.5f); }, false},
      {"Language", [](Singleton& s) { s.SetLanguage(9); }, false},
  };
  Singleton& s = Start();
  for (const Case& c : cases) {
    c.set(s);
    EXPECT_TRUE(engine->prefs().HasKey(c.key)) << c.key;
    EXPECT_EQ(Disk()->HasKey(c.key), c.saved_at_once) << c.key;
  }
  // The next write that saves takes the waiting ones along.
  s.SetKorvanAds(4);
  for (const Case& c : cases) EXPECT_TRUE(Disk()->HasKey(c.key)) << c.key;
}

TEST_F(SingletonTest, StoredValuesComeBackAtTheNextStart) {
  {
    Singleton& s = Start();
    s.SetMusicVolume(0);
    s.SetSoundVolume(0.3f);
    s.SetLanguage(10);
    s.SetAge("9");
    engine->SendApplicationPause(true);
  }
  Restart();
  Singleton& s = Start();
  EXPECT_FLOAT_EQ(s.GetMusicVolume(), 0);
  EXPECT_FLOAT_EQ(s.GetSoundVolume(), 0.3f);
  EXPECT_EQ(s.GetLanguage(), 10);
  EXPECT_EQ(s.GetAge(), "9");
}

TEST_F(SingletonTest, UnsavedVolumeIsLostWithoutPauseOrSave) {
  Start().SetMusicVolume(0.1f);
  engine->prefs();  // no pause, no settings close
  Restart();
  EXPECT_FLOAT_EQ(Start().GetMusicVolume(), 1);
}

TEST_F(SingletonTest, QuittingSavesTheStore) {
  Start().SetSoundVolume(0.2f);
  engine->SendApplicationQuit();
  EXPECT_FLOAT_EQ(Disk()->GetFloat("SoundVolume", 1), 0.2f);
}

TEST_F(SingletonTest, DetectedLanguageIsOnlyTheDefaultUntilOneIsPicked) {
  backend.locale = "ko_KR.UTF-8";
  EXPECT_EQ(Start().GetLanguage(), 2);
  Restart();
  backend.locale = "th_TH.UTF-8";
  Singleton& s = Start();
  EXPECT_EQ(s.GetLanguage(), 10);  // nothing was picked: the system language still decides
  s.SetLanguage(6);
  engine->prefs().Save();
  Restart();
  backend.locale = "ja_JP.UTF-8";
  EXPECT_EQ(Start().GetLanguage(), 6);
}

TEST_F(SingletonTest, StoredLanguageOutsideTheRangeIsKept) {
  engine->prefs().SetInt("Language", 42);
  EXPECT_EQ(Start().GetLanguage(), 42);
}

TEST_F(SingletonTest, MusicFollowsTheActiveScene) {
  struct Case {
    const char* scene;
    const char* clip;
  };
  Singleton& s = Start();
  for (const Case& c : {Case{"01.Intro", "Main"}, Case{"02.Main", "Main"}, Case{"04.Game", "Game"},
                        Case{"03.Loading", "Game"}, Case{"02.Main", "Main"}}) {
    engine->scenes().Register(c.scene, [](Scene&) {});
    engine->scenes().LoadSceneNow(c.scene);
    s.PlayMusic();
    ASSERT_FALSE(backend.PlayedClips("Singleton").empty());
    EXPECT_EQ(backend.PlayedClips("Singleton").back(), c.clip) << c.scene;
    EXPECT_TRUE(s.IsPlayMusic());
  }
  size_t plays = backend.PlayedClips("Singleton").size();
  s.PlayMusic();  // playing again restarts the clip from its start
  EXPECT_EQ(backend.PlayedClips("Singleton").size(), plays + 1);
  s.StopMusic();
  EXPECT_FALSE(s.IsPlayMusic());
}

TEST_F(SingletonTest, MusicOnItsWayStartsWhenItArrivesUnlessStoppedMeanwhile) {
  std::filesystem::remove(content / "Music/Game.ogg");
  engine->resources().arriving = [](const std::filesystem::path& file) {
    std::error_code ec;
    return file.filename() == "Game.ogg" && !std::filesystem::exists(file, ec);
  };
  int missing = 0;
  const auto sink = log::AddSink([&missing](const log::Line& l) { missing += l.text.find("Music/Game") != std::string::npos; });
  Singleton& s = Start();
  engine->scenes().Register("04.Game", [](Scene&) {});
  for (const bool stopped : {true, false}) {
    SCOPED_TRACE(stopped ? "stopped before it came" : "left playing");
    engine->scenes().LoadSceneNow("04.Game");
    s.PlayMusic();
    const size_t plays = backend.PlayedClips("Singleton").size();
    Step(3);
    EXPECT_EQ(missing, 0) << "not missing, only late";
    if (stopped) s.StopMusic();
    AddContent("Music/Game.ogg", "game");
    engine->resources().ContentArrived();
    Step();
    const auto& played = backend.PlayedClips("Singleton");
    if (stopped) {
      EXPECT_EQ(played.size(), plays);
      std::filesystem::remove(content / "Music/Game.ogg");
    } else {
      ASSERT_EQ(played.size(), plays + 1);
      EXPECT_EQ(played.back(), "Game");
    }
  }
  log::RemoveSink(sink);
}

TEST_F(SingletonTest, MusicVolumeIgnoresTheMasterVolume) {
  Singleton& s = Start();
  GameObject& fx = scene().CreateObject("Sounds");
  AudioSource& click = fx.AddComponent<AudioSource>();
  s.SetMusicVolume(0.6f);
  s.SetSoundVolume(0);
  EXPECT_FLOAT_EQ(s.AS_Music->effectiveVolume(), 0.6f);
  EXPECT_FLOAT_EQ(click.effectiveVolume(), 0);
  s.SetSoundVolume(0.5f);
  s.SetMusicVolume(0);
  EXPECT_FLOAT_EQ(s.AS_Music->effectiveVolume(), 0);
  EXPECT_FLOAT_EQ(click.effectiveVolume(), 0.5f);
}

TEST_F(SingletonTest, LaterDuplicateDestroysItselfAndLeavesTheFirstUntouched) {
  Singleton& first = Start();
  first.SetMusicVolume(0.4f);
  first.SetLanguage(3);
  first.SetShowSettingPopup(true);
  first.PlayMusic();
  size_t plays = backend.PlayedClips().size();
  // The intro scene is loaded again: it brings another global-state object.
  engine->scenes().LoadSceneNow("01.Intro");
  Step(2);
  EXPECT_EQ(Singleton::instance, &first);
  EXPECT_FLOAT_EQ(first.GetMusicVolume(), 0.4f);
  EXPECT_EQ(first.GetLanguage(), 3);
  EXPECT_TRUE(first.GetShowSettingPopup());
  EXPECT_TRUE(first.IsPlayMusic());
  EXPECT_EQ(backend.PlayedClips().size(), plays);
  int copies = 0;
  engine->scenes().persistent().Visit([&](GameObject& o) { copies += o.GetComponent<Singleton>() != nullptr; });
  engine->scenes().active().Visit([&](GameObject& o) { copies += o.GetComponent<Singleton>() != nullptr; });
  EXPECT_EQ(copies, 1);
}

TEST_F(SingletonTest, PopupFlagsAndRunValuesStayOutOfTheStore) {
  Singleton& s = Start();
  s.SetShowInfoPopup(true);
  s.SetLoadState(1);
  s.SetInfoPopup(true);
  s.SetADInit(true);
  engine->SendApplicationPause(true);
  auto disk = Disk();
  for (const char* key : {"bShowInfoPopup", "iLoadState", "bInfoPopup", "bADInit"}) EXPECT_FALSE(disk->HasKey(key));
}

TEST_F(SingletonTest, FullScreenAdTimerCountsGameTimeOnly) {
  Singleton& s = Start();
  s.iAdFullTime = 3;
  backend.frameSeconds = 0.25;
  s.StartCountAdFullTime();
  EXPECT_EQ(s.GetShowAdFull(), 0);
  Step(4);
  EXPECT_EQ(s.iAdFullCurrent, 1);
  engine->time().timeScale = 0;  // a window is open
  Step(20);
  EXPECT_EQ(s.iAdFullCurrent, 1);
  engine->time().timeScale = 1;
  Step(7);
  EXPECT_EQ(s.GetShowAdFull(), 0);
  Step(1);
  EXPECT_EQ(s.iAdFullCurrent, 3);
  EXPECT_EQ(s.GetShowAdFull(), 1);
  s.ShowInterstitialAD();
  EXPECT_EQ(s.GetShowAdFull(), -1);
  EXPECT_EQ(s.iAdFullCurrent, 0);
  s.StartCountAdFullTime();
  s.StopCountAdFullTime();
  Step(20);
  EXPECT_EQ(s.iAdFullCurrent, 0);
}

}  // namespace
}  // namespace ld
