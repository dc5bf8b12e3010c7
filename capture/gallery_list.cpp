// Listing and paging the gallery folders.
#include "capture/gallery_list.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "capture/gallery.h"

namespace ld {
namespace fs = std::filesystem;

// Gathers the game's pictures and GIFs from disk into one list, newest first, and works out which
// slice of it a page shows. Listing skips what it cannot read instead of failing, while paging is
// plain arithmetic on a count. Nothing is kept between calls, so a caller must list again to
// notice added or deleted files.
std::vector<fs::path> GalleryFolders() {
  const fs::path pictures = UserPicturesDir();
  if (pictures.empty()) return {};
  return {pictures / kPictureFolder, pictures / kMovieFolder};
}

namespace {

// ".png" or ".gif" in any case; 0 for neither.
char KindOf(const fs::path& p) {
  std::string ext = p.extension().string();
  // std::tolower is undefined for negative values, which a plain char gives for bytes above 127.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".png") return 'p';
  if (ext == ".gif") return 'g';
  return 0;
}

}  // namespace

std::vector<GalleryEntry> ListGallery(const std::vector<fs::path>& folders) {
  std::vector<GalleryEntry> out;
  for (const fs::path& folder : folders) {
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) continue;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const fs::directory_entry& e = *it;
      const char kind = KindOf(e.path());
      if (!kind) continue;
      std::error_code fe;
      if (!e.is_regular_file(fe) || fe) continue;  // follows links; a dangling one is not a file
      const uintmax_t size = e.file_size(fe);
      if (fe || size == 0) continue;
      const auto time = e.last_write_time(fe);
      if (fe) continue;
      out.push_back({e.path(), size, static_cast<int64_t>(time.time_since_epoch().count()), kind == 'g'});
    }
  }
  // Sorted after all folders are read, so pictures and GIFs mix by time.
  std::sort(out.begin(), out.end(), [](const GalleryEntry& a, const GalleryEntry& b) {
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.path.filename() > b.path.filename();
  });
  return out;
}

int GalleryPageCount(size_t count, int page_size) {
  if (page_size <= 0) return 1;
  // Rounds up: 13 entries at 6 a page give 18 / 6 = 3, and 0 entries give 0, raised to 1.
  return std::max<int>(1, static_cast<int>((count + static_cast<size_t>(page_size) - 1) / static_cast<size_t>(page_size)));
}

int ClampGalleryPage(int page, size_t count, int page_size) {
  // std::clamp needs an upper bound of at least 0, which the minimum of one page ensures.
  return std::clamp(page, 0, GalleryPageCount(count, page_size) - 1);
}

void GalleryPageRange(int page, size_t count, size_t& first, size_t& end, int page_size) {
  page = ClampGalleryPage(page, count, page_size);
  // With 13 entries at 6 a page, page 2 gives [12, 13); an empty list gives [0, 0).
  first = std::min(count, static_cast<size_t>(page) * static_cast<size_t>(std::max(page_size, 1)));
  end = std::min(count, first + static_cast<size_t>(std::max(page_size, 1)));
}

fs::path UserCacheDir() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is ignored, as if unset.
  if (cache && *cache == '/') return fs::path(cache) / "lumeodiru";
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return fs::path(home) / ".cache" / "lumeodiru";
}

}  // namespace ld
