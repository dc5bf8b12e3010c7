// GIF recording: the overlay and its texts, taps ignored while recording, the GIF written (40
// frames at ten per second, looping once), and failures.
#include "capture_fixture.h"
#include "capture/gif_recorder.h"
#include "game/game_controller.h"
#include "shell/singleton.h"

namespace ld::testing {
namespace {

class MovieTest : public CaptureTest {
 protected:
  MovieTest() {
    // A small screen keeps the encoding quick; the GIF takes the screen's size.
    backend.screenWidth = 180;
    backend.screenHeight = 320;
  }
  void OpenInFullScreen() {
    OpenScreen();
    EnterFullScreen();
  }
  std::string Progress() const { return gc->Txt_Progress ? gc->Txt_Progress->text() : "<none>"; }
  // Runs frames until the GIF is saved (or a time limit passes); collects the progress texts.
  std::vector<std::string> RunUntilSaved(float limit_seconds = 60) {
    std::vector<std::string> seen;
    for (int i = 0; i < static_cast<int>(limit_seconds * 60) && gc->bMovie; ++i) {
      Step();
      if (seen.empty() || seen.back() != Progress()) seen.push_back(Progress());
      if (!gc->GetComponent<GifRecorder>()->recording() && gc->GetComponent<GifRecorder>()->saving())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return seen;
  }
};

TEST_F(MovieTest, RecordsFourSecondsAtTenFramesPerSecondIntoTheMoviesFolder) {
  OpenInFullScreen();
  const size_t mark = SoundMark();
  Press(gc->GO_ButtonMovie);
  EXPECT_EQ(SoundsSince(mark).size(), 1u) << "the click";
  EXPECT_TRUE(gc->bMovie);
  EXPECT_FALSE(Shown(gc->GO_ButtonPicture));
  EXPECT_FALSE(Shown(gc->GO_ButtonMovie));
  EXPECT_TRUE(Shown(gc->GO_RecordingBackground));
  EXPECT_TRUE(Shown(gc->GO_Recording));
  EXPECT_EQ(gc->Txt_Recording->text(), "Creating a gif video file...\n\nPlease wait for a minute.");
  EXPECT_EQ(Progress(), "0 %");

  // Recording: the progress stays at 0 % and nothing leaves full-screen mode.
  Run(1);
  EXPECT_EQ(Progress(), "0 %");
  backend.PressBack();
  Step();
  EXPECT_TRUE(gc->bFullScreen);
  TapOn(*gc->GO_ButtonFullScreenCancel);
  EXPECT_TRUE(gc->bFullScreen) << "the backdrop takes the taps";
  gc->OnClickFullScreenCancel();
  EXPECT_TRUE(gc->bFullScreen);
  gc->OnClickPicture();
  EXPECT_FALSE(gc->bPicture) << "no picture while a GIF is made";
  Run(2.5f);
  EXPECT_TRUE(gc->GetComponent<GifRecorder>()->recording()) << "still inside the four seconds";

  const std::vector<std::string> progress = RunUntilSaved();
  ASSERT_FALSE(gc->bMovie) << "the GIF was not saved in time";
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.back(), "100 %");
  EXPECT_FALSE(Shown(gc->GO_RecordingBackground));
  EXPECT_FALSE(Shown(gc->GO_Recording));
  EXPECT_TRUE(Shown(gc->GO_ButtonPicture));
  EXPECT_TRUE(Shown(gc->GO_ButtonMovie));
  EXPECT_TRUE(InfoShown());
  EXPECT_EQ(InfoText(), English("info_complete_movie_game_folder"));

  const auto file = MoviesFolder() / "20240303140509.gif";
  ASSERT_TRUE(std::filesystem::exists(file));
  const DecodedGif gif = DecodeGifFile(file);
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.frames, 40);
  EXPECT_EQ(gif.width, 180);
  EXPECT_EQ(gif.height, 320);
  EXPECT_TRUE(gif.hasLoop);
  EXPECT_EQ(gif.loopCount, 1);
  for (int d : gif.delays) EXPECT_EQ(d, 10);

  Press(gc->GO_ButtonFullScreenCancel);
  EXPECT_FALSE(gc->bFullScreen) << "full-screen mode can be left again";
}

TEST(MovieProgressText, IsTheCeilingOfThePercentage) {
  struct Case {
    float progress;
    const char* text;
  };
  const Case cases[] = {{0.f, "0 %"}, {0.001f, "1 %"}, {0.421f, "43 %"}, {0.43f, "43 %"}, {0.999f, "100 %"}, {1.f, "100 %"}};
  for (const Case& c : cases) EXPECT_EQ(capture::ProgressText(0, c.progress), c.text) << c.progress;
}

TEST_F(MovieTest, AFolderThatCannotBeMadeEndsTheRecordingWithTheFailureMessage) {
  BlockGalleryFolder();
  OpenInFullScreen();
  gc->OnClickMovie();
  RunUntilSaved();
  EXPECT_FALSE(gc->bMovie);
  EXPECT_FALSE(Shown(gc->GO_Recording));
  EXPECT_TRUE(Shown(gc->GO_ButtonMovie));
  EXPECT_EQ(InfoText(), English("info_fail_movie"));
}

TEST_F(MovieTest, AnUnreadableScreenEndsTheRecordingWithTheFailureMessage) {
  OpenInFullScreen();
  backend.screenCapture = false;
  gc->OnClickMovie();
  Step(3);
  EXPECT_FALSE(gc->bMovie);
  EXPECT_FALSE(Shown(gc->GO_RecordingBackground));
  EXPECT_EQ(InfoText(), English("info_fail_movie"));
  gc->OnClickFullScreenCancel();
  EXPECT_FALSE(gc->bFullScreen);
}

TEST_F(MovieTest, WithoutGalleryPermissionNothingIsRecorded) {
  media.granted = false;
  OpenInFullScreen();
  gc->OnClickMovie();
  EXPECT_FALSE(gc->bMovie);
  EXPECT_EQ(media.requests, 1);
  EXPECT_EQ(InfoText(), English("info_failed_permission"));
}

}  // namespace
}  // namespace ld::testing
