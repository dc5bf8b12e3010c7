#include "engine/resources/picture_decoder.h"

#include <algorithm>
#include <mutex>

#ifdef __linux__
#include <sched.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/threads.h"

namespace ld {

namespace fs = std::filesystem;

unsigned PictureDecoder::UsableCores() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

void PictureDecoder::KeepPictureMemory() {
#ifdef __GLIBC__
  // Decoded pictures are a few megabytes each and come and go all the time (a texture's pixels
  // are dropped once the renderer has them). By default glibc maps each from the system and
  // gives it back when freed, so every decode first pays for the system clearing fresh pages,
  // about as long as the decode itself. Keeping them in the heap, with up to 64 MB of freed
  // memory held back for the next ones, reuses that memory instead.
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
  });
#endif
}

PictureDecoder::PictureDecoder(ResourceLoader& loader, unsigned workers) : loader_(loader) {
  KeepPictureMemory();
  for (unsigned i = 0; i < std::max(1u, workers); ++i) {
    std::thread worker = ThreadIfPossible([this] { Work(); });
    // No threads here (the browser without cross-origin isolation): the game's thread decodes
    // everything itself, the files asked for in the background a few at a time.
    if (!worker.joinable()) break;
    workers_.push_back(std::move(worker));
  }
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  work_.notify_all();
  for (auto& w : workers_) w.join();
}

void PictureDecoder::Queue(const fs::path& file, bool urgent) {
  {
    std::lock_guard lock(mutex_);
    if (!jobs_.emplace(file, Job{}).second) {
      // Known already: an urgent ask moves a waiting job to the front.
      if (urgent && jobs_[file].state == State::Queued) {
        queue_.erase(std::find(queue_.begin(), queue_.end(), file));
        queue_.push_front(file);
      }
      return;
    }
    if (urgent)
      queue_.push_front(file);
    else
      queue_.push_back(file);
  }
  work_.notify_one();
}

bool PictureDecoder::Knows(const fs::path& file) const {
  std::lock_guard lock(mutex_);
  return jobs_.count(file) != 0;
}

bool PictureDecoder::Done(const fs::path& file) const {
  std::lock_guard lock(mutex_);
  auto it = jobs_.find(file);
  return it != jobs_.end() && it->second.state == State::Done;
}

bool PictureDecoder::PopLocked(fs::path& file) {
  if (queue_.empty()) return false;
  file = std::move(queue_.front());
  queue_.pop_front();
  jobs_[file].state = State::Running;
  ++running_;
  return true;
}

void PictureDecoder::Finish(const fs::path& file, std::shared_ptr<Texture> texture) {
  {
    std::lock_guard lock(mutex_);
    Job& job = jobs_[file];
    job.state = State::Done;
    job.texture = std::move(texture);
    --running_;
  }
  done_.notify_all();
}

void PictureDecoder::Work() {
  for (;;) {
    fs::path file;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      PopLocked(file);
    }
    Finish(file, loader_.LoadTexture(file));
  }
}

std::shared_ptr<Texture> PictureDecoder::Take(const fs::path& file) {
  std::unique_lock lock(mutex_);
  auto it = jobs_.find(file);
  if (it == jobs_.end()) return nullptr;
  if (it->second.state == State::Queued) {
    // Nobody has started it: quicker to decode it here than to wait for a turn.
    queue_.erase(std::find(queue_.begin(), queue_.end(), file));
    jobs_.erase(it);
    lock.unlock();
    return loader_.LoadTexture(file);
  }
  done_.wait(lock, [&] { return jobs_[file].state == State::Done; });
  it = jobs_.find(file);
  std::shared_ptr<Texture> texture = std::move(it->second.texture);
  jobs_.erase(it);
  return texture;
}

void PictureDecoder::DecodeAll(const std::vector<fs::path>& files) {
  for (auto it = files.rbegin(); it != files.rend(); ++it) Queue(*it, /*urgent=*/true);
  auto all_done = [&] {
    return std::all_of(files.begin(), files.end(), [&](const fs::path& f) {
      auto j = jobs_.find(f);
      return j == jobs_.end() || j->second.state == State::Done;
    });
  };
  std::unique_lock lock(mutex_);
  for (;;) {
    if (all_done()) return;
    // Help with this batch (queued first) rather than wait; pictures wanted later are left to
    // the workers.
    fs::path file;
    const bool ours = !queue_.empty() && std::find(files.begin(), files.end(), queue_.front()) != files.end();
    if (ours && PopLocked(file)) {
      lock.unlock();
      Finish(file, loader_.LoadTexture(file));
      lock.lock();
      continue;
    }
    done_.wait(lock);
  }
}

std::vector<std::pair<fs::path, std::shared_ptr<Texture>>> PictureDecoder::TakeFinished() {
  std::vector<std::pair<fs::path, std::shared_ptr<Texture>>> out;
  if (workers_.empty()) DecodeOneHere();
  std::lock_guard lock(mutex_);
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (it->second.state != State::Done) {
      ++it;
      continue;
    }
    out.emplace_back(it->first, std::move(it->second.texture));
    it = jobs_.erase(it);
  }
  return out;
}

void PictureDecoder::WaitIdle() {
  if (workers_.empty())
    while (DecodeOneHere()) {
    }
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

bool PictureDecoder::DecodeOneHere() {
  fs::path file;
  {
    std::lock_guard lock(mutex_);
    if (!PopLocked(file)) return false;
  }
  Finish(file, loader_.LoadTexture(file));
  return true;
}

bool PictureDecoder::idle() const {
  std::lock_guard lock(mutex_);
  return queue_.empty() && running_ == 0;
}

}  // namespace ld
