// Where pictures and GIF files go, and the media plugin that stores them: the gallery-permission
// check and request, and saving bytes into the gallery under a folder or album. The desktop
// keeps them in the user's pictures folder; a phone build puts its own plugin in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

// The user's pictures folder: XDG_PICTURES_DIR from user-dirs.dirs (under XDG_CONFIG_HOME, else
// ~/.config), else ~/Pictures. Empty when there is no home folder.
std::filesystem::path UserPicturesDir();

// Pictures and GIF files of the game, below the gallery root.
inline constexpr const char* kPictureFolder = "LumeoDiru/Pictures";
inline constexpr const char* kMovieFolder = "LumeoDiru/Movies";
inline constexpr const char* kAlbumName = "LumeoDiru";

// Writes `bytes` to `file` through a temporary file beside it, so a failed write never leaves
// half a picture behind; an existing `file` is replaced. false (and one log line) on any failure.
bool WriteFileBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
// Writes `bytes` as a new file `name` + `extension` in `folder`, never replacing a file that is
// there: when the name is taken the file is called `name`-1, `name`-2, ... + `extension`, the
// first free one. The name is claimed atomically (a hard link, else a rename that refuses to
// replace), so two writers never get the same one. The path written, or empty (and one log
// line) on failure.
std::filesystem::path WriteNewFile(const std::filesystem::path& folder, const std::string& name,
                                   const std::string& extension, const std::vector<uint8_t>& bytes);
// Creates `folder` when missing; false when it cannot be made or is not a folder.
bool EnsureFolder(const std::filesystem::path& folder);

// Lowers the calling thread's scheduling priority, for the threads that encode and store captures
// beside the game: when the cores are busy the game's frames go first.
void YieldToTheGame();

class MediaPlugin {
 public:
  virtual ~MediaPlugin() = default;
  virtual bool HasGalleryPermission() = 0;
  virtual void RequestGalleryPermission() = 0;
  // Stores `bytes` as `name` + `extension` in `folder` (a path) or album (a name). The path of
  // the stored file, or empty on failure.
  virtual std::filesystem::path SaveToGallery(const std::vector<uint8_t>& bytes, const std::string& folder,
                                              const std::string& name, const std::string& extension) = 0;
  // The game wrote `file` (these `bytes`) into a gallery folder itself, on the game's thread; a
  // platform whose player sees files elsewhere (the browser's downloads) offers it there too.
  virtual void WroteItself(const std::filesystem::path& /*file*/, const std::vector<uint8_t>& /*bytes*/) {}
};

// The desktop's: always permitted; folders are paths, an album name is a folder of the user's
// pictures folder.
class DesktopMediaPlugin : public MediaPlugin {
 public:
  bool HasGalleryPermission() override { return true; }
  void RequestGalleryPermission() override {}
  std::filesystem::path SaveToGallery(const std::vector<uint8_t>& bytes, const std::string& folder,
                                      const std::string& name, const std::string& extension) override;
};

// The plugin in use (the desktop's unless one was set). SetMediaPlugin(nullptr) goes back to it.
MediaPlugin& Media();
void SetMediaPlugin(MediaPlugin* plugin);

}  // namespace ld
