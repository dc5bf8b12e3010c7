// A headless backend that decodes every texture it loads into RGBA pixels, as a drawing backend
// must, so benchmarks of screens pay the real cost of their art.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/backend/headless/headless_backend.h"

namespace ld::bench {

// Decodes a picture file (QOI or PNG) into an RGBA32 surface with SDL_image, as the game's
// backend does; nullptr when it cannot be read.
inline SDL_Surface* DecodePicture(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded || loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return s;
}

// Decodes and drops a picture; false when it cannot be read.
inline bool DecodeAndDrop(const std::filesystem::path& file) {
  SDL_Surface* s = DecodePicture(file);
  SDL_FreeSurface(s);
  return s != nullptr;
}

inline std::vector<char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Like the SDL backend, a decoded picture keeps its pixels until the next frame is drawn, which
// hands them to the renderer (here: lets them go), so decoding reuses memory as the game does.
class DecodingBackend : public HeadlessBackend {
 public:
  struct PixelTexture : Texture {
    explicit PixelTexture(SDL_Surface* s) : pixels(s) {
      width = s->w;
      height = s->h;
    }
    ~PixelTexture() override { SDL_FreeSurface(pixels); }
    SDL_Surface* pixels;
  };
  std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file) override {
    SDL_Surface* s = DecodePicture(file);
    if (!s) return nullptr;
    auto t = std::make_shared<PixelTexture>(s);
    std::lock_guard lock(mutex_);
    fresh_.push_back(t);
    return t;
  }
  void Present(Engine& engine, const DrawList& frame) override {
    HeadlessBackend::Present(engine, frame);
    std::vector<std::shared_ptr<PixelTexture>> uploaded;
    {
      std::lock_guard lock(mutex_);
      for (auto& w : fresh_)
        if (auto t = w.lock()) uploaded.push_back(std::move(t));
      fresh_.clear();
    }
    for (auto& t : uploaded) {
      SDL_FreeSurface(t->pixels);
      t->pixels = nullptr;
    }
  }
  bool ConcurrentTextureLoads() const override { return true; }
  bool StreamAnimationFrames() const override { return true; }
  std::shared_ptr<AudioClip> LoadAudio(const std::filesystem::path& file) override {
    auto clip = std::make_shared<AudioClip>();
    clip->file = file;
    bytes_ += ReadBytes(file).size();
    return clip;
  }

 private:
  size_t bytes_ = 0;
  std::mutex mutex_;
  std::vector<std::weak_ptr<PixelTexture>> fresh_;
};

}  // namespace ld::bench
