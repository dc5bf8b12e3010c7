// Full-screen mode and pictures: the character without the editing interface, and a PNG of the
// screen saved into the gallery.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "capture/capture_flow.h"
#include "capture/gallery.h"
#include "capture/permission_check.h"
#include "capture/picture_outfit.h"
#include "capture/png_encode.h"
#include "capture/transparent.h"
#include "engine/backend/backend.h"
#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "messages/info_controller.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

constexpr float kMoveSeconds = 0.3f;
constexpr float kGroupFullScreenY = 30;  // also the group's place while the clothes menu is hidden
constexpr float kGroupMenuShownY = 155;
constexpr float kFlashSeconds = 0.05f;
constexpr float kAfterPictureSeconds = 1;

}  // namespace

namespace capture {

// A picture on its way to its file: the screen's pixels turned into RGBA, encoded as PNG with the
// outfit in it and, where the game writes the file itself, written, all on a thread of its own.
// Its owner (the picture routine) lets the thread finish when it goes, even when the game quits
// in the middle: the file is written whole under a temporary name and renamed, so it is there
// complete or not at all.
class PictureJob {
 public:
  // `keep_alpha`: the shot is RGBA with its own transparency (a picture without the background).
  PictureJob(ScreenShot shot, std::string outfit, std::string folder, std::string name, bool write_file,
             bool keep_alpha = false)
      : worker_(ThreadOrNow([this, shot = std::move(shot), outfit = std::move(outfit), folder = std::move(folder),
                 name = std::move(name), write_file, keep_alpha]() mutable {
          YieldToTheGame();
          if (!keep_alpha) shot.ToRgba();
          bool ok = EncodePng(shot.pixels, shot.width, shot.height, png_);
          shot.pixels = {};
          if (ok && !outfit.empty() && !AddOutfitToPng(png_, outfit))
            log::Warn("capture", "the picture goes without its outfit");
          if (ok && write_file) {
            file_ = WriteNewFile(folder, name, ".png", png_).string();
            ok = !file_.empty();
          }
          ok_ = ok;
          done_.store(true, std::memory_order_release);
        })) {}
  ~PictureJob() { Wait(); }
  PictureJob(const PictureJob&) = delete;
  PictureJob& operator=(const PictureJob&) = delete;

  bool done() const { return done_.load(std::memory_order_acquire); }
  void Wait() {
    if (worker_.joinable()) worker_.join();
  }
  // Read once done() (or after Wait()).
  bool ok() const { return ok_; }
  const std::vector<uint8_t>& png() const { return png_; }
  const std::string& file() const { return file_; }

 private:
  std::vector<uint8_t> png_;
  std::string file_;
  bool ok_ = false;
  std::atomic<bool> done_ = false;
  std::thread worker_;  // last: starts once the rest is set up
};

}  // namespace capture

void GameController::OnClickFullScreen() {
  if (SC_Sounds) SC_Sounds->PlayClick();
  bFullScreen = true;
  SetShown(GO_MenuPanel, false);
  SetShown(GO_SubMenu, false);
  bMenu = false;
  if (!bShare) {
    capture::ShowCaptureButtons(*this, true);
  }
  for (auto* o : {&GO_ButtonDelete, &GO_ButtonUndo, &GO_ButtonRedo, &GO_ButtonMenu, &GO_WindowColor, &GO_ButtonColor,
                  &GO_ButtonLayer, &GO_ButtonToggle, &GO_ButtonMirror, &GO_ButtonSurprise, &GO_MenuCategory, &GO_MenuClothes})
    SetShown(*o, false);
  HideBanner();
  if (iMenuClothes == 1 && GO_GameObjects) {
    tween::MoveLocalY(*GO_GameObjects, kGroupFullScreenY, kMoveSeconds)
        .SetEase(Ease::OutCirc)
        .OnComplete([h = HandleAs<GameController>()] {
          if (h) capture::CallbackFullScreen(*h);
        });
  } else {
    StartRoutine("share", capture::ShareRoutine(HandleAs<GameController>()));
  }
}

void GameController::OnClickFullScreenCancel() {
  if (!bFullScreen || bPicture || bMovie) return;
  if (SC_Sounds) SC_Sounds->PlayClick();
  capture::ShowCaptureButtons(*this, false);
  bFullScreen = false;
  capture::CancelShare(*this);
  ShowBanner();
  if (iMenuClothes == 1 && GO_GameObjects) {
    tween::MoveLocalY(*GO_GameObjects, kGroupMenuShownY, kMoveSeconds)
        .SetEase(Ease::OutCirc)
        .OnComplete([h = HandleAs<GameController>()] {
          if (h) capture::CallbackFullScreenCancel(*h);
        });
  } else {
    capture::RestoreEditingInterface(*this);
  }
}

void GameController::OnClickPicture() {
  if (bPicture || bMovie || !bFullScreen) return;
  if (capture::MayWriteGallery(*this)) {
    ProcessPicture();
    return;
  }
  Media().RequestGalleryPermission();
  if (IC_Info) IC_Info->FailedPermission();
}

void GameController::ProcessPicture() {
  if (bPicture || bMovie) return;  // one picture or GIF at a time
  bPicture = true;
  if (SC_Sounds) SC_Sounds->PlayCamera();
  SetShown(GO_Flash, true);
  capture::ShowCaptureButtons(*this, false);
  bool ok = true;
  std::string folder = capture::GalleryFolder(*this, kPictureFolder, ok);
  if (!ok) {
    SetShown(GO_Flash, false);
    capture::FinishPicture(*this, false);
    return;
  }
  StartRoutine("TakePicture", capture::TakePicture(HandleAs<GameController>(), std::move(folder)));
}

void GameController::OnClickTransparent() {
  if (bPicture || bMovie) return;
  if (SC_Sounds) SC_Sounds->PlayClick();
  bTransparentPicture = !bTransparentPicture;
  auto& prefs = Engine::Get().prefs();
  prefs.SetBool(kTransparentPictureKey, bTransparentPicture);
  prefs.Save();
  capture::ShowTransparentToggle(*this);
}

void GameController::LoadTransparentPicture() {
  bTransparentPicture = Engine::Get().prefs().GetBool(kTransparentPictureKey, false);
  capture::ShowTransparentToggle(*this);
}

namespace capture {

void ShowTransparentToggle(GameController& gc) {
  if (Image* img = gc.Img_Transparent.get())
    img->sprite = Engine::Get().resources().LoadSprite(gc.bTransparentPicture ? "UI/Game/ButtonTransparentOn"
                                                                              : "UI/Game/ButtonTransparentOff");
}

bool CaptureDoll(GameController& gc, ScreenShot& shot) {
  Backend& backend = Engine::Get().backend();
  shot.order = ScreenShot::Order::Rgba;
  Image* bg = gc.GO_Background ? gc.GO_Background->GetComponent<Image>() : nullptr;
  if (!bg) return backend.CaptureScreen(shot.pixels, shot.width, shot.height);
  // The background as plain black, then plain white; everything else as it is on screen.
  const std::shared_ptr<Sprite> sprite = bg->sprite;
  const Color color = bg->color;
  const DrawMode mode = bg->drawMode;
  bg->sprite = nullptr;
  bg->drawMode = DrawMode::Filled;
  bg->color = Color{0, 0, 0, 1};
  std::vector<uint8_t> on_white;
  int white_w = 0, white_h = 0;
  bool ok = backend.CaptureScreen(shot.pixels, shot.width, shot.height);
  bg->color = Color{1, 1, 1, 1};
  ok = ok && backend.CaptureScreen(on_white, white_w, white_h) && white_w == shot.width && white_h == shot.height;
  bg->sprite = sprite;
  bg->color = color;
  bg->drawMode = mode;
  return ok && MatteFromBlackAndWhite(shot.pixels, on_white, shot.pixels);
}

void CallbackFullScreen(GameController& gc) {
  if (!gc.bFullScreen) return;  // left again before the movement ended
  SetShown(gc.GO_ButtonFullScreenCancel, true);
  if (gc.bShare) StartShareScreenshot(gc);
}

void CallbackFullScreenCancel(GameController& gc) {
  if (gc.bFullScreen) return;  // entered again before the movement ended
  RestoreEditingInterface(gc);
}

void RestoreEditingInterface(GameController& gc) {
  const int c = gc.iCurrentCategory;
  SetShown(gc.GO_ButtonFullScreenCancel, false);
  SetShown(gc.GO_ButtonDelete, true);
  if (c >= 0 && c <= 17) {
    SetShown(gc.GO_ButtonUndo, true);
    SetShown(gc.GO_ButtonRedo, true);
  }
  SetShown(gc.GO_ButtonMenu, true);
  if (c < 7 || c == 10) {
    if (gc.bColorToggle) SetShown(gc.GO_WindowColor, true);
    SetShown(gc.GO_ButtonColor, true);
  }
  if (c == 7 || c == 12 || c == 13) SetShown(gc.GO_ButtonLayer, true);
  for (auto* o : {&gc.GO_ButtonToggle, &gc.GO_ButtonMirror, &gc.GO_ButtonSurprise, &gc.GO_MenuCategory, &gc.GO_MenuClothes}) SetShown(*o, true);
}

Routine TakePicture(Handle<GameController> h, std::string sPath) {
  if (!h) co_return;
  if (h->GO_Flash)
    if (auto* img = h->GO_Flash->GetComponent<Image>()) img->color = Color{1, 1, 1, 1};
  co_await WaitSeconds(kFlashSeconds);
  if (!h) co_return;
  SetShown(h->GO_Flash, false);
  // Asked for before the frame is drawn, so the screen is read as it is drawn.
  if (!h->bTransparentPicture) Engine::Get().backend().RequestScreenShot();
  co_await WaitEndOfFrame();
  if (!h) co_return;
  const std::string name = NowFileName();
  ScreenShot shot;
  // Without the background the screen is drawn again, twice; with it, as it was drawn.
  const bool transparent = h->bTransparentPicture;
  if (!(transparent ? CaptureDoll(*h, shot) : Engine::Get().backend().TakeScreenShot(shot))) {
    FinishPicture(*h, false);
    co_return;
  }
  const bool write_file = AndroidApi(*h) < kPluginStoresApi;
  PictureJob job(std::move(shot), h->OutfitText(/*with_bubble_texts=*/true), sPath, name, write_file, transparent);
  // The second after the picture runs while it is encoded; a failure shows as soon as it is known.
  float waited = 0;
  while (!job.done() && waited < kAfterPictureSeconds) {
    co_await WaitFrame();
    if (!h) co_return;
    waited += Engine::Get().time().deltaTime;
  }
  job.Wait();
  bool saved = job.ok();
  if (saved && !write_file) {
    // The plugin reports no failure back; without its instance nothing was handed over.
    PermissionCheck* bridge = BridgeOf(*h);
    saved = bridge && bridge->SaveImageAndroid(name + ".png", job.png());
  }
  if (!saved) {
    FinishPicture(*h, false);
    co_return;
  }
  const std::string file = job.file();
  if (write_file) Media().WroteItself(file, job.png());
  if (waited < kAfterPictureSeconds) co_await WaitSeconds(kAfterPictureSeconds - waited);
  if (!h) co_return;
  // Android 9 and older: the gallery shows the file once the media scanner has heard of it. A
  // failed announcement changes nothing: the file is in its folder.
  if (OnAndroid() && AndroidApi(*h) < kPluginStoresApi)
    if (AndroidBridge* bridge = CurrentAndroidBridge())
      bridge->SendBroadcast("android.intent.action.MEDIA_SCANNER_SCAN_FILE", "file://" + file);
  FinishPicture(*h, true, OnDesktop() ? std::filesystem::path(file).parent_path() : std::filesystem::path());
}

void FinishPicture(GameController& gc, bool saved, const std::filesystem::path& folder) {
  gc.bPicture = false;
  capture::ShowCaptureButtons(gc, true);
  if (!gc.IC_Info) return;
  if (saved)
    gc.IC_Info->CompletePicture(folder);
  else
    gc.IC_Info->FailedPermission();  // "Failed to create the image" and a hint at the app's access
}

}  // namespace capture
}  // namespace ld
