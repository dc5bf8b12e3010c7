// The headless backend: deterministic frames of a chosen length, scripted input, and a record of
// everything a player would see or hear outside the scene (sounds, music changes, links, quits,
// log lines), so tests can assert on it. Nothing is drawn: the draw list of the last frame is
// kept instead (drawOrder() names what it shows); textures only carry their size.
#pragma once

#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/core/log.h"

namespace ld {

class HeadlessBackend : public Backend, public SystemServices, public AudioBackend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  // --- Set-up ---
  double frameSeconds = 1.0 / 60;
  std::string locale = "en_US.UTF-8";
  Platform platformKind = Platform::Headless;
  std::tm now{};
  float dpi = 160;
  int screenWidth = 720, screenHeight = 1280;
  // Animations show their first frame at once and get the others a frame later, as on a
  // drawing backend (off by default: animations are complete when loaded).
  bool streamAnimationFrames = false;
  // Frames on a wall clock that sleeps while nothing changes (see Engine): a sleep lets the time
  // asked for pass at once (at most a second, as the game's window does), unless scripted input
  // is waiting, and the frame after it lasts that much longer.
  bool sleepWhenIdle = false;

  // --- Scripted input: each call adds to the input of a coming frame (0 = the next frame) ---
  Input& InputAt(size_t frame_offset);
  void Press(Vec2 p, size_t frame_offset = 0, int id = 0);
  void MoveTo(Vec2 p, size_t frame_offset = 0, int id = 0);
  void Release(Vec2 p, size_t frame_offset = 0, int id = 0);
  // Press in the next frame and release in the one after.
  void Tap(Vec2 p);
  void PressBack(size_t frame_offset = 0);
  // The window manager's close button (or Alt+F4).
  void RequestClose(size_t frame_offset = 0) { InputAt(frame_offset).closeRequested = true; }

  // --- What happened ---
  struct AudioEvent {
    enum class Kind { Play, Pause, Resume, Stop };
    Kind kind;
    std::string source;  // name of the player's object
    std::string clip;    // clip name, "" without one
    float volume;        // effective volume at that moment
  };
  std::vector<AudioEvent> audioEvents;
  std::vector<std::string> openedUrls;
  std::vector<std::string> openedFolders;
  std::string clipboardText;  // the last text put on the clipboard
  std::vector<log::Line> logLines;
  int quitCalls = 0;
  int targetFrameRate = 0;
  bool screenNeverSleeps = false;
  int presentedFrames = 0;
  // Frames presented that did not look like the last one drawn (with sleepWhenIdle), and the
  // seconds slept between frames.
  int drawnFrames = 0;
  double sleptSeconds = 0;
  // The draw commands of the last frame presented. Their pointers name objects, labels and
  // textures of that frame: read them before the scene changes.
  DrawList lastFrame;
  // The names of the objects that drew the commands of the last frame, in drawing order (an
  // object drawn by several commands, a tiled picture, appears once per run of them); with
  // `for_capture`, without the overlays a picture of the screen leaves out.
  std::vector<std::string> DrawOrder(bool for_capture = false) const;
  // Picture files read by LoadTexture (from any thread), one entry per read.
  std::vector<std::filesystem::path> DecodedFiles() const;
  // Screen capture: a synthetic picture of the screen's size that changes with every frame drawn
  // (see CaptureScreen), so pictures and GIFs can be checked. false: the screen cannot be read.
  bool screenCapture = true;
  int screenCaptures = 0;
  // When set, a capture returns what this draws instead (a test that reads the scene to draw it).
  std::function<void(std::vector<uint8_t>& rgba, int width, int height)> drawCapture;
  // Clips started with Play, by event order, optionally only those of one player object.
  std::vector<std::string> PlayedClips(std::string_view source = {}) const;
  float VolumeOf(const AudioSource& s) const;

  // --- Backend ---
  SystemServices& system() override { return *this; }
  AudioBackend& audio() override { return *this; }
  double BeginFrame(Input& input) override;
  void Present(Engine& engine, const DrawList& frame) override;
  bool SleepsWhenIdle() const override { return sleepWhenIdle; }
  double WaitForWork(double seconds) override;
  bool QuitRequested() const override { return quitCalls > 0; }
  bool CaptureScreen(std::vector<uint8_t>& rgba, int& width, int& height) override;
  std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file) override;
  bool ConcurrentTextureLoads() const override { return true; }
  bool StreamAnimationFrames() const override { return streamAnimationFrames; }
  std::shared_ptr<AudioClip> LoadAudio(const std::filesystem::path& file) override;

  // --- SystemServices ---
  std::string SystemLocale() const override { return locale; }
  Platform platform() const override { return platformKind; }
  std::tm LocalTime() const override { return now; }
  void OpenUrl(std::string_view url) override { openedUrls.emplace_back(url); }
  void OpenFolder(std::string_view path) override { openedFolders.emplace_back(path); }
  void SetClipboardText(std::string_view text) override { clipboardText = text; }
  void Quit() override { ++quitCalls; }
  void SetScreenNeverSleeps(bool never) override { screenNeverSleeps = never; }
  void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
  float ScreenDpi() const override { return dpi; }
  int ScreenWidth() const override { return screenWidth; }
  int ScreenHeight() const override { return screenHeight; }

  // --- AudioBackend ---
  void Play(AudioSource& s) override;
  void Pause(AudioSource& s) override;
  void Resume(AudioSource& s) override;
  void Stop(AudioSource& s) override;
  void VolumeChanged(AudioSource& s) override;
  bool IsPlaying(const AudioSource& s) const override;
  void Forget(AudioSource& s) override;

 private:
  void Record(AudioEvent::Kind kind, const AudioSource& s);
  std::deque<Input> script_;
  double sleep_ = 0;  // slept before the coming frame
  std::map<const AudioSource*, float> playing_;  // playing sources and their last volume
  std::map<const AudioSource*, float> paused_;
  int sink_ = 0;
  mutable std::mutex decoded_mutex_;
  std::vector<std::filesystem::path> decoded_;
};

}  // namespace ld
