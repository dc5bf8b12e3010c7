// The engine's log: stderr echo plus installable sinks.
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace ld::log {
namespace {

// `mutex` guards the list, the ids and the echo flag; `calling` is held only while sinks run.
struct Registry {
  std::mutex mutex;
  // Recursive, so that a sink which itself logs can enter Write again on the same thread.
  std::recursive_mutex calling;  // sinks are called one line at a time, whichever thread logs
  std::vector<std::pair<int, Sink>> sinks;
  int next_id = 1;
  bool echo = true;
};

Registry& registry() {
  static Registry r;
  return r;
}

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

}  // namespace

int AddSink(Sink sink) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.sinks.emplace_back(r.next_id, std::move(sink));
  // Ids count up from 1 and are not handed out again after a removal.
  return r.next_id++;
}

void RemoveSink(int id) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.sinks, [id](const auto& s) { return s.first == id; });
}

void SetEcho(bool echo) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.echo = echo;
}

void Write(Level level, std::string_view prefix, std::string_view text) {
  auto& r = registry();
  Line line{level, std::string(prefix), std::string(text)};
  std::vector<Sink> sinks;
  bool echo;
  {
    // The sinks are copied and the lock is released before they run, so a sink may add or remove
    // sinks without deadlock. One removed meanwhile can still receive this line.
    std::lock_guard lock(r.mutex);
    echo = r.echo;
    for (auto& s : r.sinks) sinks.push_back(s.second);
  }
  if (echo) {
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "[%s] %s: %.*s\n", LevelName(level), line.prefix.c_str(), static_cast<int>(text.size()),
                 text.data());
  }
  std::lock_guard calling(r.calling);
  for (auto& s : sinks) s(line);
}

}  // namespace ld::log
