// Operations of the game screen whose behaviour is still being built. Each does nothing for now,
// so the buttons that call them are safe to tap; they move to their own files as they land.
#include "game/game_controller.h"

namespace ld {

}  // namespace ld
