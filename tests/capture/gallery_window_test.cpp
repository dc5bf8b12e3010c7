// The gallery window on the game screen: opened from full-screen mode, its pages of small
// pictures, the large view, wearing a picture's outfit, deleting a picture after the question,
// and pictures without the background.
#include <algorithm>
#include <string>

#include "capture/gallery_window.h"
#include "capture/picture_outfit.h"
#include "capture/png_encode.h"
#include "capture/thumbnails.h"
#include "capture_fixture.h"
#include "catalogue/category.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "shell/singleton.h"

namespace ld::testing {
namespace {

namespace fs = std::filesystem;

// The tests work on real picture files: they are written to the pictures folder with chosen ages,
// the gallery is opened through its button in full-screen mode, and loading is finished before
// anything is checked.
class GalleryWindowTest : public CaptureTest {
 protected:
  // The screen is as large as the pictures AddPicture writes, 90 x 160, so the pixel tests can
  // name exact places up to (89, 159).
  GalleryWindowTest() {
    backend.screenWidth = 90;
    backend.screenHeight = 160;
  }
  GalleryController& Gallery() {
    // The window is looked up through gc on each call, so after a scene change it is enough to
    // replace gc.
    auto* g = dynamic_cast<GalleryController*>(gc->GL_Controller.get());
    EXPECT_NE(g, nullptr);
    return *g;
  }
  // A picture in the pictures folder, `age` seconds old, carrying `outfit` (none when empty).
  fs::path AddPicture(const std::string& name, int age, const std::string& outfit) {
    std::vector<uint8_t> rgba(90 * 160 * 4, 200), png;
    EXPECT_TRUE(EncodePng(rgba, 90, 160, png));
    if (!outfit.empty()) {
      EXPECT_TRUE(AddOutfitToPng(png, outfit));
    }
    fs::create_directories(PicturesFolder());
    const fs::path file = PicturesFolder() / name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The age is set after the writing, which would itself make the file the newest; the gallery's
    // order rests on this time.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    return file;
  }
  // The gallery button belongs to full-screen mode, so that comes first. FinishLoading comes last,
  // so the checks that follow do not race with the loading.
  void OpenGallery() {
    EnterFullScreen();
    Press(gc->GO_ButtonGallery);
    Run(0.5f);
    Gallery().FinishLoading();
  }
  bool CellShown(int k) { return Shown(Gallery().GO_Cells[static_cast<size_t>(k)]); }
  // A cell can be shown without a thumbnail, as for a broken file, so the sprite is what tells
  // that a picture has arrived.
  bool ThumbShown(int k) {
    auto& img = Gallery().Img_Thumbs[static_cast<size_t>(k)];
    return img && img->sprite != nullptr;
  }
};

TEST_F(GalleryWindowTest, ShowsTheFoldersNewestFirstSixToAPage) {
  OpenScreen();
  const std::string outfit = gc->OutfitText(true);
  // The ages run from 100 seconds for i = 0 down to 94 for i = 6, so the file ending in 6 comes
  // first.
  for (int i = 0; i < 7; ++i) AddPicture("2024010110000" + std::to_string(i) + ".png", 100 - i, outfit);
  std::ofstream(PicturesFolder() / "broken.png") << "not a picture";
  // At 1000 seconds this is the oldest of eight entries, so it falls on the second page as cell 1,
  // after the picture in cell 0.
  fs::last_write_time(PicturesFolder() / "broken.png", fs::file_time_type::clock::now() - std::chrono::seconds(1000));
  OpenGallery();
  GalleryController& g = Gallery();
  EXPECT_TRUE(Singleton::instance->GetShowGalleryPopup());
  EXPECT_FALSE(Shown(gc->GO_ButtonPicture)) << "full-screen mode's buttons go while the window is open";
  EXPECT_FALSE(Shown(gc->GO_ButtonFullScreenCancel));
  ASSERT_EQ(g.entries().size(), 8u);
  EXPECT_EQ(g.entries()[0].path.filename(), "20240101100006.png");
  EXPECT_EQ(g.Txt_Page->text(), "1 / 2");
  for (int k = 0; k < 6; ++k) {
    EXPECT_TRUE(CellShown(k)) << k;
    EXPECT_TRUE(ThumbShown(k)) << k;
  }
  // The eight files are seven small copies and the marker kept for the broken picture.
  EXPECT_EQ(FilesIn(ThumbnailCache::DefaultFolder()).size(), 8u) << "the next page is made too, and remembered";

  Press(g.GO_Grid->FindChild("ButtonNext")->handle());
  g.FinishLoading();
  EXPECT_EQ(g.page(), 1);
  EXPECT_EQ(g.Txt_Page->text(), "2 / 2");
  EXPECT_TRUE(ThumbShown(0));
  EXPECT_TRUE(Shown(g.GO_Torn[1])) << "the file that is no picture";
  EXPECT_FALSE(CellShown(2));
  Press(g.GO_Grid->FindChild("ButtonNext")->handle());
  EXPECT_EQ(g.page(), 1) << "no page after the last";
  // The first press goes from page 1 to page 0, and the second must stay there.
  Press(g.GO_Grid->FindChild("ButtonBefore")->handle());
  Press(g.GO_Grid->FindChild("ButtonBefore")->handle());
  EXPECT_EQ(g.page(), 0);

  // The back key closes the window, not full-screen mode; its buttons come back.
  backend.PressBack();
  Run(0.6f);
  EXPECT_FALSE(Singleton::instance->GetShowGalleryPopup());
  EXPECT_TRUE(gc->bFullScreen);
  EXPECT_TRUE(Shown(gc->GO_ButtonPicture));
  EXPECT_TRUE(Shown(gc->GO_ButtonFullScreenCancel));

  // Pictures deleted outside the game take their small copies with them the next time it opens.
  fs::remove(PicturesFolder() / "20240101100006.png");
  // Two of the eight files are now gone, so six entries and six cached files must remain: the copy
  // of one and the marker of the other are dropped.
  fs::remove(PicturesFolder() / "broken.png");
  Press(gc->GO_ButtonGallery);
  Run(0.5f);
  g.FinishLoading();
  EXPECT_EQ(g.entries().size(), 6u);
  EXPECT_EQ(FilesIn(ThumbnailCache::DefaultFolder()).size(), 6u);
}

TEST_F(GalleryWindowTest, AScreenLeftWithTheWindowOpenLetsTheNextOneOpenIt) {
  OpenScreen();
  AddPicture("20240101100000.png", 10, gc->OutfitText(true));
  OpenGallery();
  engine->scenes().LoadSceneNow("04.Game");
  Step();
  // The old controller and info window went with their scene, so both are fetched again before
  // they are used.
  gc = FindController();
  ic = gc->IC_Info.get();
  // The popup flag sits in the singleton, which outlives the screen, so leaving with the window
  // open has to clear it.
  EXPECT_FALSE(Singleton::instance->GetShowGalleryPopup());
  OpenGallery();
  EXPECT_TRUE(Shown(gc->GL_Controller->gameObject().handle()));
  EXPECT_EQ(Gallery().entries().size(), 1u);
}

TEST_F(GalleryWindowTest, WithoutAnyPictureItSaysSo) {
  OpenScreen();
  OpenGallery();
  EXPECT_TRUE(Gallery().entries().empty());
  EXPECT_TRUE(Shown(Gallery().GO_Empty));
  EXPECT_FALSE(Shown(Gallery().GO_Grid));
}

TEST_F(GalleryWindowTest, WearingAPicturePutsItsOutfitOnAsOneStep) {
  OpenScreen();
  gc->OnClickCategory(category::Tops);
  gc->OnClickItem(3);
  const std::string worn = gc->OutfitText(true);
  AddPicture("20240101100000.png", 10, worn);
  // Being ten seconds older, this picture becomes cell 1, and the one with the outfit cell 0.
  AddPicture("foreign.png", 20, "");
  gc->Init();
  Step(2);
  const std::string before = gc->OutfitText(true);
  // If Init had left the same outfit on, the later comparison with worn would pass without the
  // button doing anything.
  ASSERT_NE(before, worn);

  OpenGallery();
  GalleryController& g = Gallery();
  // A picture from elsewhere opens large, but has no outfit to wear.
  g.OnClickCell(1);
  g.FinishLoading();
  EXPECT_EQ(g.selected(), 1);
  EXPECT_FALSE(Shown(g.GO_ButtonWear));
  EXPECT_TRUE(Shown(g.GO_ButtonDelete));
  EXPECT_EQ(g.largeFrameCount(), 1u);
  Press(g.GO_Large->FindChild("ButtonBack")->handle());
  // A selection of -1 means that no picture is open large.
  EXPECT_EQ(g.selected(), -1);

  g.OnClickCell(0);
  g.FinishLoading();
  ASSERT_TRUE(Shown(g.GO_ButtonWear));
  Press(g.GO_ButtonWear);
  // This gives both the gallery and full-screen mode the time to close before the outfit is
  // compared.
  Run(1);
  EXPECT_FALSE(Singleton::instance->GetShowGalleryPopup());
  EXPECT_FALSE(gc->bFullScreen) << "back on the game screen, wearing it";
  EXPECT_EQ(gc->OutfitText(true), worn);
  gc->OnClickUndo();
  Step();
  EXPECT_EQ(gc->OutfitText(true), before) << "one undo brings the outfit before back";
}

TEST_F(GalleryWindowTest, DeletingAPictureAsksFirst) {
  OpenScreen();
  const fs::path keep = AddPicture("20240101100000.png", 20, gc->OutfitText(true));
  const fs::path gone = AddPicture("20240101100001.png", 10, gc->OutfitText(true));
  OpenGallery();
  GalleryController& g = Gallery();
  // The path is taken now because the entry it is computed from leaves the list with the picture.
  const fs::path thumb = ThumbnailCache(ThumbnailCache::DefaultFolder()).FileOf(g.entries()[0]);
  ASSERT_TRUE(fs::exists(thumb));
  g.OnClickCell(0);
  Press(g.GO_ButtonDelete);
  EXPECT_TRUE(InfoShown());
  EXPECT_EQ(InfoText(), English("info_delete_picture"));
  EXPECT_TRUE(Shown(ic->GO_ButtonYes));
  EXPECT_TRUE(Shown(ic->GO_ButtonCancel));
  EXPECT_EQ(ic->shownPicture(), "Delete") << "the picture of deleting beside the question";
  EXPECT_TRUE(ic->answerDestroys()) << "a red answer";

  // Cancel (and the back key) keep it.
  Press(ic->GO_ButtonCancel);
  Run(0.6f);
  EXPECT_TRUE(fs::exists(gone));
  // Picture 0 is still selected, so cancelling returns to the large view and not to the page.
  EXPECT_EQ(g.selected(), 0);
  EXPECT_EQ(Engine::Get().time().timeScale, 0) << "the game stays paused under the gallery";

  Press(g.GO_ButtonDelete);
  Press(ic->GO_ButtonYes);
  EXPECT_TRUE(fs::exists(gone)) << "nothing happens before the question has closed";
  // The deletion follows once the question has closed, which takes time even though the game's
  // time scale is 0.
  Run(0.6f);
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_FALSE(fs::exists(thumb)) << "its small copy goes with it";
  EXPECT_TRUE(fs::exists(keep));
  EXPECT_EQ(g.selected(), -1) << "back to the page";
  ASSERT_EQ(g.entries().size(), 1u);
  EXPECT_TRUE(Singleton::instance->GetShowGalleryPopup());
}

TEST_F(GalleryWindowTest, AGifPlaysInTheLargeView) {
  OpenScreen();
  EnterFullScreen();
  Press(gc->GO_ButtonMovie);
  RunUntilSaved();
  // The info window left by the saving is closed before the gallery button is pressed.
  ic->OnClickClose();
  Run(0.6f);
  Press(gc->GO_ButtonGallery);
  Run(0.5f);
  GalleryController& g = Gallery();
  g.FinishLoading();
  ASSERT_EQ(g.entries().size(), 1u);
  EXPECT_TRUE(Shown(g.GO_GifMark[0]));
  g.OnClickCell(0);
  g.FinishLoading();
  EXPECT_EQ(g.largeFrameCount(), 40u);
  EXPECT_TRUE(Shown(g.GO_ButtonWear)) << "a GIF carries its outfit too";
  // Only a change of frame is checked, not how many frames went by.
  const size_t first = g.largeFrame();
  Run(0.35f);
  EXPECT_NE(g.largeFrame(), first) << "frames advance on real time while the game is paused";
  ic->OnClickClose();
}

class TransparentPictureTest : public GalleryWindowTest {
 protected:
  // The headless screen drawn from the scene: the background's plain colour (or grey for a
  // picture background) with a doll of opaque red and a soft half-covering edge beside it.
  void DrawScene() {
    // The background is read anew at each capture, so whatever the game does to it for a picture
    // shows up in the pixels.
    backend.drawCapture = [this](std::vector<uint8_t>& rgba, int w, int h) {
      auto* bg = gc->GO_Background->GetComponent<Image>();
      const Color b = bg->sprite ? Color{0.5f, 0.5f, 0.5f, 1} : bg->color;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The doll fills columns 30 to 59 of rows 40 to 119, column 60 is its half-covering
          // edge, and everywhere else only the background shows.
          float a = x >= 30 && x < 60 && y >= 40 && y < 120 ? 1.f : (x == 60 && y >= 40 && y < 120 ? 0.5f : 0.f);
          uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
          const float doll[3] = {0.9f, 0.1f, 0.2f}, back[3] = {b.r, b.g, b.b};
          // On the edge, red gives 115 over black and 242 over white. The difference of 127 leaves
          // an alpha of 128, and 115 * 255 / 128 gives back about 229, close to the doll's 230.
          for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((doll[c] * a + back[c] * (1 - a)) * 255 + 0.5f);
          // The screen itself is opaque, so transparency in the saved file can only come from the
          // matte.
          p[3] = 255;
        }
    };
  }
};

TEST_F(TransparentPictureTest, TheToggleLeavesTheBackgroundOutAndIsKept) {
  OpenScreen();
  DrawScene();
  EnterFullScreen();
  EXPECT_FALSE(gc->bTransparentPicture);
  EXPECT_EQ(gc->Img_Transparent->spriteName(), "ButtonTransparentOff");
  Press(gc->GO_ButtonTransparent);
  EXPECT_TRUE(gc->bTransparentPicture);
  EXPECT_EQ(gc->Img_Transparent->spriteName(), "ButtonTransparentOn");
  EXPECT_TRUE(Engine::Get().prefs().GetBool(GameController::kTransparentPictureKey));

  auto* bg = gc->GO_Background->GetComponent<Image>();
  // Sprite and colour are noted before the capture, to see afterwards that taking the picture has
  // put both back.
  const auto bg_sprite = bg->sprite;
  const Color bg_color = bg->color;
  Press(gc->GO_ButtonPicture);
  Run(1.3f);
  const DecodedPng png = DecodePngFile(PicturesFolder() / "20240303140509.png");
  ASSERT_TRUE(png.ok);
  auto at = [&](int x, int y) { return png.rgba.data() + (static_cast<size_t>(y) * png.width + x) * 4; };
  EXPECT_EQ(at(2, 2)[3], 0) << "where the background was";
  EXPECT_EQ(at(89, 159)[3], 0);
  EXPECT_EQ(at(40, 80)[3], 255) << "on the doll";
  EXPECT_NEAR(at(40, 80)[0], 230, 1);
  EXPECT_NEAR(at(60, 80)[3], 128, 1) << "the soft edge keeps its share";
  EXPECT_NEAR(at(60, 80)[0], 230, 2) << "in the doll's own colour, no dark fringe";
  EXPECT_NEAR(at(60, 80)[1], 26, 2);
  std::string text;
  // The outfit has to be stored in a picture without its background too, or it could not be worn
  // from the gallery.
  EXPECT_EQ(ReadPictureOutfit(PicturesFolder() / "20240303140509.png", text), PictureOutfit::kFound);
  // The background on screen is as it was.
  EXPECT_EQ(bg->sprite, bg_sprite);
  EXPECT_EQ(bg->color, bg_color);
}

TEST_F(TransparentPictureTest, WithTheToggleOffThePictureIsOpaqueAndTheStateOutlivesTheScreen) {
  // The preference is set before the screen opens, because the controller takes its state from
  // there.
  Engine::Get().prefs().SetBool(GameController::kTransparentPictureKey, true);
  OpenScreen();
  DrawScene();
  EXPECT_TRUE(gc->bTransparentPicture) << "read from the preferences";
  EnterFullScreen();
  Press(gc->GO_ButtonTransparent);
  // The fallback given is true, so only a stored false passes; a missing value would fail.
  EXPECT_FALSE(Engine::Get().prefs().GetBool(GameController::kTransparentPictureKey, true));
  Press(gc->GO_ButtonPicture);
  Run(1.3f);
  const DecodedPng png = DecodePngFile(PicturesFolder() / "20240303140509.png");
  ASSERT_TRUE(png.ok);
  // This is the alpha of the top left pixel, a place outside the doll that would be 0 with the
  // toggle on.
  EXPECT_EQ(png.rgba[3], 255);
}

}  // namespace
}  // namespace ld::testing
