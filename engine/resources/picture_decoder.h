// Background decoding of pictures: a few worker threads that turn picture files into a loader's
// textures, so that a tap does not wait for art it will need soon (the other frames of an
// animation, the recolourable parts of a hair just put on) and so that a batch needed at once is
// shared out over every core.
//
// Pictures needed now (urgent) go to workers at the game's own priority. Pictures decoded ahead,
// in case they are needed (the items of the grid in sight, the atlases of the multi items after
// the start), go to one more worker that runs last: it gets a core only when nothing else wants
// it, so work done ahead never slows a frame or a tap, not even on a single core.
//
// Everything here is called from the game's thread only; the workers run nothing but
// ResourceLoader::LoadTexture. A file is decoded once: asking for a file that is queued, being
// decoded or done takes that job's result instead of starting again; only a picture that the
// worker of the work ahead has started is decoded again by whoever needs it now, rather than
// waited for.
#pragma once

#include <condition_variable>
#include <cstdint>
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
  // `workers` threads besides the caller's (at least one), and the worker of the work ahead.
  PictureDecoder(ResourceLoader& loader, unsigned workers);
  // Waits for the pictures being decoded; drops the queued ones.
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues a file the game needs now, first in the urgent line, unless it is known already; a
  // file still waiting (in either line) moves to the front of the urgent line.
  void Queue(const std::filesystem::path& file);
  // True when the file is queued, being decoded or done and not taken yet.
  bool Knows(const std::filesystem::path& file) const;
  // True when the file is done (decoded or failed) and not taken yet.
  bool Done(const std::filesystem::path& file) const;
  // The texture of a known file, now: decoded on this thread when no worker has started it (or
  // only the worker of the work ahead has), waited for when a worker has. nullptr when it could
  // not be decoded; the job is forgotten.
  std::shared_ptr<Texture> Take(const std::filesystem::path& file);
  // Decodes all of these files (queued at the front; this thread works on them too) and returns
  // when every one of them is done. Take them afterwards.
  void DecodeAll(const std::vector<std::filesystem::path>& files);
  // A finished job: the file, its texture (nullptr when it could not be decoded) and whether
  // it was work ahead.
  struct Finished {
    std::filesystem::path file;
    std::shared_ptr<Texture> texture;
    bool ahead = false;
  };
  // Takes every finished job, in no particular order.
  std::vector<Finished> TakeFinished();
  // Puts these files at the front of the line ahead, in this order (files known already and
  // waiting there move up; others known are left as they are). From now on the work ahead stops
  // (what is queued of it is forgotten) once the pictures it decodes pass `limit` bytes at their
  // full size.
  void QueueAhead(const std::vector<std::filesystem::path>& files, size_t limit);
  // Waits until nothing is queued or being decoded.
  void WaitIdle();
  // Forgets the work ahead not started yet, and waits for the urgent work only: a picture the
  // worker of the work ahead is decoding comes in when it is done.
  void DropWorkAhead();
  // True when no urgent work is queued or being decoded (work ahead may be).
  bool idle() const;

  // The cores this process may run on (its CPU affinity, not the machine's count).
  static unsigned UsableCores();
  // Sets the process's allocator up for pictures coming and going (once; glibc only).
  static void KeepPictureMemory();

 private:
  enum class State { Queued, Running, Done };
  struct Job {
    State state = State::Queued;
    bool ahead = false;  // queued for, or run by, the worker of the work ahead
    uint64_t id = 0;     // tells a job from a later one of the same file
    std::shared_ptr<Texture> texture;
  };
  // What a thread took off a line to decode.
  struct Taken {
    std::filesystem::path file;
    uint64_t id = 0;
    bool ahead = false;
  };
  void Work(bool ahead);
  // Pops the first file of the urgent line (and, when `ahead`, of the line ahead after it) and
  // marks it running; false when there is none.
  bool PopLocked(Taken& taken, bool urgent, bool ahead);
  void Decode(const Taken& taken);
  // Without workers: decodes the first queued file on this thread; false when none is queued.
  bool DecodeOneHere();

  ResourceLoader& loader_;
  mutable std::mutex mutex_;
  std::condition_variable work_;  // a job was queued, or stop
  std::condition_variable done_;  // a job finished
  std::deque<std::filesystem::path> queue_;  // urgent
  std::deque<std::filesystem::path> ahead_;  // decoded ahead
  std::map<std::filesystem::path, Job> jobs_;
  uint64_t next_id_ = 1;
  size_t running_ = 0;
  size_t running_ahead_ = 0;  // of running_, on the worker of the work ahead
  size_t ahead_limit_ = SIZE_MAX, ahead_bytes_ = 0;  // QueueAhead's limit, and the bytes decoded since
  void ForgetWorkAheadLocked();
  bool stop_ = false;
  bool ahead_worker_ = false;  // a worker of its own does the work ahead
  std::vector<std::thread> workers_;
};

}  // namespace ld
