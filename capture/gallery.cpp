// The user's pictures folder and the desktop's media plugin.
#include "capture/gallery.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace ld {
namespace fs = std::filesystem;

namespace {

std::string EnvOr(const char* name, const std::string& fallback = {}) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file ("$HOME/..." or an absolute path), or
// empty when the file does not set it.
fs::path PicturesEntry(const fs::path& dirs_file, const fs::path& home) {
  std::ifstream in(dirs_file);
  std::string line;
  fs::path found;
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::string_view l(line);
    l.remove_prefix(start);
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    if (!l.starts_with(key)) continue;
    l.remove_prefix(key.size());
    if (l.size() < 2 || l.front() != '"') continue;
    const size_t close = l.find('"', 1);
    if (close == std::string_view::npos) continue;
    std::string_view value = l.substr(1, close - 1);
    if (value.starts_with("$HOME")) {
      value.remove_prefix(5);
      while (value.starts_with("/")) value.remove_prefix(1);
      found = value.empty() ? home : home / std::string(value);
    } else if (value.starts_with("/")) {
      found = std::string(value);
    }
  }
  // A pictures folder that is the home folder itself means "not set".
  return found == home ? fs::path() : found;
}

}  // namespace

fs::path UserPicturesDir() {
  const std::string home = EnvOr("HOME");
  if (home.empty()) return {};
  const fs::path config = EnvOr("XDG_CONFIG_HOME", home + "/.config");
  fs::path pictures = PicturesEntry(config / "user-dirs.dirs", home);
  return pictures.empty() ? fs::path(home) / "Pictures" : pictures;
}

bool EnsureFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    log::Warn("capture", "cannot make the folder '" + folder.string() + "': " + (ec ? ec.message() : "not a folder"));
    return false;
  }
  return true;
}

bool WriteFileBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) out.flush();
    if (!out) {
      log::Warn("capture", "cannot write '" + file.string() + "'");
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    log::Warn("capture", "cannot write '" + file.string() + "': " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

fs::path DesktopMediaPlugin::SaveToGallery(const std::vector<uint8_t>& bytes, const std::string& folder,
                                           const std::string& name, const std::string& extension) {
  fs::path dir(folder);
  if (dir.is_relative()) {
    const fs::path pictures = UserPicturesDir();
    if (pictures.empty()) {
      log::Warn("capture", "no pictures folder to save '" + name + extension + "' in");
      return {};
    }
    dir = pictures / dir;
  }
  if (!EnsureFolder(dir)) return {};
  const fs::path file = dir / (name + extension);
  return WriteFileBytes(file, bytes) ? file : fs::path();
}

namespace {
MediaPlugin* g_media = nullptr;
}

MediaPlugin& Media() {
  static DesktopMediaPlugin desktop;
  return g_media ? *g_media : desktop;
}

void SetMediaPlugin(MediaPlugin* plugin) { g_media = plugin; }

}  // namespace ld
