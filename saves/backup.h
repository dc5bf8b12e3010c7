// Backups of the saved outfits: every used slot and the child's settings in one SQLite file in the
// desktop's documents folder (LumeoDiru/Backups/<local time>.lumeodiru), and bringing one back.
//
// The file holds a table meta(key, value) with the format name and version, a table slots(slot,
// text, checksum) and a table settings(key, type, value, checksum). Each record's checksum covers
// its own fields, so a changed or cut file is found out. A backup is written to a temporary name
// and renamed into place, so a half-written file never looks like a backup. Reading checks every
// record before anything is applied: a damaged or foreign file is reported and changes nothing,
// and a restore is written to the preference store in one save (one transaction).
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ld {

class PreferenceStore;

namespace backup {

inline constexpr const char* kFormat = "lumeodiru-backup";
inline constexpr int kVersion = 1;
inline constexpr const char* kExtension = ".lumeodiru";

// The settings a backup carries (music and sound volume, language, the dice's locks).
using SettingValue = std::variant<int, float, bool, std::string>;

struct Content {
  std::map<int, std::string> slots;  // slot index -> the slot's stored text (used slots only)
  std::map<std::string, SettingValue> settings;
};

// "<documents>/LumeoDiru/Backups": the documents folder from XDG_DOCUMENTS_DIR (the environment,
// then ~/.config/user-dirs.dirs), else ~/Documents.
std::filesystem::path Folder();

// What the preference store holds now: every used slot of the `slotCount` slots, and the settings.
Content Collect(const PreferenceStore& prefs, int slotCount);

// Writes `content` as a new backup in `folder`, named by the local time `now` ("2026-12-26
// 14.05.33", a number added when the name is taken). The file path, or nullopt when the folder or
// the file cannot be written (nothing is left behind then).
std::optional<std::filesystem::path> Write(const std::filesystem::path& folder, const Content& content,
                                           const std::tm& now);

enum class ReadError { None, Missing, NotABackup, NewerVersion, Damaged };
struct ReadResult {
  std::optional<Content> content;  // set only when the whole file is sound
  ReadError error = ReadError::None;
};
// Reads a backup; `isSlotText` tells whether a slot's text is a readable record.
// Slot numbers at or past `slotCount` make the file damaged.
ReadResult Read(const std::filesystem::path& file, bool (*isSlotText)(const std::string&) = nullptr,
                int slotCount = 2997);

// The backups in `folder`, newest first.
std::vector<std::filesystem::path> List(const std::filesystem::path& folder);

// What the list of backups shows of a file without reading it whole: how many outfits it holds,
// or nullopt when it is no backup of ours that can be opened.
std::optional<int> CountOutfits(const std::filesystem::path& file);
// The local time a backup's name was made from ("2026-12-26 14.05.33", maybe with " (2)"
// behind), or nullopt for a name of another shape.
std::optional<std::tm> TimeOfName(const std::filesystem::path& file);

enum class Mode { FillFreeSlots, ReplaceSlots };
// What a restore would change, for the question asked first.
struct Plan {
  int added = 0;     // free slots that get an outfit
  int replaced = 0;  // used slots whose outfit is replaced (ReplaceSlots only)
  int skipped = 0;   // outfits of the backup not brought back (their slot is used; FillFreeSlots)
};
Plan PlanRestore(const PreferenceStore& prefs, const Content& content, Mode mode);
// Brings the backup back into the store and saves it in one transaction, flushed to the device.
// False when the save failed: then every key it set is put back as it was, so nothing of the
// backup is left in the store, in memory or on disk.
bool Restore(PreferenceStore& prefs, const Content& content, Mode mode);

// The checksum of one record: FNV-1a (64 bits) over its fields, each followed by a zero byte.
uint64_t Checksum(const std::vector<std::string>& fields);

}  // namespace backup
}  // namespace ld
