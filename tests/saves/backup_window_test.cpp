// The backups of the saved outfits on the real game screen, tapped through the headless backend:
// the settings window's "Back up my outfits" writes a backup and says where, "Restore" lists the
// backups and asks how to bring the chosen one back; both answers bring back every field of
// every slot (and the settings), the save/load window then shows what came back, and a damaged or
// foreign backup is reported in the child's language and changes nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "saves/backup.h"
#include "saves/backup_window.h"
#include "saves/save_load_window_fixture.h"
#include "engine/ui/slider.h"
#include "shell/setting_controller.h"

namespace ld::testing {
namespace {

namespace fs = std::filesystem;

class BackupWindow : public SaveLoadScreen {
 protected:
  void SetUp() override {
    SaveLoadScreen::SetUp();
    settings = gc->GO_WindowSetting->GetComponent<SettingController>();
    ASSERT_NE(settings, nullptr);
    bc = dynamic_cast<BackupController*>(settings->BK_Controller.get());
    ASSERT_NE(bc, nullptr) << "the settings window's backup buttons are not wired";
    bc->sFolder = dir.path() / "Documents" / "LumeoDiru" / "Backups";
  }

  // Records unlike each other in every group of fields: codes, places, colours, mirroring,
  // layers, a background, and multi items up to full arrays.
  static SaveData Outfit(int n) {
    SaveData r = FaceOnly();
    r.sShirt = "H00" + std::to_string(n % 10) + "0";
    r.iShirtX = n - 40;
    r.iEyeY = -n;
    r.bMShirt = n % 2 == 1;
    r.iColorSkinIndex = n % 5;
    r.iColorHairFrontIndex = n % 3;
    r.iLayerShoes = n % 2;
    r.iBackgroundIndex = n % 7;
    const int items = n % 3 == 0 ? kLimit : n % 4;
    r.iCountPet = r.iCountSpeechBubble = items;
    for (int i = 0; i < items; ++i) {
      const auto k = static_cast<size_t>(i);
      r.sPet[k] = "U00" + std::to_string(i % 10) + "0";
      r.iPetX[k] = i;
      r.bMPet[k] = i % 3 == 0;
      r.sSpeechBubble[k] = "V0010";
      r.sSpeechBubbleText[k] = "hi " + std::to_string(n) + "/" + std::to_string(i);
    }
    return r;
  }

  // Opens the settings window from the side menu.
  void OpenSettings() {
    gc->OnClickMenu();
    gc->OnClickSetting();
    Run(0.5f);
  }
  GameObject& In(GameObject& parent, const char* name) {
    GameObject* o = parent.FindDescendant(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? *o : parent;
  }
  void Tap(GameObject& o) {
    ASSERT_TRUE(o.activeInHierarchy()) << o.name() << " is not shown";
    TapOn(o);
    Run(0.5f);
  }
  void TapSettings(const char* name) { Tap(In(*gc->GO_WindowSetting, name)); }
  void TapBackups(const char* name) { Tap(In(bc->gameObject(), name)); }
  bool BackupsShown() const { return bc->gameObject().activeSelf(); }
  void CloseNotice() { Answer(ic->GO_ButtonOkay); }

  // Backs up through the settings window and closes the notice.
  fs::path BackUp() {
    TapSettings("ButtonBackup");
    EXPECT_TRUE(PopupShown());
    EXPECT_NE(PopupText().find("LumeoDiru"), std::string::npos) << "the notice shows the folder";
    CloseNotice();
    const auto list = backup::List(bc->sFolder);
    EXPECT_FALSE(list.empty());
    return list.empty() ? fs::path() : list.front();
  }
  // Restore, the newest backup, then `answer`.
  void RestoreNewest(const char* answer) {
    TapSettings("ButtonRestore");
    ASSERT_TRUE(BackupsShown());
    TapBackups("Row0");
    ASSERT_TRUE(bc->GO_Question->activeSelf());
    TapBackups(answer);
  }

  SettingController* settings = nullptr;
  BackupController* bc = nullptr;
};

TEST_F(BackupWindow, BackUpWipeAndRestoreEitherWayGivesEveryFieldBack) {
  const int slots[] = {0, 1, 4, 1500, 2996};
  for (int s : slots) Store(s, Outfit(s));
  Singleton::instance->SetMusicVolume(0.25f);
  prefs().Save();
  OpenSettings();
  const fs::path file = BackUp();
  EXPECT_EQ(backup::CountOutfits(file), 5);

  // Wiped: every slot freed, another outfit saved where the backup has none, the music changed.
  for (int s : slots) StoreText(s, "empty");
  Store(2, Outfit(78));
  Singleton::instance->SetMusicVolume(0.9f);
  prefs().Save();

  RestoreNewest("ButtonFill");
  EXPECT_EQ(bc->planFill.added, 5);
  EXPECT_EQ(bc->Txt_FillCount->text(), "5 new");
  EXPECT_EQ(PopupText(), "Done! 5 outfits are back.");
  CloseNotice();
  EXPECT_FALSE(BackupsShown());
  EXPECT_TRUE(settings->gameObject().activeSelf()) << "the settings window stays open under it";
  for (int s : slots) EXPECT_EQ(Differences(Stored(s), Outfit(s)), std::vector<std::string>()) << "slot " << s;
  EXPECT_EQ(Differences(Stored(2), Outfit(78)), std::vector<std::string>()) << "a slot the backup does not hold";
  EXPECT_FLOAT_EQ(Singleton::instance->GetMusicVolume(), 0.25f) << "the settings come back too";
  EXPECT_FLOAT_EQ(settings->S_MusicVolume->value(), 0.25f);

  // Changed again: slot 1 holds another outfit, slot 4 is free. Replacing brings back both.
  Store(1, Outfit(77));
  StoreText(4, "empty");
  prefs().Save();
  // Replacing asks first, with the red answer: keeping changes nothing.
  RestoreNewest("ButtonReplace");
  EXPECT_EQ(bc->planReplace.added, 1);
  EXPECT_EQ(bc->planReplace.replaced, 4);
  EXPECT_EQ(bc->Txt_ReplaceCount->text(), "1 new, 4 replaced");
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), "4 of your saved outfits will be replaced by the ones in this backup. Replace them?");
  EXPECT_TRUE(ic->answerDestroys());
  Answer(ic->GO_ButtonCancel);
  EXPECT_EQ(Differences(Stored(1), Outfit(77)), std::vector<std::string>());
  TapBackups("ButtonReplace");
  ic->GO_ButtonYes->GetComponent<Button>()->Click();
  Run(0.6f);  // the question closes, then the restore runs and says how it went
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), "Done! 5 outfits are back.");
  CloseNotice();
  PreferenceStore disk(prefsFile);  // read as the next start would
  for (int s : slots) {
    SCOPED_TRACE("slot " + std::to_string(s));
    const auto r = DecodeSaveText(disk.GetString(SaveLoadController::SlotKey(s), "empty"), kLimit);
    ASSERT_TRUE(r);
    EXPECT_EQ(Differences(*r, Outfit(s)), std::vector<std::string>());
    EXPECT_EQ(sl->sSaveData[static_cast<size_t>(s)], EncodeSaveText(Outfit(s))) << "the slots are read again";
  }
}

TEST_F(BackupWindow, TheSaveWindowShowsWhatCameBack) {
  Store(1, Outfit(1));
  OpenSettings();
  BackUp();
  StoreText(1, "empty");
  prefs().Save();
  RestoreNewest("ButtonFill");
  CloseNotice();
  settings->OnClickClose();
  Run(0.6f);
  Singleton::instance->SetCurrentData(0);
  OpenWindow();
  ASSERT_TRUE(Shown(sl->GO_DataShirt[1])) << "slot 2's miniature wears its shirt again";
  EXPECT_EQ(sl->GO_DataShirt[1]->GetComponent<Image>()->sprite->name, *Outfit(1).sShirt);
}

TEST_F(BackupWindow, TheListGoesNewestFirstFivePerPage) {
  Store(0, Outfit(0));
  OpenSettings();
  const fs::path made = BackUp();
  std::tm t{};
  for (int day = 1; day <= 6; ++day) {  // older backups of six days in December 2026
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = day, t.tm_hour = 9, t.tm_min = 30;
    char name[64];
    std::strftime(name, sizeof name, "%Y-%m-%d %H.%M.%S.lumeodiru", &t);
    fs::copy_file(made, bc->sFolder / name);
  }
  TapSettings("ButtonRestore");
  ASSERT_TRUE(BackupsShown());
  EXPECT_EQ(bc->Txt_Page->text(), "1 / 2");
  EXPECT_EQ(bc->Txt_RowCount[0]->text(), "1");
  EXPECT_FALSE(Shown(bc->GO_ButtonBefore));
  TapBackups("ButtonNext");
  EXPECT_EQ(bc->Txt_Page->text(), "2 / 2");
  EXPECT_EQ(bc->Txt_RowDate[1]->text(), "12/01/2026") << "the oldest last";
  EXPECT_EQ(bc->Txt_RowTime[1]->text(), "09:30");
  EXPECT_FALSE(Shown(bc->GO_Row[2]));
  EXPECT_FALSE(Shown(bc->GO_ButtonNext));
  TapBackups("ButtonBefore");
  EXPECT_EQ(bc->Txt_Page->text(), "1 / 2");
  // The mouse wheel over the list turns the pages too.
  auto wheel = [&](float steps) {
    backend.InputAt(0).wheel = steps;
    backend.InputAt(0).wheelPosition = bc->GO_Row[3]->WorldPosition();
    Step(2);
  };
  wheel(-1);
  EXPECT_EQ(bc->Txt_Page->text(), "2 / 2");
  wheel(-1);
  EXPECT_EQ(bc->Txt_Page->text(), "2 / 2");
  wheel(1);
  EXPECT_EQ(bc->Txt_Page->text(), "1 / 2");
}

TEST_F(BackupWindow, NoBackupYetSaysWhereTheyWouldBe) {
  OpenSettings();
  TapSettings("ButtonRestore");
  EXPECT_FALSE(BackupsShown());
  ASSERT_TRUE(PopupShown());
  EXPECT_NE(PopupText().find("LumeoDiru"), std::string::npos);
}

// Every backup that cannot be used is reported in the child's language and changes nothing.
TEST_F(BackupWindow, ADamagedOrForeignBackupIsReportedAndNothingChanges) {
  Singleton::instance->SetLanguage(kGerman);
  for (int s = 0; s < 40; ++s) Store(s, Outfit(s));
  OpenSettings();
  const fs::path good = BackUp();
  for (int s = 0; s < 40; ++s) StoreText(s, s % 2 ? "empty" : EncodeSaveText(Outfit(100 + s)));
  prefs().Save();
  const std::vector<std::string> before = sl->sSaveData;

  auto exec = [](const fs::path& f, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  };
  const fs::path kept = dir.path() / "good.lumeodiru";
  fs::copy_file(good, kept);
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* notice;
  } cases[] = {
      {"cut short", [&](const fs::path& f) { fs::copy_file(kept, f), fs::resize_file(f, fs::file_size(kept) / 3); },
       "info_backup_damaged"},
      {"a changed outfit",
       [&](const fs::path& f) { fs::copy_file(kept, f), exec(f, "UPDATE slots SET text = replace(text, 'A', 'B') WHERE slot = 6"); },
       "info_backup_damaged"},
      {"a wrong checksum",
       [&](const fs::path& f) { fs::copy_file(kept, f), exec(f, "UPDATE slots SET checksum = '0000000000000000' WHERE slot = 3"); },
       "info_backup_damaged"},
      {"another SQLite file", [&](const fs::path& f) { exec(f, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('x')"); },
       "info_backup_foreign"},
      {"not SQLite at all", [](const fs::path& f) { std::ofstream(f) << "just some words"; }, "info_backup_foreign"},
      {"a newer game's", [&](const fs::path& f) { fs::copy_file(kept, f), exec(f, "UPDATE meta SET value = '9' WHERE key = 'version'"); },
       "info_backup_newer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(bc->sFolder);
    fs::create_directories(bc->sFolder);
    c.make(bc->sFolder / "2026-12-26 10.00.00.lumeodiru");
    TapSettings("ButtonRestore");
    ASSERT_TRUE(BackupsShown());
    TapBackups("Row0");
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(), GameTexts().Get(c.notice, kGerman));
    CloseNotice();
    EXPECT_FALSE(bc->GO_Question->activeSelf()) << "nothing to ask about";
    EXPECT_EQ(sl->sSaveData, before);
    bc->OnClickClose();
    Run(0.6f);
  }
  PreferenceStore disk(prefsFile);
  for (int s = 0; s < 40; ++s)
    EXPECT_EQ(disk.GetString(SaveLoadController::SlotKey(s), "empty"), before[static_cast<size_t>(s)]) << s;
}

}  // namespace
}  // namespace ld::testing
