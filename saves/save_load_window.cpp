// The save/load window: pages of three slots, selection, save, load, delete and the slot previews.
// Only the redraw hook exists so far; the slot store calls it after every save.
#include "saves/save_load_controller.h"

namespace ld {

void SaveLoadController::RefreshSlot() {}

}  // namespace ld
