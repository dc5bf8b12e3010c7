// The gallery window: pages of small pictures, the large view, wearing and deleting.
#include "capture/gallery_window.h"

#include <algorithm>
#include <system_error>

#include "capture/capture_flow.h"
#include "capture/picture_outfit.h"
#include "capture/thumbnails.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace fs = std::filesystem;

namespace {

std::shared_ptr<Sprite> SpriteOf(const RgbaPicture& p, const std::string& name) {
  auto texture = Engine::Get().backend().TextureFromPixels(p.rgba.data(), p.width, p.height);
  if (!texture) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = std::move(texture);
  sprite->w = p.width;
  sprite->h = p.height;
  return sprite;
}

// How far ahead of the page shown small pictures are made: the next page, so paging on is
// immediate.
constexpr int kPagesAhead = 1;

}  // namespace

GalleryController::GalleryController() = default;
GalleryController::~GalleryController() = default;

bool GalleryController::PopupFlag() const { return S_Singleton && S_Singleton->GetShowGalleryPopup(); }
void GalleryController::SetPopupFlag(bool open) {
  if (S_Singleton) S_Singleton->SetShowGalleryPopup(open);
}
// The info popup over the window takes the back key while it asks.
bool GalleryController::BackKeyAllowed() const { return !(S_Singleton && S_Singleton->GetShowInfoPopup()); }

GalleryWorker& GalleryController::Worker() {
  if (!worker_) {
    fs::path cache = cacheFolder.empty() ? ThumbnailCache::DefaultFolder() : cacheFolder;
    worker_ = std::make_unique<GalleryWorker>(ThumbnailCache(std::move(cache)));
  }
  return *worker_;
}

int GalleryController::pageCount() const { return GalleryPageCount(entries_.size(), kCells); }

void GalleryController::Open() {
  TakeGlobalState();
  if (PopupFlag()) return;
  GameObject& window = GO_Window ? *GO_Window : gameObject();
  OpenWindow(window, SC_Sounds.get(), /*pause=*/true, [this] { SetPopupFlag(true); });
  page_ = 0;
  Reload();
  // The copies of pictures deleted or changed outside the game go, once this page's are made.
  Worker().RequestPrune(entries_);
}

void GalleryController::Reload() {
  entries_ = ListGallery(folders.empty() ? GalleryFolders() : folders);
  page_ = ClampGalleryPage(page_, entries_.size(), kCells);
  selected_ = -1;
  // Small pictures of files that are gone or changed are let go.
  std::map<fs::path, std::shared_ptr<Sprite>> kept;
  for (const auto& e : entries_)
    if (auto it = thumbs_.find(e.path); it != thumbs_.end()) kept.insert(*it);
  thumbs_.swap(kept);
  torn_.clear();
  ShowPage();
}

void GalleryController::ShowPage() {
  selected_ = -1;
  large_.clear();
  seconds_.clear();
  frame_ = 0;
  SetShown(GO_Large, false);
  const bool empty = entries_.empty();
  SetShown(GO_Empty, empty);
  SetShown(GO_Grid, !empty);
  size_t first = 0, end = 0;
  GalleryPageRange(page_, entries_.size(), first, end, kCells);
  std::vector<GalleryEntry> wanted;
  for (int k = 0; k < kCells; ++k) {
    const size_t i = first + static_cast<size_t>(k);
    const bool used = i < end;
    SetShown(GO_Cells[static_cast<size_t>(k)], used);
    if (!used) continue;
    const GalleryEntry& e = entries_[i];
    Image* img = Img_Thumbs[static_cast<size_t>(k)].get();
    auto it = thumbs_.find(e.path);
    if (img) img->sprite = it != thumbs_.end() ? it->second : nullptr;
    SetShown(GO_Torn[static_cast<size_t>(k)], torn_.count(e.path) > 0);
    SetShown(GO_GifMark[static_cast<size_t>(k)], e.gif);
    if (it == thumbs_.end() && !torn_.count(e.path)) wanted.push_back(e);
  }
  // Then the next page's, so that paging on finds them ready.
  size_t ahead_end = std::min(entries_.size(), end + static_cast<size_t>(kCells * kPagesAhead));
  for (size_t i = end; i < ahead_end; ++i)
    if (!thumbs_.count(entries_[i].path) && !torn_.count(entries_[i].path)) wanted.push_back(entries_[i]);
  if (Text* t = Txt_Page.get()) t->SetText(std::to_string(page_ + 1) + " / " + std::to_string(pageCount()));
  if (!wanted.empty() || worker_) Worker().RequestThumbnails(std::move(wanted), ++request_);
}

void GalleryController::OnClickNext() {
  PlayClick();
  if (selected_ >= 0 || page_ + 1 >= pageCount()) return;
  ++page_;
  ShowPage();
}

void GalleryController::OnClickBefore() {
  PlayClick();
  if (selected_ >= 0 || page_ <= 0) return;
  --page_;
  ShowPage();
}

void GalleryController::OnClickCell(int cell) {
  size_t first = 0, end = 0;
  GalleryPageRange(page_, entries_.size(), first, end, kCells);
  if (cell < 0 || cell >= kCells || first + static_cast<size_t>(cell) >= end || selected_ >= 0) return;
  PlayClick();
  ShowLarge(static_cast<int>(first) + cell);
}

void GalleryController::ShowLarge(int index) {
  selected_ = index;
  const GalleryEntry& e = entries_[static_cast<size_t>(index)];
  SetShown(GO_Grid, false);
  SetShown(GO_Empty, false);
  SetShown(GO_Large, true);
  large_.clear();
  seconds_.clear();
  frame_ = 0;
  frameTime_ = 0;
  const bool torn = torn_.count(e.path) > 0;
  SetShown(GO_LargeTorn, torn);
  if (Image* img = Img_Large.get()) {
    // The small picture stands in until the large one is decoded.
    auto it = thumbs_.find(e.path);
    img->sprite = it != thumbs_.end() ? it->second : nullptr;
  }
  // The wear button only where the picture carries an outfit (read from its chunk, not decoded).
  std::string text;
  SetShown(GO_ButtonWear, !torn && ReadPictureOutfit(e.path, text) == PictureOutfit::kFound);
  SetShown(GO_ButtonDelete, true);
  if (!torn) Worker().RequestLarge(e, ++request_);
}

void GalleryController::OnClickBack() {
  if (selected_ < 0) return;
  PlayClick();
  if (worker_) worker_->CancelAll();
  ShowPage();
}

void GalleryController::OnClickWear() {
  if (selected_ < 0 || !S_Singleton) return;
  S_Singleton->SetPendingPicture(entries_[static_cast<size_t>(selected_)].path.string());
  OnClickClose();
}

void GalleryController::OnClickDelete() {
  if (selected_ < 0) return;
  PlayClick();
  if (InfoController* info = IC_Info.get()) {
    info->Ask("info_delete_picture", "button_delete", Confirmation{"Delete", true},
              [h = HandleAs<GalleryController>()] {
                if (h) h->DeletePicture();
              });
    info->bTimeScale = false;  // the gallery keeps the game paused under the question
  }
}

void GalleryController::DeletePicture() {
  if (selected_ < 0 || static_cast<size_t>(selected_) >= entries_.size()) return;
  const GalleryEntry e = entries_[static_cast<size_t>(selected_)];
  std::error_code ec;
  fs::remove(e.path, ec);
  if (SC_Sounds) SC_Sounds->PlayDelete();
  Worker().cache().Forget(e);
  thumbs_.erase(e.path);
  Reload();
}

void GalleryController::CallbackShowOff() {
  PopupWindow::CallbackShowOff();
  // Full-screen mode's buttons come back (unless the window closed to put an outfit on, which
  // leaves full-screen mode).
  const bool wearing = S_Singleton && !S_Singleton->GetPendingPicture().empty();
  if (auto* gc = dynamic_cast<GameController*>(GC_Controller.get()); gc && gc->bFullScreen && !wearing) {
    capture::ShowCaptureButtons(*gc, true);
    SetShown(gc->GO_ButtonFullScreenCancel, true);
  }
}

void GalleryController::OnClickClose() {
  if (closing()) return;
  if (worker_) worker_->CancelAll();
  PopupWindow::OnClickClose();
}

void GalleryController::TakeResults() {
  if (!worker_) return;
  for (auto& r : worker_->TakeResults()) {
    if (r.large) {
      if (r.request != request_ || selected_ < 0 || entries_[static_cast<size_t>(selected_)].path != r.entry.path) continue;
      if (!r.ok) {
        torn_[r.entry.path] = true;
        SetShown(GO_LargeTorn, true);
        SetShown(GO_ButtonWear, false);
        if (Image* img = Img_Large.get()) img->sprite = nullptr;
        continue;
      }
      large_.clear();
      for (const auto& f : r.frames.frames) large_.push_back(SpriteOf(f, r.entry.path.filename().string()));
      seconds_ = std::move(r.frames.seconds);
      frame_ = 0;
      frameTime_ = 0;
      if (Image* img = Img_Large.get()) {
        img->sprite = large_.empty() ? nullptr : large_.front();
          }
      continue;
    }
    if (!r.ok) {
      torn_[r.entry.path] = true;
    } else if (auto sprite = SpriteOf(r.frames.frames.front(), r.entry.path.filename().string())) {
      thumbs_[r.entry.path] = std::move(sprite);
    }
    // Shown at once when it is on the page.
    if (selected_ >= 0) continue;
    size_t first = 0, end = 0;
    GalleryPageRange(page_, entries_.size(), first, end, kCells);
    for (size_t i = first; i < end; ++i) {
      if (entries_[i].path != r.entry.path) continue;
      const size_t k = i - first;
      if (Image* img = Img_Thumbs[k].get()) {
        auto it = thumbs_.find(r.entry.path);
        img->sprite = it != thumbs_.end() ? it->second : nullptr;
          }
      SetShown(GO_Torn[k], !r.ok);
    }
  }
}

void GalleryController::PlayFrames() {
  if (large_.size() < 2 || seconds_.size() != large_.size()) return;
  // On real time: the game is paused under the window.
  frameTime_ += Engine::Get().time().unscaledDeltaTime;
  while (frameTime_ >= seconds_[frame_]) {
    frameTime_ -= seconds_[frame_];
    frame_ = (frame_ + 1) % large_.size();
  }
  if (Image* img = Img_Large.get()) img->sprite = large_[frame_];
}

void GalleryController::OnFrame() {
  PopupWindow::OnFrame();
  TakeResults();
  PlayFrames();
}

void GalleryController::FinishLoading() {
  if (!worker_) return;
  worker_->WaitIdle();
  TakeResults();
}

void GalleryController::OnHide() {
  PopupWindow::OnHide();
  // The large view's frames are the big part: let them go with the window.
  large_.clear();
  seconds_.clear();
  if (Image* img = Img_Large.get()) img->sprite = nullptr;
  selected_ = -1;
}

void GalleryController::OnDestroy() {
  // The screen goes with the window open: the global state outlives it and must not think so.
  if (PopupFlag()) SetPopupFlag(false);
  worker_.reset();
  thumbs_.clear();
  large_.clear();
  IC_Info.reset();
  GC_Controller.reset();
  SC_Sounds.reset();
  S_Singleton = nullptr;
}

// --- The game screen's side of it ---

void GameController::OnClickGallery() {
  if (bPicture || bMovie) return;
  auto* gallery = dynamic_cast<GalleryController*>(GL_Controller.get());
  if (!gallery) return;
  // The window stands where full-screen mode's buttons are: they go while it is open.
  capture::ShowCaptureButtons(*this, false);
  SetShown(GO_ButtonFullScreenCancel, false);
  gallery->Open();
}

}  // namespace ld
