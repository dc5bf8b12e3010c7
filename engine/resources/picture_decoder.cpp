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
    std::thread worker = ThreadIfPossible([this] { Work(/*ahead=*/false); });
    // No threads here (the browser without cross-origin isolation): the game's thread decodes
    // everything itself, the files asked for in the background a few at a time.
    if (!worker.joinable()) return;
    workers_.push_back(std::move(worker));
  }
  std::thread worker = ThreadIfPossible([this] {
    RunThisThreadLast();
    Work(/*ahead=*/true);
  });
  if (!worker.joinable()) return;  // the other workers do the work ahead when they have nothing else
  ahead_worker_ = true;
  workers_.push_back(std::move(worker));
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
    ahead_.clear();
  }
  work_.notify_all();
  for (auto& w : workers_) w.join();
}

void PictureDecoder::Queue(const fs::path& file) {
  {
    std::lock_guard lock(mutex_);
    auto [it, added] = jobs_.emplace(file, Job{});
    Job& job = it->second;
    if (!added) {
      // Known already: a waiting job moves to the front of the urgent line.
      if (job.state != State::Queued) return;
      auto& line = job.ahead ? ahead_ : queue_;
      line.erase(std::find(line.begin(), line.end(), file));
      job.ahead = false;
    } else {
      job.id = next_id_++;
    }
    queue_.push_front(file);
  }
  work_.notify_all();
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

bool PictureDecoder::PopLocked(Taken& taken, bool urgent, bool ahead) {
  std::deque<fs::path>* line = urgent && !queue_.empty() ? &queue_ : ahead && !ahead_.empty() ? &ahead_ : nullptr;
  if (!line) return false;
  taken.file = std::move(line->front());
  line->pop_front();
  Job& job = jobs_[taken.file];
  job.state = State::Running;
  taken.id = job.id;
  taken.ahead = job.ahead;
  ++running_;
  if (taken.ahead) ++running_ahead_;
  return true;
}

void PictureDecoder::Decode(const Taken& taken) {
  std::shared_ptr<Texture> texture = loader_.LoadTexture(taken.file);
  {
    std::lock_guard lock(mutex_);
    --running_;
    if (taken.ahead) {
      --running_ahead_;
      if (texture && (ahead_bytes_ += texture->bytes()) > ahead_limit_) ForgetWorkAheadLocked();
    }
    // A job taken over by whoever needed it (it decoded the file itself) is dropped.
    if (auto it = jobs_.find(taken.file); it != jobs_.end() && it->second.id == taken.id) {
      it->second.state = State::Done;
      it->second.texture = std::move(texture);
    }
  }
  done_.notify_all();
}

void PictureDecoder::Work(bool ahead) {
  // The urgent workers help with the work ahead only when no worker of its own does it.
  const bool urgent = !ahead;
  for (;;) {
    Taken taken;
    {
      std::unique_lock lock(mutex_);
      const bool takes_ahead = ahead || !ahead_worker_;
      work_.wait(lock, [&] { return stop_ || (urgent && !queue_.empty()) || (takes_ahead && !ahead_.empty()); });
      if (stop_) return;
      PopLocked(taken, urgent, takes_ahead);
    }
    Decode(taken);
  }
}

std::shared_ptr<Texture> PictureDecoder::Take(const fs::path& file) {
  std::unique_lock lock(mutex_);
  auto it = jobs_.find(file);
  if (it == jobs_.end()) return nullptr;
  // Nobody has started it, or only the worker that runs last, which may not get a core for a
  // while on a busy machine: quicker to decode it here than to wait.
  if (it->second.state == State::Queued || (it->second.state == State::Running && it->second.ahead && ahead_worker_)) {
    if (it->second.state == State::Queued) {
      auto& line = it->second.ahead ? ahead_ : queue_;
      line.erase(std::find(line.begin(), line.end(), file));
    }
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
  for (auto it = files.rbegin(); it != files.rend(); ++it) Queue(*it);
  auto all_done = [&] {
    return std::all_of(files.begin(), files.end(), [&](const fs::path& f) {
      auto j = jobs_.find(f);
      return j == jobs_.end() || j->second.state == State::Done || (j->second.ahead && ahead_worker_);
    });
  };
  std::unique_lock lock(mutex_);
  for (;;) {
    if (all_done()) return;
    // Help with this batch (queued first) rather than wait; pictures wanted later are left to
    // the workers. One the worker of the work ahead had started is decoded when it is taken.
    Taken taken;
    const bool ours = !queue_.empty() && std::find(files.begin(), files.end(), queue_.front()) != files.end();
    if (ours && PopLocked(taken, /*urgent=*/true, /*ahead=*/false)) {
      lock.unlock();
      Decode(taken);
      lock.lock();
      continue;
    }
    done_.wait(lock);
  }
}

std::vector<PictureDecoder::Finished> PictureDecoder::TakeFinished() {
  std::vector<Finished> out;
  if (workers_.empty()) DecodeOneHere();
  std::lock_guard lock(mutex_);
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (it->second.state != State::Done) {
      ++it;
      continue;
    }
    out.push_back({it->first, std::move(it->second.texture), it->second.ahead});
    it = jobs_.erase(it);
  }
  return out;
}

void PictureDecoder::WaitIdle() {
  if (workers_.empty())
    while (DecodeOneHere()) {
    }
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return queue_.empty() && ahead_.empty() && running_ == 0; });
}

void PictureDecoder::ForgetWorkAheadLocked() {
  for (const fs::path& f : ahead_) jobs_.erase(f);
  ahead_.clear();
}

void PictureDecoder::QueueAhead(const std::vector<fs::path>& files, size_t limit) {
  {
    std::lock_guard lock(mutex_);
    ahead_limit_ = limit;
    ahead_bytes_ = 0;
    std::deque<fs::path> front;
    for (const fs::path& file : files) {
      auto [it, added] = jobs_.emplace(file, Job{});
      Job& job = it->second;
      if (added) {
        job.id = next_id_++;
        job.ahead = true;
      } else if (auto waiting = std::find(ahead_.begin(), ahead_.end(), file);
                 job.state == State::Queued && job.ahead && waiting != ahead_.end()) {
        ahead_.erase(waiting);
      } else {
        continue;  // being decoded, done, urgent, or earlier in this very list
      }
      front.push_back(file);
    }
    ahead_.insert(ahead_.begin(), front.begin(), front.end());
  }
  work_.notify_all();
}

void PictureDecoder::DropWorkAhead() {
  std::unique_lock lock(mutex_);
  ForgetWorkAheadLocked();
  if (workers_.empty()) {
    lock.unlock();
    while (DecodeOneHere()) {
    }
    lock.lock();
  }
  done_.wait(lock, [this] { return queue_.empty() && running_ == running_ahead_; });
}

bool PictureDecoder::DecodeOneHere() {
  Taken taken;
  {
    std::lock_guard lock(mutex_);
    if (!PopLocked(taken, /*urgent=*/true, /*ahead=*/true)) return false;
  }
  Decode(taken);
  return true;
}

bool PictureDecoder::idle() const {
  std::lock_guard lock(mutex_);
  return queue_.empty() && running_ == running_ahead_;
}

}  // namespace ld
