// The preference store: in-memory typed values, loaded from and saved to SQLite.
//
// Sections: helpers (statements, timestamps) / path / getters and setters / opening and
// quarantining the file / saving.
#include "engine/prefs/preference_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"

namespace ld {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLog = "prefs";

// A save that meets another process holding the write lock (a second copy of the game on the same
// profile) waits this long, then fails and keeps its changes for the next save.
constexpr int kBusyTimeoutMs = 200;

// Outfits are ~22 KB strings; bigger pages mean fewer overflow pages to chain through when loading
// and fewer page writes per saved outfit. Only takes effect when the file is created.
constexpr int kPageSize = 16384;

// Below this file size the loaded strings are too few to be worth an arena of their own.
constexpr std::uintmax_t kArenaMinFile = std::uintmax_t{1} << 20;

// Loading reads each string straight from the file into the memory that keeps it (see
// OpenDatabase), so the select names the strings' rows and leaves their bytes alone: typeof() does
// not read the value. A table without rowids (never one of ours) is loaded by the plain select.
// Columns: key, type, value (null for a string read by rowid), read by rowid?, rowid.
// Rows are read in rowid order from a starting rowid (?1), so that a damaged part of the table
// can be stepped over and the rows after it still read (see SkipDamage).
constexpr const char* kSelectByRowid =
    "SELECT key, type, CASE WHEN typeof(value) = 'text' THEN NULL ELSE value END, typeof(value) = 'text', rowid "
    "FROM prefs WHERE rowid >= ?1 ORDER BY rowid";
constexpr const char* kSelectAll = "SELECT key, type, value, 0, 0 FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

// Owns a prepared statement for the length of a scope.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Reads whole values of prefs.value by rowid, moving one handle from row to row.
class ValueReader {
 public:
  explicit ValueReader(sqlite3* db) : db_(db) {}
  ValueReader(const ValueReader&) = delete;
  ValueReader& operator=(const ValueReader&) = delete;
  ~ValueReader() { Close(); }

  void Close() {
    sqlite3_blob_close(blob_);
    blob_ = nullptr;
  }

  int Seek(sqlite3_int64 rowid) {
    return blob_ ? sqlite3_blob_reopen(blob_, rowid) : sqlite3_blob_open(db_, "main", "prefs", "value", rowid, 0, &blob_);
  }
  std::size_t size() const { return static_cast<std::size_t>(sqlite3_blob_bytes(blob_)); }
  int Read(char* out, std::size_t size) { return sqlite3_blob_read(blob_, out, static_cast<int>(size), 0); }

 private:
  sqlite3* db_;
  sqlite3_blob* blob_ = nullptr;
};

bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Runs the rowid-ordered select from `from`: the result of its first step. A damaged table can
// hand back a row before `from`; that counts as damage too.
int StartAt(sqlite3_stmt* select, sqlite3_int64 from) {
  sqlite3_reset(select);
  sqlite3_bind_int64(select, 1, from);
  const int rc = sqlite3_step(select);
  return rc == SQLITE_ROW && sqlite3_column_int64(select, 4) < from ? SQLITE_CORRUPT : rc;
}

// The select met damage reading the rows from `from` on. Finds the first start past the damaged
// part that reads again: probes at growing distances (1, 2, 4, ...) until one works, then halves
// the gap back to the first start that works, so rows just after the damage are not skipped.
// Leaves the select on that start's first row, sets `from` to that start and returns the step's
// result: SQLITE_ROW, SQLITE_DONE (no rows after the damage), or the damage when nothing past it
// can be read.
int SkipDamage(sqlite3_stmt* select, sqlite3_int64& from) {
  constexpr sqlite3_int64 kLast = std::numeric_limits<sqlite3_int64>::max();
  auto reads = [](int rc) { return rc == SQLITE_ROW || rc == SQLITE_DONE; };
  sqlite3_int64 bad = from, good = from;
  int rc = SQLITE_CORRUPT;
  for (sqlite3_int64 gap = 1;; gap = gap > kLast / 2 ? kLast : gap * 2) {
    if (bad > kLast - gap) return rc;  // damaged up to the largest rowid
    good = bad + gap;
    rc = StartAt(select, good);
    if (reads(rc)) break;
    if (!IsDamage(rc)) return rc;
    bad = good;
  }
  while (good - bad > 1) {
    const sqlite3_int64 mid = bad + (good - bad) / 2;
    if (reads(StartAt(select, mid)))
      good = mid;
    else
      bad = mid;
  }
  from = good;
  return StartAt(select, good);
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a query that yields one row with one column and returns its text ("" when there is none).
int QueryText(sqlite3* db, const char* sql, std::string* out) {
  Statement s;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(s.stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    out->assign(text ? text : "");
    return SQLITE_OK;
  }
  out->clear();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// SQLite's own side files, which belong to the main file and travel with it.
constexpr std::string_view kSideFiles[] = {"-wal", "-shm", "-journal"};

std::string_view EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The arena for loaded strings
//
// Start-up copies every saved outfit (66 MB at 3,000 outfits) out of SQLite. Given to malloc 22 KB
// at a time, that memory arrives as some 16,000 separate page faults and costs more than reading
// the file; taken as one block that the kernel may back with huge pages, it costs little. The
// block is sized from the file, never grows, and is released with the store (or by DeleteAll).
// A string that does not fit, or is small, simply gets a std::string.

class PreferenceStore::TextArena {
 public:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  static constexpr std::size_t kMinText = 512;  // below this, a std::string costs nothing worth saving

  explicit TextArena(std::size_t capacity) {
    mapped_size_ = (capacity + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
    void* p = mmap(nullptr, mapped_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
      mapped_size_ = 0;
      return;
    }
    mapped_ = static_cast<char*>(p);
    // Huge pages only cover aligned 2 MB spans, so the usable part starts at the first one.
    const auto addr = reinterpret_cast<std::uintptr_t>(mapped_);
    next_ = mapped_ + ((kHugePage - addr % kHugePage) % kHugePage);
    end_ = next_ + (mapped_size_ - kHugePage);
    madvise(next_, static_cast<std::size_t>(end_ - next_), MADV_HUGEPAGE);  // a hint; fine if refused
  }
  ~TextArena() {
    if (mapped_) munmap(mapped_, mapped_size_);
  }
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  // Room for a text of `size` bytes, for the caller to fill; null when it does not fit.
  char* Take(std::size_t size) {
    if (size < kMinText || size > static_cast<std::size_t>(end_ - next_)) return nullptr;
    char* out = next_;
    next_ += size;
    return out;
  }

 private:
  char* mapped_ = nullptr;
  std::size_t mapped_size_ = 0;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Path

fs::path PreferenceStore::DefaultPath() {
  if (std::string_view dir = EnvOrEmpty("LUMEODIRU_DATA_DIR"); !dir.empty()) return fs::path(dir) / "prefs.sqlite3";
  fs::path base;
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules ask.
  if (std::string_view xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    std::string home(EnvOrEmpty("HOME"));
    if (home.empty()) {
      if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    base = fs::path(home) / ".local" / "share";
  }
  return base / "lumeodiru" / "prefs.sqlite3";
}

// ---------------------------------------------------------------------------------------------
// Lifetime

PreferenceStore::PreferenceStore(fs::path file) : path_(std::move(file)) {
  // What could still be read from a damaged file goes into the new one at once, so that it is
  // safe on the disk again before anything else happens.
  if (OpenDatabase(/*load_rows=*/true) == OpenResult::Fresh && !damaged_copy_.empty() && !values_.empty()) {
    for (const auto& entry : values_) MarkDirty(entry.first);
    Save();
  }
}

const fs::path& PreferenceStore::damagedCopy() const { return damaged_copy_; }

PreferenceStore::~PreferenceStore() { CloseDatabase(/*skip_checkpoint=*/false); }

const fs::path& PreferenceStore::path() const { return path_; }

// ---------------------------------------------------------------------------------------------
// Getters and setters

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
  const Value* v = Find(key);
  const int* p = v ? std::get_if<int>(v) : nullptr;
  return p ? *p : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
  const Value* v = Find(key);
  const float* p = v ? std::get_if<float>(v) : nullptr;
  return p ? *p : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
  const Value* v = Find(key);
  if (!v) return std::string(def);
  if (const std::string* p = std::get_if<std::string>(v)) return *p;
  if (const LoadedText* t = std::get_if<LoadedText>(v)) return std::string(t->data, t->size);
  return std::string(def);
}

bool PreferenceStore::GetBool(std::string_view key, bool def) const {
  const Value* v = Find(key);
  const bool* p = v ? std::get_if<bool>(v) : nullptr;
  return p ? *p : def;
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PreferenceStore::MarkDirty(std::string_view key) {
  if (!dirty_.contains(key)) dirty_.emplace(key);
}

template <typename T>
void PreferenceStore::Set(std::string_view key, T value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), Value(std::in_place_type<T>, value));
  } else if (T* current = std::get_if<T>(&it->second)) {
    // Setting what is already there is not a change, so it does not make a save write anything.
    // Floats compare by bits so that -0 replaces 0 and a NaN equals itself.
    if constexpr (std::is_same_v<T, float>) {
      if (std::memcmp(current, &value, sizeof value) == 0) return;
    } else {
      if (*current == value) return;
    }
    *current = value;
  } else {
    it->second.template emplace<T>(value);
  }
  MarkDirty(key);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set<int>(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set<float>(key, value); }
void PreferenceStore::SetBool(std::string_view key, bool value) { Set<bool>(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), Value(std::in_place_type<std::string>, value));
  } else if (std::string* current = std::get_if<std::string>(&it->second)) {
    if (*current == value) return;
    current->assign(value);  // keeps its buffer
  } else {
    const LoadedText* loaded = std::get_if<LoadedText>(&it->second);
    if (loaded && std::string_view(loaded->data, loaded->size) == value) return;
    it->second.emplace<std::string>(value);
  }
  MarkDirty(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkDirty(key);
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  arena_.reset();  // nothing points into it any more
  dirty_.clear();
  wipe_ = true;
}

bool PreferenceStore::HasUnsavedChanges() const { return wipe_ || !dirty_.empty(); }

// ---------------------------------------------------------------------------------------------
// Opening the file

void PreferenceStore::CloseDatabase(bool skip_checkpoint) {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  if (!db_) return;
  // Closing the last connection normally copies the write-ahead log into the main file; a damaged
  // file must not be written to, so its log is left as it is and moved aside with it.
  if (skip_checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool PreferenceStore::MoveAside(std::string_view reason) {
  CloseDatabase(/*skip_checkpoint=*/true);
  // A counter is appended when the stamped name is taken, so an earlier damaged file is never replaced.
  const std::string base = path_.string() + ".corrupt-" + Timestamp();
  fs::path target = base;
  auto taken = [](const fs::path& t) {
    if (Exists(t)) return true;
    for (std::string_view side : kSideFiles)
      if (Exists(WithSuffix(t, side))) return true;
    return false;
  };
  for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(path_, target, ec);
  if (ec) {
    log::Error(kLog, "'" + path_.string() + "' is damaged (" + std::string(reason) + ") and could not be moved aside (" +
                         ec.message() + "); settings are kept in memory only and the file is left untouched");
    return false;
  }
  // A stale write-ahead log next to a new file would be replayed into it, so the side files go too.
  for (std::string_view side : kSideFiles) {
    const fs::path from = WithSuffix(path_, side);
    if (!Exists(from)) continue;
    fs::rename(from, WithSuffix(target, side), ec);
    if (ec) {
      log::Error(kLog, "moved damaged '" + path_.string() + "' aside but not its '" + std::string(side) + "' file (" +
                           ec.message() + "); settings are kept in memory only");
      return false;
    }
  }
  log::Error(kLog, "'" + path_.string() + "' is damaged (" + std::string(reason) + "); moved it to '" +
                       target.string() + "' and starting a new file");
  moved_to_ = target;
  return true;
}

PreferenceStore::OpenResult PreferenceStore::OpenDatabase(bool load_rows) {
  // Logged once per store; a save that cannot reach the disk logs its own line each time.
  auto offline = [this](const std::string& why) {
    CloseDatabase(/*skip_checkpoint=*/false);
    if (!offline_logged_) {
      log::Warn(kLog, "cannot open '" + path_.string() + "' (" + why +
                          "); settings are kept in memory and every save tries the file again");
      offline_logged_ = true;
    }
    return OpenResult::Unavailable;
  };

  // A damaged file is moved aside once; the second pass opens the fresh file that replaces it.
  for (int pass = 0; pass < 2; ++pass) {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (ec) return offline("cannot create its folder: " + ec.message());

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return offline(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Everything up to the pragmas below only reads, so a file that turns out damaged or foreign
    // is moved aside exactly as it was found. While it only reads, a file shorter than its header
    // says (cut short) is read as far as it goes rather than refused whole; nothing writes to
    // the schema meanwhile.
    Exec(db_, "PRAGMA writable_schema = ON");
    std::string damage;
    std::size_t rescued = 0;
    std::string tables;
    rc = QueryText(db_, "SELECT count(*) FROM sqlite_master", &tables);
    const bool fresh = rc == SQLITE_OK && tables == "0";  // includes an empty file left by a crash at creation
    if (IsDamage(rc)) {
      damage = sqlite3_errmsg(db_);
    } else if (rc != SQLITE_OK) {
      return offline(sqlite3_errmsg(db_));
    } else if (!fresh) {
      // The statements double as the schema check: they fail to prepare without the three columns,
      // and the upsert needs `key` to be the primary key.
      Statement select;
      rc = sqlite3_prepare_v2(db_, kSelectByRowid, -1, &select.stmt, nullptr);
      if (rc != SQLITE_OK) rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select.stmt, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kErase, -1, &erase_, nullptr);
      if (rc != SQLITE_OK) {
        damage = IsDamage(rc) ? sqlite3_errmsg(db_) : "no usable prefs table: " + std::string(sqlite3_errmsg(db_));
      } else if (load_rows) {
        // The strings cannot outgrow the file they come from (plus its write-ahead log).
        std::error_code size_ec;
        const std::uintmax_t main_size = fs::file_size(path_, size_ec);
        std::uintmax_t file_bytes = size_ec ? 0 : main_size;
        const std::uintmax_t wal_size = fs::file_size(WithSuffix(path_, "-wal"), size_ec);
        if (!size_ec) file_bytes += wal_size;
        arena_.reset();
        if (file_bytes >= kArenaMinFile) arena_ = std::make_unique<TextArena>(static_cast<std::size_t>(file_bytes));
        // Reading through a memory map spares a copy of every page. It stays on for the load only:
        // a mapped file that another program shrinks would crash the game rather than fail a read.
        Exec(db_, ("PRAGMA mmap_size = " + std::to_string(file_bytes)).c_str());

        ValueMap loaded;
        int skipped = 0;
        ValueReader reader(db_);
        // Rows are read in rowid order. A damaged part of the table (a page that cannot be read, a
        // value whose pages are lost) costs only the rows in it: the read goes on past it, and
        // the file is then replaced by one holding every row that could be read.
        const bool ranged = sqlite3_bind_parameter_count(select.stmt) == 1;
        std::string damage_seen;
        sqlite3_int64 next = std::numeric_limits<sqlite3_int64>::min();
        rc = ranged ? StartAt(select.stmt, next) : sqlite3_step(select.stmt);
        // One pass over the table. Each string is copied once, from the file straight into the
        // arena (or its own std::string when small): reading it as a column would first have SQLite
        // gather the pages of a long string into a buffer of its own.
        for (;; rc = sqlite3_step(select.stmt)) {
          // Damage, or a damaged table leading back to rows already read: read on past it.
          const bool back = rc == SQLITE_ROW && ranged && sqlite3_column_int64(select.stmt, 4) < next;
          if (ranged && (IsDamage(rc) || back)) {
            if (damage_seen.empty()) damage_seen = back ? "the table leads back to rows already read" : sqlite3_errmsg(db_);
            rc = SkipDamage(select.stmt, next);
          }
          if (rc != SQLITE_ROW) break;
          sqlite3_stmt* s = select.stmt;
          const sqlite3_int64 rowid = sqlite3_column_int64(s, 4);
          if (ranged) next = rowid == std::numeric_limits<sqlite3_int64>::max() ? rowid : rowid + 1;
          const bool by_rowid = sqlite3_column_int(s, 3) != 0;
          const int value_type = by_rowid ? SQLITE_TEXT : sqlite3_column_type(s, 2);
          const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
          const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
          if (!key || !type) {
            ++skipped;
            continue;
          }
          std::string_view type_name(type, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
          std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
          if (type_name == "string" && by_rowid) {
            int read = reader.Seek(rowid);
            if (read == SQLITE_OK) {
              const std::size_t size = reader.size();
              if (char* kept = arena_ ? arena_->Take(size) : nullptr) {
                read = reader.Read(kept, size);
                if (read == SQLITE_OK) loaded.try_emplace(std::move(name), LoadedText{kept, size});
              } else {
                std::string text(size, '\0');
                read = reader.Read(text.data(), size);
                if (read == SQLITE_OK) loaded.try_emplace(std::move(name), std::in_place_type<std::string>, std::move(text));
              }
            }
            if (read != SQLITE_OK) {
              // A handle that failed cannot move on to the next row: the next string opens a new one.
              reader.Close();
              if (!IsDamage(read)) {
                rc = read;
                break;
              }
              if (damage_seen.empty()) damage_seen = sqlite3_errmsg(db_);
            }
          } else if (type_name == "string" && value_type == SQLITE_TEXT) {
            // The blob accessor hands out the bytes without adding a terminator, which spares a
            // copy when the row sits whole on one page.
            const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 2));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, 2));
            if (char* kept = arena_ ? arena_->Take(size) : nullptr)
              loaded.try_emplace(std::move(name), LoadedText{static_cast<const char*>(std::memcpy(kept, text, size)), size});
            else
              loaded.try_emplace(std::move(name), std::in_place_type<std::string>, text, size);
          } else if (type_name == "int" && value_type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
              ++skipped;
              continue;
            }
            loaded.try_emplace(std::move(name), std::in_place_type<int>, static_cast<int>(v));
          } else if (type_name == "float" && (value_type == SQLITE_FLOAT || value_type == SQLITE_NULL)) {
            // SQLite stores a NaN as NULL.
            const float v = value_type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                      : static_cast<float>(sqlite3_column_double(s, 2));
            loaded.try_emplace(std::move(name), std::in_place_type<float>, v);
          } else if (type_name == "bool" && value_type == SQLITE_INTEGER) {
            loaded.try_emplace(std::move(name), std::in_place_type<bool>, sqlite3_column_int64(s, 2) != 0);
          } else {
            ++skipped;
          }
        }
        const std::string error = sqlite3_errmsg(db_);
        reader.Close();
        sqlite3_finalize(select.stmt);
        select.stmt = nullptr;
        Exec(db_, "PRAGMA mmap_size = 0");
        if (IsDamage(rc) && damage_seen.empty()) damage_seen = error;
        if (rc != SQLITE_DONE && !IsDamage(rc)) {
          loaded.clear();
          arena_.reset();
          return offline(error);
        }
        values_ = std::move(loaded);
        if (skipped > 0)
          log::Warn(kLog, "ignored " + std::to_string(skipped) + " entries of '" + path_.string() +
                              "' whose type is unknown or does not match their value");
        if (!damage_seen.empty()) {
          damage = damage_seen;
          rescued = values_.size();
        }
      }
    }

    Exec(db_, "PRAGMA writable_schema = OFF");
    if (!damage.empty()) {
      if (pass == 1 || !MoveAside(damage)) return offline("the file is damaged");
      if (load_rows) {
        damaged_copy_ = moved_to_;
        if (rescued > 0)
          log::Warn(kLog, "copying the " + std::to_string(rescued) + " entries that could still be read from '" +
                              moved_to_.string() + "' into a new '" + path_.string() + "'");
      }
      continue;
    }

    // Write-ahead log with synchronous=NORMAL: a commit appends the changed pages to the log
    // without waiting for the disk, and a transaction cut short by a crash or a kill is never seen,
    // so the file always holds the last complete save. After a power cut the last save or two may
    // be lost, never half-applied, which is the right trade for a game writing outfits mid-play. A
    // file system without WAL support keeps a rollback journal, which needs synchronous=FULL to
    // give the same all-or-nothing guarantee.
    if (fresh) Exec(db_, ("PRAGMA page_size = " + std::to_string(kPageSize)).c_str());
    std::string mode;
    rc = QueryText(db_, "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK) return offline(sqlite3_errmsg(db_));
    wal_ = mode == "wal";
    Exec(db_, wal_ ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");

    if (fresh) {
      rc = Exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
      if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kErase, -1, &erase_, nullptr);
      if (rc != SQLITE_OK) return offline(sqlite3_errmsg(db_));
    }
    if (offline_logged_) log::Info(kLog, "'" + path_.string() + "' can be written again");
    offline_logged_ = false;
    return fresh ? OpenResult::Fresh : OpenResult::Ready;
  }
  return offline("the file is damaged");
}

// ---------------------------------------------------------------------------------------------
// Saving

namespace {

const char* TypeName(std::size_t index) {
  // Matches the order of the Value variant: int, float, bool, string, loaded string.
  static constexpr const char* kNames[] = {"int", "float", "bool", "string", "string"};
  return kNames[index];
}

int Step(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

bool PreferenceStore::WriteDirty(bool recover, Durability durability) {
  // A synced save flushes the log at its commit; a rollback journal always does.
  const bool sync_now = durability == Durability::Synced && wal_;
  if (sync_now) Exec(db_, "PRAGMA synchronous = FULL");
  const bool written = WriteDirtyOnce(recover, durability);
  if (sync_now && db_) Exec(db_, "PRAGMA synchronous = NORMAL");
  return written;
}

bool PreferenceStore::WriteDirtyOnce(bool recover, Durability durability) {
  auto bind_key = [](sqlite3_stmt* s, std::string_view key) {
    return sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  };
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && wipe_) rc = Exec(db_, "DELETE FROM prefs");
  for (auto k = dirty_.begin(); rc == SQLITE_OK && k != dirty_.end(); ++k) {
    auto it = values_.find(*k);
    if (it == values_.end()) {
      rc = bind_key(erase_, *k);
      if (rc == SQLITE_OK) rc = Step(erase_);
      continue;
    }
    const Value& v = it->second;
    rc = bind_key(upsert_, *k);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert_, 2, TypeName(v.index()), -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) {
      if (const int* i = std::get_if<int>(&v)) {
        rc = sqlite3_bind_int(upsert_, 3, *i);
      } else if (const float* f = std::get_if<float>(&v)) {
        rc = sqlite3_bind_double(upsert_, 3, *f);
      } else if (const bool* b = std::get_if<bool>(&v)) {
        rc = sqlite3_bind_int(upsert_, 3, *b ? 1 : 0);
      } else if (const std::string* text = std::get_if<std::string>(&v)) {
        rc = sqlite3_bind_text64(upsert_, 3, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
      } else {
        const LoadedText& loaded = std::get<LoadedText>(v);
        rc = sqlite3_bind_text64(upsert_, 3, loaded.data, loaded.size, SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    if (rc == SQLITE_OK) rc = Step(upsert_);
  }
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc == SQLITE_OK) return true;

  const std::string error = sqlite3_errmsg(db_);
  const int os_error = sqlite3_system_errno(db_);
  if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
  if (recover && IsDamage(rc)) {
    // The file broke under us: move it aside and write everything into a fresh one.
    if (MoveAside(error) && OpenDatabase(/*load_rows=*/false) != OpenResult::Unavailable) {
      for (const auto& entry : values_) MarkDirty(entry.first);
      return WriteDirty(/*recover=*/false, durability);
    }
  }
  // A write cut short by a full disk, a used-up quota or the largest file allowed is a lack of
  // room too, though SQLite reports only the first as full.
  const bool no_room = (rc & 0xff) == SQLITE_FULL || os_error == ENOSPC || os_error == EDQUOT || os_error == EFBIG;
  last_failure_ = no_room ? SaveFailure::NoSpace : SaveFailure::CannotWrite;
  log::Error(kLog, "save to '" + path_.string() + "' failed (" + error + "); " + std::to_string(dirty_.size()) +
                       " changes stay in memory and the next save retries them");
  return false;
}

bool PreferenceStore::Save(Durability durability) {
  if (!HasUnsavedChanges()) return true;
  last_failure_ = SaveFailure::None;
  if (!db_) {
    const OpenResult opened = OpenDatabase(/*load_rows=*/false);
    if (opened == OpenResult::Unavailable) {
      last_failure_ = SaveFailure::CannotWrite;
      log::Error(kLog, "save to '" + path_.string() + "' failed (cannot open the file); " +
                           std::to_string(dirty_.size()) + " changes stay in memory and the next save retries them");
      return false;
    }
    // A file that is new (or replaced a damaged one) has none of what the game holds, not just the changes.
    if (opened == OpenResult::Fresh)
      for (const auto& entry : values_) MarkDirty(entry.first);
  }
  if (!WriteDirty(/*recover=*/true, durability)) return false;
  dirty_.clear();
  wipe_ = false;
  if (on_saved_) on_saved_();
  return true;
}

}  // namespace ld
