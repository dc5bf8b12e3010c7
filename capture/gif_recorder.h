// The GIF recorder: records the game screen for a set time at a set frame rate, then encodes the
// frames into a GIF file on a worker thread (the game keeps running) and reports back on the main
// thread: save progress 0..1, then the file's path, or a failure. A frame costs the game only the
// copy of its pixels, read while the frame is drawn; a thread of the recording turns them into
// the GIF's frames (byte order, scaling) as they come.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace ld {

class GifRecorder : public Component {
 public:
  struct Settings {
    bool autoAspect = true;  // height follows the screen's aspect for the width
    int width = 0, height = 0;
    float seconds = 4;
    int framesPerSecond = 10;
    int repeat = 1;    // loop count; negative: no loop extension
    int quality = 15;  // 1 best .. 100 fastest
  };
  // What the recorder measured (the last recording and save).
  struct Stats {
    int frames = 0;
    double captureSecondsTotal = 0, captureSecondsMax = 0;  // the game's share of each frame
    double encodeSeconds = 0;                               // on the worker thread
    size_t fileBytes = 0;
  };

  ~GifRecorder() override;

  void Setup(const Settings& settings) { settings_ = settings; }
  // The outfit text the next saved GIF carries (capture/picture_outfit.h); empty: none.
  void SetOutfit(std::string text) { outfit_ = std::move(text); }
  const Settings& settings() const { return settings_; }

  // Starts recording the screen: one frame at the end of every 1/fps seconds of real time. After
  // each frame `on_recorded` (may be empty) is told the share of the buffer filled, 0..1. When
  // the buffer holds seconds x fps frames, recording stops and `on_buffer_full` runs. A screen
  // that cannot be read ends the recording at once through `on_failed`.
  void Record(std::function<void()> on_buffer_full, std::function<void(const std::string&)> on_failed,
              std::function<void(float)> on_recorded = {});
  // What the worker does with the finished file's bytes (storing them in the gallery, say) before
  // the save is reported; false fails the save. Runs on the worker thread.
  using Store = std::function<bool(const std::vector<uint8_t>& bytes)>;
  // Encodes the recorded frames and writes the recorder's file (named `file_name` + ".gif", or a
  // name of its own when empty), then runs `store` (may be empty) on the same worker thread, so
  // the game's frames never wait for the disk. Callbacks on the main thread.
  void Save(std::function<void(float)> on_progress, std::function<void(const std::filesystem::path&)> on_saved,
            std::function<void(const std::string&)> on_failed, const std::string& file_name = {}, Store store = {});
  // Drops the recorded frames.
  void FlushMemory();

  bool recording() const { return recording_; }
  bool saving() const { return static_cast<bool>(job_); }
  size_t frameCount() const { return static_cast<size_t>(captured_); }
  int expectedFrames() const;
  const Stats& stats() const { return stats_; }
  // Where the recorder keeps its own files.
  static std::filesystem::path WorkFolder();

 protected:
  void OnFrame() override;
  void OnDestroy() override;

 private:
  struct Job;
  class Converter;
  Routine RecordFrames();
  bool CaptureOne();
  void Finish();
  void Fail(const std::string& why);

  Settings settings_;
  std::string outfit_;
  Stats stats_;
  bool recording_ = false;
  int width_ = 0, height_ = 0;  // of the recorded frames
  int captured_ = 0;
  std::shared_ptr<Converter> converter_;
  std::function<void()> on_buffer_full_;
  std::function<void(const std::string&)> on_record_failed_;
  std::function<void(float)> on_recorded_;
  std::shared_ptr<Job> job_;
};

// Scales an RGBA picture down by averaging the source pixels under each target pixel (a copy
// when the sizes match).
void ScaleRgbaDown(const std::vector<uint8_t>& src, int sw, int sh, std::vector<uint8_t>& dst, int dw, int dh);

}  // namespace ld
