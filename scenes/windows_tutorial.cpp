// The tutorial window of the game screen (placeholder).
#include "scenes/window_frame.h"

namespace ld {

GameObject& BuildTutorialWindow(WindowContext& ctx) { return CreateWindowObjects(ctx, "WindowTutorial", {640, 820}); }

}  // namespace ld
