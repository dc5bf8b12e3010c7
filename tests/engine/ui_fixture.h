// Shared set-up of the widget and physics tests: a headless engine in a temporary folder, helpers
// to build plain objects and to run frames.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"

namespace ld::testing_ui {

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/ld-ui-XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made ? made : "/tmp";
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class UiTest : public ::testing::Test {
 protected:
  TempFolder folder;
  HeadlessBackend backend;
  Engine engine{backend, folder.path() / "content", folder.path() / "prefs.sqlite"};

  // Tears the scenes down while the test's own members (which listeners may write to) still live.
  void TearDown() override {
    engine.scenes().active().Clear();
    engine.scenes().persistent().Clear();
  }

  Scene& scene() { return engine.scenes().active(); }
  // A shown object with a tappable Image, `size` units large at `pos` in its parent.
  GameObject& Box(std::string name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = scene().CreateObject(std::move(name), parent);
    o.SetLocalPosition(pos.x, pos.y);
    o.SetSize(size);
    o.AddComponent<Image>();
    return o;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  // Press at `from`, move to `to` in `moves` frames (one move a frame), release at `to` a frame later.
  void Drag(Vec2 from, Vec2 to, int moves = 5) {
    backend.Press(from, 0);
    for (int i = 1; i <= moves; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(moves);
      backend.MoveTo({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)}, static_cast<size_t>(i));
    }
    backend.Release(to, static_cast<size_t>(moves) + 1);
    Steps(moves + 2);
  }
};

}  // namespace ld::testing_ui
