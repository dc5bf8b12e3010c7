// Runs the game's frames. On the desktop a plain loop; in the browser the page's animation frames
// call `frame`, since a loop of our own would never give the page back its events.
#pragma once

#include <functional>

namespace ld::app {

// Calls `frame` until it returns false, then returns `finish()`. In the browser this returns
// only when the page ends the run; everything `frame` and `finish` use must outlive the call.
int RunFrames(std::function<bool()> frame, std::function<int()> finish);

}  // namespace ld::app
