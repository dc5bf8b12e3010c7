#include "saves/backup.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "saves/save_text.h"

namespace ld::backup {
namespace fs = std::filesystem;

namespace {

// The settings a backup carries, with the type each is stored as.
struct SettingKey {
  const char* key;
  char type;  // 'i' int, 'f' float, 'b' bool, 's' string
};
constexpr SettingKey kSettings[] = {{"MusicVolume", 'f'}, {"SoundVolume", 'f'}, {"Language", 'i'}, {"SurpriseLocks", 's'}};

std::string SlotKey(int slot) { return "SaveData" + std::to_string(slot); }

std::string HexOf(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

char TypeOf(const SettingValue& v) {
  switch (v.index()) {
    case 0: return 'i';
    case 1: return 'f';
    case 2: return 'b';
    default: return 's';
  }
}

std::string TextOf(const SettingValue& v) {
  switch (v.index()) {
    case 0: return std::to_string(std::get<int>(v));
    case 1: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(std::get<float>(v)));
      return buf;
    }
    case 2: return std::get<bool>(v) ? "1" : "0";
    default: return std::get<std::string>(v);
  }
}

std::optional<SettingValue> ValueOf(char type, const std::string& text) {
  char* end = nullptr;
  switch (type) {
    case 'i': {
      const long v = std::strtol(text.c_str(), &end, 10);
      if (end == text.c_str() || *end) return std::nullopt;
      return static_cast<int>(v);
    }
    case 'f': {
      const float v = std::strtof(text.c_str(), &end);
      if (end == text.c_str() || *end) return std::nullopt;
      return v;
    }
    case 'b':
      if (text != "0" && text != "1") return std::nullopt;
      return text == "1";
    case 's': return text;
    default: return std::nullopt;
  }
}

// A statement that finalizes itself.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
  std::string Text(int column) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
  }
};

struct Database {
  sqlite3* db = nullptr;
  ~Database() { sqlite3_close(db); }
  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
};

std::string NameFor(const std::tm& now) {
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H.%M.%S", &now);
  return buf;
}

// The folder the user-dirs file names for documents ("$HOME/..." or an absolute path).
std::optional<fs::path> UserDirsDocuments(const fs::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path file = (config && *config ? fs::path(config) : home / ".config") / "user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) return home / fs::path(v.substr(5)).relative_path();
    if (!v.empty() && v.front() == '/') return fs::path(v);
  }
  return std::nullopt;
}

}  // namespace

uint64_t Checksum(const std::vector<std::string>& fields) {
  uint64_t h = 1469598103934665603ull;
  auto eat = [&h](unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  };
  for (const std::string& f : fields) {
    for (char c : f) eat(static_cast<unsigned char>(c));
    eat(0);
  }
  return h;
}

fs::path Folder() {
  const char* home_env = std::getenv("HOME");
  const fs::path home = home_env && *home_env ? fs::path(home_env) : fs::current_path();
  fs::path documents;
  if (const char* env = std::getenv("XDG_DOCUMENTS_DIR"); env && *env) documents = env;
  else if (auto dirs = UserDirsDocuments(home)) documents = *dirs;
  else documents = home / "Documents";
  return documents / "LumeoDiru" / "Backups";
}

Content Collect(const PreferenceStore& prefs, int slotCount) {
  Content c;
  for (int i = 0; i < slotCount; ++i) {
    std::string text = prefs.GetString(SlotKey(i), kEmptySlotText);
    if (text != kEmptySlotText && !text.empty()) c.slots.emplace(i, std::move(text));
  }
  for (const SettingKey& s : kSettings) {
    if (!prefs.HasKey(s.key)) continue;
    switch (s.type) {
      case 'i': c.settings[s.key] = prefs.GetInt(s.key); break;
      case 'f': c.settings[s.key] = prefs.GetFloat(s.key); break;
      case 'b': c.settings[s.key] = prefs.GetBool(s.key); break;
      default: c.settings[s.key] = prefs.GetString(s.key); break;
    }
  }
  return c;
}

std::optional<fs::path> Write(const fs::path& folder, const Content& content, const std::tm& now) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::path file = folder / (NameFor(now) + kExtension);
  for (int n = 2; fs::exists(file, ec); ++n) file = folder / (NameFor(now) + " (" + std::to_string(n) + ")" + kExtension);
  const fs::path temp = fs::path(file.string() + ".part");
  fs::remove(temp, ec);
  bool ok = false;
  {
    Database d;
    ok = sqlite3_open(temp.string().c_str(), &d.db) == SQLITE_OK && d.Exec("PRAGMA journal_mode=OFF") &&
         d.Exec("BEGIN") &&
         d.Exec("CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                "CREATE TABLE slots(slot INTEGER PRIMARY KEY, text TEXT NOT NULL, checksum TEXT NOT NULL);"
                "CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL, checksum TEXT NOT NULL);");
    if (ok) {
      Statement meta(d.db, "INSERT INTO meta VALUES(?, ?)");
      for (auto [k, v] : {std::pair<const char*, std::string>{"format", kFormat}, {"version", std::to_string(kVersion)}}) {
        sqlite3_bind_text(meta.s, 1, k, -1, SQLITE_STATIC);
        sqlite3_bind_text(meta.s, 2, v.c_str(), -1, SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(meta.s) == SQLITE_DONE;
        sqlite3_reset(meta.s);
      }
      Statement slot(d.db, "INSERT INTO slots VALUES(?, ?, ?)");
      for (const auto& [index, text] : content.slots) {
        if (!ok) break;
        const std::string sum = HexOf(Checksum({std::to_string(index), text}));
        sqlite3_bind_int(slot.s, 1, index);
        sqlite3_bind_text(slot.s, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_bind_text(slot.s, 3, sum.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(slot.s) == SQLITE_DONE;
        sqlite3_reset(slot.s);
      }
      Statement setting(d.db, "INSERT INTO settings VALUES(?, ?, ?, ?)");
      for (const auto& [key, value] : content.settings) {
        if (!ok) break;
        const std::string type(1, TypeOf(value)), text = TextOf(value);
        const std::string sum = HexOf(Checksum({key, type, text}));
        sqlite3_bind_text(setting.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(setting.s, 2, type.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(setting.s, 3, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(setting.s, 4, sum.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(setting.s) == SQLITE_DONE;
        sqlite3_reset(setting.s);
      }
      ok = ok && d.Exec("COMMIT");
    }
  }
  if (ok) {
    fs::rename(temp, file, ec);
    ok = !ec;
  }
  if (!ok) {
    log::Warn("backup", "cannot write a backup in '" + folder.string() + "'");
    fs::remove(temp, ec);
    return std::nullopt;
  }
  return file;
}

ReadResult Read(const fs::path& file, bool (*isSlotText)(const std::string&), int slotCount) {
  ReadResult r;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    r.error = ReadError::Missing;
    return r;
  }
  Database d;
  if (sqlite3_open_v2(file.string().c_str(), &d.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    r.error = ReadError::Damaged;
    return r;
  }
  // A file that is no SQLite database at all, or one of another program, is no backup.
  std::map<std::string, std::string> meta;
  {
    Statement s(d.db, "SELECT key, value FROM meta");
    if (!s) {
      const int code = sqlite3_errcode(d.db);
      r.error = code == SQLITE_NOTADB || code == SQLITE_ERROR ? ReadError::NotABackup : ReadError::Damaged;
      return r;
    }
    int rc;
    while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) meta[s.Text(0)] = s.Text(1);
    if (rc != SQLITE_DONE) {
      r.error = ReadError::Damaged;
      return r;
    }
  }
  if (meta["format"] != kFormat) {
    r.error = ReadError::NotABackup;
    return r;
  }
  if (std::atoi(meta["version"].c_str()) > kVersion) {
    r.error = ReadError::NewerVersion;
    return r;
  }
  Content c;
  {
    Statement s(d.db, "SELECT slot, text, checksum FROM slots");
    int rc = s ? SQLITE_ROW : SQLITE_ERROR;
    while (s && (rc = sqlite3_step(s.s)) == SQLITE_ROW) {
      const int slot = sqlite3_column_int(s.s, 0);
      std::string text = s.Text(1);
      if (s.Text(2) != HexOf(Checksum({std::to_string(slot), text})) || slot < 0 || slot >= slotCount ||
          (isSlotText && !isSlotText(text))) {
        rc = SQLITE_CORRUPT;
        break;
      }
      c.slots.emplace(slot, std::move(text));
    }
    if (rc != SQLITE_DONE) {
      r.error = ReadError::Damaged;
      return r;
    }
  }
  {
    Statement s(d.db, "SELECT key, type, value, checksum FROM settings");
    int rc = s ? SQLITE_ROW : SQLITE_ERROR;
    while (s && (rc = sqlite3_step(s.s)) == SQLITE_ROW) {
      const std::string key = s.Text(0), type = s.Text(1), text = s.Text(2);
      auto value = type.size() == 1 ? ValueOf(type[0], text) : std::nullopt;
      if (s.Text(3) != HexOf(Checksum({key, type, text})) || !value) {
        rc = SQLITE_CORRUPT;
        break;
      }
      c.settings[key] = *value;
    }
    if (rc != SQLITE_DONE) {
      r.error = ReadError::Damaged;
      return r;
    }
  }
  if (sqlite3_exec(d.db, "PRAGMA quick_check", nullptr, nullptr, nullptr) != SQLITE_OK) {
    r.error = ReadError::Damaged;
    return r;
  }
  r.content = std::move(c);
  return r;
}

std::vector<fs::path> List(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == kExtension) files.push_back(it->path());
  // The names are local times, so the newest sorts last.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });
  return files;
}

Plan PlanRestore(const PreferenceStore& prefs, const Content& content, Mode mode) {
  Plan p;
  for (const auto& [slot, text] : content.slots) {
    const bool used = prefs.GetString(SlotKey(slot), kEmptySlotText) != kEmptySlotText;
    if (!used) ++p.added;
    else if (mode == Mode::ReplaceSlots) ++p.replaced;
    else ++p.skipped;
  }
  return p;
}

namespace {

void Set(PreferenceStore& prefs, const std::string& key, const SettingValue& value) {
  switch (value.index()) {
    case 0: prefs.SetInt(key, std::get<int>(value)); break;
    case 1: prefs.SetFloat(key, std::get<float>(value)); break;
    case 2: prefs.SetBool(key, std::get<bool>(value)); break;
    default: prefs.SetString(key, std::get<std::string>(value)); break;
  }
}

// The value `key` holds now, read as the type of `like`; nullopt when absent.
std::optional<SettingValue> Current(const PreferenceStore& prefs, const std::string& key, const SettingValue& like) {
  if (!prefs.HasKey(key)) return std::nullopt;
  switch (like.index()) {
    case 0: return prefs.GetInt(key);
    case 1: return prefs.GetFloat(key);
    case 2: return prefs.GetBool(key);
    default: return prefs.GetString(key);
  }
}

}  // namespace

bool Restore(PreferenceStore& prefs, const Content& content, Mode mode) {
  std::vector<std::pair<std::string, std::optional<SettingValue>>> before;
  auto change = [&](const std::string& key, const SettingValue& value) {
    before.emplace_back(key, Current(prefs, key, value));
    Set(prefs, key, value);
  };
  for (const auto& [slot, text] : content.slots) {
    const bool used = prefs.GetString(SlotKey(slot), kEmptySlotText) != kEmptySlotText;
    if (!used || mode == Mode::ReplaceSlots) change(SlotKey(slot), text);
  }
  for (const auto& [key, value] : content.settings) change(key, value);
  if (prefs.Save(PreferenceStore::Durability::Synced)) return true;
  for (auto it = before.rbegin(); it != before.rend(); ++it) {
    if (it->second) Set(prefs, it->first, *it->second);
    else prefs.DeleteKey(it->first);
  }
  return false;
}

std::optional<int> CountOutfits(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  Database d;
  if (sqlite3_open_v2(file.string().c_str(), &d.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return std::nullopt;
  Statement format(d.db, "SELECT value FROM meta WHERE key = 'format'");
  if (!format || sqlite3_step(format.s) != SQLITE_ROW || format.Text(0) != kFormat) return std::nullopt;
  Statement count(d.db, "SELECT count(*) FROM slots");
  if (!count || sqlite3_step(count.s) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int(count.s, 0);
}

std::optional<std::tm> TimeOfName(const fs::path& file) {
  const std::string name = file.stem().string();
  std::tm t{};
  char rest = 0;
  if (std::sscanf(name.c_str(), "%4d-%2d-%2d %2d.%2d.%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                  &t.tm_sec, &rest) < 6)
    return std::nullopt;
  if (rest != 0 && rest != ' ') return std::nullopt;
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  return t;
}

}  // namespace ld::backup
