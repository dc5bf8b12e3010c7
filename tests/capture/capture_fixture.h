// The game screen with a home folder of its own (pictures, GIFs and shares land in it), and the
// helpers the capture tests share: running time, the info popup's text, the sounds played,
// decoding the files written.
#pragma once

#include <gif_lib.h>
#include <png.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "capture/capture_flow.h"
#include "capture/gallery.h"
#include "capture/gif_recorder.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "messages/info_controller.h"
#include "messages/text_table.h"
#include "messages/texts.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {

inline bool Shown(const Handle<GameObject>& o) { return o && o->activeInHierarchy(); }

// Sets an environment variable for the life of the object (unset when `value` is null).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A media plugin whose permission the test decides; it stores like the desktop's.
class FakeMedia : public DesktopMediaPlugin {
 public:
  bool granted = true;
  int requests = 0;
  bool HasGalleryPermission() override { return granted; }
  void RequestGalleryPermission() override { ++requests; }
};

struct DecodedGif {
  bool ok = false;
  int width = 0, height = 0, frames = 0;
  bool hasLoop = false;
  int loopCount = -1;
  std::vector<int> delays;  // hundredths of a second, per frame
  // Every frame as shown (RGB, the frames before it drawn underneath).
  std::vector<std::vector<uint8_t>> shown;
  // RGB of frame f at (x, y).
  std::array<int, 3> At(int f, int x, int y) const {
    const uint8_t* p = shown[static_cast<size_t>(f)].data() + (static_cast<size_t>(y) * width + x) * 3;
    return {p[0], p[1], p[2]};
  }
};

inline DecodedGif DecodeGifFile(const std::filesystem::path& file) {
  DecodedGif d;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (!gif) return d;
  if (DGifSlurp(gif) == GIF_OK) {
    d.ok = true;
    d.width = gif->SWidth;
    d.height = gif->SHeight;
    d.frames = gif->ImageCount;
    std::vector<uint8_t> canvas(static_cast<size_t>(d.width) * d.height * 3, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& img = gif->SavedImages[i];
      GraphicsControlBlock gcb{};
      d.delays.push_back(DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK ? gcb.DelayTime : -1);
      const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
      const GifImageDesc& r = img.ImageDesc;
      for (int y = 0; y < r.Height && map; ++y)
        for (int x = 0; x < r.Width; ++x) {
          const int index = img.RasterBits[y * r.Width + x];
          if (index == gcb.TransparentColor || index >= map->ColorCount) continue;
          uint8_t* p = canvas.data() + (static_cast<size_t>(r.Top + y) * d.width + r.Left + x) * 3;
          p[0] = map->Colors[index].Red;
          p[1] = map->Colors[index].Green;
          p[2] = map->Colors[index].Blue;
        }
      d.shown.push_back(canvas);
      for (int e = 0; e + 1 < img.ExtensionBlockCount; ++e) {
        const ExtensionBlock& app = img.ExtensionBlocks[e];
        const ExtensionBlock& sub = img.ExtensionBlocks[e + 1];
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(app.Bytes), 11) == "NETSCAPE2.0" && sub.ByteCount == 3) {
          d.hasLoop = true;
          d.loopCount = sub.Bytes[1] | (sub.Bytes[2] << 8);
        }
      }
    }
  }
  DGifCloseFile(gif, &error);
  return d;
}

struct DecodedPng {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

inline DecodedPng DecodePngFile(const std::filesystem::path& file) {
  DecodedPng d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return d;
  image.format = PNG_FORMAT_RGBA;
  d.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) {
    d.ok = true;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
  }
  png_image_free(&image);
  return d;
}

class CaptureTest : public GameSceneTest {
 protected:
  CaptureTest()
      : home_((dir.path() / "home").string()),
        env_home_("HOME", home_.c_str()),
        env_config_("XDG_CONFIG_HOME", nullptr),
        env_cache_("XDG_CACHE_HOME", nullptr) {
    std::filesystem::create_directories(home_);
    SetMediaPlugin(&media);
    // 14:05:09 on 3 March 2024.
    backend.now.tm_year = 124;
    backend.now.tm_mon = 2;
    backend.now.tm_mday = 3;
    backend.now.tm_hour = 14;
    backend.now.tm_min = 5;
    backend.now.tm_sec = 9;
  }
  ~CaptureTest() override { SetMediaPlugin(nullptr); }

  void OpenScreen() {
    Open();
    ic = gc->IC_Info.get();
    ASSERT_NE(ic, nullptr);
  }
  void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
  // Enters full-screen mode from the side menu and lets the movement end.
  void EnterFullScreen() {
    gc->OnClickFullScreen();
    Run(0.5f);
  }
  void Press(const Handle<GameObject>& button) {
    ASSERT_TRUE(Shown(button));
    button->GetComponent<Button>()->Click();
  }
  std::string Progress() const { return gc->Txt_Progress ? gc->Txt_Progress->text() : "<none>"; }
  // The number the progress text shows (-1 without one).
  int Percent() const {
    const std::string p = Progress();
    return !p.empty() && p[0] >= '0' && p[0] <= '9' ? std::stoi(p) : -1;
  }
  // Runs frames until the GIF is saved or has failed (or a time limit passes: the encoding runs on
  // the wall clock of its worker thread; the limit only stops a hang, and leaves room for the
  // sanitizer build on a busy machine, where a full-size GIF takes about a minute); collects the
  // progress texts shown.
  std::vector<std::string> RunUntilSaved(float limit_seconds = 240) {
    std::vector<std::string> seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(limit_seconds);
    while (gc->bMovie && std::chrono::steady_clock::now() < end) {
      Step();
      if (seen.empty() || seen.back() != Progress()) seen.push_back(Progress());
      if (auto* r = gc->GetComponent<GifRecorder>(); r && r->saving()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return seen;
  }
  std::string InfoText() const { return ic && ic->Txt_Info ? ic->Txt_Info->text() : "<no label>"; }
  // The message as read: without the zero-width spaces that let a long folder break.
  std::string InfoTextAsRead() const {
    std::string text = InfoText();
    for (size_t at; (at = text.find("\u200B")) != std::string::npos;) text.erase(at, 3);
    return text;
  }
  bool InfoShown() const { return Shown(gc->GO_WindowInfo); }
  static std::string English(const char* id) { return GameTexts().Get(id, 0); }
  size_t SoundMark() const { return backend.PlayedClips().size(); }
  std::vector<std::string> SoundsSince(size_t mark) const {
    auto all = backend.PlayedClips();
    return {all.begin() + static_cast<long>(mark), all.end()};
  }
  std::filesystem::path Home() const { return home_; }
  std::filesystem::path PicturesFolder() const { return Home() / "Pictures" / "LumeoDiru" / "Pictures"; }
  std::filesystem::path MoviesFolder() const { return Home() / "Pictures" / "LumeoDiru" / "Movies"; }
  // Makes the game's folder in the pictures folder impossible to create.
  void BlockGalleryFolder() {
    std::filesystem::create_directories(Home() / "Pictures");
    std::ofstream(Home() / "Pictures" / "LumeoDiru") << "not a folder";
  }
  static std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder, ec)) files.push_back(e.path());
    return files;
  }

  FakeMedia media;
  InfoController* ic = nullptr;

 private:
  std::string home_;
  ScopedEnv env_home_, env_config_, env_cache_;
};

}  // namespace ld::testing
