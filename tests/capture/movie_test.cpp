// GIF recording: the overlay and its texts, taps ignored while recording, the GIF written (40
// frames at ten per second, looping once), and failures.
#include "capture_fixture.h"
#include "capture/gif_recorder.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "scenes/window_widgets.h"
#include "shell/singleton.h"

namespace ld::testing {
namespace {

// The game screen on a headless screen of the given size, in full-screen mode once opened.
template <int kWidth, int kHeight>
class SizedScreenTest : public CaptureTest {
 protected:
  SizedScreenTest() {
    backend.screenWidth = kWidth;
    backend.screenHeight = kHeight;
  }
  void OpenInFullScreen() {
    OpenScreen();
    EnterFullScreen();
  }
};

// A small screen keeps the encoding quick; the GIF takes the screen's size.
using MovieTest = SizedScreenTest<180, 320>;
// Larger than the game's 720 x 1280 canvas.
using LargeScreenMovieTest = SizedScreenTest<1440, 2560>;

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
  for (size_t i = 1; i < progress.size(); ++i)
    EXPECT_GT(std::stoi(progress[i]), std::stoi(progress[i - 1])) << "the percentage only rises";
  EXPECT_FALSE(Shown(gc->GO_RecordingBackground));
  EXPECT_FALSE(Shown(gc->GO_Recording));
  EXPECT_TRUE(Shown(gc->GO_ButtonPicture));
  EXPECT_TRUE(Shown(gc->GO_ButtonMovie));
  EXPECT_TRUE(InfoShown());
  EXPECT_EQ(InfoTextAsRead(), English("info_complete_movie_game_folder") + "\n~/Pictures/LumeoDiru/Movies")
      << "the real folder under the text";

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
  // The colours are the screen's: the headless screen is a gradient (red across, green down,
  // blue 160) with a square that moves as frames are drawn.
  for (int f : {0, 39})
    for (int y : {8, 100, 300})
      for (int x : {4, 90, 170}) {
        const auto rgb = gif.At(f, x, y);
        EXPECT_NEAR(rgb[0], 255 * x / 180, 24) << "frame " << f << " at " << x << "," << y;
        EXPECT_NEAR(rgb[1], 255 * y / 320, 24) << "frame " << f << " at " << x << "," << y;
        EXPECT_NEAR(rgb[2], 160, 24) << "frame " << f << " at " << x << "," << y;
      }
  EXPECT_NE(gif.shown[0], gif.shown[39]) << "the movement is kept";

  Press(gc->GO_ButtonFullScreenCancel);
  EXPECT_FALSE(gc->bFullScreen) << "full-screen mode can be left again";
}

// The four seconds of recording show 0 %; while the recording is saved the percentage only
// climbs, to 100 %.
TEST_F(MovieTest, ThePercentageStaysAtZeroWhileRecordingThenClimbsWhileSaving) {
  OpenInFullScreen();
  gc->OnClickMovie();
  while (gc->GetComponent<GifRecorder>()->recording()) {
    Step();
    ASSERT_EQ(Percent(), 0) << "the four seconds of recording show 0 %";
  }
  std::vector<int> saving;
  for (const std::string& text : RunUntilSaved()) saving.push_back(std::stoi(text));
  ASSERT_FALSE(gc->bMovie);
  ASSERT_FALSE(saving.empty());
  EXPECT_EQ(saving.back(), 100);
  for (size_t i = 1; i < saving.size(); ++i) EXPECT_GE(saving[i], saving[i - 1]) << "step " << i;
}

// The waiting box is the info popup's window, in its size and place: the frame art keeps its
// shape, and both texts sit inside the body under the header band.
TEST_F(MovieTest, TheWaitingBoxHasTheShapeOfTheOtherWindows) {
  OpenInFullScreen();
  gc->OnClickMovie();
  const GameObject& box = *gc->GO_Recording;
  const GameObject& info = *gc->GO_WindowInfo;
  EXPECT_EQ(box.size(), info.size());
  EXPECT_EQ(box.WorldPosition(), info.WorldPosition());
  const auto* frame = box.GetComponent<Image>();
  ASSERT_TRUE(frame && frame->sprite);
  const float art = static_cast<float>(frame->sprite->h) / static_cast<float>(frame->sprite->w);
  EXPECT_NEAR(box.size().y / box.size().x / art, 1, 0.15) << "the frame art is not squashed";
  const Rect r = box.WorldRect();
  const float body_top = r.center.y + window_widgets::FrameBodyTop(r.size), bottom = r.center.y - r.size.y / 2;
  for (const Text* t : {gc->Txt_Recording.get(), gc->Txt_Progress.get()}) {
    const Rect l = t->gameObject().WorldRect();
    EXPECT_LE(l.center.y + l.size.y / 2, body_top) << t->gameObject().name();
    EXPECT_GE(l.center.y - l.size.y / 2, bottom + 40) << t->gameObject().name();
  }
  RunUntilSaved();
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

TEST_F(MovieTest, QuittingWhileTheGifIsSavedStillLeavesItWholeInTheMoviesFolder) {
  OpenInFullScreen();
  gc->OnClickMovie();
  GifRecorder* recorder = gc->GetComponent<GifRecorder>();
  while (recorder->recording()) Step();
  ASSERT_TRUE(recorder->saving());
  engine.reset();
  const auto files = FilesIn(MoviesFolder());
  ASSERT_EQ(files.size(), 1u) << "the GIF and nothing half written";
  const DecodedGif gif = DecodeGifFile(MoviesFolder() / "20240303140509.gif");
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.frames, 40);
}

TEST_F(MovieTest, WithoutGalleryPermissionNothingIsRecorded) {
  media.granted = false;
  OpenInFullScreen();
  gc->OnClickMovie();
  EXPECT_FALSE(gc->bMovie);
  EXPECT_EQ(media.requests, 1);
  EXPECT_EQ(InfoText(), English("info_failed_permission"));
}


// A pet placed on the character is dragged in full-screen mode, with and without a recording:
// while the GIF is recorded the backdrop takes every pointer.
TEST_F(MovieTest, TapsAndDragsAreIgnoredWhileRecording) {
  OpenScreen();
  gc->OnClickCategory(20);
  gc->OnClickMultiItems(0);
  ASSERT_FALSE(gc->L_Pet.empty());
  EnterFullScreen();
  for (bool recording : {false, true}) {
    SCOPED_TRACE(recording ? "recording" : "idle");
    if (recording) gc->OnClickMovie();
    GameObject& pet = *gc->L_Pet.back();
    const Vec2 from = pet.WorldPosition();
    const Vec2 to{from.x + 150, from.y - 120};
    backend.Press(from, 0);
    for (size_t k = 1; k <= 10; ++k)
      backend.MoveTo({from.x + (to.x - from.x) * k / 10.f, from.y + (to.y - from.y) * k / 10.f}, k);
    backend.Release(to, 11);
    Step(14);
    const Vec2 now = pet.WorldPosition();
    if (recording)
      EXPECT_NEAR(now.x, from.x, 0.5f);
    else
      EXPECT_GT(now.x, from.x + 100) << "the same drag moves the pet outside a recording";
    EXPECT_TRUE(gc->bFullScreen);
  }
  RunUntilSaved();
}


TEST_F(LargeScreenMovieTest, AScreenWiderThanTheCanvasIsRecordedAtTheCanvasWidthInItsShape) {
  OpenInFullScreen();
  gc->OnClickMovie();
  RunUntilSaved();
  ASSERT_FALSE(gc->bMovie);
  const DecodedGif gif = DecodeGifFile(MoviesFolder() / "20240303140509.gif");
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.width, 720);
  EXPECT_EQ(gif.height, 1280);
  EXPECT_EQ(gif.frames, 40);
}

}  // namespace
}  // namespace ld::testing
