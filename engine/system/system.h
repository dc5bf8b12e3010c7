// System services behind one interface: language, platform, local time, links, quitting, the
// screen's sleep timeout and the requested frame rate. The SDL and headless backends implement it.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace ld {

enum class Platform { Linux, Windows, MacOS, Android, IOS, Editor, Headless };

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // The system's language as a locale name ("ko_KR.UTF-8", "zh-Hant", "en").
  virtual std::string SystemLocale() const = 0;
  virtual Platform platform() const = 0;
  virtual std::tm LocalTime() const = 0;
  virtual void OpenUrl(std::string_view url) = 0;
  // Opens a folder of the game's own files in the desktop's file manager (nothing elsewhere).
  virtual void OpenFolder(std::string_view /*path*/) {}
  // Puts `text` on the system clipboard, ready to paste (nothing where there is none).
  virtual void SetClipboardText(std::string_view /*text*/) {}
  virtual void Quit() = 0;
  // true: the screen never sleeps while the game runs.
  virtual void SetScreenNeverSleeps(bool never) = 0;
  virtual void SetTargetFrameRate(int fps) = 0;
  // Screen density in dots per inch and the screen size in pixels.
  virtual float ScreenDpi() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
};

// Language index of a locale name: 1 Japanese, 2 Korean, 3 Simplified Chinese (zh_CN, zh_SG,
// zh-Hans), 4 Traditional Chinese (zh_TW, zh_HK, zh_MO, zh-Hant), 5 French, 6 German, 7 Spanish,
// 8 Portuguese, 9 Russian, 10 Thai, 11 Vietnamese, 12 Italian, 13 Indonesian; 0 for anything else,
// including English and Chinese without a script or region.
int LanguageIndexOfLocale(std::string_view locale);

// The user's locale on Linux: the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG
// (empty values skipped; "C" and "POSIX" count as English).
std::string LinuxSystemLocale();

// `path` as a person reads it: "~/..." for a path inside $HOME, the path itself otherwise.
std::string HomeRelativePath(const std::filesystem::path& path);

// Formats a local time with "yyyy", "MM", "dd", "HH", "mm", "ss" fields; other characters are kept.
std::string FormatDateTime(const std::tm& t, std::string_view format);

}  // namespace ld
