// The GIF recorder: frames at the end of the frame, encoding on a worker thread.
#include "capture/gif_recorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>

#include "capture/gallery.h"
#include "capture/gif_encode.h"
#include "capture/picture_outfit.h"
#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/engine.h"

namespace ld {
namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kMaxWidth = 720;
double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
}  // namespace

// Turns the screens of a recording into the GIF's frames, in order, on a thread of its own; the
// buffers it is done with go back to the game for the next reads.
class GifRecorder::Converter {
 public:
  // Without a thread (a platform that has none) each screen is converted as it is pushed.
  Converter(int width, int height) : width_(width), height_(height), thread_(ThreadIfPossible([this] { Run(); })) {}
  ~Converter() { Finish(); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  void Push(ScreenShot shot) {
    if (!thread_.joinable()) {
      Convert(std::move(shot));
      return;
    }
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(shot));
    }
    wake_.notify_one();
  }
  // A buffer to read the next screen into (its old pixels are of no use), or an empty one.
  ScreenShot Spare() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) return {};
    ScreenShot s = std::move(spare_.back());
    spare_.pop_back();
    return s;
  }
  // Waits until every screen pushed is converted; the frames, in order.
  std::vector<std::vector<uint8_t>> Finish() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    spare_.clear();
    return std::move(frames_);
  }

 private:
  void Run() {
    YieldToTheGame();
    for (;;) {
      ScreenShot shot;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return closed_ || !queue_.empty(); });
        if (queue_.empty()) return;
        shot = std::move(queue_.front());
        queue_.pop_front();
      }
      Convert(std::move(shot));
    }
  }

  void Convert(ScreenShot shot) {
    shot.ToRgba();
    std::vector<uint8_t> frame;
    ScaleRgbaDown(shot.pixels, shot.width, shot.height, frame, width_, height_);
    std::lock_guard lock(mutex_);
    frames_.push_back(std::move(frame));
    if (spare_.size() < 2) spare_.push_back(std::move(shot));
  }

  const int width_, height_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<ScreenShot> queue_;
  std::vector<ScreenShot> spare_;
  std::vector<std::vector<uint8_t>> frames_;
  bool closed_ = false;
  std::thread thread_;  // last: starts once the rest is set up
};

// The state one save shares with its worker thread.
struct GifRecorder::Job {
  std::thread worker;
  // The worker's progress, written as the encoding goes on and read by the game once a frame.
  std::atomic<float> progress = 0;
  float reported = -1;  // last progress passed on to the game (game thread only)
  // The rest is written by the worker once, under the lock, as it ends.
  std::mutex mutex;
  bool done = false;
  bool ok = false;
  std::string error;
  fs::path file;
  double seconds = 0;
  size_t bytes = 0;
  std::function<void(float)> on_progress;
  std::function<void(const fs::path&)> on_saved;
  std::function<void(const std::string&)> on_failed;
};

GifRecorder::~GifRecorder() {
  if (job_ && job_->worker.joinable()) job_->worker.join();
}

void GifRecorder::OnDestroy() {
  recording_ = false;
  if (job_ && job_->worker.joinable()) job_->worker.join();
  job_.reset();
  converter_.reset();
}

int GifRecorder::expectedFrames() const {
  return std::max(1, static_cast<int>(std::lround(settings_.seconds * static_cast<float>(settings_.framesPerSecond))));
}

fs::path GifRecorder::WorkFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && *cache) return fs::path(cache) / "LumeoDiru";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".cache" / "LumeoDiru";
  std::error_code ec;
  return fs::temp_directory_path(ec) / "LumeoDiru";
}

void GifRecorder::Record(std::function<void()> on_buffer_full, std::function<void(const std::string&)> on_failed,
                         std::function<void(float)> on_recorded) {
  if (recording_ || job_) {
    if (on_failed) on_failed("the recorder is busy");
    return;
  }
  FlushMemory();
  stats_ = {};
  on_buffer_full_ = std::move(on_buffer_full);
  on_record_failed_ = std::move(on_failed);
  on_recorded_ = std::move(on_recorded);
  recording_ = true;
  width_ = height_ = 0;
  captured_ = 0;
  StopRoutine("gif_record");
  StartRoutine("gif_record", RecordFrames());
}

Routine GifRecorder::RecordFrames() {
  const int total = expectedFrames();
  const double step = 1.0 / std::max(1, settings_.framesPerSecond);
  double elapsed = 0, next = 0;
  // The first frame is the one drawn at the end of this frame; then one every `step` seconds.
  while (recording_ && captured_ < total) {
    // Asked for before the frame is drawn, so the screen is read as it is drawn.
    const bool due = elapsed + 1e-6 >= next;
    if (due) Engine::Get().backend().RequestScreenShot();
    co_await WaitEndOfFrame();
    if (!recording_) co_return;
    if (due) {
      if (!CaptureOne()) {
        Fail("the screen cannot be read");
        co_return;
      }
      next += step;
      if (on_recorded_) on_recorded_(static_cast<float>(captured_) / static_cast<float>(total));
    }
    co_await WaitFrame();
    elapsed += Engine::Get().time().unscaledDeltaTime;
  }
  if (!recording_) co_return;
  recording_ = false;
  on_recorded_ = nullptr;
  if (on_buffer_full_) {
    auto cb = std::move(on_buffer_full_);
    cb();
  }
}

bool GifRecorder::CaptureOne() {
  const auto start = Clock::now();
  ScreenShot shot = converter_ ? converter_->Spare() : ScreenShot{};
  if (!Engine::Get().backend().TakeScreenShot(shot) || shot.width <= 0 || shot.height <= 0) return false;
  const int cw = shot.width, ch = shot.height;
  if (!converter_) {
    // The size of the GIF: the settings' width, never wider than the screen nor than the game's
    // own canvas (a large display would make GIFs of hundreds of megabytes to record and many
    // to share), and a height that keeps the screen's shape when asked to, else the settings'.
    width_ = std::min({settings_.width > 0 ? settings_.width : cw, cw, kMaxWidth});
    if (settings_.autoAspect || settings_.height <= 0)
      height_ = std::max(1, static_cast<int>(std::lround(static_cast<double>(width_) * ch / cw)));
    else
      height_ = std::min(settings_.height, ch);
    converter_ = std::make_shared<Converter>(width_, height_);
  }
  converter_->Push(std::move(shot));
  ++captured_;
  const double took = SecondsSince(start);
  stats_.frames = captured_;
  stats_.captureSecondsTotal += took;
  stats_.captureSecondsMax = std::max(stats_.captureSecondsMax, took);
  return true;
}

void GifRecorder::Fail(const std::string& why) {
  log::Warn("capture", "GIF recording stopped: " + why);
  recording_ = false;
  FlushMemory();
  on_buffer_full_ = nullptr;
  on_recorded_ = nullptr;
  if (auto cb = std::move(on_record_failed_)) cb(why);
}

void GifRecorder::Save(std::function<void(float)> on_progress, std::function<void(const fs::path&)> on_saved,
                       std::function<void(const std::string&)> on_failed, const std::string& file_name, Store store) {
  auto job = std::make_shared<Job>();
  job->on_progress = std::move(on_progress);
  job->on_saved = std::move(on_saved);
  job->on_failed = std::move(on_failed);
  if (job_ || recording_ || !converter_) {
    if (job->on_failed) job->on_failed(job_ || recording_ ? "the recorder is busy" : "nothing was recorded");
    return;
  }
  recording_ = false;
  StopRoutine("gif_record");
  job_ = job;
  GifOptions options;
  options.width = width_;
  options.height = height_;
  options.framesPerSecond = settings_.framesPerSecond;
  options.repeat = settings_.repeat;
  options.quality = settings_.quality;
  const fs::path file = WorkFolder() / ((file_name.empty() ? std::string("recording") : file_name) + ".gif");
  // The frames go to the worker; the recorder keeps none while it encodes.
  job->worker = ThreadOrNow([job, options, file, converter = std::exchange(converter_, {}), outfit = std::exchange(outfit_, {}),
                             store = std::move(store)]() mutable {
    YieldToTheGame();
    const auto start = Clock::now();
    std::vector<std::vector<uint8_t>> frames = converter->Finish();
    converter.reset();
    std::vector<uint8_t> bytes;
    std::string error;
    bool ok = EncodeGif(frames, options, bytes, error, [&job](float p) { job->progress.store(p); });
    // The frames' 150 MB go back before the game hears of the end, which joins this thread: freeing
    // them after it would keep one of the game's frames waiting.
    frames = {};
    if (ok && !outfit.empty() && !AddOutfitToGif(bytes, outfit)) log::Warn("capture", "the GIF goes without its outfit");
    if (ok && !(EnsureFolder(file.parent_path()) && WriteFileBytes(file, bytes))) {
      ok = false;
      error = "cannot write " + file.string();
    }
    if (ok && store && !store(bytes)) {
      ok = false;
      error = "cannot store the GIF";
    }
    const size_t size = bytes.size();
    bytes = {};
    std::lock_guard lock(job->mutex);
    job->seconds = SecondsSince(start);
    job->bytes = size;
    job->ok = ok;
    job->error = error;
    job->file = file;
    job->done = true;
  });
  captured_ = 0;
}

void GifRecorder::OnFrame() {
  if (!job_) return;
  Engine::Get().WakeWithin(0);  // the encoder's progress is shown as it comes
  std::shared_ptr<Job> job = job_;
  bool done;
  {
    std::lock_guard lock(job->mutex);
    done = job->done;
  }
  // Read after `done`: a finished job shows its last progress.
  const float progress = job->progress.load();
  if (progress != job->reported) {
    job->reported = progress;
    if (job->on_progress) job->on_progress(progress);
  }
  if (!done) return;
  job->worker.join();
  job_.reset();
  stats_.encodeSeconds = job->seconds;
  stats_.fileBytes = job->bytes;
  if (job->ok) {
    if (job->on_saved) job->on_saved(job->file);
  } else {
    log::Warn("capture", "GIF not saved: " + job->error);
    if (job->on_failed) job->on_failed(job->error);
  }
}

void GifRecorder::FlushMemory() {
  converter_.reset();
  captured_ = 0;
}

void ScaleRgbaDown(const std::vector<uint8_t>& src, int sw, int sh, std::vector<uint8_t>& dst, int dw, int dh) {
  dst.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
  if (dw == sw && dh == sh) {
    std::copy_n(src.begin(), dst.size(), dst.begin());
    return;
  }
  for (int y = 0; y < dh; ++y) {
    const int y0 = y * sh / dh, y1 = std::max(y0 + 1, (y + 1) * sh / dh);
    for (int x = 0; x < dw; ++x) {
      const int x0 = x * sw / dw, x1 = std::max(x0 + 1, (x + 1) * sw / dw);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < std::min(y1, sh); ++sy) {
        const uint8_t* p = src.data() + (static_cast<size_t>(sy) * sw + x0) * 4;
        for (int sx = x0; sx < std::min(x1, sw); ++sx, p += 4)
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
      }
      const unsigned n = static_cast<unsigned>((std::min(y1, sh) - y0) * (std::min(x1, sw) - x0));
      uint8_t* d = dst.data() + (static_cast<size_t>(y) * dw + x) * 4;
      for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(n ? (sum[c] + n / 2) / n : 0);
    }
  }
}

}  // namespace ld
