// Language detection from locale names, and date formatting.
#include "engine/system/system.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ld {

int LanguageIndexOfLocale(std::string_view locale) {
  // "zh_TW.UTF-8@cjk" -> "zh_tw"; "zh-Hant-HK" -> "zh-hant-hk"
  std::string l;
  for (char c : locale) {
    if (c == '.' || c == '@' || c == ':') break;
    l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (char& c : l)
    if (c == '_') c = '-';
  std::string lang = l.substr(0, l.find('-'));
  if (lang == "zh") {
    auto has = [&l](std::string_view part) {
      size_t pos = 0;
      while ((pos = l.find(part, pos)) != std::string::npos) {
        size_t end = pos + part.size();
        if (l[pos - 1] == '-' && (end == l.size() || l[end] == '-')) return true;
        pos = end;
      }
      return false;
    };
    if (has("hans") || has("cn") || has("sg")) return 3;
    if (has("hant") || has("tw") || has("hk") || has("mo")) return 4;
    return 0;
  }
  struct Row {
    const char* code;
    int index;
  };
  constexpr std::array rows = {Row{"ja", 1}, Row{"ko", 2},  Row{"fr", 5},  Row{"de", 6},  Row{"es", 7},
                               Row{"pt", 8}, Row{"ru", 9},  Row{"th", 10}, Row{"vi", 11}, Row{"it", 12},
                               Row{"id", 13}, Row{"in", 13}};  // "in" is the old code for Indonesian
  for (auto& r : rows)
    if (lang == r.code) return r.index;
  return 0;
}

std::string LinuxSystemLocale() {
  auto get = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  std::string language = get("LANGUAGE");
  if (auto colon = language.find(':'); colon != std::string::npos) language.resize(colon);
  // LANGUAGE is ignored by the C library when the locale is "C"; follow that so a plain C shell is English.
  std::string lc_all = get("LC_ALL"), lc_messages = get("LC_MESSAGES"), lang = get("LANG");
  std::string effective = !lc_all.empty() ? lc_all : (!lc_messages.empty() ? lc_messages : lang);
  if (effective == "C" || effective == "POSIX") return "en";
  if (!language.empty()) return language;
  if (effective.empty()) return "en";
  return effective;
}

std::string HomeRelativePath(const std::filesystem::path& path) {
  const char* home = std::getenv("HOME");
  const std::string p = path.lexically_normal().string();
  if (!home || !*home) return p;
  std::string h = std::filesystem::path(home).lexically_normal().string();
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  if (p == h) return "~";
  if (p.size() > h.size() && p.compare(0, h.size(), h) == 0 && p[h.size()] == '/') return "~" + p.substr(h.size());
  return p;
}

std::string FormatDateTime(const std::tm& t, std::string_view format) {
  std::string out;
  auto num = [&out](int v, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    out += buf;
  };
  for (size_t i = 0; i < format.size();) {
    auto starts = [&](std::string_view f) { return format.substr(i, f.size()) == f; };
    if (starts("yyyy")) num(t.tm_year + 1900, 4), i += 4;
    else if (starts("MM")) num(t.tm_mon + 1, 2), i += 2;
    else if (starts("dd")) num(t.tm_mday, 2), i += 2;
    else if (starts("HH")) num(t.tm_hour, 2), i += 2;
    else if (starts("mm")) num(t.tm_min, 2), i += 2;
    else if (starts("ss")) num(t.tm_sec, 2), i += 2;
    else out += format[i++];
  }
  return out;
}

}  // namespace ld
