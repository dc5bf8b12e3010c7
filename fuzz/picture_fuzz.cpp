// The picture loaders: the header reader that sizes a picture without decoding it, and the
// decoding the drawing backend does (SDL_image, then RGBA). Any file gives a picture or nothing.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/resources/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = std::filesystem::temp_directory_path();
  static const std::string stem = "picture-fuzz-" + std::to_string(getpid());
  // The first byte picks the extension the loader sees.
  if (size == 0) return 0;
  const std::filesystem::path file = dir / (stem + ((data[0] & 1) ? ".png" : ".qoi"));
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  int w = 0, h = 0;
  const bool sized = ld::ReadPictureSize(file, w, h);
  if (sized && (w <= 0 || h <= 0)) std::abort();
  // Decode only pictures whose header asks for a sane size, as the game only has such.
  if (sized && static_cast<int64_t>(w) * h <= 4096 * 4096) {
    if (SDL_Surface* s = IMG_Load(file.c_str())) {
      SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      if (rgba && (rgba->w != w || rgba->h != h)) std::abort();  // the header and the pixels agree
      if (rgba != s) SDL_FreeSurface(rgba);
      SDL_FreeSurface(s);
    }
  }
  std::remove(file.c_str());
  return 0;
}
