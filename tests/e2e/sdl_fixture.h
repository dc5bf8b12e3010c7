// The real SDL backend without a display: dummy video driver, software renderer, silent audio,
// fixed timestep, no frame pacing. A window of 720 x 1280 points maps one canvas unit to one pixel
// with the canvas centre at pixel (360, 640), which keeps expected pixels easy to write down.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "support/engine_fixture.h"

namespace ld::testing {

// LD_E2E_ANY_RENDERER=1 keeps the video driver and renderer SDL picks (for example the GPU one
// under Xvfb), to check that its blending draws the same; the references assume the software one.
inline void UseOffscreenSdl() {
  const char* any = std::getenv("LD_E2E_ANY_RENDERER");
  if (!any || std::string(any) != "1") {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

inline SdlOptions OffscreenOptions(int w = 720, int h = 1280) {
  UseOffscreenSdl();
  return SdlOptions::Unpaced(w, h);
}

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// A captured frame and the colour of one of its pixels.
struct Frame {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  Rgba At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1, -1};
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

inline bool Near(Rgba a, Rgba b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Saves a frame as <build>/tests/e2e/output/<name>.png, for a person to look at.
inline void SaveOutput(const Frame& f, const std::string& name) {
  std::filesystem::create_directories(LD_E2E_OUTPUT);
  SdlBackend::SavePng(std::filesystem::path(LD_E2E_OUTPUT) / (name + ".png"), f.rgba, f.width, f.height);
}

// An engine on the SDL backend over a content folder of its own (see EngineTest).
class SdlEngineTest : public ::testing::Test {
 public:
  explicit SdlEngineTest(int w = 720, int h = 1280) : SdlEngineTest(OffscreenOptions(w, h)) {}
  explicit SdlEngineTest(const SdlOptions& options) {
    log::SetEcho(false);
    sink = log::AddSink([this](const log::Line& l) { lines.push_back(l); });
    content = dir.path() / "content";
    std::filesystem::create_directories(content);
    backend = std::make_unique<SdlBackend>(options);
    engine = std::make_unique<Engine>(*backend, content, dir.path() / "prefs.sqlite3");
  }
  ~SdlEngineTest() override {
    engine.reset();
    backend.reset();
    log::RemoveSink(sink);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  Scene& scene() { return engine->scenes().active(); }
  // Runs a frame and captures it.
  Frame Draw(CaptureArea area = CaptureArea::Window) {
    Step();
    Frame f;
    EXPECT_TRUE(backend->CaptureFrame(f.rgba, f.width, f.height, area));
    return f;
  }
  // Writes an RGBA picture into the content folder as `path`.png.
  void AddPicture(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    auto file = content / (path + ".png");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(SdlBackend::SavePng(file, rgba, w, h));
  }
  void AddContent(const std::string& relative, const std::string& text) { WriteFile(content, relative, text); }
  int LinesMentioning(const std::string& s) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.text.find(s) != std::string::npos) ++n;
    return n;
  }

  TempDir dir;
  std::filesystem::path content;
  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<Engine> engine;
  std::vector<log::Line> lines;
  int sink = 0;
};

}  // namespace ld::testing
