// A preference store found damaged at start: the player is told once, in the info popup, that
// some saved outfits could not be read and where the damaged file was kept; what could be read
// is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "messages/info_controller.h"
#include "messages/text_table.h"
#include "messages/texts.h"
#include "messages/tutorial_controller.h"
#include "scenes/game_scene.h"
#include "shell/singleton.h"
#include "support/engine_fixture.h"

namespace ld::testing {
namespace {

namespace fs = std::filesystem;

class DamagedStoreNotice : public ::testing::Test {
 protected:
  DamagedStoreNotice() { log::SetEcho(false); }
  ~DamagedStoreNotice() override { engine.reset(); }

  // A store with the settings saved first and then many outfits, cut to a third of its length.
  void MakeDamagedStore(bool tutorial_seen) {
    {
      PreferenceStore store(prefsFile);
      store.SetInt("Language", 0);
      store.SetBool("Tutorial", !tutorial_seen);
      ASSERT_TRUE(store.Save());
      for (int i = 0; i < 60; ++i) store.SetString("SaveData" + std::to_string(i), std::string(20 * 1024, 'a' + i % 26));
      ASSERT_TRUE(store.Save());
    }
    fs::resize_file(prefsFile, fs::file_size(prefsFile) / 3);
  }
  // Starts the program on the game screen (a new run: a new engine and global state).
  void Start() {
    gc = nullptr;
    engine.reset();
    engine = std::make_unique<Engine>(backend, LD_TEST_CONTENT_DIR, prefsFile);
    RegisterGameScene(engine->scenes());
    engine->scenes().LoadSceneNow("04.Game");
    Step();
    for (size_t i = 0; i < scene().rootCount() && !gc; ++i)
      gc = scene().root(i)->GetComponentInChildren<GameController>(true);
    ASSERT_NE(gc, nullptr);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  Scene& scene() { return engine->scenes().active(); }
  bool InfoShown() const { return gc->GO_WindowInfo && gc->GO_WindowInfo->activeSelf(); }
  // The popup's text without the zero-width spaces that let a long path wrap.
  std::string InfoText() const {
    InfoController* ic = gc->IC_Info.get();
    std::string text = ic && ic->Txt_Info ? ic->Txt_Info->text() : "<none>";
    for (size_t at; (at = text.find("\u200B")) != std::string::npos;) text.erase(at, 3);
    return text;
  }
  // The kept damaged file: the file beside the store whose name marks it damaged (not one of
  // SQLite's side files that travel with it, "-wal" and "-shm").
  fs::path DamagedCopy() const {
    for (const auto& e : fs::directory_iterator(prefsFile.parent_path())) {
      const std::string name = e.path().filename().string();
      if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
        return e.path();
    }
    return {};
  }
  std::string Expected(int language) const {
    const fs::path copy = DamagedCopy();
    return Format(GameTexts().Get("info_damaged_store", language),
                  copy.parent_path().string() + "/\n" + copy.filename().string());
  }

  TempDir dir;
  fs::path prefsFile = dir.path() / "data" / "prefs.sqlite3";
  HeadlessBackend backend;
  std::unique_ptr<Engine> engine;
  GameController* gc = nullptr;
};

TEST_F(DamagedStoreNotice, IsShownOnceWithWhereTheDamagedFileWasKept) {
  fs::create_directories(prefsFile.parent_path());
  MakeDamagedStore(/*tutorial_seen=*/true);
  Start();
  ASSERT_FALSE(DamagedCopy().empty());
  EXPECT_EQ(engine->prefs().GetBool("Tutorial", true), false) << "the settings saved first came back";
  EXPECT_TRUE(InfoShown());
  EXPECT_EQ(InfoText(), Expected(0));
  EXPECT_NE(InfoText().find(DamagedCopy().filename().string()), std::string::npos);
  gc->IC_Info->OnClickClose();
  Step(30);
  EXPECT_FALSE(InfoShown());

  // Once told, never again: not in the next game screen, not in the next run.
  for (int run = 0; run < 2; ++run) {
    Start();
    Step(5);
    EXPECT_FALSE(InfoShown()) << run;
  }
}

TEST_F(DamagedStoreNotice, WaitsForTheTutorialThatOpensByItself) {
  fs::create_directories(prefsFile.parent_path());
  MakeDamagedStore(/*tutorial_seen=*/false);
  Start();
  ASSERT_TRUE(gc->GO_WindowTutorial && gc->GO_WindowTutorial->activeSelf());
  Step(5);
  EXPECT_FALSE(InfoShown()) << "never over another window";
  gc->GO_WindowTutorial->GetComponent<TutorialController>()->OnClickClose();
  Step(30);
  EXPECT_TRUE(InfoShown());
  EXPECT_EQ(InfoText(), Expected(0));
}

TEST_F(DamagedStoreNotice, AWholeStoreTellsNothing) {
  {
    PreferenceStore store(prefsFile);
    store.SetBool("Tutorial", false);
    store.SetString("SaveData0", std::string(20 * 1024, 'a'));
    ASSERT_TRUE(store.Save());
  }
  Start();
  Step(5);
  EXPECT_FALSE(InfoShown());
  EXPECT_TRUE(DamagedCopy().empty());
}

}  // namespace
}  // namespace ld::testing
