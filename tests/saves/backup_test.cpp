// Backups of the saved outfits: a round trip through a real file brings every slot and setting
// back (into free slots only, or over the slots it holds), and a cut, changed or foreign file is
// reported and changes nothing.
#include "saves/backup.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "engine/prefs/preference_store.h"
#include "saves/save_text.h"
#include "support/engine_fixture.h"

namespace ld::testing {
namespace {

// Slot numbers run from 0 to 2996, so 2996 in the tests below is the last one a backup can hold.
constexpr int kSlots = 2997;

// Slot 7 is stored under "SaveData7"; there is no zero padding.
std::string Key(int slot) { return "SaveData" + std::to_string(slot); }

// A readable slot text: a record with a few fields set.
std::string SlotText(int n) {
  // Different n must give different texts, or the tests could not tell which outfit is in a slot.
  // The shirt repeats every ten and the background every seven, so iShirtX carries n itself: 3 and
  // 33 both wear "H0030" but differ in iShirtX.
  SaveData d;
  d.InitItems(300);
  d.sShirt = "H00" + std::to_string(n % 10) + "0";
  d.iShirtX = n;
  d.iCountPet = 1;
  d.sPet[0] = "U0010";
  d.iBackgroundIndex = n % 7;
  return EncodeSaveText(d);
}

// Handed to backup::Read as its test of whether a slot's text can be used. The 300 matches the
// InitItems(300) in SlotText.
bool Readable(const std::string& text) { return DecodeSaveText(text, 300).has_value(); }

class Backup : public ::testing::Test {
 protected:
  Backup() : prefs(dir.path() / "prefs.sqlite3") {}
  // tm counts years from 1900 and months from 0, so this is 26 December 2026, 14:05. The second is
  // a parameter so that a test can make two backups with different names or with the same one.
  std::tm Now(int second = 5) {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 26;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = second;
    return t;
  }
  std::filesystem::path Folder() { return dir.path() / "Documents" / "LumeoDiru" / "Backups"; }
  // Collect takes the values from the store as it is now, including those set but not yet saved.
  // After a failed write the caller gets an empty path and the test is already marked as failed.
  std::filesystem::path WriteOne() {
    auto file = backup::Write(Folder(), backup::Collect(prefs, kSlots), Now());
    EXPECT_TRUE(file);
    return file.value_or("");
  }
  backup::ReadResult ReadBack(const std::filesystem::path& f) { return backup::Read(f, Readable); }
  // Opening a path that does not exist creates a new database there, so this both edits copies of
  // a backup and builds foreign files from nothing.
  void Exec(const std::filesystem::path& f, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  // Must stay declared before prefs: members are built in this order, and the store's path comes
  // from dir.
  TempDir dir;
  PreferenceStore prefs;
};

TEST_F(Backup, SaveBackUpWipeRestoreGivesEveryFieldBack) {
  for (int slot : {0, 1, 500, 2996}) prefs.SetString(Key(slot), SlotText(slot));
  prefs.SetFloat("MusicVolume", 0.25f);
  prefs.SetInt("Language", 10);
  prefs.SetString("SurpriseLocks", "1000000000000000000000001");
  prefs.Save();
  const auto file = WriteOne();
  EXPECT_EQ(file.filename(), "2026-12-26 14.05.05.lumeodiru");
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));

  // The empty state is saved too, so what is found in the file later can only come from the
  // restore.
  prefs.DeleteAll();
  prefs.Save();
  const auto read = ReadBack(file);
  ASSERT_TRUE(read.content);
  const auto plan = backup::PlanRestore(prefs, *read.content, backup::Mode::FillFreeSlots);
  EXPECT_EQ(plan.added, 4);
  EXPECT_EQ(plan.replaced + plan.skipped, 0);
  ASSERT_TRUE(backup::Restore(prefs, *read.content, backup::Mode::FillFreeSlots));

  // A second store on the same file sees only what reached the disk. No Save is called after
  // Restore, so Restore has to write by itself.
  PreferenceStore reopened(dir.path() / "prefs.sqlite3");
  for (int slot : {0, 1, 500, 2996}) {
    ASSERT_EQ(reopened.GetString(Key(slot)), SlotText(slot));
    EXPECT_EQ(*DecodeSaveText(reopened.GetString(Key(slot)), 300), *DecodeSaveText(SlotText(slot), 300));
  }
  // A slot that was free when the backup was made gets no key from the restore.
  EXPECT_FALSE(reopened.HasKey(Key(2)));
  EXPECT_FLOAT_EQ(reopened.GetFloat("MusicVolume"), 0.25f);
  EXPECT_EQ(reopened.GetInt("Language"), 10);
  EXPECT_EQ(reopened.GetString("SurpriseLocks"), "1000000000000000000000001");
}

TEST_F(Backup, FillingFreeSlotsKeepsTheUsedOnesAndReplacingOverwritesThem) {
  prefs.SetString(Key(3), SlotText(3));
  prefs.SetString(Key(4), SlotText(4));
  const auto read = ReadBack(WriteOne());
  ASSERT_TRUE(read.content);
  prefs.SetString(Key(3), SlotText(33));  // changed since the backup
  prefs.SetString(Key(4), "empty");       // freed since

  // Both plans are made before any restore, because filling would put an outfit back into slot 4.
  // Slot 4 is free and counts as added, slot 3 is in use and is skipped; with ReplaceSlots slot 3
  // counts as replaced instead.
  auto plan = backup::PlanRestore(prefs, *read.content, backup::Mode::FillFreeSlots);
  EXPECT_EQ(plan.added, 1);
  EXPECT_EQ(plan.skipped, 1);
  plan = backup::PlanRestore(prefs, *read.content, backup::Mode::ReplaceSlots);
  EXPECT_EQ(plan.added, 1);
  EXPECT_EQ(plan.replaced, 1);

  backup::Restore(prefs, *read.content, backup::Mode::FillFreeSlots);
  EXPECT_EQ(prefs.GetString(Key(3)), SlotText(33));
  EXPECT_EQ(prefs.GetString(Key(4)), SlotText(4));
  backup::Restore(prefs, *read.content, backup::Mode::ReplaceSlots);
  EXPECT_EQ(prefs.GetString(Key(3)), SlotText(3));
}

TEST_F(Backup, ADamagedOrForeignFileIsReportedAndNothingOfItIsUsed) {
  prefs.SetString(Key(0), SlotText(0));
  // The slots edited below must exist: an UPDATE that matches no row still succeeds and would
  // leave the copy a good backup.
  for (int i = 1; i < 60; ++i) prefs.SetString(Key(i), SlotText(i));
  const auto good = WriteOne();
  const auto size = std::filesystem::file_size(good);
  auto copy = [&](const char* name) {
    auto f = dir.path() / name;
    std::filesystem::copy_file(good, f);
    return f;
  };

  const auto cut = copy("cut.lumeodiru");
  std::filesystem::resize_file(cut, size / 2);
  const auto changed = copy("changed.lumeodiru");
  // The text changes while the checksum stored beside it stays, so the two no longer agree.
  Exec(changed, "UPDATE slots SET text = replace(text, 'A', 'B') WHERE slot = 7");
  const auto wrong_sum = copy("sum.lumeodiru");
  Exec(wrong_sum, "UPDATE settings SET value = '0.5'; UPDATE slots SET checksum = '0000000000000000' WHERE slot = 3");
  const auto unreadable = copy("unreadable.lumeodiru");
  Exec(unreadable, "UPDATE slots SET text = 'not a record', checksum = '' WHERE slot = 1");
  const auto foreign = dir.path() / "foreign.lumeodiru";
  Exec(foreign, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('hello')");
  const auto other_backup = dir.path() / "other.lumeodiru";
  // A meta table alone does not make a backup; its format value has to match as well.
  Exec(other_backup, "CREATE TABLE meta(key TEXT, value TEXT); INSERT INTO meta VALUES('format', 'some-other-game')");
  const auto newer = copy("newer.lumeodiru");
  Exec(newer, "UPDATE meta SET value = '99' WHERE key = 'version'");
  const auto text = dir.path() / "text.lumeodiru";
  // The temporary stream is closed at the end of this statement, so the words are in the file
  // before it is read.
  std::ofstream(text) << "just some words, no database";

  const struct {
    std::filesystem::path file;
    backup::ReadError error;
  } cases[] = {{cut, backup::ReadError::Damaged},
               {changed, backup::ReadError::Damaged},
               {wrong_sum, backup::ReadError::Damaged},
               {unreadable, backup::ReadError::Damaged},
               {foreign, backup::ReadError::NotABackup},
               {other_backup, backup::ReadError::NotABackup},
               {newer, backup::ReadError::NewerVersion},
               {text, backup::ReadError::NotABackup},
               {dir.path() / "gone.lumeodiru", backup::ReadError::Missing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    const auto r = ReadBack(c.file);
    EXPECT_FALSE(r.content);
    EXPECT_EQ(r.error, c.error);
  }
  EXPECT_TRUE(ReadBack(good).content) << "the copies did not touch the original";
}

TEST_F(Backup, BackupsAreListedNewestFirstAndNeverOverwritten) {
  prefs.SetString(Key(0), SlotText(0));
  const auto c = backup::Collect(prefs, kSlots);
  const auto a = backup::Write(Folder(), c, Now(1));
  const auto b = backup::Write(Folder(), c, Now(9));
  // Same second as b, hence the same wanted name: the write must still succeed, under another
  // name.
  const auto again = backup::Write(Folder(), c, Now(9));
  ASSERT_TRUE(a && b && again);
  EXPECT_NE(*again, *b);
  std::ofstream(Folder() / "notes.txt") << "x";
  const auto list = backup::List(Folder());
  ASSERT_EQ(list.size(), 3u);
  // Only the oldest place is checked, since b and again carry the same time. The size of 3 also
  // shows that notes.txt is left out.
  EXPECT_EQ(list.back(), *a);
}

// The connection SQLite opened last in this process, to make a store's file full.
sqlite3* g_lastConnection = nullptr;
// SQLite calls this for each connection it opens once it is registered; SQLITE_OK lets the opening
// go on.
int RememberLastConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
  g_lastConnection = db;
  return SQLITE_OK;
}

TEST_F(Backup, ARestoreTheDiskRefusesLeavesNothingOfItInTheStore) {
  for (int slot = 0; slot < 40; ++slot) prefs.SetString(Key(slot), SlotText(slot));
  prefs.SetFloat("MusicVolume", 0.25f);
  ASSERT_TRUE(prefs.Save());
  const auto read = ReadBack(WriteOne());
  ASSERT_TRUE(read.content);

  // Registered after the backup is read and just before the store opens, so the connection
  // remembered is the store's own.
  ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)()>(&RememberLastConnection)), SQLITE_OK);
  PreferenceStore store(dir.path() / "small.sqlite3");
  sqlite3* db = g_lastConnection;
  ASSERT_NE(db, nullptr);
  store.SetString(Key(3), SlotText(333));
  store.SetFloat("MusicVolume", 0.75f);
  ASSERT_TRUE(store.Save());
  // The file may not grow: the restore's 39 new outfits find the disk full.
  sqlite3_stmt* s = nullptr;
  // The page limit belongs to a connection and is not kept in the file, so it has to be set on the
  // store's connection. Setting it to the present page count leaves no room for new pages.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  const std::string full = "PRAGMA max_page_count = " + std::to_string(sqlite3_column_int(s, 0));
  sqlite3_finalize(s);
  ASSERT_EQ(sqlite3_exec(db, full.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

  EXPECT_FALSE(backup::Restore(store, *read.content, backup::Mode::ReplaceSlots));
  // Slot 3 and the volume are in the backup with other values, 3 and 0.25, so a restore undone
  // only in part would show here.
  EXPECT_EQ(store.GetString(Key(3)), SlotText(333));
  EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume"), 0.75f);
  for (int slot : {0, 1, 39}) EXPECT_FALSE(store.HasKey(Key(slot))) << slot;
  sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&RememberLastConnection));
}

TEST(BackupFolder, FollowsTheDocumentsFolderOfTheDesktop) {
  TempDir dir;
  const char* old_home = std::getenv("HOME");
  // Copied before setenv, which may make the pointer from getenv invalid.
  const std::string keep_home = old_home ? old_home : "";
  setenv("HOME", dir.path().c_str(), 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
  // With neither the variable nor user-dirs.dirs present, the folder falls back to Documents under
  // HOME.
  EXPECT_EQ(backup::Folder(), dir.path() / "Documents" / "LumeoDiru" / "Backups");
  std::filesystem::create_directories(dir.path() / "config");
  std::ofstream(dir.path() / "config" / "user-dirs.dirs") << "# made by xdg-user-dirs\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  // The comment line in the file is passed over and $HOME is replaced by the temporary home.
  EXPECT_EQ(backup::Folder(), dir.path() / "Dokumente" / "LumeoDiru" / "Backups");
  // user-dirs.dirs is still there, so this shows that the environment variable wins over it.
  setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
  EXPECT_EQ(backup::Folder(), std::filesystem::path("/srv/docs/LumeoDiru/Backups"));
  unsetenv("XDG_DOCUMENTS_DIR");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", keep_home.c_str(), 1);
}

}  // namespace
}  // namespace ld::testing
