// The preference store: typed values, what reaches the disk and when, damaged files and failed saves.
#include "engine/prefs/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace ld {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A fresh folder under /tmp per test, removed afterwards (permissions restored first).
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/ld-prefs-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    path_ = made ? made : "/tmp";
  }
  // Everything here uses the error_code overloads, because an exception leaving a destructor
  // during a failing test would end the whole test program.
  ~TempDir() {
    std::error_code ec;
    // The iterator enters a directory on the increment that follows it, so a folder gets its owner
    // permissions back just before the walk tries to open it. The read-only folder test could
    // leave such a folder behind if it stops early.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Keeps every line the store logs while it lives.
class LogCapture {
 public:
  // The sink holds a pointer to this object, so the object must stay where it was built, and the
  // destructor takes the sink out before lines_ is destroyed. Lines with another prefix are
  // dropped, which lets the tests count log lines exactly.
  LogCapture() {
    log::SetEcho(false);
    id_ = log::AddSink([this](const log::Line& line) {
      if (line.prefix == "prefs") lines_.push_back(line.text);
    });
  }
  ~LogCapture() { log::RemoveSink(id_); }
  const std::vector<std::string>& lines() const { return lines_; }
  // Each line gets its own newline, so an empty result means that nothing was logged; even one
  // blank line would give "\n".
  std::string all() const {
    std::string out;
    for (const auto& l : lines_) out += l + "\n";
    return out;
  }

 private:
  int id_;
  std::vector<std::string> lines_;
};

// Reads raw bytes through the stream buffer, with no whitespace skipped and NULs kept. A file that
// cannot be opened gives an empty string, which is why the damage tests check that the original is
// not empty before comparing with it.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before a
// store opens it, and an empty view still creates a file of length zero.
void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Plain SQLite access to the file, to see what is really on disk behind the store's back.
class RawDb {
 public:
  // sqlite3_open makes a new database when there is no file, so tests can also build a file from
  // nothing with this class. The tests that do so let the object go out of scope before they open
  // a store.
  explicit RawDb(const fs::path& p) { EXPECT_EQ(sqlite3_open(p.c_str(), &db_), SQLITE_OK); }
  ~RawDb() { sqlite3_close(db_); }
  // Runs several statements separated by semicolons in order and stops at the first that fails. It
  // returns the SQLite result code, so the caller decides whether a failure matters.
  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  // The first column of the first row, or nullopt when there is no row.
  std::optional<std::string> One(const std::string& sql, std::string_view bind = {}) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    // The length is passed because a string_view need not end in a NUL. An empty view counts as
    // "no parameter", so this helper cannot look up the empty key.
    if (!bind.empty()) sqlite3_bind_text(s, 1, bind.data(), static_cast<int>(bind.size()), SQLITE_TRANSIENT);
    std::optional<std::string> out;
    if (sqlite3_step(s) == SQLITE_ROW) {
      // The text is fetched before its length, since sqlite3_column_text may convert the value and
      // sqlite3_column_bytes then measures the converted form: an integer 1 comes back as "1" with
      // length 1. A row holding SQL NULL gives "NULL", which keeps it apart from nullopt for no
      // row.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      out = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 0))) : "NULL";
    }
    // An unfinished statement would keep its read lock on the file and make sqlite3_close refuse
    // to close the connection.
    sqlite3_finalize(s);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// gtest builds a new fixture for each test, so no test sees another's file or log lines. Stores
// live in the test bodies and are gone before the members here are destroyed, so the folder is
// removed with no store open in it.
class PrefsTest : public ::testing::Test {
 protected:
  // Gives just the path; the file appears when a store or a RawDb creates it.
  fs::path file() const { return dir.path() / "prefs.sqlite3"; }
  TempDir dir;
  LogCapture logs;
};

// ---------------------------------------------------------------------------------------------
// Types

TEST_F(PrefsTest, AbsentKeysGiveTheCallersDefault) {
  PreferenceStore store(file());
  EXPECT_EQ(store.GetInt("volume"), 0);
  EXPECT_EQ(store.GetInt("volume", 7), 7);
  EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(store.GetString("volume", "none"), "none");
  EXPECT_EQ(store.GetString("volume"), "");
  EXPECT_TRUE(store.GetBool("volume", true));
  EXPECT_FALSE(store.HasKey("volume"));
  // Asking for a missing key must not add it with the default, or this would report a change.
  EXPECT_FALSE(store.HasUnsavedChanges());
}

// A key read with another type's getter gives that getter's default, whether the value was just
// set or came back from the file.
TEST_F(PrefsTest, AKeyOnlyAnswersToItsOwnType) {
  enum Type { kInt, kFloat, kString, kBool };
  auto set = [](PreferenceStore& s, Type t) {
    switch (t) {
      case kInt: s.SetInt("k", 3); break;
      case kFloat: s.SetFloat("k", 2.5f); break;
      case kString: s.SetString("k", "4"); break;
      case kBool: s.SetBool("k", true); break;
    }
  };
  auto check = [](const PreferenceStore& s, Type t) {
    // The defaults differ from the values that set() uses, so a wrong answer cannot pass by luck.
    // The string "4" could be parsed as a number and the int 3 could widen to a float, so a getter
    // that converts between types would show up here.
    EXPECT_EQ(s.GetInt("k", -1), t == kInt ? 3 : -1);
    EXPECT_EQ(s.GetFloat("k", -1), t == kFloat ? 2.5f : -1);
    EXPECT_EQ(s.GetString("k", "def"), t == kString ? "4" : "def");
    EXPECT_EQ(s.GetBool("k", false), t == kBool);
    EXPECT_TRUE(s.HasKey("k"));
  };
  // Sixteen ordered pairs, including a type followed by itself. The first value must leave no
  // trace once the second is set, neither in memory nor in the row.
  for (Type first : {kInt, kFloat, kString, kBool}) {
    for (Type second : {kInt, kFloat, kString, kBool}) {
      SCOPED_TRACE(::testing::Message() << "first " << first << ", then " << second);
      std::error_code ec;
      // The stores of the previous pair were destroyed at the end of the loop body, so no
      // connection is open on the file that is removed here.
      fs::remove(file(), ec);
      {
        PreferenceStore store(file());
        set(store, first);
        set(store, second);
        check(store, second);
        ASSERT_TRUE(store.Save());
      }
      PreferenceStore reopened(file());
      check(reopened, second);
    }
  }
}

TEST_F(PrefsTest, ValuesSurviveSaveAndReopenExactly) {
  const std::string outfit(22 * 1024, 'Q');
  // The explicit length of 5 matters: without it the string would end at the NUL and hold just
  // "a".
  const std::string odd_bytes("a\0b\xff\xfe", 5);  // embedded NUL and bytes that are not UTF-8
  {
    PreferenceStore store(file());
    store.SetInt("int.min", INT_MIN);
    store.SetInt("int.max", INT_MAX);
    // One third has no exact binary form, but a float widened to SQLite's 8-byte real and narrowed
    // again is the same float, so the comparison after reopening can be exact.
    store.SetFloat("float.third", 1.0f / 3.0f);
    store.SetFloat("float.neg_zero", -0.0f);
    store.SetFloat("float.inf", INFINITY);
    store.SetFloat("float.nan", NAN);
    store.SetString("outfit", outfit);
    store.SetString("empty", "");
    store.SetString("odd", odd_bytes);
    store.SetBool("yes", true);
    store.SetBool("no", false);
    // This key would break or change the statement if the store pasted keys into its SQL text.
    store.SetString("it's'); DROP TABLE prefs; --", "quoted");
    store.SetInt("", 11);
    store.SetString("küche ☂", "ünïcode");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  PreferenceStore store(file());
  EXPECT_EQ(store.GetInt("int.min"), INT_MIN);
  EXPECT_EQ(store.GetInt("int.max"), INT_MAX);
  EXPECT_EQ(store.GetFloat("float.third"), 1.0f / 3.0f);
  // -0.0 == 0.0 is true, so only the sign bit tells them apart. The default of 1 has a clear sign
  // bit, so a missing key fails as well.
  EXPECT_TRUE(std::signbit(store.GetFloat("float.neg_zero", 1)));
  EXPECT_EQ(store.GetFloat("float.inf"), INFINITY);
  // NaN is not equal to itself, hence isnan. SQLite turns a bound NaN into NULL, and NULL reads
  // back as 0, so a plain bind and read would fail here.
  EXPECT_TRUE(std::isnan(store.GetFloat("float.nan")));
  EXPECT_EQ(store.GetString("outfit"), outfit);
  EXPECT_TRUE(store.HasKey("empty"));
  // The "def" default separates a stored empty string from an absent key; an empty default would
  // give the same answer for both.
  EXPECT_EQ(store.GetString("empty", "def"), "");
  EXPECT_EQ(store.GetString("odd"), odd_bytes);
  EXPECT_TRUE(store.GetBool("yes"));
  EXPECT_FALSE(store.GetBool("no", true));
  EXPECT_EQ(store.GetString("it's'); DROP TABLE prefs; --"), "quoted");
  EXPECT_EQ(store.GetInt("", -1), 11);
  EXPECT_EQ(store.GetString("küche ☂"), "ünïcode");
  EXPECT_FALSE(store.HasUnsavedChanges());
}

// A wardrobe big enough to be loaded the way the game's real one is, then edited and saved again.
TEST_F(PrefsTest, AFullWardrobeSurvivesReopenEditAndSave) {
  // 120 values of a little over 20 KB make about 2.4 MB. The number in front of each value makes
  // it unique, so values handed to the wrong key are noticed.
  constexpr int kOutfits = 120;
  auto outfit = [](int i, char c) { return std::to_string(i) + std::string(20 * 1024, c); };
  {
    PreferenceStore store(file());
    for (int i = 0; i < kOutfits; ++i) store.SetString("outfit." + std::to_string(i), outfit(i, 'a'));
    store.SetString("small", "tiny");
    ASSERT_TRUE(store.Save());
  }
  {
    PreferenceStore store(file());
    for (int i = 0; i < kOutfits; ++i) ASSERT_EQ(store.GetString("outfit." + std::to_string(i)), outfit(i, 'a'));
    EXPECT_EQ(store.GetString("small"), "tiny");
    // Setting a loaded value to what it already is must compare equal to the content from disk and
    // leave the store unchanged. This has to come before the real edits below, which do mark it as
    // changed.
    store.SetString("outfit.3", outfit(3, 'a'));
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetString("outfit.1", outfit(1, 'b'));
    // Covers a long string replaced by a value of another type, next to a plain overwrite and a
    // delete in the same save.
    store.SetInt("outfit.2", 2);
    store.DeleteKey("outfit.4");
    EXPECT_EQ(store.GetString("outfit.1"), outfit(1, 'b'));
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore store(file());
  EXPECT_EQ(store.GetString("outfit.0"), outfit(0, 'a'));
  EXPECT_EQ(store.GetString("outfit.1"), outfit(1, 'b'));
  EXPECT_EQ(store.GetInt("outfit.2"), 2);
  EXPECT_FALSE(store.HasKey("outfit.4"));
  store.DeleteAll();
  EXPECT_EQ(store.GetString("outfit.0", "gone"), "gone");
  // Setting a key after DeleteAll and before Save must survive that save, while outfit.5, not set
  // again, must be gone from the file.
  store.SetString("outfit.0", outfit(0, 'c'));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file()).GetString("outfit.0"), outfit(0, 'c'));
  EXPECT_FALSE(PreferenceStore(file()).HasKey("outfit.5"));
}

// Other tools (and later versions of the game) read the table directly.
TEST_F(PrefsTest, RowsUseTheTypeNamesAndNativeStorageClasses) {
  {
    PreferenceStore store(file());
    store.SetInt("i", 1);
    store.SetFloat("f", 1.5f);
    store.SetString("s", "x");
    store.SetBool("b", true);
    ASSERT_TRUE(store.Save());
  }
  // The store above is closed by now, so this connection reads what the save left in the file.
  RawDb raw(file());
  const struct {
    const char* key;
    const char* type;
    const char* storage;
  } cases[] = {{"i", "int", "integer"}, {"f", "float", "real"}, {"s", "string", "text"}, {"b", "bool", "integer"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(raw.One("SELECT type FROM prefs WHERE key = ?1", c.key), c.type);
    EXPECT_EQ(raw.One("SELECT typeof(value) FROM prefs WHERE key = ?1", c.key), c.storage);
  }
  EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'b'"), "1");
}

// Rows another program wrote with a type name that does not fit the value are skipped, not guessed.
TEST_F(PrefsTest, RowsWhoseTypeDoesNotFitTheirValueAreIgnored) {
  {
    RawDb raw(file());
    // The value column has no declared type, so SQLite keeps each value in the class it was
    // inserted with. 5000000000 is above INT_MAX (2147483647) and would be cut if it were read as
    // an int; the other three have text for an int, an unknown type name and a fraction for a
    // bool.
    ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                       "INSERT INTO prefs VALUES('good', 'int', 5), ('text_int', 'int', 'five'),"
                       "('big_int', 'int', 5000000000), ('colour', 'vec3', 1), ('real_bool', 'bool', 0.5);"),
              SQLITE_OK);
  }
  PreferenceStore store(file());
  EXPECT_EQ(store.GetInt("good"), 5);
  for (const char* key : {"text_int", "big_int", "colour", "real_bool"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
  }
  // Four of the five rows are bad, and the count in the log must say so.
  EXPECT_THAT(logs.all(), HasSubstr("ignored 4 entries"));
}

// A table another program made without rowids still loads, long strings included.
TEST_F(PrefsTest, ATableWithoutRowidsLoadsToo) {
  const std::string outfit(30000, 'q');
  {
    RawDb raw(file());
    // A table like this has no rowid column, so a loader that finds rows or long values by rowid
    // alone would fail on it.
    ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value) WITHOUT ROWID;"
                       "INSERT INTO prefs VALUES('volume', 'int', 4), ('outfit.0', 'string', '" + outfit + "');"),
              SQLITE_OK);
  }
  PreferenceStore store(file());
  EXPECT_EQ(store.GetInt("volume"), 4);
  EXPECT_EQ(store.GetString("outfit.0"), outfit);
}

// ---------------------------------------------------------------------------------------------
// What reaches the disk, and when

TEST_F(PrefsTest, ChangesReachTheFileOnlyWhenSaved) {
  PreferenceStore store(file());
  store.SetInt("volume", 4);
  store.SetString("outfit.1", "abc");
  EXPECT_TRUE(store.HasUnsavedChanges());
  // The temporary store opens the file by itself while the first one is still open, so it sees
  // what is on disk and not the first store's memory. The other tests here use the same trick.
  EXPECT_FALSE(PreferenceStore(file()).HasKey("volume"));

  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(PreferenceStore(file()).GetInt("volume"), 4);

  store.SetInt("volume", 9);
  EXPECT_EQ(PreferenceStore(file()).GetInt("volume"), 4);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file()).GetInt("volume"), 9);
}

TEST_F(PrefsTest, ReadingOrResettingTheSameValueIsNotAChange) {
  PreferenceStore store(file());
  store.SetInt("volume", 4);
  store.SetString("name", "Mia");
  ASSERT_TRUE(store.Save());
  // These calls cover the three ways to touch a key without changing it: reading a present one,
  // reading or testing for a key, and setting an equal value.
  store.GetInt("volume");
  store.GetString("missing", "x");
  store.HasKey("name");
  store.SetInt("volume", 4);
  store.SetString("name", "Mia");
  EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST_F(PrefsTest, DeletesReachTheFileOnlyWhenSaved) {
  PreferenceStore store(file());
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetInt("c", 3);
  ASSERT_TRUE(store.Save());

  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_TRUE(PreferenceStore(file()).HasKey("a"));
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(PreferenceStore(file()).HasKey("a"));
  EXPECT_TRUE(PreferenceStore(file()).HasKey("b"));

  // Nothing was removed, so there is nothing to save; the store must not record a delete for a key
  // it does not hold.
  store.DeleteKey("never-there");
  EXPECT_FALSE(store.HasUnsavedChanges());

  // After DeleteAll, only what is set afterwards survives the save.
  store.DeleteAll();
  store.SetInt("d", 4);
  EXPECT_FALSE(store.HasKey("b"));
  // DeleteAll has emptied the first store's memory, but the row stays on disk until Save.
  EXPECT_TRUE(PreferenceStore(file()).HasKey("b"));
  ASSERT_TRUE(store.Save());
  PreferenceStore reopened(file());
  EXPECT_FALSE(reopened.HasKey("b"));
  EXPECT_FALSE(reopened.HasKey("c"));
  EXPECT_EQ(reopened.GetInt("d"), 4);
}

TEST_F(PrefsTest, DeletingThenSettingAgainKeepsTheNewValue) {
  PreferenceStore store(file());
  store.SetString("outfit", "old");
  ASSERT_TRUE(store.Save());
  store.DeleteKey("outfit");
  // The delete and the new value are pending for the same key in one save. If the delete were
  // applied last, the key would be missing afterwards.
  store.SetInt("outfit", 5);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file()).GetInt("outfit"), 5);
}

// A save writes the changed keys and leaves every other row as it is on disk.
TEST_F(PrefsTest, SaveWritesOnlyTheChangedKeys) {
  PreferenceStore store(file());
  store.SetString("outfit.1", "one");
  store.SetString("outfit.2", "two");
  ASSERT_TRUE(store.Save());
  {
    RawDb raw(file());
    // The store still has "two" in memory for this key. A save that rewrote everything would put
    // it back over the text written here.
    ASSERT_EQ(raw.Exec("UPDATE prefs SET value = 'changed elsewhere' WHERE key = 'outfit.2'"), SQLITE_OK);
  }
  store.SetString("outfit.1", "uno");
  ASSERT_TRUE(store.Save());
  RawDb raw(file());
  EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'outfit.1'"), "uno");
  EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'outfit.2'"), "changed elsewhere");
}

// ---------------------------------------------------------------------------------------------
// Damaged files

struct DamagedFile {
  // Used as the last part of the test's name, so it must hold only letters, digits or underscores
  // and be unique in the list.
  const char* name;
  void (*make)(const fs::path& file);
};

void MakeGarbage(const fs::path& file) {
  std::string bytes;
  // A fixed formula, so a failure repeats with the same bytes. The first byte is 13, not the 'S'
  // that opens every SQLite file, so the header is already wrong.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919 + 13) & 0xff);
  WriteBytes(file, bytes);
}

// A real store file with enough rows to span many pages, cut in half.
void MakeTruncated(const fs::path& file) {
  {
    PreferenceStore store(file);
    for (int i = 0; i < 200; ++i) store.SetString("outfit." + std::to_string(i), std::string(3000, 'a' + i % 26));
    store.SetInt("volume", 3);
    ASSERT_TRUE(store.Save());
  }
  // The inner block has closed the store first, so the cut falls on a finished file that no
  // connection is using.
  fs::resize_file(file, fs::file_size(file) / 2);
}

void MakeForeignDatabase(const fs::path& file) {
  // SQLite opens this file without complaint; the sign that it is not the store's is the missing
  // prefs table. The name 'volume' is there to show if its 3 were taken for a preference.
  RawDb raw(file);
  ASSERT_EQ(raw.Exec("CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('volume', 3);"),
            SQLITE_OK);
}

void MakeWrongColumns(const fs::path& file) {
  // Here the table has the right name but not the columns the store reads, so checking for the
  // table's existence is not enough.
  RawDb raw(file);
  ASSERT_EQ(raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('volume', 3);"), SQLITE_OK);
}

// A store of long outfits whose pages after the first two (the long values spill into them)
// point nowhere: the damage shows only when the values themselves are read.
void MakeBrokenValuePages(const fs::path& file) {
  {
    PreferenceStore store(file);
    for (int i = 0; i < 12; ++i) store.SetString("outfit." + std::to_string(i), std::string(22 * 1024, 'a' + i % 26));
    store.SetInt("volume", 3);
    ASSERT_TRUE(store.Save());
  }
  std::string bytes = ReadBytes(file);
  // An SQLite file keeps its page size in bytes 16 and 17, high byte first: 0x10 0x00 gives 4096.
  // The casts stop a byte of 0x80 or more from turning negative before the shift.
  const size_t page = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  ASSERT_GT(bytes.size(), 8 * page);
  // A page that carries on a long value begins with the 4-byte number of the next such page, so
  // four 0xff bytes make that link lead outside the file. The bound skips a last piece shorter
  // than four bytes.
  for (size_t at = 2 * page; at + 4 <= bytes.size(); at += page)
    for (size_t k = 0; k < 4; ++k) bytes[at + k] = '\xff';
  WriteBytes(file, bytes);
}

class DamagedFileTest : public PrefsTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, IsMovedAsideIntactAndTheStoreGoesOnInANewFile) {
  GetParam().make(file());
  // Taken before a store touches the file, because opening it moves it away.
  const std::string original = ReadBytes(file());
  ASSERT_FALSE(original.empty());

  {
    PreferenceStore store(file());
    EXPECT_FALSE(store.damagedCopy().empty());
    store.SetInt("volume", 5);
    EXPECT_TRUE(store.Save());
  }
  EXPECT_EQ(PreferenceStore(file()).GetInt("volume"), 5);

  // SQLite's side files (-wal, -shm) travel with the file they belong to.
  std::vector<fs::path> moved;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") == std::string::npos) continue;
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(prefs\.sqlite3\.corrupt-\d{14}(-wal|-shm)?)"))) << name;
    // regex_match must match the whole name, so this drops names ending in -wal or -shm and leaves
    // the main file. Counting the side files too would make the check for exactly one copy fail.
    if (std::regex_match(name, std::regex(R"(.*corrupt-\d{14})"))) moved.push_back(entry.path());
  }
  ASSERT_EQ(moved.size(), 1u) << logs.all();
  EXPECT_EQ(ReadBytes(moved[0]), original);
  EXPECT_EQ(PreferenceStore(file()).damagedCopy(), fs::path()) << "the new file is whole";
  ASSERT_FALSE(logs.lines().empty());
  EXPECT_THAT(logs.lines()[0], HasSubstr("damaged"));
  // The first log line must name the copy's path, so that a player can find the file again.
  EXPECT_THAT(logs.lines()[0], HasSubstr(moved[0].string()));
}

// The last argument names each case after its damage, giving tests such as
// Prefs/DamagedFileTest.IsMovedAsideIntactAndTheStoreGoesOnInANewFile/Garbage.
INSTANTIATE_TEST_SUITE_P(Prefs, DamagedFileTest,
                         ::testing::Values(DamagedFile{"Garbage", MakeGarbage}, DamagedFile{"Truncated", MakeTruncated},
                                           DamagedFile{"ForeignDatabase", MakeForeignDatabase},
                                           DamagedFile{"WrongColumns", MakeWrongColumns},
                                           DamagedFile{"BrokenValuePages", MakeBrokenValuePages}),
                         [](const ::testing::TestParamInfo<DamagedFile>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// What a damaged file still holds

class DamagedWardrobeTest : public PrefsTest {
 protected:
  // At about 20 KB each, the outfits make a file of about 6 MB, large enough for a cut or a broken
  // page to hit some of them and spare the rest.
  static constexpr int kOutfits = 300;
  static std::string Key(int i) { return "SaveData" + std::to_string(i); }
  // ~20 KB, different for every outfit, with a marker at its start (on the table's page) and one
  // after 10 KB (on the value's first page of its own) to find its pages by. Outfit 100 is twice
  // as long, so that its first page of its own leads on to a second one.
  static std::string Outfit(int i) {
    // Outfit 7 starts with "<start 7>", runs in capitals to 10240 bytes, then has "<middle 7>" and
    // small letters up to 20480 bytes. The closing bracket keeps a search for "<start 1>" from
    // stopping at "<start 10>".
    std::string v = "<start " + std::to_string(i) + ">";
    while (v.size() < 10 * 1024) v += static_cast<char>('A' + (v.size() * 7 + i) % 26);
    v += "<middle " + std::to_string(i) + ">";
    while (v.size() < (i == 100 ? 40 : 20) * 1024) v += static_cast<char>('a' + (v.size() * 3 + i) % 26);
    return v;
  }
  void MakeWardrobe() {
    PreferenceStore store(file());
    store.SetInt("Language", 9);  // settings are saved first, as in the game
    store.SetFloat("MusicVolume", 0.25f);
    // A save of its own puts the settings in the file before the outfits, so they sit near its
    // start and outlive a cut at the end.
    ASSERT_TRUE(store.Save());
    for (int i = 0; i < kOutfits; ++i) store.SetString(Key(i), Outfit(i));
    ASSERT_TRUE(store.Save());
  }
  // Breaks the page that holds `marker`: its first bytes no longer make a page.
  void BreakPageHolding(const std::string& marker) {
    std::string bytes = ReadBytes(file());
    const size_t page = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    // The division rounds down to the start of the page: with 4096-byte pages, a marker at 10000
    // gives 10000 / 4096 * 4096 = 8192. On a table page the eight bytes cover the page type and
    // cell count; on a value's own page they cover the link to the next page and the first bytes
    // of content.
    for (size_t k = 0; k < 8; ++k) bytes[at / page * page + k] = '\xff';
    WriteBytes(file(), bytes);
  }
  // Opens the damaged file; returns the outfits that came back, each checked to be whole.
  std::vector<int> Reopen(const std::string& damaged_bytes) {
    std::vector<int> back;
    PreferenceStore store(file());
    // The caller must read damaged_bytes before this call, as opening the store puts a new file at
    // the same path.
    EXPECT_FALSE(store.damagedCopy().empty());
    EXPECT_EQ(ReadBytes(store.damagedCopy()), damaged_bytes) << "the damaged file is kept as it was";
    EXPECT_FALSE(store.HasUnsavedChanges()) << "what was read is in the new file already";
    for (int i = 0; i < kOutfits; ++i) {
      // A lost outfit is allowed here and left for the calling test to judge. One that is present
      // but altered is a failure, so the store may drop a value but not return part of it.
      if (!store.HasKey(Key(i))) continue;
      // Compared inside EXPECT_TRUE so that a failure prints the short message and not two strings
      // of 20 KB.
      EXPECT_TRUE(store.GetString(Key(i)) == Outfit(i)) << "outfit " << i << " came back changed";
      back.push_back(i);
    }
    // The new file holds the same, and opens whole.
    PreferenceStore again(file());
    EXPECT_TRUE(again.damagedCopy().empty());
    for (int i = 0; i < kOutfits; ++i) EXPECT_EQ(again.HasKey(Key(i)), store.HasKey(Key(i))) << i;
    EXPECT_EQ(again.GetInt("Language"), store.GetInt("Language"));
    return back;
  }
};

TEST_F(DamagedWardrobeTest, ATruncatedFileGivesBackEveryOutfitInTheKeptPart) {
  MakeWardrobe();
  fs::resize_file(file(), fs::file_size(file()) / 3);
  // The argument is evaluated first, so it holds the cut file as it was before Reopen opens it.
  const std::vector<int> back = Reopen(ReadBytes(file()));
  PreferenceStore store(file());
  EXPECT_EQ(store.GetInt("Language"), 9);
  EXPECT_EQ(store.GetFloat("MusicVolume"), 0.25f);
  // The first third of the file holds about the first third of the outfits.
  EXPECT_GT(back.size(), static_cast<size_t>(kOutfits / 4)) << logs.all();
  // A third of 300 is about 100, so the limits of 75 and 150 leave room for how the pages happen
  // to fall. The upper one also shows that the cut really cost outfits.
  EXPECT_LT(back.size(), static_cast<size_t>(kOutfits / 2));
  EXPECT_THAT(logs.all(), HasSubstr("could still be read"));
}

TEST_F(DamagedWardrobeTest, DamageInTheMiddleOfTheTableCostsOnlyTheOutfitsOnTheBrokenPages) {
  MakeWardrobe();
  BreakPageHolding("<start 150>");   // a page of the table itself, shared by a few outfits
  BreakPageHolding("<middle 100>");  // a page of one outfit's value only: its link to the next
  const std::vector<int> back = Reopen(ReadBytes(file()));
  PreferenceStore store(file());
  EXPECT_EQ(store.GetInt("Language"), 9);
  EXPECT_FALSE(store.HasKey(Key(150)));
  EXPECT_FALSE(store.HasKey(Key(100)));
  EXPECT_TRUE(store.HasKey(Key(0)));
  EXPECT_TRUE(store.HasKey(Key(99)));
  // Outfits 99 and 101 are saved right beside the broken one, so they show that a break in one
  // value's own pages does not spread to its neighbours.
  EXPECT_TRUE(store.HasKey(Key(101)));
  EXPECT_TRUE(store.HasKey(Key(kOutfits - 1))) << "the rows after the broken page are read";
  // At most eight may be missing: 100 and 150 are two of them, which leaves six for outfits that
  // share the table page with 150.
  EXPECT_GE(back.size(), static_cast<size_t>(kOutfits - 8)) << "a table page holds a few outfits, no more";
}

TEST_F(PrefsTest, AWholeFileKeepsNoDamagedCopy) {
  {
    PreferenceStore store(file());
    store.SetInt("volume", 1);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_TRUE(PreferenceStore(file()).damagedCopy().empty());
}

TEST_F(PrefsTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
  WriteBytes(file(), std::string(3000, 'x'));
  { PreferenceStore store(file()); }
  // Overwrites the new file that the first store left at this path, so the second store finds
  // damage again, possibly within the same second. The second copy then needs a name that differs
  // from the first.
  WriteBytes(file(), std::string(3000, 'y'));
  { PreferenceStore store(file()); }

  std::vector<std::string> contents;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      contents.push_back(ReadBytes(entry.path()));
  // A directory is listed in no fixed order, so the contents are sorted before being compared in
  // order.
  std::sort(contents.begin(), contents.end());
  EXPECT_THAT(contents, ::testing::ElementsAre(std::string(3000, 'x'), std::string(3000, 'y')));
}

// A crash right after the file was created can leave it empty; that is a new store, not damage.
TEST_F(PrefsTest, AnEmptyFileIsANewStore) {
  WriteBytes(file(), "");
  PreferenceStore store(file());
  store.SetInt("volume", 2);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file()).GetInt("volume"), 2);
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  // Starting from an empty file is ordinary, so it must not be logged as damage or as anything
  // else.
  EXPECT_EQ(logs.all(), "");
}

// ---------------------------------------------------------------------------------------------
// Failed saves

// Another copy of the game holding the write lock makes the save fail; the changes wait in memory.
TEST_F(PrefsTest, ASaveThatFailsIsRetriedByTheNextSave) {
  PreferenceStore store(file());
  store.SetInt("volume", 1);
  ASSERT_TRUE(store.Save());

  RawDb other(file());
  // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
  // the save below would go through.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  store.SetInt("volume", 2);
  store.SetString("outfit", "new");
  store.DeleteKey("nothing");
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetInt("volume"), 2);
  ASSERT_EQ(logs.lines().size(), 1u) << logs.all();
  EXPECT_THAT(logs.lines()[0], HasSubstr("save"));

  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  // Nothing is set again before this call, so the two values must come from the changes kept after
  // the failed save.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  PreferenceStore reopened(file());
  EXPECT_EQ(reopened.GetInt("volume"), 2);
  EXPECT_EQ(reopened.GetString("outfit"), "new");
}

// The folder cannot be created (a file sits where it should be): the store works in memory and
// writes everything once the way is clear.
TEST_F(PrefsTest, AFolderThatCannotBeCreatedLeavesTheStoreInMemory) {
  const fs::path blocker = dir.path() / "lumeodiru";
  // A regular file under the folder's name makes creating the folder fail for root too, unlike a
  // permission bit.
  WriteBytes(blocker, "not a folder");
  PreferenceStore store(blocker / "prefs.sqlite3");
  EXPECT_EQ(logs.lines().size(), 1u) << logs.all();

  store.SetInt("volume", 6);
  store.SetString("outfit", "kept");
  EXPECT_EQ(store.GetInt("volume"), 6);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(logs.lines().size(), 3u) << logs.all();  // the open once, then each failed save
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(ReadBytes(blocker), "not a folder");

  fs::remove(blocker);
  // The store was built while the way was blocked, so this Save has to create the folder and open
  // the file itself before writing.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  PreferenceStore reopened(blocker / "prefs.sqlite3");
  EXPECT_EQ(reopened.GetInt("volume"), 6);
  EXPECT_EQ(reopened.GetString("outfit"), "kept");
}

// Root ignores permissions, so the check only means something for an ordinary user.
TEST_F(PrefsTest, AReadOnlyFolderKeepsChangesInMemoryUntilItIsWritable) {
  const fs::path folder = dir.path() / "profile";
  const fs::path path = folder / "prefs.sqlite3";
  {
    PreferenceStore store(path);
    store.SetInt("volume", 1);
    ASSERT_TRUE(store.Save());
  }
  // Without write permission the folder's files can still be read, but SQLite cannot create the
  // side files it needs there to commit a change.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path probe = folder / "probe";
  if (std::ofstream(probe).good()) {
    fs::remove(probe);
    // Restored before the skip, since GTEST_SKIP returns from the test at once.
    fs::permissions(folder, fs::perms::owner_all);
    GTEST_SKIP() << "permissions are not enforced for this user (root?)";
  }

  {
    PreferenceStore store(path);
    store.SetInt("volume", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("volume"), 2);
    EXPECT_FALSE(logs.lines().empty());

    fs::permissions(folder, fs::perms::owner_all);
    // The same store saves again without being reopened, so it must recover from an open or a save
    // that failed earlier.
    EXPECT_TRUE(store.Save());
  }
  EXPECT_EQ(PreferenceStore(path).GetInt("volume"), 2);
}

// ---------------------------------------------------------------------------------------------
// Where the file lives

TEST(PrefsPath, DefaultPathFollowsTheEnvironment) {
  // The cases follow the order of precedence: the game's own variable is used as it is,
  // XDG_DATA_HOME gets a lumeodiru folder added, and HOME comes last. An empty variable counts as
  // unset, and a relative XDG_DATA_HOME is passed over, as the XDG rules ask.
  const struct {
    const char* data_dir;  // nullptr: unset
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/profiles/two", "/xdg", "/home/mia", "/profiles/two/prefs.sqlite3"},
      {nullptr, "/xdg", "/home/mia", "/xdg/lumeodiru/prefs.sqlite3"},
      {"", "/xdg", "/home/mia", "/xdg/lumeodiru/prefs.sqlite3"},
      {nullptr, nullptr, "/home/mia", "/home/mia/.local/share/lumeodiru/prefs.sqlite3"},
      {nullptr, "", "/home/mia", "/home/mia/.local/share/lumeodiru/prefs.sqlite3"},
      {nullptr, "relative/xdg", "/home/mia", "/home/mia/.local/share/lumeodiru/prefs.sqlite3"},
  };
  const char* names[] = {"LUMEODIRU_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  // The optional keeps a variable that was unset apart from one that was set to nothing, so both
  // can be put back. The values are copied because setenv may invalidate the pointers that getenv
  // returned.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(names[i])) saved[i] = v;

  for (const auto& c : cases) {
    const char* values[] = {c.data_dir, c.xdg, c.home};
    for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    // EXPECT and not ASSERT: a failed case must not leave the test before the loop below restores
    // the environment for the tests that follow.
    EXPECT_EQ(PreferenceStore::DefaultPath(), fs::path(c.expected))
        << "data dir " << (c.data_dir ? c.data_dir : "unset") << ", xdg " << (c.xdg ? c.xdg : "unset");
  }
  for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

TEST_F(PrefsTest, OpeningCreatesTheMissingFolders) {
  // Two levels are missing, so creating just the last folder would not be enough.
  const fs::path path = dir.path() / "a" / "b" / "prefs.sqlite3";
  PreferenceStore store(path);
  EXPECT_EQ(store.path(), path);
  store.SetBool("music", true);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(logs.all(), "");
}

}  // namespace
}  // namespace ld
