// Background decoding of pictures: a few worker threads that turn picture files into a loader's
// textures, so that a tap does not wait for art it will need soon (the other frames of an
// animation, the recolourable parts of a hair just put on) and so that a batch needed at once is
// shared out over every core.
//
// Everything here is called from the game's thread only; the workers run nothing but
// ResourceLoader::LoadTexture. A file is decoded once: asking for a file that is queued, being
// decoded or done takes that job's result instead of starting again.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/resources/resources.h"

namespace ld {

class PictureDecoder {
 public:
  // `workers` threads besides the caller's (at least one).
  PictureDecoder(ResourceLoader& loader, unsigned workers);
  // Waits for the pictures being decoded; drops the queued ones.
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues a file unless it is known already. Urgent files go before the others.
  void Queue(const std::filesystem::path& file, bool urgent);
  // True when the file is queued, being decoded or done and not taken yet.
  bool Knows(const std::filesystem::path& file) const;
  // True when the file is done (decoded or failed) and not taken yet.
  bool Done(const std::filesystem::path& file) const;
  // The texture of a known file, now: decoded on this thread when no worker has started it,
  // waited for when one has. nullptr when it could not be decoded; the job is forgotten.
  std::shared_ptr<Texture> Take(const std::filesystem::path& file);
  // Decodes all of these files (queued at the front; this thread works on them too) and returns
  // when every one of them is done. Take them afterwards.
  void DecodeAll(const std::vector<std::filesystem::path>& files);
  // Takes every finished job, in no particular order.
  std::vector<std::pair<std::filesystem::path, std::shared_ptr<Texture>>> TakeFinished();
  // Waits until nothing is queued or being decoded.
  void WaitIdle();
  bool idle() const;

  // The cores this process may run on (its CPU affinity, not the machine's count).
  static unsigned UsableCores();
  // Sets the process's allocator up for pictures coming and going (once; glibc only).
  static void KeepPictureMemory();

 private:
  enum class State { Queued, Running, Done };
  struct Job {
    State state = State::Queued;
    std::shared_ptr<Texture> texture;
  };
  void Work();
  // Pops the first queued file and marks it running; false when the queue is empty.
  bool PopLocked(std::filesystem::path& file);
  void Finish(const std::filesystem::path& file, std::shared_ptr<Texture> texture);
  // Without workers: decodes the first queued file on this thread; false when none is queued.
  bool DecodeOneHere();

  ResourceLoader& loader_;
  mutable std::mutex mutex_;
  std::condition_variable work_;  // a job was queued, or stop
  std::condition_variable done_;  // a job finished
  std::deque<std::filesystem::path> queue_;
  std::map<std::filesystem::path, Job> jobs_;
  size_t running_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace ld
