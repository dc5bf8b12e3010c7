// The settings window of the game screen (placeholder).
#include "scenes/window_frame.h"

namespace ld {

GameObject& BuildSettingsWindow(WindowContext& ctx) { return CreateWindowObjects(ctx, "WindowSetting", {640, 820}); }

}  // namespace ld
