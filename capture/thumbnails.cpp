// The thumbnail cache and the gallery's worker thread.
#include "capture/thumbnails.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_set>

#include "capture/gallery.h"
#include "capture/png_encode.h"
#include "engine/core/threads.h"

namespace ld {
namespace fs = std::filesystem;

fs::path ThumbnailCache::DefaultFolder() {
  const fs::path cache = UserCacheDir();
  return cache.empty() ? fs::path() : cache / "thumbnails";
}

fs::path ThumbnailCache::FileOf(const GalleryEntry& entry, bool readable) const {
  // FNV-1a over the path, the size and the time: any change to the file is a new name.
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](const std::string& s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 0x100000001b3ull;
    }
    h ^= 0xff;
    h *= 0x100000001b3ull;
  };
  mix(entry.path.string());
  mix(std::to_string(entry.size));
  mix(std::to_string(entry.modified));
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
  return folder_ / (std::string(name) + (readable ? ".png" : ".none"));
}

bool ThumbnailCache::Get(const GalleryEntry& entry, RgbaPicture& out, bool* made) const {
  if (made) *made = false;
  std::error_code ec;
  if (!folder_.empty()) {
    const fs::path file = FileOf(entry);
    if (fs::exists(file, ec) && DecodePictureFile(file, kWidth, kHeight, out)) return true;
    if (fs::exists(FileOf(entry, false), ec)) return false;
  }
  if (made) *made = true;
  const bool ok = DecodePictureFile(entry.path, kWidth, kHeight, out);
  if (folder_.empty() || !EnsureFolder(folder_)) return ok;
  if (!ok) {
    WriteFileBytes(FileOf(entry, false), {});
    return false;
  }
  std::vector<uint8_t> png;
  if (EncodePng(out.rgba, out.width, out.height, png)) WriteFileBytes(FileOf(entry), png);
  return true;
}

void ThumbnailCache::Forget(const GalleryEntry& entry) const {
  std::error_code ec;
  fs::remove(FileOf(entry), ec);
  fs::remove(FileOf(entry, false), ec);
}

size_t ThumbnailCache::Prune(const std::vector<GalleryEntry>& present) const {
  if (folder_.empty()) return 0;
  std::unordered_set<std::string> keep;
  for (const auto& e : present) {
    keep.insert(FileOf(e).filename().string());
    keep.insert(FileOf(e, false).filename().string());
  }
  // 16 hex digits and .png or .none: the names FileOf gives.
  auto cache_name = [](const std::string& n) {
    const size_t dot = n.find('.');
    if (dot != 16 || (n.compare(dot, std::string::npos, ".png") != 0 && n.compare(dot, std::string::npos, ".none") != 0))
      return false;
    return std::all_of(n.begin(), n.begin() + 16, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  };
  size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code file_ec;
    if (!cache_name(name) || keep.count(name) || !it->is_regular_file(file_ec)) continue;
    if (fs::remove(it->path(), file_ec)) ++removed;
  }
  return removed;
}

// Without a thread (a platform that has none) the requests are done when their results are asked for.
GalleryWorker::GalleryWorker(ThumbnailCache cache)
    : cache_(std::move(cache)), thread_(ThreadIfPossible([this] { Run(); })) {}

GalleryWorker::~GalleryWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void GalleryWorker::RequestThumbnails(std::vector<GalleryEntry> entries, uint64_t request) {
  {
    std::lock_guard lock(mutex_);
    thumbnails_.clear();
    for (auto& e : entries) thumbnails_.emplace_back(std::move(e), request);
  }
  wake_.notify_all();
}

void GalleryWorker::RequestLarge(GalleryEntry entry, uint64_t request) {
  {
    std::lock_guard lock(mutex_);
    large_.emplace(std::move(entry), request);
  }
  wake_.notify_all();
}

void GalleryWorker::RequestPrune(std::vector<GalleryEntry> present) {
  {
    std::lock_guard lock(mutex_);
    prune_.emplace(std::move(present));
  }
  wake_.notify_all();
}

void GalleryWorker::CancelAll() {
  std::lock_guard lock(mutex_);
  thumbnails_.clear();
  large_.reset();
}

std::vector<GalleryWorker::Result> GalleryWorker::TakeResults() {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) DoOne(lock);
  std::vector<Result> out;
  out.swap(done_);
  return out;
}

void GalleryWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable())
    while (DoOne(lock)) {
    }
  idle_.wait(lock, [this] { return !working_ && !Waiting(); });
}

void GalleryWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || Waiting(); });
    if (stop_) break;
    DoOne(lock);
  }
  working_ = false;
  idle_.notify_all();
}

bool GalleryWorker::DoOne(std::unique_lock<std::mutex>& lock) {
  if (!Waiting()) return false;
  if (!large_ && thumbnails_.empty()) {
    std::vector<GalleryEntry> present = std::move(*prune_);
    prune_.reset();
    working_ = true;
    lock.unlock();
    cache_.Prune(present);
    lock.lock();
    working_ = false;
    if (!Waiting()) idle_.notify_all();
    return true;
  }
  Result r;
  if (large_) {
    r.large = true;
    r.entry = std::move(large_->first);
    r.request = large_->second;
    large_.reset();
  } else {
    r.entry = std::move(thumbnails_.front().first);
    r.request = thumbnails_.front().second;
    thumbnails_.pop_front();
  }
  working_ = true;
  lock.unlock();
  if (r.large) {
    r.ok = DecodePictureFramesFile(r.entry.path, kLargeWidth, kLargeHeight, kLargeBudget, r.frames);
  } else {
    RgbaPicture thumb;
    r.ok = cache_.Get(r.entry, thumb);
    if (r.ok) {
      r.frames.frames.push_back(std::move(thumb));
      r.frames.seconds.push_back(0);
    }
  }
  lock.lock();
  done_.push_back(std::move(r));
  working_ = false;
  if (!Waiting()) idle_.notify_all();
  return true;
}

}  // namespace ld
