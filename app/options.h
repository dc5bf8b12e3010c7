// The command line of the lumeodiru executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ld::app {

struct Options {
  std::filesystem::path content;     // empty: the build's content folder, then next to the program
  std::filesystem::path prefs;       // empty: the per-user data folder
  int windowWidth = 540, windowHeight = 960;
  bool fixedTimestep = false;
  bool throttle = true;
  std::filesystem::path record;      // write the session's input here
  std::filesystem::path replay;      // play a recorded session's input
  std::filesystem::path screenshot;  // save frame `atFrame` as PNG, then quit
  int64_t atFrame = -1;
  bool captureCanvas = false;        // the screenshot shows only the canvas, without the bars
  int64_t frames = -1;               // quit after this many frames (-1: run until closed)
  std::string scene = "01.Intro";  // the first scene of the game
  int language = -1;                 // 0..13: interface language, stored like the settings choice
  std::filesystem::path fontDir;
  std::filesystem::path picture;     // a picture of the game whose outfit the doll puts on
  int64_t memoryLog = 0;             // seconds of game time between lines on the caches' memory (0: none)
  bool help = false;
};

// Parses argv[1..]. Returns the options, or nothing with `error` saying what is wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The --help text.
std::string Usage();

}  // namespace ld::app
