// The SDL backend: window and renderer, the frame (events in, drawing out, pacing), system
// services, frame capture and PNG files.
//
// Sections:
//   System services   locale, time, links, quitting, screen sleep, frame rate, screen metrics
//   Set-up            SDL, window, renderer, blending
//   Frame             BeginFrame (present the last frame, pace, events to Input), Present (draw)
//   Events            SDL events to engine input, and the Push* functions that fake them
//   Capture           reading back the frame, PNG files
#include "engine/backend/sdl/sdl_backend.h"

#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/engine.h"
#include "engine/resources/picture_file.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace ld {

bool IsWebUrl(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  size_t host;
  if (starts("https://"))
    host = 8;
  else if (starts("http://"))
    host = 7;
  else
    return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\')
      return false;
  const size_t end = url.find_first_of("/?#", host);
  std::string_view authority = url.substr(host, end == std::string_view::npos ? url.npos : end - host);
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (auto colon = authority.rfind(':'); colon != std::string_view::npos && authority.find(']') == authority.npos)
    authority = authority.substr(0, colon);
  return !authority.empty() && authority != "." && authority.front() != '.';
}

namespace {

// ---------------------------------------------------------------------------------------------
// System services

class SdlSystem final : public SystemServices {
 public:
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool quit = false;
  int fps = 60;

  std::string SystemLocale() const override { return LinuxSystemLocale(); }
  Platform platform() const override {
    const std::string_view p = SDL_GetPlatform();
    if (p == "Windows") return Platform::Windows;
    if (p == "Mac OS X") return Platform::MacOS;
    if (p == "Android") return Platform::Android;
    if (p == "iOS") return Platform::IOS;
    return Platform::Linux;
  }
  std::tm LocalTime() const override {
    std::time_t t = std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
  }
  void OpenUrl(std::string_view url) override {
    if (!IsWebUrl(url)) {
      log::Warn("system", "not opening '" + std::string(url) + "': only http and https links are opened");
      return;
    }
    if (SDL_OpenURL(std::string(url).c_str()) != 0)
      log::Warn("system", "cannot open '" + std::string(url) + "': " + SDL_GetError());
  }
  // Only absolute paths of existing folders, opened as file links by the desktop's opener.
  void OpenFolder(std::string_view path) override {
    std::error_code ec;
    const std::filesystem::path folder(path);
    if (path.empty() || !folder.is_absolute() || !std::filesystem::is_directory(folder, ec)) {
      log::Warn("system", "not opening '" + std::string(path) + "': no such folder");
      return;
    }
    // A file link: every byte but letters, digits, '/', '-', '.', '_' and '~' percent-encoded.
    std::string link = "file://";
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char ch : folder.string()) {
      if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
        link += static_cast<char>(ch);
      } else {
        link += '%';
        link += kHex[ch >> 4];
        link += kHex[ch & 15];
      }
    }
    if (SDL_OpenURL(link.c_str()) != 0)
      log::Warn("system", "cannot open '" + std::string(path) + "': " + SDL_GetError());
  }
  void SetClipboardText(std::string_view text) override {
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
      log::Warn("system", std::string("cannot put the text on the clipboard: ") + SDL_GetError());
  }
  void Quit() override { quit = true; }
  void SetScreenNeverSleeps(bool never) override {
    if (never)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  void SetTargetFrameRate(int f) override { fps = f > 0 ? std::clamp(f, 10, 240) : 60; }
  float ScreenDpi() const override {
    float ddpi = 0;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0)) return 96;
    return ddpi;
  }
  // The game's screen is the window: its drawable size in pixels.
  int ScreenWidth() const override { return OutputSize().first; }
  int ScreenHeight() const override { return OutputSize().second; }

 private:
  std::pair<int, int> OutputSize() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    if ((w <= 0 || h <= 0) && window) SDL_GetWindowSizeInPixels(window, &w, &h);
    if (w <= 0 || h <= 0) return {static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
    return {w, h};
  }
};

SDL_Keycode KeycodeOf(EditKey k) {
  switch (k) {
    case EditKey::Backspace: return SDLK_BACKSPACE;
    case EditKey::Delete: return SDLK_DELETE;
    case EditKey::Left: return SDLK_LEFT;
    case EditKey::Right: return SDLK_RIGHT;
    case EditKey::Home: return SDLK_HOME;
    case EditKey::End: return SDLK_END;
    case EditKey::Enter: return SDLK_RETURN;
    case EditKey::None: break;
  }
  return SDLK_UNKNOWN;
}

EditKey EditKeyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE: return EditKey::Backspace;
    case SDLK_DELETE: return EditKey::Delete;
    case SDLK_LEFT: return EditKey::Left;
    case SDLK_RIGHT: return EditKey::Right;
    case SDLK_HOME: return EditKey::Home;
    case SDLK_END: return EditKey::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return EditKey::Enter;
    default: return EditKey::None;
  }
}

// Splits UTF-8 text into pieces that fit an SDL text event, never inside a character.
std::vector<std::string> TextPieces(const std::string& s, size_t max_bytes) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t n = std::min(max_bytes, s.size() - i);
    if (i + n < s.size())
      while (n > 0 && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) --n;
    if (n == 0) n = std::min(max_bytes, s.size() - i);
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

struct SdlBackend::Impl {
  SdlOptions options;
  bool videoOk = false;
  SDL_Window* window = nullptr;
  std::shared_ptr<RenderContext> ctx = std::make_shared<RenderContext>();
  SdlStats stats;
  const std::thread::id drawingThread = std::this_thread::get_id();
  std::unique_ptr<TextRenderer> text;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<SdlAudio> audio;
  SdlSystem system;
  CanvasLayout layout;

  int64_t frame = -1;      // the frame being run
  bool drawn = false;      // the back buffer holds frame `frame`, not yet shown
  Engine* lastEngine = nullptr;  // the engine of the last frame drawn
  bool lastHadOverlays = false;  // the last frame drawn had ScreenOverlay objects
  DrawList captureList;          // the scenes walked again for a capture
  bool shotWanted = false;       // RequestScreenShot: read the next frame while drawing it
  bool shotTaken = false;        // `shot` holds the frame drawn last
  ScreenShot shot;
  bool minimized = false;
  bool iconSet = false;
  bool redraw = false;     // the window must be drawn again (exposed, resized, focus)
  // The window keeps what was drawn until it is drawn over (the page's canvas preserves its
  // buffer), so a frame may draw only where it differs from the last.
  bool keepsPixels = false;
  bool drawnOnce = false;  // a frame has been drawn since the window opened
  bool textInput = false;
  bool mouseDown = false;
  Vec2 mouse;              // window points
  std::map<SDL_FingerID, int> fingers;  // SDL finger -> pointer id (1, 2, ...)
  Uint64 lastBegin = 0;
  bool recordDraws = false;
  std::shared_ptr<DrawRecord> lastRecord;
  std::vector<int> bareIndices;

  explicit Impl(SdlOptions o) : options(std::move(o)) {
    // SDL keeps storage per thread (its error text) and frees it itself only for threads it
    // started: every worker the engine starts hands it back as it ends.
    SetThreadExitHook([] { SDL_TLSCleanup(); });
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    // Closing the window is a request the game answers (it may ask about an unsaved outfit);
    // SDL_QUIT then comes only from SIGINT and SIGTERM, which quit without asking.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) log::Error("sdl", std::string("SDL does not start: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log::Error("sdl", std::string("no video: the game runs without a window: ") + SDL_GetError());
    } else {
      videoOk = true;
      OpenWindow();
    }
    text = std::make_unique<TextRenderer>(ctx, stats, options.fontDir, options.systemFonts);
    scene = std::make_unique<SceneRenderer>(ctx, *text, stats);
    scene->background = {options.barRed, options.barGreen, options.barBlue, 255};
    audio = std::make_unique<SdlAudio>();
    system.window = window;
    system.renderer = ctx->renderer;
    ctx->stats = &stats;
    UpdateLayout();
    // Input fields place their caret with the real fonts while this backend runs.
    previousMeasure = InputField::measure;
    InputField::measure = [this, fallback = previousMeasure](std::string_view t, float size) {
      const Engine* e = Engine::Current();
      const float scale = layout.scale > 0 ? layout.scale : 1;
      const float w = text->MeasureWidth(t, size, false, e ? e->uiLanguage : 0, scale);
      return w >= 0 ? w : fallback(t, size);
    };
    previousLayout = Text::layout;
    Text::layout = [this, fallback = previousLayout](std::string_view t, float size, float width, bool bold, int lang) {
      const Engine* e = Engine::Current();
      const float scale = layout.scale > 0 ? layout.scale : 1;
      TextLines l = text->LayOutLines(t, size, width, bold, lang >= 0 ? lang : e ? e->uiLanguage : 0, scale);
      return l.lines.empty() ? fallback(t, size, width, bold, lang) : l;
    };
  }

  std::function<float(std::string_view, float)> previousMeasure;
  Text::LayoutFn previousLayout;

  ~Impl() {
    InputField::measure = previousMeasure;
    Text::layout = previousLayout;
    scene.reset();
    text.reset();
    audio.reset();
    if (ctx->renderer) SDL_DestroyRenderer(ctx->renderer);
    // Textures still held by someone see the renderer gone and never touch it.
    ctx->renderer = nullptr;
    ++ctx->generation;
    if (window) SDL_DestroyWindow(window);
    // Subsystems count their users, so a second backend in the same process (tests, tools) keeps
    // working when this one goes.
    if (videoOk) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  void OpenWindow() {
    const int w = std::max(1, options.windowWidth), h = std::max(1, options.windowHeight);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      log::Error("sdl", std::string("cannot open the window: ") + SDL_GetError());
      return;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // The 2D renderer never tests depth. Without a depth buffer the page's WebGL context has one
    // buffer less to clear and hand over every frame, and Mesa's llvmpipe keeps its quicker paths
    // for a window (a copy of the whole canvas onto it took 6.2 instead of 8.1 ms).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
      log::Error("sdl", std::string("cannot create a renderer: ") + SDL_GetError());
      return;
    }
    ctx->renderer = r;
    keepsPixels = options.drawChangesOnly;
#ifdef __EMSCRIPTEN__
    // clang-format off
    keepsPixels = EM_ASM_INT({
      var gl = typeof GL !== 'undefined' && GL.currentContext && GL.currentContext.GLctx;
      var a = gl && gl.getContextAttributes();
      return a && a.preserveDrawingBuffer ? 1 : 0;
    }) != 0;
    // clang-format on
#endif
    // After the renderer: an OpenGL one makes the platform window anew, without the old one's hints
    // (and icon).
    SetMinimumSize();
    if (!options.icon.empty()) SetIcon();
    // Premultiplied alpha where the renderer blends that way: tinted and scaled sprite edges
    // then never show a dark fringe.
    const SDL_BlendMode pre = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                         SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                         SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_Texture* probe = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
      if (SDL_SetTextureBlendMode(probe, pre) == 0) {
        ctx->premultiplied = true;
        ctx->textureBlend = pre;
      }
      SDL_DestroyTexture(probe);
    }
    // Text entry starts on by default on desktops; the game turns it on for its input fields.
    SDL_StopTextInput();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) log::Info("sdl", std::string("renderer: ") + info.name);
  }

  void SetIcon() {
    const std::filesystem::path file = FindPictureFile(options.icon);
    std::string error = "no such picture";
    SDL_Surface* picture = file.empty() ? nullptr : DecodeImage(file, error);
    if (!picture) {
      log::Warn("sdl", "no window icon at '" + options.icon.string() + "': " + error);
      return;
    }
    SDL_SetWindowIcon(window, picture);
    SDL_FreeSurface(picture);
    iconSet = true;
  }

  void SetMinimumSize() {
    int w = options.minWindowWidth, h = options.minWindowHeight;
    if (w <= 0 || h <= 0) return;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) == 0 && usable.w > 0 &&
        usable.h > 0) {
      const double fit = std::min({1.0, static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h});
      w = std::max(1, static_cast<int>(w * fit)), h = std::max(1, static_cast<int>(h * fit));
    }
    SDL_SetWindowMinimumSize(window, w, h);
  }

  // Full screen made by the window itself: where the window was before.
  bool fullByWindow = false;
  SDL_Rect windowed{};

  bool FullScreen() const {
    return window && (fullByWindow || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
  }

  void ToggleFullScreen() {
    if (!window) return;
    redraw = true;
    if (fullByWindow) {
      fullByWindow = false;
      SDL_SetWindowSize(window, windowed.w, windowed.h);
      SDL_SetWindowPosition(window, windowed.x, windowed.y);
    } else if (FullScreen()) {
      SDL_SetWindowFullscreen(window, 0);
    } else if (options.fullScreen == SdlOptions::FullScreen::ByWindow || !HasWindowManager(window)) {
      SDL_Rect display{};
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0) return;
      SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
      SDL_GetWindowSize(window, &windowed.w, &windowed.h);
      fullByWindow = true;
      SDL_SetWindowPosition(window, display.x, display.y);
      SDL_SetWindowSize(window, display.w, display.h);
    } else {
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    UpdateLayout();
  }

  void UpdateLayout() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    if (ctx->renderer) SDL_GetRendererOutputSize(ctx->renderer, &ow, &oh);
    if (ow <= 0 || oh <= 0) ow = ww, oh = wh;
    layout.Update(ow, oh, ww, wh);
    // Pictures keep at least as many pixels as they are drawn at and fewer than twice as many
    // (the art has 2 pixels per unit: halved, 1 per unit).
    if (layout.scale > 0) {
      float s = 1;
      while (s > 0.125f && s >= layout.scale) s /= 2;
      ctx->pictureScale = s;
    }
  }

  Vec2 ToCanvas(Vec2 window_point) const {
    return layout.PixelToCanvas(window_point.x * layout.DensityX(), window_point.y * layout.DensityY());
  }

  // -------------------------------------------------------------------------------------------
  // Frame

  void Pace() {
#ifdef __EMSCRIPTEN__
    // The page's animation frames set the pace; a wait here would only spin.
    return;
#endif
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = freq / static_cast<Uint64>(std::max(1, system.fps));
    Uint64 now = SDL_GetPerformanceCounter();
    if (lastBegin == 0) return;
    // Minimised windows draw nothing; a slow pace keeps them from burning a core.
    const Uint64 target = lastBegin + (minimized ? period * 6 : period);
    while (now < target) {
      const Uint64 left_ms = (target - now) * 1000 / freq;
      if (left_ms > 2)
        SDL_Delay(static_cast<Uint32>(left_ms - 1));
      else
        SDL_Delay(0);
      now = SDL_GetPerformanceCounter();
    }
  }

  double BeginFrame(Input& input, const std::function<void(int64_t, Input&, double&)>& on_input) {
    if (drawn && ctx->renderer) SDL_RenderPresent(ctx->renderer);
    drawn = false;
    shotTaken = false;
    ++frame;
    if (options.throttle) Pace();
    const Uint64 now = SDL_GetPerformanceCounter();
    double seconds = 1.0 / 60;
    if (!options.fixedTimestep && lastBegin != 0)
      seconds = static_cast<double>(now - lastBegin) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastBegin = now;
    UpdateLayout();
    audio->Update();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, input);
    if (on_input) on_input(frame, input, seconds);
    return seconds;
  }

  void Present(Engine& engine, const DrawList& list, const std::function<void(int64_t)>& on_frame_drawn) {
    text->SetContentRoot(engine.resources().root());
    UpdateLayout();
    EventSystem& events = engine.events();
    if (layout.scale > 0) events.pixelsPerUnit = layout.scale;
    if (FollowTextInput(events) && !textInput) engine.input().composition.clear();
    if (!ctx->renderer || minimized || layout.scale <= 0) return;
    lastEngine = &engine;
    // A frame like the last one drawn is left out: the window still shows it (presented at the
    // start of the frame that drew it), unless the window needs drawing again or a picture of
    // the screen is wanted from this frame.
    if (list.unchanged && !redraw && drawnOnce && !shotWanted) return;
    // Where the window keeps its pixels from frame to frame, only what changed is drawn again.
    SDL_Rect damage{0, 0, 0, 0};
    const bool whole = !keepsPixels || redraw || !drawnOnce || shotWanted;
    const bool part = keepsPixels && scene->Damage(list, layout, frame, damage) && !whole;
    if (part && (damage.w <= 0 || damage.h <= 0)) {
      scene->Shown(&list);
      return;
    }
    redraw = false;
    drawnOnce = true;
    ++stats.framesDrawn;
    if (part) {
      ++stats.framesDrawnInPart;
      scene->Limit(&damage, /*fill=*/true);  // with the bars' colour, the scene's background
    } else {
      scene->Limit(nullptr);
      Clear();
    }
    if (recordDraws) {
      lastRecord = std::make_shared<DrawRecord>();
      scene->record = lastRecord.get();
    } else {
      scene->record = nullptr;
    }
    scene->PlanLayers(list);
    if (shotWanted) {
      shotWanted = false;
      scene->Draw(list, layout, frame, /*overlays=*/false, false, /*layers=*/true);
      shotTaken = ReadCanvas(shot);
      if (list.hasOverlays) {
        if (OverlaysDrawnLast(list)) {
          scene->Draw(list, layout, frame, true, /*only_overlays=*/true, /*layers=*/true);
        } else {
          Clear();
          scene->Draw(list, layout, frame, true, false, /*layers=*/true);
        }
      }
    } else {
      scene->Draw(list, layout, frame, true, false, /*layers=*/true);
    }
    scene->record = nullptr;
    scene->Limit(nullptr);
    scene->Shown(&list);
    lastHadOverlays = list.hasOverlays;
    text->Sweep(frame);
    drawn = true;
#ifdef __EMSCRIPTEN__
    // The page shows the canvas as this frame's callback returns and clears it after: what was
    // drawn must be done by then, not at the start of the next frame as elsewhere.
    SDL_RenderPresent(ctx->renderer);
    drawn = false;
#endif
    if (on_frame_drawn) on_frame_drawn(frame);
  }

  // No command of the game follows an overlay: the overlays can be drawn over the game alone.
  static bool OverlaysDrawnLast(const DrawList& list) {
    bool overlay = false;
    for (const DrawCommand& c : list.commands) {
      if (overlay && !c.overlay) return false;
      overlay = overlay || c.overlay;
    }
    return true;
  }

  // The canvas of the back buffer as the renderer keeps it: a plain copy where its pixels are
  // 32-bit RGB in either order, else converted to RGBA.
  bool ReadCanvas(ScreenShot& out) {
    const SDL_Rect r = layout.canvas;
    if (r.w <= 0 || r.h <= 0 || !window) return false;
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    out.order = ScreenShot::Order::Rgba;
    const Uint32 native = SDL_GetWindowPixelFormat(window);
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN && (native == SDL_PIXELFORMAT_ARGB8888 || native == SDL_PIXELFORMAT_RGB888)) {
      format = native;
      out.order = ScreenShot::Order::Bgra;
    } else if (SDL_BYTEORDER == SDL_LIL_ENDIAN && (native == SDL_PIXELFORMAT_ABGR8888 || native == SDL_PIXELFORMAT_BGR888)) {
      format = native;
    }
    out.pixels.resize(static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4);
    SDL_RenderSetClipRect(ctx->renderer, nullptr);
    if (SDL_RenderReadPixels(ctx->renderer, &r, format, out.pixels.data(), r.w * 4) != 0) {
      log::Warn("sdl", std::string("cannot read the frame back: ") + SDL_GetError());
      return false;
    }
    out.width = r.w;
    out.height = r.h;
    return true;
  }

  bool SleepsWhenIdle() const { return options.sleepWhenIdle && options.throttle && !options.fixedTimestep; }

  // Shows the frame drawn last, then sleeps up to `seconds` or until an event comes.
  double WaitForWork(double seconds) {
    // Sleeps shorter than a frame are the pace's. A sleep never lasts more than a second, so
    // the loop still looks at what the system tells it outside SDL's events (a hang-up).
    constexpr double kLongest = 1.0;
    const double period = 1.0 / std::max(1, system.fps);
    // A sound waiting for its clip starts within a few frames of the clip being ready.
    if (audio->waiting()) seconds = std::min(seconds, 4 * period);
    if (seconds <= period) return 0;
    if (drawn && ctx->renderer) SDL_RenderPresent(ctx->renderer);
    drawn = false;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    const int ms = static_cast<int>(std::ceil(std::min(seconds, kLongest) * 1000));
#ifdef __EMSCRIPTEN__
    // The page calls every frame itself and a wait here would hold its events back: the frame
    // goes on at once and, when nothing changed, draws nothing.
    (void)ms;
#else
    SDL_WaitEventTimeout(nullptr, ms);
#endif
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
  }

  void Clear() {
    SDL_SetRenderDrawColor(ctx->renderer, options.barRed, options.barGreen, options.barBlue, 255);
    SDL_RenderSetClipRect(ctx->renderer, nullptr);
    SDL_RenderClear(ctx->renderer);
  }

  // A frame left undrawn (it looked like the last one) is drawn after all when it is read back:
  // the renderer's buffer no longer holds the last picture once it was shown.
  void DrawLeftOutFrame() {
    if (drawn || !drawnOnce || !lastEngine || !ctx->renderer || minimized || layout.scale <= 0) return;
    BuildDrawList(*lastEngine, captureList);
    Redraw(captureList, /*overlays=*/true);
    drawn = true;
  }

  // Draws the scenes as they are now again, with or without their ScreenOverlay objects.
  void Redraw(const DrawList& list, bool overlays) {
    scene->Shown(nullptr);  // the next frame is drawn whole again
    Clear();
    scene->Draw(list, layout, frame, overlays);
  }

  // Turns the platform's text entry on or off with the focused field; true when it changed.
  bool FollowTextInput(EventSystem& events) {
    const bool want = events.textInputWanted;
    if (want && window) {
      // The IME's candidate window goes next to the field.
      const Rect& r = events.textInputRect;
      const float d = layout.DensityX() > 0 ? layout.DensityX() : 1;
      SDL_Rect rect{static_cast<int>(layout.PxX(r.center.x - std::abs(r.size.x) / 2) / d),
                    static_cast<int>(layout.PxY(r.center.y + std::abs(r.size.y) / 2) / d),
                    static_cast<int>(std::abs(r.size.x) * layout.scale / d),
                    static_cast<int>(std::abs(r.size.y) * layout.scale / d)};
      SDL_SetTextInputRect(&rect);
    }
    if (want == textInput) return false;
    textInput = want;
    if (want)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    return true;
  }

  // -------------------------------------------------------------------------------------------
  // Events

  void Pointer(Input& input, PointerEvent::Type type, int id, Vec2 window_point) {
    input.pointer.push_back({type, id, ToCanvas(window_point)});
  }

  void SetMinimized(bool m) {
    if (m == minimized) return;
    minimized = m;
    if (Engine* e = Engine::Current()) e->SendApplicationPause(m);
  }

  void Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
      case SDL_QUIT: system.quit = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED: SetMinimized(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            SetMinimized(false);
            redraw = true;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateLayout();
            redraw = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_TAKE_FOCUS: redraw = true; break;
          case SDL_WINDOWEVENT_CLOSE: input.closeRequested = true; break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            redraw = true;
            // A press cannot end while the window is away: finish it where the pointer was.
            if (mouseDown) {
              mouseDown = false;
              Pointer(input, PointerEvent::Type::Up, 0, mouse);
            }
            break;
          default: break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The textures are still the renderer's to destroy: the labels' go before the
        // generation changes (the others go when next used).
        text->DropTextures();
        ++ctx->generation;
        redraw = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouse = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        if (!mouseDown) Pointer(input, PointerEvent::Type::Down, 0, mouse);
        mouseDown = true;
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouse = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        if (mouseDown) Pointer(input, PointerEvent::Type::Up, 0, mouse);
        mouseDown = false;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouse = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        if (mouseDown) Pointer(input, PointerEvent::Type::Move, 0, mouse);
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        input.wheel += steps;
        input.wheelPosition = ToCanvas({static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const Vec2 p{e.tfinger.x * layout.winW, e.tfinger.y * layout.winH};
        auto it = fingers.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
          if (it != fingers.end()) break;
          int id = 1;
          for (bool taken = true; taken; ++id) {
            taken = false;
            for (auto& [f, used] : fingers) taken = taken || used == id;
            if (!taken) break;
          }
          fingers[e.tfinger.fingerId] = id;
          Pointer(input, PointerEvent::Type::Down, id, p);
        } else if (it != fingers.end()) {
          const bool up = e.type == SDL_FINGERUP;
          Pointer(input, up ? PointerEvent::Type::Up : PointerEvent::Type::Move, it->second, p);
          if (up) fingers.erase(it);
        }
        break;
      }
      case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool command = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
          if (!e.key.repeat) input.backDown = true;
        } else if (k == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT)) {
          // Also without a window manager, which would otherwise turn it into a close.
          if (!e.key.repeat) input.closeRequested = true;
        } else if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
          if (!e.key.repeat) ToggleFullScreen();
        } else if (command && (k == SDLK_z || k == SDLK_y || k == SDLK_s)) {
          const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
          if (!e.key.repeat)
            input.shortcuts.push_back(k == SDLK_s                   ? Shortcut::Save
                                      : (k == SDLK_y || shift) ? Shortcut::Redo
                                                                  : Shortcut::Undo);
        } else if (k == SDLK_v && command) {
          // Paste into the focused field, on one line.
          if (textInput && SDL_HasClipboardText()) {
            if (char* clip = SDL_GetClipboardText()) {
              std::string pasted = clip;
              SDL_free(clip);
              std::replace_if(pasted.begin(), pasted.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
              input.text += pasted;
            }
          }
        } else if (EditKey ek = EditKeyOf(k); ek != EditKey::None) {
          input.editKeys.push_back(ek);
        }
        break;
      }
      case SDL_TEXTINPUT:
        input.text += e.text.text;
        input.composition.clear();
        break;
      case SDL_TEXTEDITING: input.composition = e.edit.text; break;
      case SDL_DROPFILE:
        if (e.drop.file) input.droppedFiles.emplace_back(e.drop.file);
        SDL_free(e.drop.file);
        break;
      default: break;
    }
  }

  void Push(SDL_Event& e) {
    if (SDL_PushEvent(&e) < 0) log::Warn("sdl", std::string("cannot queue an event: ") + SDL_GetError());
  }
  Uint32 WindowId() const { return window ? SDL_GetWindowID(window) : 0; }
};

SdlBackend::SdlBackend(SdlOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
SdlBackend::~SdlBackend() = default;

bool SdlBackend::ok() const { return impl_->window && impl_->ctx->renderer; }
std::string SdlBackend::rendererName() const {
  SDL_RendererInfo info;
  if (!impl_->ctx->renderer || SDL_GetRendererInfo(impl_->ctx->renderer, &info) != 0) return {};
  return info.name;
}
bool SdlBackend::audioOpen() const { return impl_->audio->open(); }
bool SdlBackend::hasWindowIcon() const { return impl_->iconSet; }

SystemServices& SdlBackend::system() { return impl_->system; }
AudioBackend& SdlBackend::audio() { return *impl_->audio; }

double SdlBackend::BeginFrame(Input& input) { return impl_->BeginFrame(input, onInput); }

void SdlBackend::Present(Engine& engine, const DrawList& frame) { impl_->Present(engine, frame, onFrameDrawn); }

bool SdlBackend::SleepsWhenIdle() const { return impl_->SleepsWhenIdle(); }

double SdlBackend::WaitForWork(double seconds) { return impl_->WaitForWork(seconds); }

bool SdlBackend::QuitRequested() const { return impl_->system.quit; }

std::shared_ptr<Texture> SdlBackend::LoadTexture(const std::filesystem::path& file) {
  if (std::this_thread::get_id() == impl_->drawingThread) ++impl_->stats.picturesDecodedHere;
  std::string error;
  SDL_Surface* s = DecodeImage(file, error);
  if (!s) {
    log::Warn("sdl", "cannot decode image '" + file.string() + "': " + error);
    return nullptr;
  }
  // Only the pixels the renderer will get are kept from here on.
  const int w = s->w, h = s->h, halvings = impl_->ctx->PictureHalvings();
  bool premultiplied = false;
  s = impl_->ctx->Shrink(s, halvings, premultiplied);
  if (!s) return nullptr;
  return std::make_shared<SdlTexture>(impl_->ctx, s, w, h, halvings, premultiplied);
}

std::shared_ptr<Texture> SdlBackend::TextureFromPixels(const uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::Warn("sdl", std::string("cannot make a picture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_LockSurface(s);
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                rgba + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  SDL_UnlockSurface(s);
  return std::make_shared<SdlTexture>(impl_->ctx, s, width, height, /*halvings=*/0, /*premultiplied=*/false,
                                      /*keep_pixels=*/true);
}

bool SdlBackend::StreamAnimationFrames() const { return !impl_->options.fixedTimestep; }

std::shared_ptr<AudioClip> SdlBackend::LoadAudio(const std::filesystem::path& file) { return impl_->audio->Load(file); }
std::shared_ptr<AudioClip> SdlBackend::LoadAudioInBackground(const std::filesystem::path& file) {
  return impl_->audio->LoadInBackground(file);
}

// ---------------------------------------------------------------------------------------------
// Capture

bool SdlBackend::CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height, CaptureArea area) {
  Impl& m = *impl_;
  m.DrawLeftOutFrame();
  if (!m.drawn || !m.ctx->renderer) return false;
  SDL_Rect r = area == CaptureArea::Canvas ? m.layout.canvas : SDL_Rect{0, 0, m.layout.outW, m.layout.outH};
  if (r.w <= 0 || r.h <= 0) return false;
  rgba.assign(static_cast<size_t>(r.w) * r.h * 4, 0);
  SDL_RenderSetClipRect(m.ctx->renderer, nullptr);
  if (SDL_RenderReadPixels(m.ctx->renderer, &r, SDL_PIXELFORMAT_RGBA32, rgba.data(), r.w * 4) != 0) {
    log::Warn("sdl", std::string("cannot read the frame back: ") + SDL_GetError());
    return false;
  }
  // The screen is opaque, whatever the renderer left in its alpha channel.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  width = r.w;
  height = r.h;
  return true;
}

bool SdlBackend::CaptureScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
  Impl& m = *impl_;
  m.DrawLeftOutFrame();
  if (!m.drawn || !m.ctx->renderer || !m.lastEngine) return CaptureFrame(rgba, width, height, CaptureArea::Canvas);
  // Walked again: routines at the end of the frame may have changed the scene since it was drawn
  // (a picture without its background draws it twice, over black and over white).
  BuildDrawList(*m.lastEngine, m.captureList);
  m.Redraw(m.captureList, /*overlays=*/false);
  const bool ok = CaptureFrame(rgba, width, height, CaptureArea::Canvas);
  m.Redraw(m.captureList, /*overlays=*/true);
  return ok;
}

void SdlBackend::RequestScreenShot() { impl_->shotWanted = true; }

bool SdlBackend::TakeScreenShot(ScreenShot& shot) {
  Impl& m = *impl_;
  if (m.drawn && m.shotTaken) {
    m.shotTaken = false;
    std::swap(shot.pixels, m.shot.pixels);
    shot.width = m.shot.width;
    shot.height = m.shot.height;
    shot.order = m.shot.order;
    return true;
  }
  shot.order = ScreenShot::Order::Rgba;
  return CaptureScreen(shot.pixels, shot.width, shot.height);
}

bool SdlBackend::SavePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    log::Warn("sdl", "not saving '" + file.string() + "': no picture");
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::Warn("sdl", "cannot save '" + file.string() + "': " + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok) log::Warn("sdl", "cannot save '" + file.string() + "': " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

bool SdlBackend::LoadPng(const std::filesystem::path& file, std::vector<uint8_t>& rgba, int& width, int& height) {
  std::string error;
  SDL_Surface* s = DecodeImage(file, error);
  if (!s) {
    log::Warn("sdl", "cannot read '" + file.string() + "': " + error);
    return false;
  }
  width = s->w;
  height = s->h;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  SDL_LockSurface(s);
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + static_cast<size_t>(y) * width * 4, static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(width) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Window and canvas

float SdlBackend::pixelsPerUnit() const { return impl_->layout.scale; }

Vec2 SdlBackend::CanvasToWindow(Vec2 canvas) const {
  const CanvasLayout& l = impl_->layout;
  return {l.PxX(canvas.x) / l.DensityX(), l.PxY(canvas.y) / l.DensityY()};
}

Vec2 SdlBackend::WindowToCanvas(Vec2 window) const { return impl_->ToCanvas(window); }

void SdlBackend::RefreshFonts() {
  if (impl_->text) impl_->text->RefreshFonts();
  impl_->redraw = true;  // labels look different in the new fonts
}

void SdlBackend::SetWindowSize(int width, int height) {
  if (!impl_->window) return;
  SDL_SetWindowSize(impl_->window, std::max(1, width), std::max(1, height));
  impl_->UpdateLayout();
}

void SdlBackend::GetWindowSize(int& width, int& height) const {
  width = impl_->layout.winW;
  height = impl_->layout.winH;
}

void SdlBackend::GetOutputSize(int& width, int& height) const {
  width = impl_->layout.outW;
  height = impl_->layout.outH;
}

// ---------------------------------------------------------------------------------------------
// Platform events as if the user made them

void SdlBackend::PushMouseButton(bool down, Vec2 window) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = impl_->WindowId();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(std::lround(window.x));
  e.button.y = static_cast<Sint32>(std::lround(window.y));
  impl_->Push(e);
}

void SdlBackend::PushMouseMotion(Vec2 window) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = impl_->WindowId();
  e.motion.x = static_cast<Sint32>(std::lround(window.x));
  e.motion.y = static_cast<Sint32>(std::lround(window.y));
  impl_->Push(e);
}

void SdlBackend::PushMouseWheel(float steps, Vec2 window) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = impl_->WindowId();
  e.wheel.y = static_cast<Sint32>(std::lround(steps));
  e.wheel.preciseY = steps;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = static_cast<Sint32>(std::lround(window.x));
  e.wheel.mouseY = static_cast<Sint32>(std::lround(window.y));
  impl_->Push(e);
}

void SdlBackend::PushFinger(PointerEvent::Type type, int64_t finger, Vec2 normalized) {
  SDL_Event e{};
  switch (type) {
    case PointerEvent::Type::Down: e.type = SDL_FINGERDOWN; break;
    case PointerEvent::Type::Move: e.type = SDL_FINGERMOTION; break;
    case PointerEvent::Type::Up:
    case PointerEvent::Type::Cancel: e.type = SDL_FINGERUP; break;
  }
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = normalized.x;
  e.tfinger.y = normalized.y;
  e.tfinger.pressure = 1;
  e.tfinger.windowID = impl_->WindowId();
  impl_->Push(e);
}

void SdlBackend::PushFullScreenKey(bool altEnter) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = impl_->WindowId();
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = altEnter ? SDLK_RETURN : SDLK_F11;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  e.key.keysym.mod = altEnter ? KMOD_LALT : KMOD_NONE;
  impl_->Push(e);
}

bool SdlBackend::fullScreen() const { return impl_->FullScreen(); }

void SdlBackend::PushKey(EditKey key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = impl_->WindowId();
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = KeycodeOf(key);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  impl_->Push(e);
}

void SdlBackend::PushBackKey() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = impl_->WindowId();
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_AC_BACK;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  impl_->Push(e);
}

void SdlBackend::PushText(const std::string& utf8) {
  for (const std::string& piece : TextPieces(utf8, sizeof(SDL_TextInputEvent::text) - 1)) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = impl_->WindowId();
    std::memcpy(e.text.text, piece.data(), piece.size());
    impl_->Push(e);
  }
}

void SdlBackend::PushComposition(const std::string& utf8) {
  const auto pieces = TextPieces(utf8, sizeof(SDL_TextEditingEvent::text) - 1);
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  e.edit.windowID = impl_->WindowId();
  if (!pieces.empty()) std::memcpy(e.edit.text, pieces.front().data(), pieces.front().size());
  e.edit.start = 0;
  e.edit.length = 0;
  impl_->Push(e);
}

void SdlBackend::PushWindowMinimized(bool minimized) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = impl_->WindowId();
  e.window.event = minimized ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
  impl_->Push(e);
}

void SdlBackend::PushRenderTargetsReset() {
  SDL_Event e{};
  e.type = SDL_RENDER_TARGETS_RESET;
  impl_->Push(e);
}

void SdlBackend::PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  impl_->Push(e);
}

bool SdlBackend::textInputActive() const { return impl_->textInput; }

// ---------------------------------------------------------------------------------------------
// Counters and benchmarks

const SdlStats& SdlBackend::stats() const { return impl_->stats; }

void SdlBackend::RecordDraws(bool on) {
  impl_->recordDraws = on;
  if (!on) impl_->lastRecord.reset();
}

std::shared_ptr<const DrawRecord> SdlBackend::lastDraws() const { return impl_->lastRecord; }

void SdlBackend::ShowFrame() {
  if (impl_->drawn && impl_->ctx->renderer) SDL_RenderPresent(impl_->ctx->renderer);
  impl_->drawn = false;
}

void SdlBackend::DrawBare(const DrawRecord& record) {
  Impl& m = *impl_;
  SDL_Renderer* r = m.ctx->renderer;
  if (!r) return;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (const DrawRecord::Batch& b : record.batches) {
    const size_t nq = b.vertices.size() / 4;
    while (m.bareIndices.size() < nq * 6) {
      const int q = static_cast<int>(m.bareIndices.size() / 6) * 4;
      for (int i : {0, 1, 2, 0, 2, 3}) m.bareIndices.push_back(q + i);
    }
    SDL_RenderGeometry(r, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), m.bareIndices.data(),
                       static_cast<int>(nq * 6));
  }
  SDL_RenderPresent(r);
}

}  // namespace ld
