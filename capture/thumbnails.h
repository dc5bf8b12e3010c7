// Small copies of the gallery's pictures, made on a worker thread and kept on disk so a gallery
// opens at once the next time.
//
// ThumbnailCache keeps one PNG per picture in its folder, named by a hash of the picture's path,
// size and modification time: a picture that changes gets a new name, so a stale copy is never
// shown. A picture that cannot be read leaves an empty marker file instead, so it is not read
// again each time the gallery opens.
//
// GalleryWorker does the slow part on its own thread: reading and shrinking pictures (or their
// cached copies) and decoding the frames of the picture shown large. The main thread hands it
// requests, and takes the finished pixels once a frame; it makes the textures itself.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "capture/gallery_list.h"
#include "capture/picture_read.h"

namespace ld {

class ThumbnailCache {
 public:
  // The box a thumbnail fits in: the screen's shape, a little larger than a cell of the gallery
  // is drawn on a big window.
  static constexpr int kWidth = 216, kHeight = 384;

  explicit ThumbnailCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // The cache of this computer: the user's cache folder + "thumbnails".
  static std::filesystem::path DefaultFolder();
  const std::filesystem::path& folder() const { return folder_; }

  // The cache file of `entry` (".png", or ".none" for a picture that cannot be read).
  std::filesystem::path FileOf(const GalleryEntry& entry, bool readable = true) const;
  // The thumbnail of `entry`: from the cache when it holds one, else made from the picture and
  // stored (a cache that cannot be written only costs the time). false for a file that is no
  // readable picture. `made` tells whether the picture itself was read.
  bool Get(const GalleryEntry& entry, RgbaPicture& out, bool* made = nullptr) const;
  // Removes what the cache keeps of `entry`.
  void Forget(const GalleryEntry& entry) const;
  // Removes the copies of pictures deleted or changed outside the game: every cache file (named
  // as FileOf names them; nothing else in the folder is touched) that belongs to none of
  // `present`, the whole listing of the gallery. It lists the folder, so it belongs on the
  // worker thread. Returns how many files went.
  size_t Prune(const std::vector<GalleryEntry>& present) const;

 private:
  std::filesystem::path folder_;
};

class GalleryWorker {
 public:
  struct Result {
    bool large = false;  // the frames of the large view, else a thumbnail
    GalleryEntry entry;
    uint64_t request = 0;  // what the request was numbered by the caller
    bool ok = false;
    PictureFrames frames;  // one frame for a thumbnail
  };
  // The frames of the large view: shrunk to fit this box, and as many as fit the budget.
  static constexpr int kLargeWidth = 720, kLargeHeight = 1280;
  static constexpr size_t kLargeBudget = size_t{96} << 20;

  explicit GalleryWorker(ThumbnailCache cache);
  ~GalleryWorker();
  GalleryWorker(const GalleryWorker&) = delete;
  GalleryWorker& operator=(const GalleryWorker&) = delete;

  // Replaces the thumbnails still waiting with `entries` (done in this order).
  void RequestThumbnails(std::vector<GalleryEntry> entries, uint64_t request);
  // The large view's picture, done before any waiting thumbnail; replaces one still waiting.
  void RequestLarge(GalleryEntry entry, uint64_t request);
  // Prunes the cache to `present` once no thumbnail or large view waits (it replaces a prune still
  // waiting). CancelAll leaves it waiting.
  void RequestPrune(std::vector<GalleryEntry> present);
  // Drops every request not started yet.
  void CancelAll();
  // What has been finished since the last call, in the order finished.
  std::vector<Result> TakeResults();
  // Blocks until nothing is waiting or being done (tests, benchmarks).
  void WaitIdle();
  const ThumbnailCache& cache() const { return cache_; }

 private:
  void Run();
  bool Waiting() const { return large_ || !thumbnails_.empty() || prune_; }
  // Takes the next request and does it, the lock let go meanwhile; false when none waits.
  bool DoOne(std::unique_lock<std::mutex>& lock);

  ThumbnailCache cache_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::pair<GalleryEntry, uint64_t>> thumbnails_;
  std::optional<std::pair<GalleryEntry, uint64_t>> large_;
  std::optional<std::vector<GalleryEntry>> prune_;
  std::vector<Result> done_;
  bool working_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: started once everything above exists, stopped first
};

}  // namespace ld
