// The user's pictures folder and the desktop's media plugin.
#include "capture/gallery.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

namespace {

// A temporary file in `folder` that no one else has, holding `bytes` on the disk; empty on failure.
fs::path WriteTemporary(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& bytes,
                        std::string& error) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path temp = folder / ("." + name + "." + std::to_string(::getpid()) + "." +
                                    std::to_string(counter.fetch_add(1)) + ".part");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = std::strerror(errno);
      return {};
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = false;
      else done += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (!ok) error = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
      ok = false;
      error = std::strerror(errno);
    }
    if (!ok) {
      ::unlink(temp.c_str());
      return {};
    }
    return temp;
  }
  error = "no free temporary name";
  return {};
}

// Gives `temp` the name `target` unless a file of that name exists: 0 when done, EEXIST when the
// name is taken, another errno when neither a link nor a rename can do it.
int ClaimName(const fs::path& temp, const fs::path& target) {
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // Folders without hard links (FAT memory cards, some network shares).
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  return errno;
#else
  // The browser's files live in the page's own memory and no other program writes there, so
  // looking before the rename is enough.
  std::error_code ec;
  if (fs::exists(target, ec)) return EEXIST;
  if (::rename(temp.c_str(), target.c_str()) == 0) return 0;
  return errno;
#endif
}

}  // namespace

fs::path WriteNewFile(const fs::path& folder, const std::string& name, const std::string& extension,
                      const std::vector<uint8_t>& bytes) {
  constexpr int kMaxSuffix = 9999;
  std::string error;
  const fs::path temp = WriteTemporary(folder, name, bytes, error);
  if (temp.empty()) {
    log::Warn("capture", "cannot write '" + (folder / (name + extension)).string() + "': " + error);
    return {};
  }
  for (int i = 0; i <= kMaxSuffix; ++i) {
    const fs::path target = folder / (i == 0 ? name + extension : name + "-" + std::to_string(i) + extension);
    const int result = ClaimName(temp, target);
    if (result == 0) return target;
    if (result == EEXIST) continue;
    error = std::strerror(result);
    break;
  }
  if (error.empty()) error = "every name up to -" + std::to_string(kMaxSuffix) + " is taken";
  ::unlink(temp.c_str());
  log::Warn("capture", "cannot write '" + (folder / (name + extension)).string() + "': " + error);
  return {};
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
  return WriteNewFile(dir, name, extension, bytes);
}

void YieldToTheGame() {
#ifdef __linux__
  // Linux sets the nice value per thread.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
#endif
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
