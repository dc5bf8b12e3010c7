// The engine's log: one line per event, with the subsystem's prefix ("prefs", "resources", ...).
// Lines go to stderr and to every installed sink; the headless backend installs a sink that keeps
// them, so tests can assert on what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ld::log {

enum class Level { Info, Warning, Error };

struct Line {
  Level level;
  std::string prefix;
  std::string text;
};

using Sink = std::function<void(const Line&)>;

// Installs a sink and returns its id, for RemoveSink. Sinks are called on the thread that logs.
int AddSink(Sink sink);
void RemoveSink(int id);

// When false (the default in tests), lines are not echoed to stderr. Sinks still see them.
void SetEcho(bool echo);

void Write(Level level, std::string_view prefix, std::string_view text);
inline void Info(std::string_view prefix, std::string_view text) { Write(Level::Info, prefix, text); }
inline void Warn(std::string_view prefix, std::string_view text) { Write(Level::Warning, prefix, text); }
inline void Error(std::string_view prefix, std::string_view text) { Write(Level::Error, prefix, text); }

}  // namespace ld::log
