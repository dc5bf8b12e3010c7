// The preference store: the game's settings and saved outfits, as typed key/value pairs kept in
// memory and written to a small SQLite database (table prefs(key, type, value)) when the owner saves.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace ld {

// Every read and write goes to the in-memory copy; only Save() touches the disk, and it writes just
// the keys changed since the last successful save, in one transaction, so a crash at any moment
// leaves the file at the previous saved state. Not thread-safe: use it from one thread.
//
// Failures never throw: a damaged file is moved aside (name + ".corrupt-" + YYYYmmddHHMMSS) and the
// store starts with every entry that could still be read from it (the rest of the table is read
// past a damaged part; an entry in it, or whose value cannot be read, is lost), written into a new
// file at once; a folder that cannot be written leaves the store working in memory, and each
// Save() tries the disk again. Every such event logs one line with the prefix "prefs".
class PreferenceStore {
 public:
  // Opens the store file, creating it (and its folder) when missing; a damaged file is moved aside.
  explicit PreferenceStore(std::filesystem::path file);
  ~PreferenceStore();  // does NOT save; the owner saves when it wants
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // $LUMEODIRU_DATA_DIR/prefs.sqlite3, else $XDG_DATA_HOME/lumeodiru/prefs.sqlite3, else ~/.local/share/lumeodiru/prefs.sqlite3
  static std::filesystem::path DefaultPath();

  // A getter returns `def` when the key is absent or holds another type; values are never converted.
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  bool GetBool(std::string_view key, bool def = false) const;

  // A setter replaces the key whatever type it held before. The change lives in memory until Save().
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void SetBool(std::string_view key, bool value);

  bool HasKey(std::string_view key) const;
  // Both take effect on disk at the next Save(), like the setters.
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // How far a save goes before it returns. Normal: the transaction is in the write-ahead log, safe
  // from a crash or a kill of the game; a power cut may still lose the last save or two. Synced:
  // the log is also flushed to the device, so not even a power cut loses it (it costs a flush).
  enum class Durability { Normal, Synced };
  // Why the last Save() failed.
  enum class SaveFailure {
    None,         // it did not fail
    NoSpace,      // the disk (or the file's size limit) is full
    CannotWrite,  // the file or its folder cannot be written, or the write failed
  };

  // Writes every change since the last successful save in one transaction. False (and a log line)
  // on failure; the changes stay in memory and the next save tries them again.
  bool Save(Durability durability = Durability::Normal);
  SaveFailure lastSaveFailure() const { return last_failure_; }
  // Called after every save that wrote something, for a platform whose files live in memory
  // until it copies them to lasting storage (the browser's).
  void SetOnSaved(std::function<void()> on_saved) { on_saved_ = std::move(on_saved); }
  bool HasUnsavedChanges() const;
  const std::filesystem::path& path() const;
  // Where the file was moved when opening found it damaged (some entries could not be read);
  // empty when it opened whole.
  const std::filesystem::path& damagedCopy() const;

 private:
  std::function<void()> on_saved_;
  // A string loaded from the file lives in the store's arena (see TextArena) until it is replaced;
  // a string set by the game is a std::string of its own.
  struct LoadedText {
    const char* data;
    std::size_t size;
  };
  using Value = std::variant<int, float, bool, std::string, LoadedText>;
  class TextArena;

  // Transparent hashing, so lookups by string_view do not build a std::string.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  enum class OpenResult { Ready, Fresh, Unavailable };

  template <typename T>
  void Set(std::string_view key, T value);
  void MarkDirty(std::string_view key);
  const Value* Find(std::string_view key) const;

  OpenResult OpenDatabase(bool load_rows);
  bool MoveAside(std::string_view reason);
  void CloseDatabase(bool skip_checkpoint);
  bool WriteDirty(bool recover, Durability durability);
  bool WriteDirtyOnce(bool recover, Durability durability);

  std::filesystem::path path_;
  ValueMap values_;
  KeySet dirty_;             // keys set or deleted since the last successful save
  bool wipe_ = false;        // DeleteAll() since the last successful save: the table is emptied first
  bool offline_logged_ = false;
  std::filesystem::path moved_to_;      // where MoveAside put the last damaged file
  std::filesystem::path damaged_copy_;  // the damaged file found at opening, moved aside
  bool wal_ = false;         // the open file keeps a write-ahead log (else a rollback journal)
  SaveFailure last_failure_ = SaveFailure::None;

  std::unique_ptr<TextArena> arena_;  // holds the strings loaded at start-up; may be null
  sqlite3* db_ = nullptr;    // null while the store works in memory only
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

}  // namespace ld
