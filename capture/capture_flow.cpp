// Shared pieces of the capture operations: components, store rules, folders, file names.
#include "capture/capture_flow.h"

#include "capture/gallery.h"
#include "capture/gif_recorder.h"
#include "capture/permission_check.h"
#include "capture/share_kit.h"
#include "engine/engine.h"
#include "game/game_controller.h"
#include "shell/singleton.h"

namespace ld::capture {

void ShowCaptureButtons(GameController& gc, bool shown) {
  for (auto* o : {&gc.GO_ButtonPicture, &gc.GO_ButtonMovie, &gc.GO_ButtonGallery, &gc.GO_ButtonTransparent})
    SetShown(*o, shown);
}

GifRecorder* RecorderOf(const GameController& gc) { return gc.GetComponent<GifRecorder>(); }
ShareKit* ShareKitOf(const GameController& gc) { return gc.GetComponent<ShareKit>(); }
// The cast gives nullptr when PC_Android yields no object or one of another type, so TakePicture
// tests the result before handing over a PNG.
PermissionCheck* BridgeOf(const GameController& gc) { return dynamic_cast<PermissionCheck*>(gc.PC_Android.get()); }

int Market(const GameController& gc) { return gc.S_Singleton ? gc.S_Singleton->GetMarket() : kGooglePlay; }
// Without the singleton the level is 0, which is below kPluginStoresApi, so TakePicture writes the
// file itself.
int AndroidApi(const GameController& gc) { return gc.S_Singleton ? gc.S_Singleton->GetAndroidSDK() : 0; }
int LanguageIndex(const GameController& gc) { return gc.S_Singleton ? gc.S_Singleton->GetLanguage() : 0; }

bool OnAndroid() { return Engine::Get().system().platform() == Platform::Android; }
bool OnDesktop() {
  const Platform p = Engine::Get().system().platform();
  return p != Platform::Android && p != Platform::IOS;
}

bool MayWriteGallery(const GameController& gc) {
  // Both conditions must hold: another store's build on API 33 still depends on the plugin's
  // answer.
  if (Market(gc) == kGooglePlay && AndroidApi(gc) >= kNoPermissionNeededApi) return true;
  return Media().HasGalleryPermission();
}

std::string SharedStorageRoot(std::string_view path) {
  // The first match counts: "/storage/emulated/0/Android/data/app/files" becomes
  // "/storage/emulated/0".
  const size_t cut = path.find("/Android");
  if (cut != std::string_view::npos) return std::string(path.substr(0, cut));
  // No "/Android" in the path: its own folder is the root.
  return std::string(path);
}

std::string GalleryFolder(const GameController& gc, const char* sub_folder, bool& ok) {
  ok = true;
  namespace fs = std::filesystem;
  fs::path folder;
  if (OnAndroid()) {
    // From API 29 on, the empty result leaves `ok` true, so ProcessPicture goes on and TakePicture
    // gives the PNG to the bridge; callers must test `ok`, not the string, for failure.
    if (AndroidApi(gc) > kLastDirectWriteApi) return {};
    const char* data = std::getenv("LD_PERSISTENT_DATA_PATH");
    folder = fs::path(SharedStorageRoot(data ? data : "")) / sub_folder;
  } else {
    const fs::path pictures = UserPicturesDir();
    if (pictures.empty()) {
      ok = false;
      return {};
    }
    folder = pictures / sub_folder;
  }
  ok = EnsureFolder(folder);
  return ok ? folder.string() : std::string();
}

// Names resolve to one second, 5 March 2024 14:07:09 giving "20240305140709"; for a second picture
// within it, WriteNewFile appends "-1".
std::string NowFileName() { return FormatDateTime(Engine::Get().system().LocalTime(), "yyyyMMddHHmmss"); }

}  // namespace ld::capture
