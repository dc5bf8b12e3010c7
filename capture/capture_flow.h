// What the full-screen, picture, GIF and share operations of the game screen share: the capture
// components beside the controller, the store rules and the folders.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace ld {

class GameController;
struct ScreenShot;
class GifRecorder;
class ShareKit;
class PermissionCheck;

namespace capture {

inline constexpr int kGooglePlay = 0;
inline constexpr int kOneStore = 1;
inline constexpr int kAppStore = 2;
// Android API levels that change where files go and whether a permission is asked.
inline constexpr int kLastDirectWriteApi = 28;     // up to here files are written into shared storage
inline constexpr int kPluginStoresApi = 29;        // from here the Android plugin stores them
inline constexpr int kNoPermissionNeededApi = 33;  // from here the Google Play build asks nothing

// The buttons of full-screen mode besides its cancel button: picture, GIF, gallery and the
// transparent-picture toggle.
void ShowCaptureButtons(GameController& gc, bool shown);

// The capture components on the controller's object (nullptr when the scene has none).
GifRecorder* RecorderOf(const GameController& gc);
ShareKit* ShareKitOf(const GameController& gc);
PermissionCheck* BridgeOf(const GameController& gc);

int Market(const GameController& gc);
int AndroidApi(const GameController& gc);
int LanguageIndex(const GameController& gc);
bool OnAndroid();
// Not a phone: the desktop (and the headless runs that stand in for it), where a message names
// the real folder a file went to.
bool OnDesktop();

// The gallery-permission rule of pictures and GIFs: the Google Play build on Android 13 and newer
// needs none; everyone else needs the media plugin's permission.
bool MayWriteGallery(const GameController& gc);
// The shared storage root on Android: the app's data path cut before its first "/Android"; the
// path's own folder when it holds none.
std::string SharedStorageRoot(std::string_view persistent_data_path);
// The folder pictures (kPictureFolder) or GIFs (kMovieFolder) are written into on this device,
// created when missing; empty when they go through the Android plugin instead, or when the
// folder cannot be made (`ok` false then).
std::string GalleryFolder(const GameController& gc, const char* sub_folder, bool& ok);

// The transparent-picture toggle shows the picture of its state.
void ShowTransparentToggle(GameController& gc);
// The doll alone, with real transparency where the background was: the screen drawn again over
// black and over white (a picture with the toggle on).
bool CaptureDoll(GameController& gc, ScreenShot& shot);

// Local time now, "yyyyMMddHHmmss".
std::string NowFileName();

// Full-screen steps that are not operations of the controller.
void CallbackFullScreen(GameController& gc);
void CallbackFullScreenCancel(GameController& gc);
void RestoreEditingInterface(GameController& gc);
Routine TakePicture(Handle<GameController> gc, std::string sPath);
// `folder` is where the picture went (empty: not a folder of this device's own).
void FinishPicture(GameController& gc, bool saved, const std::filesystem::path& folder = {});
void CallbackProcessMovie(GameController& gc);
void StartShareScreenshot(GameController& gc);
// Leaving full-screen mode ends a share at whatever step it is: the flag is cleared, the delay is
// stopped and a screenshot asked for is no longer waited for.
void CancelShare(GameController& gc);
Routine ShareRoutine(Handle<GameController> gc);
void OnScreenshotTakenDelegate(GameController& gc);
// The save-progress text for progress 0..1: the percentage rounded up, then " %".
std::string ProgressText(int language, float progress);
// The share text for a language index and store kind.
std::string ShareText(int language, int market);

}  // namespace capture
}  // namespace ld
