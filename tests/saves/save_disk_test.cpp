// Saves on disk: a save is in the file the moment it returns, so a process killed right after it
// loses nothing; a save that the disk cannot take (full, or not writable) is told to the player at
// once, the slot keeps what the disk holds, and a later save writes everything once the disk can
// take it again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "saves/save_load_window_fixture.h"
#include "support/child_process.h"

namespace ld::testing {
namespace {

namespace fs = std::filesystem;

// The connection SQLite opened last in this process: the store's, once the engine is made. Tests
// use it to make the store's file full or read-only the way a device would.
sqlite3* g_lastOpened = nullptr;
int RememberConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
  g_lastOpened = db;
  return SQLITE_OK;
}
const bool kRemembering = [] {
  return sqlite3_auto_extension(reinterpret_cast<void (*)()>(&RememberConnection)) == SQLITE_OK;
}();

// --- A kill right after a save -------------------------------------------------------------------

// In the child: opens the game screen on the store in `data`, selects slot 3 and saves into it,
// reports on `report` that the save returned, and waits to be killed.
[[noreturn]] void SaveIntoSlotThreeAndWait(const fs::path& data, int report) {
  log::SetEcho(false);
  HeadlessBackend backend;
  Engine engine(backend, LD_TEST_CONTENT_DIR, data / "prefs.sqlite3");
  engine.prefs().SetBool("Tutorial", false);
  engine.prefs().SetBool("RefreshData", true);
  RegisterGameScene(engine.scenes());
  engine.scenes().LoadSceneNow("04.Game");
  engine.Step();
  GameController* gc = nullptr;
  for (size_t i = 0; i < engine.scenes().active().rootCount() && !gc; ++i)
    gc = engine.scenes().active().root(i)->GetComponentInChildren<GameController>(true);
  auto* sl = gc ? dynamic_cast<SaveLoadController*>(gc->SL_Controller.get()) : nullptr;
  if (!sl) _exit(2);
  gc->OnClickSaveLoad();
  sl->OnSelectedSlot(2);  // slot 3, shown to the player as 3
  sl->OnClickSave();
  const char saved = 's';
  if (write(report, &saved, 1) != 1) _exit(3);
  for (;;) pause();
}

TEST(SaveOnDisk, ASaveOutlivesAKillRightAfterIt) {
  TempDir dir;
  const ChildProcess child = StartChild([&](int report) { SaveIntoSlotThreeAndWait(dir.path(), report); });
  ASSERT_GE(child.pid, 0);
  char saved = 0;
  const bool reported = read(child.report, &saved, 1) == 1;
  const int status = KillChild(child.pid);
  close(child.report);
  ASSERT_TRUE(reported) << "the child did not get to save (status " << status << ")";
  ASSERT_TRUE(WIFSIGNALED(status));

  log::SetEcho(false);
  PreferenceStore store(dir.path() / "prefs.sqlite3");
  EXPECT_EQ(store.GetInt("CurrentData", -1), 2);
  const std::string text = store.GetString("SaveData2", "empty");
  EXPECT_NE(text, "empty") << "the save was not in the file";
  EXPECT_TRUE(DecodeSaveText(text, 300));
}

// --- A disk that cannot take the save ------------------------------------------------------------

class SaveToAFailingDisk : public SaveLoadScreen {
 protected:
  void SetUp() override {
    SaveLoadScreen::SetUp();
    ASSERT_TRUE(kRemembering);
    db = g_lastOpened;
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(prefs().Save());
  }
  void Exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  // The file may not grow past the pages it has: the next change that needs a page finds it full.
  void FillDisk() {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const int pages = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    Exec("PRAGMA max_page_count = " + std::to_string(pages));
  }
  void FreeDisk() { Exec("PRAGMA max_page_count = 1073741823"); }
  // What a fresh start would read from the file.
  std::string OnDisk(const std::string& key) {
    PreferenceStore disk(prefsFile);
    return disk.GetString(key, "<absent>");
  }
  // The notice shown on the frame after a save, and its Okay pressed.
  std::string NoticeAfterSave() {
    Step();
    if (!PopupShown()) return "<none>";
    const std::string text = PopupText();
    Answer(ic->GO_ButtonOkay);
    return text;
  }

  sqlite3* db = nullptr;
};

TEST_F(SaveToAFailingDisk, AFullDiskIsToldAndTheSlotsShowWhatTheDiskHolds) {
  Wear(category::Tops, 1);
  OpenWindow();
  sl->OnClickSave();  // slot 1, free
  ASSERT_EQ(NoticeAfterSave(), "<none>");
  const std::string first = sl->sSaveData[0];
  ASSERT_TRUE(OnDisk("SaveData0") == first);

  FillDisk();
  prefs().SetFloat("MusicVolume", 0.25f);  // a setting changed meanwhile, not yet written
  sl->OnSelectedSlot(1);
  sl->OnClickSave();
  EXPECT_EQ(NoticeAfterSave(), GameTexts().Get("info_save_failed_no_space", 0));
  EXPECT_TRUE(Free(1)) << "the slot shows what the disk holds";
  EXPECT_EQ(prefs().GetString("SaveData1", "empty"), "empty");
  EXPECT_TRUE(Shown(sl->GO_DataEye[1])) << "drawn as a free slot";
  EXPECT_FALSE(Shown(sl->GO_DataShirt[1]));

  // Room again: the next save writes the outfit and what waited with it.
  FreeDisk();
  sl->OnSelectedSlot(1);
  sl->OnClickSave();
  EXPECT_EQ(NoticeAfterSave(), "<none>");
  EXPECT_FALSE(Free(1));
  EXPECT_TRUE(OnDisk("SaveData1") == sl->sSaveData[1]);
  EXPECT_FLOAT_EQ(PreferenceStore(prefsFile).GetFloat("MusicVolume", 1), 0.25f);
  EXPECT_FALSE(prefs().HasUnsavedChanges());
}

TEST_F(SaveToAFailingDisk, AStoreThatCannotBeWrittenIsToldInEveryLanguage) {
  Wear(category::Tops, 1);
  OpenWindow();
  sl->OnClickSave();
  ASSERT_EQ(NoticeAfterSave(), "<none>");
  const std::string first = sl->sSaveData[0];
  Wear(category::Tops, 3);

  Exec("PRAGMA query_only = 1");
  for (int language = 0; language < 14; ++language) {
    SCOPED_TRACE(language);
    Singleton::instance->SetLanguage(language);
    sl->OnSelectedSlot(1);
    sl->OnClickSave();
    EXPECT_EQ(NoticeAfterSave(), GameTexts().Get("info_save_failed_cannot_write", language));
    EXPECT_TRUE(Free(1));
  }
  // Overwriting fails the same way and leaves the first outfit in its slot.
  sl->OnSelectedSlot(0);
  sl->OnClickSave();
  ic->GO_ButtonOverwrite->GetComponent<Button>()->Click();  // the notice follows the popup's close
  Run(0.6f);
  EXPECT_EQ(NoticeAfterSave(), GameTexts().Get("info_save_failed_cannot_write", 13));
  EXPECT_TRUE(sl->sSaveData[0] == first);
  EXPECT_TRUE(prefs().GetString("SaveData0") == first);

  Exec("PRAGMA query_only = 0");
  sl->OnClickSave();
  Answer(ic->GO_ButtonOverwrite);
  EXPECT_EQ(NoticeAfterSave(), "<none>");
  EXPECT_FALSE(sl->sSaveData[0] == first);
  EXPECT_TRUE(OnDisk("SaveData0") == sl->sSaveData[0]);
}

// A store whose folder cannot be made at all (here a file stands where the folder should be)
// keeps the game going in memory; every save says so, and the first save after the folder can be
// made writes it.
TEST_F(SaveToAFailingDisk, AFolderThatCannotBeMadeIsToldAndRetried) {
  const fs::path blocker = dir.path() / "blocked";
  WriteFile(dir.path(), "blocked", "a file, not a folder");
  engine.reset();
  engine = std::make_unique<Engine>(backend, LD_TEST_CONTENT_DIR, blocker / "prefs.sqlite3");
  engine->prefs().SetBool("Tutorial", false);
  engine->prefs().SetBool("RefreshData", true);
  RegisterGameScene(engine->scenes());
  Open();
  sl = dynamic_cast<SaveLoadController*>(gc->SL_Controller.get());
  ic = gc->IC_Info.get();
  ASSERT_TRUE(sl && ic);
  OpenWindow();
  sl->OnClickSave();
  EXPECT_EQ(NoticeAfterSave(), GameTexts().Get("info_save_failed_cannot_write", 0));
  EXPECT_TRUE(Free(0));

  fs::remove(blocker);
  sl->OnClickSave();
  EXPECT_EQ(NoticeAfterSave(), "<none>");
  EXPECT_TRUE(PreferenceStore(blocker / "prefs.sqlite3").GetString("SaveData0") == sl->sSaveData[0]);
}

}  // namespace
}  // namespace ld::testing
