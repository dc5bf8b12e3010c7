// The session file reader (--replay): any file reads as a session or fails with a message, and a
// session that reads can be played frame by frame.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/session.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ld::log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("session-fuzz-" + std::to_string(getpid()) + ".txt");
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  ld::app::Session s;
  std::string error;
  if (!ld::app::LoadSession(file, s, error)) return 0;
  for (const auto& [frame, f] : s.frames)
    if (ld::app::UnescapeText(ld::app::EscapeText(f.input.text)) != f.input.text) std::abort();
  const int64_t last = s.frames.empty() ? 0 : s.frames.rbegin()->first;
  ld::app::SessionPlayer player(std::move(s));
  for (int64_t frame = last > 2000 ? last - 2000 : 0; frame <= last + 1; ++frame) {
    ld::Input in;
    double seconds = 1.0 / 60;
    player.Apply(frame, in, seconds);
  }
  return 0;
}
