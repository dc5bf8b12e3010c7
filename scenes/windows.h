// Builders of the game screen's windows. Each creates, under `canvas`, a full-screen backdrop (the
// window's GO_Panel, hidden) followed by the window object (hidden) with its controller wired,
// and returns the window object. The game scene calls them after it has built the rest of the
// screen, so the windows are drawn above everything else, in the order built.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace ld {

class SaveLoadController;
class Scene;
class SoundsController;

struct WindowContext {
  Scene& scene;
  GameObject& canvas;                 // the screen's root object (720 x 1280)
  Handle<SoundsController> sounds;    // the screen's sound effects
  Handle<Component> gameController;   // the GameController of the screen
};

GameObject& BuildSettingsWindow(WindowContext& ctx);
GameObject& BuildTutorialWindow(WindowContext& ctx);
GameObject& BuildInfoWindow(WindowContext& ctx);
// The info popup's size; the GIF's waiting card takes the same, so the message that follows
// takes its place.
inline constexpr Vec2 kInfoWindowSize{660, 720};
// The more-games window of the game screen (MoreAppsController).
GameObject& BuildMoreAppsWindow(WindowContext& ctx);
// The review window (ReviewController). Also for the main menu, whose context has no game
// controller: closing it then touches no banner.
GameObject& BuildReviewWindow(WindowContext& ctx);
// The desktop's privacy page of the main menu (PrivacyController): what the game keeps on this
// computer, in the game's own window.
GameObject& BuildPrivacyWindow(WindowContext& ctx);
// The age window of the main menu (AgeController), asked once before the advertising starts.
GameObject& BuildAgeWindow(WindowContext& ctx);
// The save/load window (a band over the clothes menu's place, no backdrop), wired into the
// save/load controller of the game screen (AttachSaveLoad first).
GameObject& BuildSaveLoadWindow(WindowContext& ctx);
// The backups window over the settings window (BackupController), restoring into `saves`' slots.
GameObject& BuildBackupWindow(WindowContext& ctx, SaveLoadController* saves);
// The gallery window of full-screen mode (GalleryController), wired into the game screen's
// GL_Controller. Build it before the info popup, whose question shows over it.
GameObject& BuildGalleryWindow(WindowContext& ctx);
// The grown-up check every link out goes through (GrownUpGate), once per screen: builds it unless
// the screen has one, and returns it. The windows that send players out build it after themselves.
GameObject& EnsureGrownUpGate(WindowContext& ctx);

}  // namespace ld
