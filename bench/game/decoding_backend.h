// A headless backend that decodes every texture it loads into RGBA pixels, as a drawing backend
// must, so benchmarks of screens pay the real cost of their art.
#pragma once

#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/backend/headless/headless_backend.h"

namespace ld::bench {

// Decodes a PNG file into RGBA bytes; false when it is not a readable PNG.
inline bool DecodePng(const std::filesystem::path& file, std::vector<unsigned char>& rgba, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return true;
}

inline std::vector<char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DecodingBackend : public HeadlessBackend {
 public:
  struct PixelTexture : Texture {
    std::vector<unsigned char> rgba;
  };
  std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file) override {
    auto t = std::make_shared<PixelTexture>();
    if (!DecodePng(file, t->rgba, t->width, t->height)) return nullptr;
    return t;
  }
  bool ConcurrentTextureLoads() const override { return true; }
  std::shared_ptr<AudioClip> LoadAudio(const std::filesystem::path& file) override {
    auto clip = std::make_shared<AudioClip>();
    clip->file = file;
    bytes_ += ReadBytes(file).size();
    return clip;
  }

 private:
  size_t bytes_ = 0;
};

}  // namespace ld::bench
