// What the in-game gallery shows: the game's pictures and GIF files in the gallery folders,
// newest first, a page at a time, and where the small copies of them are kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ld {

struct GalleryEntry {
  std::filesystem::path path;
  uintmax_t size = 0;
  int64_t modified = 0;  // the file's modification time, in the file clock's ticks
  bool gif = false;
};

// The folders the game writes its pictures and GIFs into on this computer (the pictures folder's
// kPictureFolder and kMovieFolder); none when there is no pictures folder.
std::vector<std::filesystem::path> GalleryFolders();

// The files of `folders` named *.png or *.gif (any case) that are regular, non-empty files,
// newest first (the same time: the later name first). A folder that is missing or cannot be
// read, and anything in it that is not such a file (folders named *.png, links to nowhere,
// empty files), is left out without a word. What the files hold is not looked at here: a file
// that turns out not to be a picture shows as a torn sheet.
std::vector<GalleryEntry> ListGallery(const std::vector<std::filesystem::path>& folders);

// Paging: how many pages `count` entries take (at least one, an empty first page), and the
// range of entry indices [first, end) on `page` (clamped to the last page).
inline constexpr int kGalleryPageSize = 6;
int GalleryPageCount(size_t count, int page_size = kGalleryPageSize);
int ClampGalleryPage(int page, size_t count, int page_size = kGalleryPageSize);
void GalleryPageRange(int page, size_t count, size_t& first, size_t& end, int page_size = kGalleryPageSize);

// The user's cache folder for the game: $XDG_CACHE_HOME/lumeodiru, else ~/.cache/lumeodiru;
// empty without a home folder.
std::filesystem::path UserCacheDir();

}  // namespace ld
