// The content integrity check: verifies that a content folder holds everything the game reaches
// through its resource paths (see docs/CONTENT.md), and that its catalogues are consistent.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ld::contentcheck {

struct Options {
  // Also require the size of the full content set: at least 36 items per category, at least 4
  // animated items in B, C, S, T, U and X, 12 skin and 16 hair colours, and so on. Off for small
  // test fixtures.
  bool fullSet = false;
};

// Checks the content under `root` and returns one line per fault found (empty when all is well).
std::vector<std::string> CheckContent(const std::filesystem::path& root, const Options& options = {});

}  // namespace ld::contentcheck
