// The gallery window of full-screen mode: the game's pictures and GIF files from the gallery
// folders as small pictures, newest first, six to a page with the save window's paging; a tap
// shows one large (a GIF plays). From the large view the child puts its outfit on (the outfit
// travels inside every picture the game makes) or, after the info popup's question, deletes the
// file.
//
// The small pictures come from a worker thread (GalleryWorker) through the disk cache; the
// window takes what it has finished once a frame and makes the textures itself. A file that is no
// readable picture shows a torn sheet; a picture without the game's outfit shows no wear button.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "capture/gallery_list.h"
#include "engine/core/handle.h"
#include "messages/info_controller.h"
#include "shell/popup_window.h"

namespace ld {

class GalleryWorker;
class Image;
class Text;
struct Sprite;

class GalleryController : public PopupWindow {
 public:
  static constexpr int kCells = kGalleryPageSize;
  GalleryController();
  ~GalleryController() override;

  // --- Scene objects (wired by the scene); S_Singleton, SC_Sounds, GO_Panel, GO_Window and
  // GC_Controller (the GameController) come from PopupWindow ---
  Handle<GameObject> GO_Grid;   // the page of small pictures, with its paging row
  Handle<GameObject> GO_Empty;  // shown instead when there is no picture yet
  std::array<Handle<GameObject>, kCells> GO_Cells;
  std::array<Handle<Image>, kCells> Img_Thumbs;
  std::array<Handle<GameObject>, kCells> GO_Torn;     // a file that is no readable picture
  std::array<Handle<GameObject>, kCells> GO_GifMark;  // a film badge on GIF files
  Handle<Text> Txt_Page;                              // "3 / 12"
  Handle<GameObject> GO_Large;                        // the large view, instead of the grid
  Handle<Image> Img_Large;
  Handle<GameObject> GO_LargeTorn;
  Handle<GameObject> GO_ButtonWear, GO_ButtonDelete;
  Handle<InfoController> IC_Info;

  // The folders shown and the cache used; the desktop's when left empty (tests set their own).
  std::vector<std::filesystem::path> folders;
  std::filesystem::path cacheFolder;

  // Opens the window on its first page (pausing the game, as the other windows do).
  void Open();
  void OnClickNext();
  void OnClickBefore();
  // A tap on cell 0..5 of the page: that picture large.
  void OnClickCell(int cell);
  // Back from the large view to its page.
  void OnClickBack();
  // Puts the large picture's outfit on the doll: the window closes and the game screen wears it
  // as a dropped picture (a picture without a readable outfit says so there).
  void OnClickWear();
  // Asks the info popup whether to delete the large picture's file.
  void OnClickDelete();
  // After the popup's yes: deletes the file and its small copy, back to the page.
  void DeletePicture();
  void OnClickClose() override;
  void CallbackShowOff() override;

  // What the window shows (tests).
  const std::vector<GalleryEntry>& entries() const { return entries_; }
  int page() const { return page_; }
  int pageCount() const;
  // The entry shown large, or -1 on the page.
  int selected() const { return selected_; }
  // Frames of the large view received and the one shown.
  size_t largeFrameCount() const { return large_.size(); }
  size_t largeFrame() const { return frame_; }
  // Blocks until the worker is done and takes in its results (tests, benchmarks).
  void FinishLoading();

 protected:
  bool PopupFlag() const override;
  void SetPopupFlag(bool open) override;
  bool BackKeyAllowed() const override;
  void OnFrame() override;
  void OnHide() override;
  void OnDestroy() override;

 private:
  void Reload();
  void ShowPage();
  void ShowLarge(int index);
  void TakeResults();
  GalleryWorker& Worker();
  void PlayFrames();

  std::unique_ptr<GalleryWorker> worker_;
  std::vector<GalleryEntry> entries_;
  int page_ = 0;
  int selected_ = -1;
  uint64_t request_ = 0;
  // Small pictures made so far, by file (they stay while the window lives: a few hundred KB per
  // page), and the files that are no readable picture.
  std::map<std::filesystem::path, std::shared_ptr<Sprite>> thumbs_;
  std::map<std::filesystem::path, bool> torn_;
  std::vector<std::shared_ptr<Sprite>> large_;
  std::vector<float> seconds_;
  size_t frame_ = 0;
  float frameTime_ = 0;
};

}  // namespace ld
