// The window side of the SDL backend: the letterboxed canvas at any window shape, platform input
// turned into canvas-unit input, text entry following the focused field, and frame capture.
#include "e2e/sdl_fixture.h"
#include "engine/ui/event_system.h"
#include "engine/resources/picture_file.h"
#include "engine/ui/image.h"

namespace ld::testing {
namespace {

class Window : public SdlEngineTest {
 public:
  Window() : SdlEngineTest(360, 640) {}
};

TEST_F(Window, TheWholeCanvasShowsAtEveryWindowShape) {
  struct Case {
    int w, h;
  };
  const Case cases[] = {{360, 640}, {1000, 500}, {4000, 300}, {300, 4000}, {7, 5}, {1, 1}, {541, 961}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    backend->SetWindowSize(c.w, c.h);
    Step();
    int ww = 0, wh = 0;
    backend->GetWindowSize(ww, wh);
    ASSERT_EQ(ww, c.w);
    ASSERT_EQ(wh, c.h);
    const float scale = backend->pixelsPerUnit();
    EXPECT_FLOAT_EQ(scale, std::min(c.w / 720.f, c.h / 1280.f));
    const Vec2 tl = backend->CanvasToWindow({-360, 640}), br = backend->CanvasToWindow({360, -640});
    // Inside the window, touching two opposite edges, centred, with the canvas's shape.
    EXPECT_GE(tl.x, -0.01f);
    EXPECT_GE(tl.y, -0.01f);
    EXPECT_LE(br.x, c.w + 0.01f);
    EXPECT_LE(br.y, c.h + 0.01f);
    const bool fills_width = std::abs(br.x - tl.x - c.w) < 0.01f, fills_height = std::abs(br.y - tl.y - c.h) < 0.01f;
    EXPECT_TRUE(fills_width || fills_height);
    // Centred to the pixel (the canvas starts on a whole drawable pixel).
    EXPECT_NEAR(tl.x, c.w - br.x, 2.f);
    EXPECT_NEAR(tl.y, c.h - br.y, 2.f);
    EXPECT_NEAR((br.x - tl.x) * 1280, (br.y - tl.y) * 720, 0.05f * std::max(c.w, c.h));
    for (Vec2 p : {Vec2{0, 0}, Vec2{-200, 300}, Vec2{359, -639}}) {
      const Vec2 back = backend->WindowToCanvas(backend->CanvasToWindow(p));
      EXPECT_NEAR(back.x, p.x, 0.01f);
      EXPECT_NEAR(back.y, p.y, 0.01f);
    }
  }
}

TEST_F(Window, TheCanvasCaptureLeavesOutTheBars) {
  GameObject& o = scene().CreateObject("backdrop");
  o.SetSize({720, 1280});
  o.AddComponent<Image>().drawMode = DrawMode::Filled;
  backend->SetWindowSize(500, 400);
  Step(2);  // a window system may take a frame to resize the drawable
  Frame window = Draw(CaptureArea::Window);
  EXPECT_EQ(window.width, 500);
  EXPECT_EQ(window.height, 400);
  EXPECT_TRUE(Near(window.At(5, 200), {0, 0, 0, 255})) << "a bar left of the canvas";
  EXPECT_TRUE(Near(window.At(250, 200), {255, 255, 255, 255}));
  Frame canvas;
  ASSERT_TRUE(backend->CaptureFrame(canvas.rgba, canvas.width, canvas.height, CaptureArea::Canvas));
  EXPECT_EQ(canvas.height, 400);
  EXPECT_EQ(canvas.width, 225);
  EXPECT_TRUE(Near(canvas.At(0, 0), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(canvas.At(224, 399), {255, 255, 255, 255})) << canvas.At(224, 399) << " " << canvas.At(223, 398);
}

TEST_F(Window, PlatformInputArrivesInCanvasUnits) {
  std::vector<Input> seen;
  backend->onInput = [&](int64_t, Input& in, double& seconds) {
    seen.push_back(in);
    EXPECT_DOUBLE_EQ(seconds, 1.0 / 60);
  };
  // 360 x 640 points: half a point per canvas unit, canvas centre at (180, 320).
  backend->PushMouseButton(true, {180, 320});
  backend->PushMouseMotion({190, 300});
  backend->PushMouseButton(false, {0, 0});
  backend->PushMouseWheel(2, {180, 0});
  backend->PushFinger(PointerEvent::Type::Down, 77, {1, 1});
  backend->PushFinger(PointerEvent::Type::Up, 77, {1, 1});
  backend->PushBackKey();
  backend->PushKey(EditKey::Backspace);
  backend->PushText("añ한");
  backend->PushComposition("かな");
  Step();
  ASSERT_EQ(seen.size(), 1u);
  const Input& in = seen[0];
  ASSERT_EQ(in.pointer.size(), 5u);
  struct Expect {
    PointerEvent::Type type;
    bool finger;
    Vec2 at;
  };
  const Expect expected[] = {{PointerEvent::Type::Down, false, {0, 0}},
                             {PointerEvent::Type::Move, false, {20, 40}},
                             {PointerEvent::Type::Up, false, {-360, 640}},
                             {PointerEvent::Type::Down, true, {360, -640}},
                             {PointerEvent::Type::Up, true, {360, -640}}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(in.pointer[i].type, expected[i].type);
    EXPECT_EQ(in.pointer[i].id != 0, expected[i].finger) << "the mouse is pointer 0, fingers are not";
    EXPECT_NEAR(in.pointer[i].position.x, expected[i].at.x, 0.01f);
    EXPECT_NEAR(in.pointer[i].position.y, expected[i].at.y, 0.01f);
  }
  EXPECT_FLOAT_EQ(in.wheel, 2);
  EXPECT_NEAR(in.wheelPosition.y, 640, 0.01f);
  EXPECT_TRUE(in.backDown);
  EXPECT_EQ(in.editKeys, std::vector<EditKey>{EditKey::Backspace});
  EXPECT_EQ(in.text, "añ한");
  EXPECT_EQ(in.composition, "かな");

  // A mouse move without a press is no pointer event; a long text arrives whole.
  seen.clear();
  backend->PushMouseMotion({10, 10});
  const std::string long_text = "긴 글자를 한 번에 입력하면 여러 조각으로 나뉘어 도착합니다";
  backend->PushText(long_text);
  Step();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].pointer.empty());
  EXPECT_EQ(seen[0].text, long_text);
}

TEST_F(Window, TextEntryFollowsTheFocusedFieldAndQuitEndsTheRun) {
  EXPECT_FALSE(backend->textInputActive());
  engine->events().textInputWanted = true;
  Step();
  EXPECT_TRUE(backend->textInputActive());
  engine->events().textInputWanted = false;
  Step();
  EXPECT_FALSE(backend->textInputActive());
  EXPECT_FALSE(engine->quitRequested());
  backend->PushQuit();
  Step();
  EXPECT_TRUE(engine->quitRequested());
}

// Tells what the application heard about being sent to the background.
class PauseProbe : public Component {
 public:
  std::vector<bool> heard;

 protected:
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

TEST_F(Window, MinimisingPausesTheGameAndDrawsNothingUntilRestored) {
  auto& probe = scene().CreateObject("probe").AddComponent<PauseProbe>();
  Step();
  backend->PushWindowMinimized(true);
  Step();
  Frame f;
  EXPECT_FALSE(backend->CaptureFrame(f.rgba, f.width, f.height)) << "a minimised window draws nothing";
  backend->PushWindowMinimized(false);
  Step();
  EXPECT_TRUE(backend->CaptureFrame(f.rgba, f.width, f.height));
  EXPECT_EQ(probe.heard, (std::vector<bool>{true, false}));
}

TEST_F(Window, CaptureNeedsADrawnFrameAndPngFilesRoundTrip) {
  Frame f;
  EXPECT_FALSE(backend->CaptureFrame(f.rgba, f.width, f.height)) << "nothing drawn yet";
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 255};
  const auto file = dir.path() / "two.png";
  ASSERT_TRUE(SdlBackend::SavePng(file, px, 2, 2));
  std::vector<uint8_t> back;
  int w = 0, h = 0;
  ASSERT_TRUE(SdlBackend::LoadPng(file, back, w, h));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(back, px);
  EXPECT_FALSE(SdlBackend::SavePng(dir.path() / "no" / "such" / "folder.png", px, 2, 2));
  EXPECT_FALSE(SdlBackend::SavePng(file, px, 3, 3)) << "too few bytes for the size";
  EXPECT_FALSE(SdlBackend::LoadPng(dir.path() / "absent.png", back, w, h));
}

TEST_F(Window, SystemServicesOfTheDesktop) {
  SystemServices& s = backend->system();
  EXPECT_EQ(s.platform(), Platform::Linux);
  EXPECT_GT(s.ScreenDpi(), 0);
  EXPECT_EQ(s.ScreenWidth(), 360);
  EXPECT_EQ(s.ScreenHeight(), 640);
  s.SetScreenNeverSleeps(true);
  s.OpenUrl("file:///etc/passwd");
  EXPECT_EQ(LinesMentioning("file:///etc/passwd"), 1) << "refused, and said so";
  s.Quit();
  EXPECT_TRUE(backend->QuitRequested());
}

// The window shows the game's icon from the content; a missing or broken picture leaves SDL's own
// and says so.
TEST(WindowIcon, TheContentsIconOrAWordWhyNot) {
  TempDir dir;
  WriteFile(dir.path(), "broken.png", "not a picture");
  struct Case {
    std::filesystem::path icon;
    bool shown;
  };
  const Case cases[] = {{std::filesystem::path(LD_TEST_CONTENT_DIR) / "UI/WindowIcon", true},
                        {dir.path() / "missing", false},
                        {dir.path() / "broken", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon.string());
    log::SetEcho(false);
    int warnings = 0;
    const int sink = log::AddSink([&](const log::Line& l) { warnings += l.text.find("window icon") != std::string::npos; });
    SdlOptions o = OffscreenOptions(360, 640);
    o.icon = c.icon;
    {
      SdlBackend backend(o);
      ASSERT_TRUE(backend.ok());
      EXPECT_EQ(backend.hasWindowIcon(), c.shown);
    }
    log::RemoveSink(sink);
    EXPECT_EQ(warnings, c.shown ? 0 : 1);
  }
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPictureSize(FindPictureFile(cases[0].icon), w, h));
  EXPECT_EQ(w, h) << "a square icon";
  EXPECT_GE(w, 64) << "sharp in a task bar";
}

// A window with a smallest size: the game's is the canvas at half size, where an 88-unit button is
// 44 points across. The player's resizes stop there in each direction, and on a display smaller
// than the minimum the minimum shrinks, keeping its shape, to what fits (the offscreen display is
// 1024 x 768).
TEST(WindowMinimum, ResizesStopAtTheSmallestSizeAndItFitsTheDisplay) {
  struct Case {
    int minW, minH, askW, askH, wantW, wantH;
  };
  const Case cases[] = {
      {360, 640, 200, 300, 360, 640},   {360, 640, 1000, 500, 1000, 640}, {360, 640, 300, 700, 360, 700},
      {360, 640, 500, 900, 500, 900},   {720, 1280, 100, 100, 432, 768}, {0, 0, 7, 5, 7, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minW) + "x" + std::to_string(c.minH) + " asked " + std::to_string(c.askW) + "x" +
                 std::to_string(c.askH));
    SdlOptions o = OffscreenOptions(540, 960);
    o.minWindowWidth = c.minW;
    o.minWindowHeight = c.minH;
    SdlBackend backend(o);
    ASSERT_TRUE(backend.ok());
    backend.SetWindowSize(c.askW, c.askH);
    int w = 0, h = 0;
    backend.GetWindowSize(w, h);
    EXPECT_EQ(w, c.wantW);
    EXPECT_EQ(h, c.wantH);
    if (c.minW == 360) {
      EXPECT_GE(88 * backend.pixelsPerUnit(), 44.f) << "an 88-unit button in points";
    }
  }
}

// F11 and Alt+Enter fill the display and give the window back, the canvas letterboxed in the
// middle at the display's scale, whether the window manager's state or the window itself fills it
// (the offscreen display is 1024 x 768).
TEST(WindowFullScreen, F11AndAltEnterFillTheDisplayAndGiveTheWindowBack) {
  for (auto way : {SdlOptions::FullScreen::Auto, SdlOptions::FullScreen::ByWindow}) {
    for (bool alt_enter : {false, true}) {
      SCOPED_TRACE(std::string(way == SdlOptions::FullScreen::Auto ? "auto" : "by window") +
                   (alt_enter ? ", Alt+Enter" : ", F11"));
      SdlOptions o = OffscreenOptions(540, 960);
      o.minWindowWidth = 360;
      o.minWindowHeight = 640;
      o.fullScreen = way;
      SdlBackend backend(o);
      ASSERT_TRUE(backend.ok());
      Input input;
      auto press = [&] {
        backend.PushFullScreenKey(alt_enter);
        backend.BeginFrame(input);
      };
      int w = 0, h = 0;
      press();
      EXPECT_TRUE(backend.fullScreen());
      backend.GetWindowSize(w, h);
      EXPECT_EQ(w, 1024);
      EXPECT_EQ(h, 768);
      EXPECT_FLOAT_EQ(backend.pixelsPerUnit(), 0.6f);
      const Vec2 tl = backend.CanvasToWindow({-360, 640}), br = backend.CanvasToWindow({360, -640});
      EXPECT_NEAR(tl.x, 296, 1);
      EXPECT_NEAR(tl.y, 0, 0.01);
      EXPECT_NEAR(br.x, 728, 1);
      EXPECT_NEAR(br.y, 768, 0.01);
      press();
      EXPECT_FALSE(backend.fullScreen());
      // The offscreen driver leaves the window as large as the display when the full-screen state
      // ends (a window manager gives the old size back); the window itself always does.
      if (way == SdlOptions::FullScreen::Auto) continue;
      backend.GetWindowSize(w, h);
      EXPECT_EQ(w, 540);
      EXPECT_EQ(h, 960);
      EXPECT_FLOAT_EQ(backend.pixelsPerUnit(), 0.75f);
    }
  }
}

TEST(WebUrl, OnlyHttpAndHttpsLinksWithAHost) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.com", true},   {"http://example.com/path?q=1#x", true}, {"HTTPS://Example.com", true},
      {"https://user@host:8080/", true}, {"https://", false},                   {"https:///path", false},
      {"ftp://example.com", false},    {"file:///etc/passwd", false},           {"javascript:alert(1)", false},
      {"example.com", false},          {"https://exa mple.com", false},         {"https://host\n.com", false},
      {"", false},                     {"https://:80/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebUrl(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace ld::testing
