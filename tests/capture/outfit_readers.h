// The outfit a written picture carries, as libpng and giflib read it from the file, the way any
// viewer would (see capture/picture_outfit.h for where the game puts it).
#pragma once

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "capture/picture_outfit.h"

namespace ld::testing {

// The text of the PNG's outfit chunk ("version=1\n" and the record); empty without one.
inline std::string PngOutfitText(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return {};
  png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(read);
  std::string found;
  if (setjmp(png_jmpbuf(read)) == 0) {
    png_init_io(read, f);
    png_read_info(read, info);
    png_textp texts = nullptr;
    const int count = png_get_text(read, info, &texts, nullptr);
    for (int i = 0; i < count; ++i)
      if (std::string(texts[i].key) == kOutfitKeyword) found.assign(texts[i].text, texts[i].itxt_length);
  }
  png_destroy_read_struct(&read, &info, nullptr);
  std::fclose(f);
  return found;
}

// The record in the GIF's application block of the game; empty without one. `frames`, when
// given, is told how many frames giflib decoded.
inline std::string GifOutfitText(const std::filesystem::path& file, int* frames = nullptr) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (frames) *frames = 0;
  if (!gif) return {};
  std::string found;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    if (frames) *frames = gif->ImageCount;
    // giflib files the extensions before the first image with that image.
    const SavedImage& first = gif->SavedImages[0];
    for (int i = 0; i < first.ExtensionBlockCount; ++i) {
      const ExtensionBlock& b = first.ExtensionBlocks[i];
      if (b.Function != APPLICATION_EXT_FUNC_CODE || b.ByteCount != 11 || std::memcmp(b.Bytes, "LUMEODIROF1", 11) != 0)
        continue;
      for (int j = i + 1; j < first.ExtensionBlockCount && first.ExtensionBlocks[j].Function == CONTINUE_EXT_FUNC_CODE; ++j)
        found.append(reinterpret_cast<const char*>(first.ExtensionBlocks[j].Bytes),
                     static_cast<size_t>(first.ExtensionBlocks[j].ByteCount));
      break;
    }
  }
  DGifCloseFile(gif, &error);
  return found;
}

}  // namespace ld::testing
