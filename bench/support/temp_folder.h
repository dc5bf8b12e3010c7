// A fresh folder under /tmp for one benchmark's files, removed with everything in it when the
// object goes. Declare it before what writes into it, so it outlives them.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ld::bench {

class TempFolder {
 public:
  // `name` is part of the folder's name, to tell benchmarks apart in /tmp.
  explicit TempFolder(const std::string& name) {
    std::string pattern = "/tmp/ld-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace ld::bench
