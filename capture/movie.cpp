// Animated GIF recording: four seconds of the screen at ten frames per second, saved into the
// gallery, with a recording overlay and the save progress.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "capture/capture_flow.h"
#include "capture/gallery.h"
#include "capture/gif_recorder.h"
#include "capture/permission_check.h"
#include "engine/engine.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "messages/info_controller.h"
#include "messages/text_table.h"
#include "messages/texts.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

// One recording, from its full buffer until its file is stored.
struct MovieRecord {
  Handle<GameController> controller;
  std::string sFolderName;
  std::string sMovieFileName;
  // Where the media plugin stored the GIF; written on the recorder's worker thread before the
  // saved callback runs.
  std::filesystem::path storedFile;
};

void ShowProgress(GameController& gc, float progress) {
  if (gc.Txt_Progress) gc.Txt_Progress->SetText(capture::ProgressText(capture::LanguageIndex(gc), progress));
}

// Ends the recording state, with the GIF message or the failure message.
// `folder`: where the GIF went, named under the message on the desktop.
void EndMovie(GameController& gc, bool saved, const std::filesystem::path& folder = {}) {
  gc.bMovie = false;
  capture::ShowCaptureButtons(gc, true);
  SetShown(gc.GO_RecordingBackground, false);
  SetShown(gc.GO_Recording, false);
  if (!gc.IC_Info) return;
  if (saved)
    gc.IC_Info->CompleteMovie(folder);
  else
    gc.IC_Info->FailMovie();
}

void MovieFailed(const Handle<GameController>& h) {
  if (!h) return;
  if (auto* recorder = capture::RecorderOf(*h)) recorder->FlushMemory();
  EndMovie(*h, false);
}

// The recorder's file is stored. Through the media plugin its bytes already went to the gallery
// folder on the recorder's worker thread; the Android plugin takes them here.
void MovieSaved(const std::shared_ptr<MovieRecord>& record, const std::filesystem::path& path) {
  const Handle<GameController>& h = record->controller;
  if (!h) return;
  GameController& gc = *h;
  if (auto* recorder = capture::RecorderOf(gc)) recorder->FlushMemory();
  bool saved = true;
  std::filesystem::path folder;
  if (capture::AndroidApi(gc) < capture::kPluginStoresApi) {
    if (capture::OnDesktop()) folder = record->storedFile.parent_path();
  } else {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PermissionCheck* bridge = capture::BridgeOf(gc);
    saved = !bytes.empty() && bridge && bridge->SaveImageAndroid(record->sMovieFileName + ".gif", bytes);
  }
  EndMovie(gc, saved, folder);
}

}  // namespace

void GameController::OnClickMovie() {
  if (bPicture || bMovie || !bFullScreen) return;
  if (capture::MayWriteGallery(*this)) {
    ProcessMovie();
    return;
  }
  Media().RequestGalleryPermission();
  if (IC_Info) IC_Info->FailedPermission();
}

void GameController::ProcessMovie() {
  if (bPicture || bMovie) return;  // one picture or GIF at a time
  GifRecorder* recorder = capture::RecorderOf(*this);
  if (SC_Sounds) SC_Sounds->PlayClick();
  bMovie = true;
  capture::ShowCaptureButtons(*this, false);
  SetShown(GO_RecordingBackground, true);
  SetShown(GO_Recording, true);
  if (Txt_Recording) Txt_Recording->SetText(GameTexts().Get("capture_recording", capture::LanguageIndex(*this)));
  ShowProgress(*this, 0);
  if (!recorder) {
    EndMovie(*this, false);
    return;
  }
  recorder->Setup({gifSettings.autoAspect, gifSettings.width, gifSettings.height, gifSettings.seconds,
                   gifSettings.framesPerSecond, gifSettings.repeat, gifSettings.quality});
  recorder->SetOutfit(OutfitText(/*with_bubble_texts=*/true));
  auto h = HandleAs<GameController>();
  recorder->Record([h] { if (h) capture::CallbackProcessMovie(*h); }, [h](const std::string&) { MovieFailed(h); });
}

namespace capture {

std::string ProgressText(int language, float progress) {
  // A hair below the next whole number counts as that number: 0.43 is 43, not 44.
  const int percent = static_cast<int>(std::ceil(std::clamp(progress, 0.f, 1.f) * 100.f - 1e-3f));
  std::string text = GameTexts().Get("capture_progress", language);
  return Format(text.empty() ? "{0} %" : text, percent);
}

void CallbackProcessMovie(GameController& gc) {
  auto record = std::make_shared<MovieRecord>();
  record->controller = gc.HandleAs<GameController>();
  record->sMovieFileName = NowFileName();
  bool ok = true;
  if (OnAndroid()) {
    if (AndroidApi(gc) <= kLastDirectWriteApi) record->sFolderName = GalleryFolder(gc, kMovieFolder, ok);
  } else if (Engine::Get().system().platform() == Platform::IOS) {
    record->sFolderName = kAlbumName;
  } else {
    record->sFolderName = GalleryFolder(gc, kMovieFolder, ok);
  }
  GifRecorder* recorder = RecorderOf(gc);
  if (!ok || !recorder) {
    MovieFailed(record->controller);
    return;
  }
  auto h = record->controller;
  GifRecorder::Store store;
  if (AndroidApi(gc) < kPluginStoresApi)
    store = [stored = &record->storedFile, folder = record->sFolderName, name = record->sMovieFileName](
                const std::vector<uint8_t>& bytes) {
      if (!bytes.empty()) *stored = Media().SaveToGallery(bytes, folder, name, ".gif");
      return !stored->empty();
    };
  recorder->Save(
      [h](float progress) {
        if (h) ShowProgress(*h, progress);
      },
      [record](const std::filesystem::path& path) { MovieSaved(record, path); },
      [h](const std::string&) { MovieFailed(h); }, {}, std::move(store));
}

}  // namespace capture
}  // namespace ld
