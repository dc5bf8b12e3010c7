// A headless engine in a temporary folder, for tests: content root and preference store are
// folders of their own, removed afterwards. Helpers write small content files on demand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"

namespace ld::testing {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lumeodiru-test-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes `text` to root/relative, creating folders.
inline void WriteFile(const std::filesystem::path& root, const std::string& relative, const std::string& text) {
  auto p = root / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A valid PNG header of the given size (headless runs read only the size).
inline std::string PngOfSize(int w, int h) {
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (int v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  return s;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    log::SetEcho(false);
    content = dir.path() / "content";
    std::filesystem::create_directories(content);
    prefsFile = dir.path() / "data" / "prefs.sqlite3";
    engine = std::make_unique<Engine>(backend, content, prefsFile);
  }
  ~EngineTest() override { engine.reset(); }

  // Runs n frames.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  Scene& scene() { return engine->scenes().active(); }
  void AddContent(const std::string& relative, const std::string& text) { WriteFile(content, relative, text); }
  void AddSprite(const std::string& path, int w = 4, int h = 4) { AddContent(path + ".png", PngOfSize(w, h)); }

  TempDir dir;
  std::filesystem::path content;
  std::filesystem::path prefsFile;
  HeadlessBackend backend;
  std::unique_ptr<Engine> engine;
};

}  // namespace ld::testing
