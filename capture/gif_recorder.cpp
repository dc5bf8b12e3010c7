// The GIF recorder: frames at the end of the frame, encoding on a worker thread.
#include "capture/gif_recorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "capture/gallery.h"
#include "capture/gif_encode.h"
#include "capture/picture_outfit.h"
#include "engine/core/log.h"
#include "engine/engine.h"

namespace ld {
namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kMaxWidth = 720;
double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
}  // namespace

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
  frames_.clear();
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
  StopRoutine("gif_record");
  StartRoutine("gif_record", RecordFrames());
}

Routine GifRecorder::RecordFrames() {
  const int total = expectedFrames();
  const double step = 1.0 / std::max(1, settings_.framesPerSecond);
  double elapsed = 0, next = 0;
  // The first frame is the one drawn at the end of this frame; then one every `step` seconds.
  while (recording_ && static_cast<int>(frames_.size()) < total) {
    co_await WaitEndOfFrame();
    if (!recording_) co_return;
    if (elapsed + 1e-6 >= next) {
      if (!CaptureOne()) {
        Fail("the screen cannot be read");
        co_return;
      }
      next += step;
      if (on_recorded_) on_recorded_(static_cast<float>(frames_.size()) / static_cast<float>(total));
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
  int cw = 0, ch = 0;
  if (!Engine::Get().backend().CaptureScreen(scratch_, cw, ch) || cw <= 0 || ch <= 0) return false;
  if (width_ == 0) {
    // The size of the GIF: the settings' width, never wider than the screen nor than the game's
    // own canvas (a large display would make GIFs of hundreds of megabytes to record and many
    // to share), and a height that keeps the screen's shape when asked to, else the settings'.
    width_ = std::min({settings_.width > 0 ? settings_.width : cw, cw, kMaxWidth});
    if (settings_.autoAspect || settings_.height <= 0)
      height_ = std::max(1, static_cast<int>(std::lround(static_cast<double>(width_) * ch / cw)));
    else
      height_ = std::min(settings_.height, ch);
  }
  frames_.emplace_back();
  ScaleRgbaDown(scratch_, cw, ch, frames_.back(), width_, height_);
  const double took = SecondsSince(start);
  stats_.frames = static_cast<int>(frames_.size());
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
                       std::function<void(const std::string&)> on_failed, const std::string& file_name) {
  auto job = std::make_shared<Job>();
  job->on_progress = std::move(on_progress);
  job->on_saved = std::move(on_saved);
  job->on_failed = std::move(on_failed);
  if (job_ || recording_ || frames_.empty()) {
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
  job->worker = std::thread([job, options, file, frames = std::move(frames_), outfit = std::exchange(outfit_, {})] {
    const auto start = Clock::now();
    std::vector<uint8_t> bytes;
    std::string error;
    bool ok = EncodeGif(frames, options, bytes, error, [&job](float p) { job->progress.store(p); });
    if (ok && !outfit.empty() && !AddOutfitToGif(bytes, outfit)) log::Warn("capture", "the GIF goes without its outfit");
    if (ok && !(EnsureFolder(file.parent_path()) && WriteFileBytes(file, bytes))) {
      ok = false;
      error = "cannot write " + file.string();
    }
    std::lock_guard lock(job->mutex);
    job->seconds = SecondsSince(start);
    job->bytes = bytes.size();
    job->ok = ok;
    job->error = error;
    job->file = file;
    job->done = true;
  });
  frames_.clear();
}

void GifRecorder::OnFrame() {
  if (!job_) return;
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
  frames_.clear();
  frames_.shrink_to_fit();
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
