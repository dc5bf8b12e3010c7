// Writing, reading and replaying recorded sessions.
#include "app/session.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/core/log.h"

namespace ld::app {
namespace {

constexpr const char* kHeader = "lumeodiru-session 1";

const char* PointerWord(PointerEvent::Type t) {
  switch (t) {
    case PointerEvent::Type::Down: return "down";
    case PointerEvent::Type::Move: return "move";
    case PointerEvent::Type::Up: return "up";
    case PointerEvent::Type::Cancel: return "cancel";
  }
  return "move";
}

struct KeyName {
  EditKey key;
  const char* name;
};
constexpr KeyName kKeys[] = {{EditKey::Backspace, "Backspace"}, {EditKey::Delete, "Delete"}, {EditKey::Left, "Left"},
                             {EditKey::Right, "Right"},         {EditKey::Home, "Home"},     {EditKey::End, "End"},
                             {EditKey::Enter, "Enter"}};

struct ShortcutName {
  Shortcut shortcut;
  const char* name;
};
constexpr ShortcutName kShortcuts[] = {{Shortcut::Undo, "Undo"}, {Shortcut::Redo, "Redo"}, {Shortcut::Save, "Save"}};

// Shortest text that reads back as the same float.
std::string Num(double v) {
  char buf[32];
  for (int prec = 6; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

bool ToFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

}  // namespace

std::string EscapeText(const std::string& utf8) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : utf8) {
    if (c <= 0x20 || c == '%' || c == 0x7f) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string UnescapeText(const std::string& s) {
  std::string out;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && digit(s[i + 1]) >= 0 && digit(s[i + 2]) >= 0) {
      out += static_cast<char>(digit(s[i + 1]) * 16 + digit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool LoadSession(const std::filesystem::path& file, Session& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read '" + file.string() + "'";
    return false;
  }
  std::string line;
  if (!std::getline(in, line) || (line != kHeader && line != std::string(kHeader) + "\r")) {
    error = "'" + file.string() + "' is not a lumeodiru session (its first line is not '" + kHeader + "')";
    return false;
  }
  out = {};
  int64_t last = -1;
  bool ended = false;
  for (int n = 2; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> w = Words(line);
    auto bad = [&](const char* why) {
      log::Warn("session", file.string() + ":" + std::to_string(n) + ": " + why + ", line skipped");
    };
    int64_t frame = -1;
    if (w.size() < 2 || std::from_chars(w[0].data(), w[0].data() + w[0].size(), frame).ptr != w[0].data() + w[0].size() ||
        frame < 0 || frame > (int64_t{1} << 40)) {
      bad("no frame number");
      continue;
    }
    const std::string& kind = w[1];
    if (kind == "end") {
      out.length = frame;
      ended = true;
      continue;
    }
    SessionFrame& f = out.frames[frame];
    bool ok = true;
    if (kind == "down" || kind == "move" || kind == "up" || kind == "cancel") {
      float id = 0, x = 0, y = 0;
      ok = w.size() == 5 && ToFloat(w[2], id) && ToFloat(w[3], x) && ToFloat(w[4], y) && id >= 0 && id < 1000;
      if (ok) {
        auto t = kind == "down" ? PointerEvent::Type::Down
                 : kind == "move" ? PointerEvent::Type::Move
                 : kind == "up"   ? PointerEvent::Type::Up
                                  : PointerEvent::Type::Cancel;
        f.input.pointer.push_back({t, static_cast<int>(id), {x, y}});
      }
    } else if (kind == "wheel") {
      float steps = 0, x = 0, y = 0;
      ok = w.size() == 5 && ToFloat(w[2], steps) && ToFloat(w[3], x) && ToFloat(w[4], y);
      if (ok) {
        f.input.wheel += steps;
        f.input.wheelPosition = {x, y};
      }
    } else if (kind == "back") {
      f.input.backDown = true;
    } else if (kind == "key") {
      ok = false;
      for (const KeyName& k : kKeys)
        if (w.size() == 3 && w[2] == k.name) f.input.editKeys.push_back(k.key), ok = true;
    } else if (kind == "shortcut") {
      ok = false;
      for (const ShortcutName& s : kShortcuts)
        if (w.size() == 3 && w[2] == s.name) f.input.shortcuts.push_back(s.shortcut), ok = true;
    } else if (kind == "text") {
      ok = w.size() == 3;
      if (ok) f.input.text += UnescapeText(w[2]);
    } else if (kind == "compose") {
      ok = w.size() <= 3;
      if (ok) f.composition = w.size() == 3 ? UnescapeText(w[2]) : std::string();
    } else if (kind == "dt") {
      char* end = nullptr;
      const double s = w.size() == 3 ? std::strtod(w[2].c_str(), &end) : -1;
      ok = w.size() == 3 && end == w[2].c_str() + w[2].size() && s >= 0 && s < 10;
      if (ok) f.seconds = s;
    } else {
      ok = false;
    }
    if (!ok) bad("not an event of a session");
    last = std::max(last, frame);
  }
  if (!ended) out.length = last + 1;
  return true;
}

SessionWriter::SessionWriter(const std::filesystem::path& file, bool write_seconds)
    : out_(file, std::ios::binary | std::ios::trunc), writeSeconds_(write_seconds) {
  if (out_) out_ << kHeader << "\n";
}

SessionWriter::~SessionWriter() { Finish(); }

void SessionWriter::Write(int64_t frame, const Input& in, double seconds) {
  if (!out_ || finished_) return;
  frames_ = std::max(frames_, frame + 1);
  const std::string f = std::to_string(frame) + " ";
  if (writeSeconds_) out_ << f << "dt " << Num(seconds) << "\n";
  for (const PointerEvent& p : in.pointer)
    out_ << f << PointerWord(p.type) << " " << p.id << " " << Num(p.position.x) << " " << Num(p.position.y) << "\n";
  if (in.wheel != 0)
    out_ << f << "wheel " << Num(in.wheel) << " " << Num(in.wheelPosition.x) << " " << Num(in.wheelPosition.y) << "\n";
  if (in.backDown) out_ << f << "back\n";
  for (EditKey k : in.editKeys)
    for (const KeyName& kn : kKeys)
      if (kn.key == k) out_ << f << "key " << kn.name << "\n";
  for (Shortcut s : in.shortcuts)
    for (const ShortcutName& sn : kShortcuts)
      if (sn.shortcut == s) out_ << f << "shortcut " << sn.name << "\n";
  if (!in.text.empty()) out_ << f << "text " << EscapeText(in.text) << "\n";
  if (in.composition != composition_) {
    composition_ = in.composition;
    out_ << f << "compose" << (composition_.empty() ? "" : " " + EscapeText(composition_)) << "\n";
  }
}

void SessionWriter::Finish() {
  if (finished_ || !out_) return;
  finished_ = true;
  out_ << frames_ << " end\n";
  out_.flush();
}

bool SessionPlayer::Apply(int64_t frame, Input& input, double& seconds) {
  if (finished(frame)) return false;
  const bool multi = input.multiTouch;
  input.Clear();
  input.multiTouch = multi;
  auto it = session_.frames.find(frame);
  if (it != session_.frames.end()) {
    const SessionFrame& f = it->second;
    input.pointer = f.input.pointer;
    input.wheel = f.input.wheel;
    input.wheelPosition = f.input.wheelPosition;
    input.backDown = f.input.backDown;
    input.text = f.input.text;
    input.editKeys = f.input.editKeys;
    input.shortcuts = f.input.shortcuts;
    if (f.composition) composition_ = *f.composition;
    if (f.seconds >= 0) seconds = f.seconds;
  }
  input.composition = composition_;
  return true;
}

}  // namespace ld::app
