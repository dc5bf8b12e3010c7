// Headless backend for tests.
#include "engine/backend/headless/headless_backend.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/resources/picture_file.h"
#include "engine/scene/object.h"

namespace ld {

HeadlessBackend::HeadlessBackend() {
  now.tm_year = 2026 - 1900;
  now.tm_mon = 0;
  now.tm_mday = 2;
  now.tm_hour = 3;
  now.tm_min = 4;
  now.tm_sec = 5;
  sink_ = log::AddSink([this](const log::Line& l) { logLines.push_back(l); });
}

HeadlessBackend::~HeadlessBackend() { log::RemoveSink(sink_); }

Input& HeadlessBackend::InputAt(size_t frame_offset) {
  while (script_.size() <= frame_offset) script_.emplace_back();
  return script_[frame_offset];
}

void HeadlessBackend::Press(Vec2 p, size_t at, int id) {
  InputAt(at).pointer.push_back({PointerEvent::Type::Down, id, p});
}
void HeadlessBackend::MoveTo(Vec2 p, size_t at, int id) {
  InputAt(at).pointer.push_back({PointerEvent::Type::Move, id, p});
}
void HeadlessBackend::Release(Vec2 p, size_t at, int id) {
  InputAt(at).pointer.push_back({PointerEvent::Type::Up, id, p});
}
void HeadlessBackend::Tap(Vec2 p) {
  Press(p, 0);
  Release(p, 1);
}
void HeadlessBackend::PressBack(size_t at) { InputAt(at).backDown = true; }

double HeadlessBackend::BeginFrame(Input& input) {
  if (!script_.empty()) {
    Input& next = script_.front();
    bool multi = input.multiTouch;
    input.pointer = std::move(next.pointer);
    input.wheel = next.wheel;
    input.wheelPosition = next.wheelPosition;
    input.backDown = next.backDown;
    input.closeRequested = next.closeRequested;
    input.text = std::move(next.text);
    input.editKeys = std::move(next.editKeys);
    input.droppedFiles = std::move(next.droppedFiles);
    input.shortcuts = std::move(next.shortcuts);
    input.multiTouch = multi;
    script_.pop_front();
  }
  const double slept = sleep_;
  sleep_ = 0;
  return frameSeconds + slept;
}

double HeadlessBackend::WaitForWork(double seconds) {
  if (!script_.empty()) return 0;
  sleep_ = std::min(seconds, 1.0);
  sleptSeconds += sleep_;
  return sleep_;
}

void HeadlessBackend::Present(Engine&, const DrawList& frame) {
  ++presentedFrames;
  if (!frame.unchanged) ++drawnFrames;
  lastFrame = frame;
}

std::vector<std::string> HeadlessBackend::DrawOrder(bool for_capture) const {
  std::vector<std::string> out;
  const GameObject* previous = nullptr;
  for (const DrawCommand& c : lastFrame.commands) {
    if (for_capture && c.overlay) continue;
    if (c.object != previous) out.push_back(c.object->name());
    previous = c.object;
  }
  return out;
}

bool HeadlessBackend::CaptureScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!screenCapture || presentedFrames == 0 || screenWidth <= 0 || screenHeight <= 0) return false;
  ++screenCaptures;
  width = screenWidth;
  height = screenHeight;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (drawCapture) {
    drawCapture(rgba, width, height);
    return true;
  }
  // Soft bands of colour with a square that moves one pixel to the right per frame drawn.
  const int square = std::max(8, width / 8);
  const int left = presentedFrames % std::max(1, width - square);
  const int top = height / 2 - square / 2;
  uint8_t* p = rgba.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 4) {
      const bool in_square = x >= left && x < left + square && y >= top && y < top + square;
      p[0] = in_square ? 230 : static_cast<uint8_t>(255 * x / width);
      p[1] = in_square ? 40 : static_cast<uint8_t>(255 * y / height);
      p[2] = in_square ? 90 : 160;
      p[3] = 255;
    }
  }
  return true;
}

std::shared_ptr<Texture> HeadlessBackend::LoadTexture(const std::filesystem::path& file) {
  {
    std::lock_guard lock(decoded_mutex_);
    decoded_.push_back(file);
  }
  // Only the size is needed headless: read it from the picture's header.
  auto t = std::make_shared<Texture>();
  if (!ReadPictureSize(file, t->width, t->height)) return nullptr;
  return t;
}

std::vector<std::filesystem::path> HeadlessBackend::DecodedFiles() const {
  std::lock_guard lock(decoded_mutex_);
  return decoded_;
}

std::shared_ptr<AudioClip> HeadlessBackend::LoadAudio(const std::filesystem::path&) {
  return std::make_shared<AudioClip>();
}

void HeadlessBackend::Record(AudioEvent::Kind kind, const AudioSource& s) {
  audioEvents.push_back({kind, s.gameObject().name(), s.clip ? s.clip->name : "", s.effectiveVolume()});
}

void HeadlessBackend::Play(AudioSource& s) {
  Record(AudioEvent::Kind::Play, s);
  paused_.erase(&s);
  if (s.clip) playing_[&s] = s.effectiveVolume();
}
void HeadlessBackend::Pause(AudioSource& s) {
  Record(AudioEvent::Kind::Pause, s);
  if (auto it = playing_.find(&s); it != playing_.end()) {
    paused_[&s] = it->second;
    playing_.erase(it);
  }
}
void HeadlessBackend::Resume(AudioSource& s) {
  Record(AudioEvent::Kind::Resume, s);
  if (auto it = paused_.find(&s); it != paused_.end()) {
    playing_[&s] = s.effectiveVolume();
    paused_.erase(it);
  }
}
void HeadlessBackend::Stop(AudioSource& s) {
  Record(AudioEvent::Kind::Stop, s);
  playing_.erase(&s);
  paused_.erase(&s);
}
void HeadlessBackend::VolumeChanged(AudioSource& s) {
  if (auto it = playing_.find(&s); it != playing_.end()) it->second = s.effectiveVolume();
}
bool HeadlessBackend::IsPlaying(const AudioSource& s) const { return playing_.count(&s) > 0; }
void HeadlessBackend::Forget(AudioSource& s) {
  playing_.erase(&s);
  paused_.erase(&s);
}

std::vector<std::string> HeadlessBackend::PlayedClips(std::string_view source) const {
  std::vector<std::string> out;
  for (auto& e : audioEvents)
    if (e.kind == AudioEvent::Kind::Play && (source.empty() || e.source == source)) out.push_back(e.clip);
  return out;
}

float HeadlessBackend::VolumeOf(const AudioSource& s) const { return s.effectiveVolume(); }

}  // namespace ld
