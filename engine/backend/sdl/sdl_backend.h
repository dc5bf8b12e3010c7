// The SDL2 backend that runs the game on desktops (and later phones): a portrait window showing
// the 720 x 1280 reference canvas scaled to fit and letterboxed, drawing of Image and Text
// components, input in canvas units, audio through SDL_mixer, system services, frame capture.
//
// This header is the whole public surface and includes no SDL header, so the game and its tools
// never see SDL types.
//
// What is drawn, in which order and under which masks is the engine's draw list
// (engine/draw/draw_list.h); this backend submits it. Text is shaped with HarfBuzz, wrapped at
// the rectangle's width, aligned in the rectangle, and rasterised once until its text, size,
// rectangle, style or language changes (a colour change only re-tints).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/core/math.h"

namespace ld {

// The reference canvas every scene is laid out on.
inline constexpr float kCanvasWidth = 720;
inline constexpr float kCanvasHeight = 1280;

struct SdlOptions {
  std::string title = "Lumeo Diru";
  // Window size in window coordinates (points); the drawable may have more pixels on high-DPI
  // screens.
  int windowWidth = 540;
  int windowHeight = 960;
  // The smallest window the player can make, in points (0: any size). Where the display's usable
  // area is smaller, the largest size of the same shape that fits it.
  int minWindowWidth = 0;
  int minWindowHeight = 0;
  // How F11 and Alt+Enter fill the display. Auto: the window manager's full-screen state when
  // one runs, else the window itself is moved and sized over the display (nothing would grant
  // the state, and the picture would be drawn for a size the window never got). ByWindow: always
  // the latter.
  enum class FullScreen { Auto, ByWindow };
  FullScreen fullScreen = FullScreen::Auto;
  // Every frame counts exactly 1/60 s, whatever the wall clock says (recording, replays, tests).
  bool fixedTimestep = false;
  // Waits between frames for the target frame rate (60 unless the game sets another). Off, the
  // frames run as fast as the machine allows (tests, benchmarks).
  bool throttle = true;
  bool vsync = true;
  // While nothing on screen changes, draws no frame and sleeps until input, a window event or
  // whatever the engine has due (see Engine). Only with throttled frames on the wall clock.
  bool sleepWhenIdle = false;
  // The colour of the bars beside or above the canvas when the window's shape differs from it.
  uint8_t barRed = 0, barGreen = 0, barBlue = 0;
  // Folder with the font files (NotoSans-Regular.ttf, NotoSansThai-Regular.ttf,
  // NotoSansCJK-Regular.ttc, their -Bold variants). Empty: $LUMEODIRU_FONT_DIR, then the
  // content's Fonts/ folder, then the system's fonts through fontconfig.
  std::filesystem::path fontDir;
  // Off: only the fonts folders above, never the system's (as in the browser, where fonts come
  // with the content, some after the start).
  bool systemFonts = true;
  // The window's icon: a picture (QOI or PNG) at this path without its extension. Empty: SDL's own.
  std::filesystem::path icon;

  // The window keeps what was drawn from one frame to the next, so a frame draws only where it
  // differs from the last (a software GL shades far fewer pixels). Most windows do not keep it; in
  // the browser the backend turns this on itself when the page's canvas preserves its buffer.
  bool drawChangesOnly = false;

  // A window of `width` x `height` points whose frames each count exactly 1/60 s and follow one
  // another as fast as the machine allows (tests, benchmarks).
  static SdlOptions Unpaced(int width, int height) {
    SdlOptions o;
    o.windowWidth = width;
    o.windowHeight = height;
    o.fixedTimestep = true;
    o.throttle = false;
    o.vsync = false;
    return o;
  }
};

// What CaptureFrame reads: the whole window (bars included) or only the canvas.
enum class CaptureArea { Window, Canvas };

// Counters for tests and benchmarks.
struct SdlStats {
  int64_t textRasterizations = 0;  // labels laid out and rasterised since start
  int64_t textureUploads = 0;      // sprite and label textures sent to the renderer
  int64_t framesDrawn = 0;         // frames drawn (a frame left undrawn shows the last one)
  int drawCalls = 0;               // geometry submissions of the last frame drawn
  int64_t framesDrawnInPart = 0;   // frames drawn only where they differed from the last
  int quads = 0;                   // quads of the last frame drawn
  int64_t keptPicturesDrawn = 0;   // cached layers' runs drawn into their kept pictures since start
  int keptPicturesShown = 0;       // kept pictures shown in the last frame drawn (runs of tiles)
  // Commands under and in the cached layers drawn on their own in the last frame drawn, between
  // the kept pictures (what changed lately).
  int keptBetween = 0;
  int tilesDrawn = 0;  // tiles of the kept frame drawn again in the last frame drawn
  int tilesComposed = 0;  // of those, blended here rather than drawn by the renderer
  int labelsCached = 0;            // label rasters kept, and their bytes
  int64_t labelBytes = 0;
  int64_t picturesDecodedHere = 0; // pictures decoded on the thread that draws, not by the decoder's
};

// A copy of the draw submissions of one frame (textures and vertices), for benchmarks.
class DrawRecord;

class SdlBackend : public Backend {
 public:
  // Initialises SDL and its libraries and opens the window. When no window can be opened the
  // backend still runs frames (nothing is drawn): check ok().
  explicit SdlBackend(SdlOptions options = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The window and its renderer are open.
  bool ok() const;
  // The renderer's name ("opengl", "software", ...), "" without one.
  std::string rendererName() const;
  // An audio device is open (false: the game runs silent).
  bool audioOpen() const;
  // The window shows the icon of the options (false: none asked for, or its picture is missing).
  bool hasWindowIcon() const;

  // --- Backend ---
  SystemServices& system() override;
  AudioBackend& audio() override;
  double BeginFrame(Input& input) override;
  void Present(Engine& engine, const DrawList& frame) override;
  bool SleepsWhenIdle() const override;
  double WaitForWork(double seconds) override;
  bool QuitRequested() const override;
  std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file) override;
  std::shared_ptr<Texture> TextureFromPixels(const uint8_t* rgba, int width, int height) override;
  // Decoding touches no renderer: textures upload when first drawn.
  bool ConcurrentTextureLoads() const override { return true; }
  // Streaming only when frames follow the clock: with a fixed time step (recordings, replays,
  // tests) animations load whole, so every run draws the same frames on any machine.
  bool StreamAnimationFrames() const override;
  std::shared_ptr<AudioClip> LoadAudio(const std::filesystem::path& file) override;
  std::shared_ptr<AudioClip> LoadAudioInBackground(const std::filesystem::path& file) override;
  void ContentArrived() override { RefreshFonts(); }

  // --- Hooks ---
  // Called at the end of BeginFrame with the input gathered for frame `frame` (0 for the first
  // frame) and its length in seconds. A recorder reads them; a replay replaces them.
  std::function<void(int64_t frame, Input& input, double& seconds)> onInput;
  // Called when frame `frame` has been drawn and before it is shown, so CaptureFrame reads it.
  std::function<void(int64_t frame)> onFrameDrawn;

  // --- Frame capture ---
  // Reads the last frame drawn as RGBA bytes (top row first). Valid from the end of Present until
  // the next BeginFrame (routines waiting for the end of the frame may call it): Present draws the
  // frame and the next BeginFrame shows it, so the picture is still there to read. False when no
  // frame has been drawn or the renderer cannot read back.
  bool CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height, CaptureArea area = CaptureArea::Window);
  // The game screen for pictures and GIFs: the canvas, without the bars around it and without
  // the ScreenOverlay objects (the frame is drawn once more without them for the read, then
  // again as shown).
  bool CaptureScreen(std::vector<uint8_t>& rgba, int& width, int& height) override;
  // The requested frame is drawn without its overlays, its canvas copied in the renderer's own
  // pixel order, then the overlays drawn over it (or the whole frame again when something of the
  // game is drawn over an overlay).
  void RequestScreenShot() override;
  bool TakeScreenShot(ScreenShot& shot) override;
  // PNG files of RGBA bytes. Both log one line and return false on failure.
  static bool SavePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int width, int height);
  static bool LoadPng(const std::filesystem::path& file, std::vector<uint8_t>& rgba, int& width, int& height);

  // --- Window and canvas ---
  // Drawable pixels per canvas unit (0 while the window has no area).
  float pixelsPerUnit() const;
  // Window coordinates (points, origin top-left) of a canvas point and back, under the current
  // letterbox.
  Vec2 CanvasToWindow(Vec2 canvas) const;
  Vec2 WindowToCanvas(Vec2 window) const;
  void SetWindowSize(int width, int height);
  // Looks for the fonts again (the browser's font files arrive after the start); labels drawn
  // without a font that is there now draw again with it. Resources::ContentArrived calls it.
  void RefreshFonts();
  // Window size in points and drawable size in pixels.
  void GetWindowSize(int& width, int& height) const;
  void GetOutputSize(int& width, int& height) const;

  // --- Platform events as if the user made them (tests and tools) ---
  // Positions are window coordinates; fingers use normalised window coordinates (0..1).
  void PushMouseButton(bool down, Vec2 window);
  void PushMouseMotion(Vec2 window);
  void PushMouseWheel(float steps, Vec2 window);
  void PushFinger(PointerEvent::Type type, int64_t finger, Vec2 normalized);
  void PushKey(EditKey key);
  void PushBackKey();
  void PushText(const std::string& utf8);
  void PushComposition(const std::string& utf8);
  void PushWindowMinimized(bool minimized);
  // The renderer lost the contents of its render targets (as on a device reset).
  void PushRenderTargetsReset();
  // F11, or Alt+Enter: full screen on or off.
  void PushFullScreenKey(bool altEnter = false);
  // The window fills the display (by either way of SdlOptions::fullScreen).
  bool fullScreen() const;
  void PushQuit();
  // Whether the platform's text entry (IME, on-screen keyboard) is on, following
  // EventSystem::textInputWanted.
  bool textInputActive() const;

  // --- Counters and benchmarks ---
  const SdlStats& stats() const;
  // While on, every frame drawn replaces lastDraws() with a copy of its submissions.
  void RecordDraws(bool on);
  std::shared_ptr<const DrawRecord> lastDraws() const;
  // Shows the frame drawn last now instead of at the next BeginFrame, so that a benchmark times a
  // whole frame (renderers may defer their drawing to the present).
  void ShowFrame();
  // Draws a record with nothing but the plain SDL calls (clear, one geometry call per texture,
  // present): the cost floor a frame of ours is measured against.
  void DrawBare(const DrawRecord& record);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether a link may be handed to the system's browser: http or https with a host.
bool IsWebUrl(std::string_view url);

}  // namespace ld
