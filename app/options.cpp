// Command-line parsing for lumeodiru.
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

namespace ld::app {
namespace {

bool ParseInt(const std::string& s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "WxH" with both in 1..16384.
bool ParseSize(const std::string& s, int& w, int& h) {
  const size_t x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  int64_t a = 0, b = 0;
  if (!ParseInt(s.substr(0, x), a) || !ParseInt(s.substr(x + 1), b)) return false;
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a), h = static_cast<int>(b);
  return true;
}

}  // namespace

std::string Usage() {
  return "Usage: lumeodiru [options] [PICTURE]\n"
         "\n"
         "PICTURE is a PNG or GIF the game made: the doll on the game screen puts on its outfit\n"
         "(dropping such a picture onto the window does the same).\n"
         "\n"
         "Options:\n"
         "  --content DIR        the game's content folder (default: this build's content, then\n"
         "                       'content' next to the program; $LUMEODIRU_CONTENT_DIR overrides both)\n"
         "  --prefs FILE         the settings and saves file (default: $LUMEODIRU_DATA_DIR, else\n"
         "                       ~/.local/share/lumeodiru/prefs.sqlite3)\n"
         "  --window WxH         window size in points (default 540x960)\n"
         "  --fixed-timestep     every frame counts exactly 1/60 s (recordings, replays, tests)\n"
         "  --no-throttle        run frames as fast as possible (no vsync, no frame pacing)\n"
         "  --record FILE        write the session's input to FILE, frame by frame\n"
         "  --replay FILE        play the input recorded in FILE instead of the live input\n"
         "  --screenshot PATH    save a PNG of the frame given by --at-frame, then quit\n"
         "  --at-frame N         the frame --screenshot saves (0 is the first; default 0)\n"
         "  --capture-canvas     the screenshot shows only the canvas, without the side bars\n"
         "  --frames N           quit after N frames\n"
         "  --scene NAME         the scene to start in (default 01.Intro; 02.Main, 03.Loading, 04.Game)\n"
         "  --language N         interface language 0..13 (0 English, 1 Japanese, 2 Korean,\n"
         "                       3 Simplified Chinese, 4 Traditional Chinese, 5 French, 6 German,\n"
         "                       7 Spanish, 8 Portuguese, 9 Russian, 10 Thai, 11 Vietnamese,\n"
         "                       12 Italian, 13 Indonesian); stored like the settings choice\n"
         "  --font-dir DIR       folder with the Noto font files (default: fontconfig)\n"
         "  --memory-log S       every S seconds, log what the picture and label caches hold\n"
         "  --help               show this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  bool at_frame_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](int64_t& out, int64_t least) {
      std::string v;
      if (!value(v)) return false;
      if (!ParseInt(v, out) || out < least) {
        error = a + ": '" + v + "' is not a whole number" + (least > 0 ? " of at least " + std::to_string(least) : " >= 0");
        return false;
      }
      return true;
    };
    std::string v;
    int64_t n = 0;
    // Options that name a file or folder.
    const std::pair<const char*, std::filesystem::path Options::*> paths[] = {
        {"--content", &Options::content},   {"--prefs", &Options::prefs},           {"--record", &Options::record},
        {"--replay", &Options::replay},     {"--screenshot", &Options::screenshot}, {"--font-dir", &Options::fontDir}};
    const auto path = std::find_if(std::begin(paths), std::end(paths), [&](const auto& p) { return a == p.first; });
    if (path != std::end(paths)) {
      if (!value(v)) return std::nullopt;
      o.*(path->second) = v;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
        error = "--window: '" + v + "' is not WIDTHxHEIGHT (for example 540x960)";
        return std::nullopt;
      }
    } else if (a == "--fixed-timestep") {
      o.fixedTimestep = true;
    } else if (a == "--no-throttle") {
      o.throttle = false;
    } else if (a == "--at-frame") {
      if (!number(o.atFrame, 0)) return std::nullopt;
      at_frame_given = true;
    } else if (a == "--capture-canvas") {
      o.captureCanvas = true;
    } else if (a == "--frames") {
      if (!number(o.frames, 1)) return std::nullopt;
    } else if (a == "--memory-log") {
      if (!number(o.memoryLog, 1)) return std::nullopt;
    } else if (a == "--scene") {
      if (!value(v)) return std::nullopt;
      o.scene = v;
    } else if (a == "--language") {
      if (!number(n, 0)) return std::nullopt;
      if (n > 13) {
        error = "--language: " + std::to_string(n) + " is not a language index (0..13)";
        return std::nullopt;
      }
      o.language = static_cast<int>(n);
    } else if (!a.starts_with("-") && o.picture.empty()) {
      o.picture = a;
    } else {
      error = a.starts_with("-") ? "unknown option '" + a + "'" : "only one picture can be opened: '" + a + "'";
      return std::nullopt;
    }
  }
  if (at_frame_given && o.screenshot.empty()) {
    error = "--at-frame needs --screenshot";
    return std::nullopt;
  }
  if (!o.screenshot.empty() && o.atFrame < 0) o.atFrame = 0;
  if (!o.record.empty() && !o.replay.empty() && o.record == o.replay) {
    error = "--record and --replay name the same file";
    return std::nullopt;
  }
  return o;
}

}  // namespace ld::app
