// Pictures: the flash and the camera sound, the PNG written into the pictures folder, its name,
// the permission rule, and failures reported as failures.
#include <set>

#include "capture_fixture.h"
#include "game/game_controller.h"
#include "shell/singleton.h"

namespace ld::testing {
namespace {

// Drives the picture command through the game controller and checks the buttons, the message and
// the files as simulated time passes. A picture starts from full-screen mode: the command sets
// bPicture, shows the flash and hides the buttons, the screen is read after the flash has gone,
// and about a second later bPicture clears and the message appears. Tests must therefore run time
// forward before they look for a result. The name comes from a clock that gives 20240303140509
// throughout, so name clashes can be set up beforehand. The last tests call WriteNewFile and
// SharedStorageRoot directly.
class PictureTest : public CaptureTest {
 protected:
  void OpenInFullScreen() {
    OpenScreen();
    EnterFullScreen();
  }
};

TEST_F(PictureTest, APictureFlashesSoundsTheCameraAndWritesTheScreenAsPng) {
  OpenInFullScreen();
  // Taken after full-screen mode is entered, so sounds made on the way in are not counted and
  // exactly one sound must follow.
  const size_t mark = SoundMark();
  Press(gc->GO_ButtonPicture);
  EXPECT_TRUE(gc->bPicture);
  EXPECT_TRUE(Shown(gc->GO_Flash));
  EXPECT_FALSE(Shown(gc->GO_ButtonPicture));
  EXPECT_FALSE(Shown(gc->GO_ButtonMovie));
  ASSERT_EQ(SoundsSince(mark).size(), 1u);
  EXPECT_NE(SoundsSince(mark)[0].find("Camera"), std::string::npos) << SoundsSince(mark)[0];

  // While the picture is made, neither the cancel button nor the back key leaves.
  Press(gc->GO_ButtonFullScreenCancel);
  // The key press is followed by a step, which gives the controller a frame in which it could
  // wrongly leave full-screen mode.
  backend.PressBack();
  Step();
  EXPECT_TRUE(gc->bFullScreen);

  Run(0.1f);
  EXPECT_FALSE(Shown(gc->GO_Flash)) << "the flash is gone before the screen is read";
  EXPECT_TRUE(gc->bPicture) << "one second passes before the picture is done";
  EXPECT_FALSE(InfoShown());
  // With the 0.1 s above this makes 1.2 s, past the one second the picture is held.
  Run(1.1f);
  EXPECT_FALSE(gc->bPicture);
  EXPECT_TRUE(Shown(gc->GO_ButtonPicture));
  EXPECT_TRUE(Shown(gc->GO_ButtonMovie));
  EXPECT_TRUE(InfoShown());
  EXPECT_EQ(InfoTextAsRead(), English("info_complete_picture_game_folder") + "\n~/Pictures/LumeoDiru/Pictures");

  const auto file = PicturesFolder() / "20240303140509.png";
  ASSERT_TRUE(std::filesystem::exists(file)) << "named by the local time, yyyyMMddHHmmss";
  EXPECT_EQ(FilesIn(PicturesFolder()).size(), 1u) << "no temporary file left behind";
  const DecodedPng png = DecodePngFile(file);
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, backend.screenWidth);
  EXPECT_EQ(png.height, backend.screenHeight);
  // Index 3 is the alpha byte of the first pixel.
  EXPECT_EQ(png.rgba[3], 255) << "opaque";

  // Full-screen mode can be left again afterwards.
  Press(gc->GO_ButtonFullScreenCancel);
  EXPECT_FALSE(gc->bFullScreen);
}

TEST_F(PictureTest, QuittingWhileThePictureIsEncodedStillLeavesTheWholeFile) {
  OpenInFullScreen();
  gc->OnClickPicture();
  Run(0.1f);  // the screen is read; the file is on its way
  ASSERT_TRUE(gc->bPicture);
  // Destroys the engine while bPicture is still set. The folder is read straight afterwards
  // without waiting, so the teardown itself has to finish the write. From here on only the files
  // and the backend are looked at.
  engine.reset();
  const auto files = FilesIn(PicturesFolder());
  ASSERT_EQ(files.size(), 1u) << "the picture and nothing half written";
  const DecodedPng png = DecodePngFile(PicturesFolder() / "20240303140509.png");
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, backend.screenWidth);
}

TEST_F(PictureTest, APictureNeverReplacesAFileOfTheSameName) {
  // The clock set back, the repeated hour when daylight saving ends, two pictures in one second:
  // each new picture gets the first free name, and what was there stays untouched.
  std::filesystem::create_directories(PicturesFolder());
  // These two take the plain name and the first suffix, so the pictures below must come out as -2
  // and then -3.
  std::ofstream(PicturesFolder() / "20240303140509.png") << "an older picture";
  std::ofstream(PicturesFolder() / "20240303140509-1.png") << "another one";
  OpenInFullScreen();
  for (const char* expected : {"20240303140509-2.png", "20240303140509-3.png"}) {
    gc->OnClickPicture();
    // Covers both the 0.1 s before the screen is read and the second after it.
    Run(1.5f);
    EXPECT_EQ(InfoTextAsRead(), English("info_complete_picture_game_folder") + "\n~/Pictures/LumeoDiru/Pictures");
    EXPECT_TRUE(DecodePngFile(PicturesFolder() / expected).ok) << expected;
    // The message is closed and given a second to go, so the next round's text check sees a new
    // message.
    ic->OnClickClose();
    Run(1);
  }
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    // Stream buffer iterators copy every character, spaces included, where >> would stop at the
    // first space.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(read(PicturesFolder() / "20240303140509.png"), "an older picture");
  EXPECT_EQ(read(PicturesFolder() / "20240303140509-1.png"), "another one");
  // The two older files and the two new pictures.
  EXPECT_EQ(FilesIn(PicturesFolder()).size(), 4u) << "no temporary file left behind";
}

TEST_F(PictureTest, XdgPicturesFolderOfTheUserIsUsed) {
  std::filesystem::create_directories(Home() / ".config");
  // Written before the screen opens, so it is in place whenever the setting is read. $HOME stays
  // as literal text in the file and has to be expanded by the reader; the LumeoDiru/Pictures part
  // is still added below the chosen folder.
  std::ofstream(Home() / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                       << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                       << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  OpenInFullScreen();
  gc->OnClickPicture();
  Run(1.5f);
  EXPECT_TRUE(std::filesystem::exists(Home() / "Bilder" / "LumeoDiru" / "Pictures" / "20240303140509.png"));
}

TEST_F(PictureTest, FailuresAreReportedAsFailuresAndFullScreenCanStillBeLeft) {
  struct Case {
    const char* name;
    bool block_folder, screen_readable;
  };
  // Each case breaks one thing and leaves the other working, so a failure can be traced to one
  // cause. Both causes end in the same message.
  const Case cases[] = {{"folder cannot be made", true, true}, {"screen cannot be read", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.block_folder) BlockGalleryFolder();
    backend.screenCapture = c.screen_readable;
    OpenInFullScreen();
    gc->OnClickPicture();
    Run(1.5f);
    EXPECT_FALSE(gc->bPicture);
    EXPECT_TRUE(Shown(gc->GO_ButtonPicture));
    EXPECT_TRUE(InfoShown());
    EXPECT_EQ(InfoText(), English("info_failed_permission"));
    // Makes sure the two keys have different texts; were they equal, the check above would pass on
    // a success message too.
    EXPECT_NE(InfoText(), English("info_complete_picture_game_folder"));
    EXPECT_TRUE(FilesIn(PicturesFolder()).empty());
    ic->OnClickClose();
    Run(1);
    gc->OnClickFullScreenCancel();
    EXPECT_FALSE(gc->bFullScreen);
    // Clears whatever stands at the pictures path, including what blocked it, so the second case
    // fails only because of the screen.
    std::filesystem::remove_all(Home() / "Pictures");
    backend.screenCapture = true;
  }
}

TEST_F(PictureTest, WithoutGalleryPermissionItIsRequestedAndNoPictureIsTaken) {
  media.granted = false;
  OpenInFullScreen();
  gc->OnClickPicture();
  EXPECT_FALSE(gc->bPicture);
  EXPECT_EQ(media.requests, 1);
  EXPECT_TRUE(InfoShown());
  EXPECT_EQ(InfoText(), English("info_failed_permission"));
  // Runs as long as a whole picture takes, so a file written late would also be noticed.
  Run(1.5f);
  EXPECT_TRUE(FilesIn(PicturesFolder()).empty());
}

TEST_F(PictureTest, GooglePlayOnAndroid13TakesThePictureWithoutAskingForPermission) {
  media.granted = false;
  OpenInFullScreen();
  // Permission is still refused here, so the picture can start only because of the market and SDK
  // values. In the test above, which does not set them, the same refusal stops it.
  Singleton::instance->iMarket = 0;
  Singleton::instance->SetAndroidSDK(33);
  gc->OnClickPicture();
  EXPECT_TRUE(gc->bPicture);
  EXPECT_EQ(media.requests, 0);
}

// On the desktop the real folder, with ~ for the home folder, stands on a line under the text.
TEST_F(PictureTest, TheCompletionMessageNamesTheAlbumOnTheAppStoreBuildAndTheFolderElsewhere) {
  struct Case {
    int market;
    const char* message;
  };
  const Case cases[] = {{0, "info_complete_picture_game_folder"},
                        {1, "info_complete_picture_game_folder"},
                        {2, "info_complete_picture_album"}};
  OpenInFullScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.market);
    // Set before each click within one full-screen session, so the message has to follow the
    // current value and not one remembered from opening the screen.
    Singleton::instance->iMarket = c.market;
    gc->OnClickPicture();
    Run(1.5f);
    EXPECT_EQ(InfoTextAsRead(), English(c.message) + "\n~/Pictures/LumeoDiru/Pictures");
    ic->OnClickClose();
    Run(1);
  }
}

TEST(NewFile, WritersRacingForOneNameEachGetAFileOfTheirOwn) {
  TempDir dir;
  // 6 * 15 = 90 files all ask for the same name, so the results must be the plain name and the
  // suffixes -1 to -89.
  constexpr int kWriters = 6, kEach = 15;
  std::vector<std::thread> writers;
  // Sized before the threads start and not resized after. Each thread appends only to its own
  // inner vector, so no lock is needed.
  std::vector<std::vector<std::filesystem::path>> written(kWriters);
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&, w] {
      for (int i = 0; i < kEach; ++i) {
        // The text tells the files apart: writer 2's eighth file holds "2/7". A file overwritten
        // by another writer would show the wrong text.
        const std::string text = std::to_string(w) + "/" + std::to_string(i);
        written[w].push_back(WriteNewFile(dir.path(), "20240303140509", ".png", {text.begin(), text.end()}));
      }
    });
  // The results may be read only after the join; until then the threads are still appending to
  // them.
  for (auto& t : writers) t.join();
  std::set<std::filesystem::path> names;
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kEach; ++i) {
      const std::filesystem::path& p = written[w][i];
      // An empty path is how WriteNewFile reports that nothing was written.
      ASSERT_FALSE(p.empty());
      // A set keeps one copy of equal paths, so a name handed out twice would leave fewer than 90.
      names.insert(p);
      std::ifstream in(p);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                std::to_string(w) + "/" + std::to_string(i))
          << p << " was replaced";
    }
  EXPECT_EQ(names.size(), static_cast<size_t>(kWriters * kEach));
  EXPECT_TRUE(names.contains(dir.path() / "20240303140509.png"));
  // The highest suffix is 89, because the plain name counts as the first of the 90.
  EXPECT_TRUE(names.contains(dir.path() / ("20240303140509-" + std::to_string(kWriters * kEach - 1) + ".png")));
  size_t entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, names.size()) << "no temporary file left behind";
  EXPECT_TRUE(WriteNewFile(dir.path() / "missing", "x", ".png", {1}).empty()) << "a folder that is not there";
}

TEST_F(PictureTest, TheSharedStorageRootIsThePathBeforeItsFirstAndroidFolder) {
  struct Case {
    const char* path;
    const char* root;
  };
  // The second path holds the folder name twice and is cut at the first one, giving "/sdcard". The
  // third has no such folder and comes back whole.
  const Case cases[] = {
      {"/storage/emulated/0/Android/data/example.lumeodiru/files", "/storage/emulated/0"},
      {"/sdcard/Android/data/x/files/Android", "/sdcard"},
      {"/data/user/0/example.lumeodiru/files", "/data/user/0/example.lumeodiru/files"},
  };
  for (const Case& c : cases) EXPECT_EQ(capture::SharedStorageRoot(c.path), c.root) << c.path;
}

}  // namespace
}  // namespace ld::testing
