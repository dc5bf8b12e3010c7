// Recorded sessions: the input of every frame (in canvas units) and, for sessions that ran on the
// wall clock, each frame's length, so a replay runs the same frames as the recording.
//
// The file is text, one event a line, led by the frame number:
//   lumeodiru-session 1
//   12 down 0 -100.5 200.25      pointer down: pointer id, canvas x, y (also move, up, cancel)
//   20 wheel 1.5 -10 30          wheel steps at canvas x, y
//   30 back                      the back key
//   31 key Backspace             an editing key (Backspace Delete Left Right Home End Enter)
//   31 text Hello%20world        typed text, UTF-8 with %XX for spaces, '%' and control bytes
//   31 compose %E3%81%82         the IME composition (empty after the last character: cleared)
//   40 dt 0.0171                 the frame's length in seconds (only without a fixed timestep)
//   500 end                      the number of frames recorded
// Lines starting with '#' are comments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/input/input.h"

namespace ld::app {

struct SessionFrame {
  Input input;
  std::optional<std::string> composition;  // set when the composition changed in this frame
  double seconds = -1;                     // < 0: not recorded
};

struct Session {
  std::map<int64_t, SessionFrame> frames;  // frames with input only
  int64_t length = 0;                      // frames recorded
};

// Escaping of text values.
std::string EscapeText(const std::string& utf8);
std::string UnescapeText(const std::string& escaped);

// Reads a session. A line that does not parse is skipped with one log line naming the file and
// line; a file that is not a session at all fails with `error` set.
bool LoadSession(const std::filesystem::path& file, Session& out, std::string& error);

class SessionWriter {
 public:
  // Opens (truncates) the file; ok() tells whether it could.
  SessionWriter(const std::filesystem::path& file, bool write_seconds);
  ~SessionWriter();
  bool ok() const { return out_.good(); }
  void Write(int64_t frame, const Input& input, double seconds);
  // Writes the end line (also done by the destructor).
  void Finish();

 private:
  std::ofstream out_;
  bool writeSeconds_;
  std::string composition_;
  int64_t frames_ = 0;
  bool finished_ = false;
};

// Replaces each frame's live input with the recorded one until the recording ends; then the live
// input goes on.
class SessionPlayer {
 public:
  explicit SessionPlayer(Session s) : session_(std::move(s)) {}
  // Returns whether the frame was replaced.
  bool Apply(int64_t frame, Input& input, double& seconds);
  bool finished(int64_t frame) const { return frame >= session_.length; }
  const Session& session() const { return session_; }

 private:
  Session session_;
  std::string composition_;
};

}  // namespace ld::app
