// Sharing: full-screen mode without the picture and GIF buttons, the screenshot, the text, and
// the desktop's share folder opened in the file manager, named in a message, and the text on the
// clipboard.
#include "capture_fixture.h"
#include "capture/permission_check.h"
#include "capture/share_kit.h"
#include "game/game_controller.h"
#include "shell/singleton.h"

namespace ld::testing {
namespace {

// Follows a share from the command to the posted result. OnClickShare turns on bShare and
// bFullScreen, the screenshot is taken once the menu has moved away or after a short delay, and
// ShareKit, listening for it, leads to a PNG and a text file in the share folder, the folder being
// opened and the text going to the clipboard. bShare then clears while full-screen mode stays.
// Leaving full-screen mode earlier has to end the share and drop its listener. The fixed clock
// gives both files the same base name.
class ShareTest : public CaptureTest {
 protected:
  std::filesystem::path ShareFolder() const { return Home() / "Pictures" / "LumeoDiru" / "Share"; }
  // A file that cannot be opened gives an empty string, not an error, so a comparison with this
  // result proves something only if the text is also checked against a literal.
  std::string SharedText() const {
    std::ifstream in(ShareFolder() / "20240303140509.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ShareTest, ShareWithTheClothesMenuShownPostsTheScreenshotWhenTheMovementEnds) {
  OpenScreen();
  Singleton::instance->iMarket = 0;
  Singleton::instance->SetLanguage(0);
  gc->OnClickMenu();
  gc->OnClickShare();
  EXPECT_TRUE(gc->bShare);
  EXPECT_TRUE(gc->bFullScreen);
  EXPECT_FALSE(Shown(gc->GO_ButtonPicture)) << "sharing offers no picture or GIF buttons";
  EXPECT_FALSE(Shown(gc->GO_ButtonMovie));
  Run(0.2f);
  EXPECT_TRUE(backend.openedFolders.empty()) << "the group is still moving";
  // 0.5 s in all since the command, enough for the group to stop moving and the screenshot to be
  // handled.
  Run(0.3f);
  EXPECT_FALSE(gc->bShare);
  EXPECT_TRUE(Shown(gc->GO_ButtonFullScreenCancel));
  ASSERT_EQ(backend.openedFolders.size(), 1u);
  EXPECT_EQ(std::filesystem::path(backend.openedFolders[0]), ShareFolder());
  EXPECT_EQ(SharedText(), "#LumeoDiru\nhttps://lumeodiru.example/google-play/details?id=example.lumeodiru");
  EXPECT_EQ(backend.clipboardText, SharedText()) << "the text is ready to paste";
  EXPECT_TRUE(InfoShown());
  EXPECT_EQ(InfoTextAsRead(), English("info_share_saved") + "\n~/Pictures/LumeoDiru/Share");
  const DecodedPng shot = DecodePngFile(ShareFolder() / "20240303140509.png");
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.width, backend.screenWidth);
  // A listener left behind would also receive later screenshots that have nothing to do with a
  // share.
  EXPECT_EQ(gc->GetComponent<ShareKit>()->listenerCount(), 0u) << "unsubscribed once the screenshot arrived";
  EXPECT_TRUE(gc->bFullScreen) << "full-screen mode goes on after the share";
  gc->OnClickFullScreenCancel();
  EXPECT_FALSE(gc->bFullScreen);
}

TEST_F(ShareTest, ShareWithTheClothesMenuHiddenTakesTheScreenshotAfterATenthOfASecond) {
  OpenScreen();
  gc->OnClickToggleMenu();
  Run(1);
  // With the clothes menu hidden there is no movement to wait for, which selects the path with the
  // fixed delay.
  ASSERT_EQ(gc->iMenuClothes, 0);
  // Remembered because the backend's counter need not be zero at this point; the test looks at the
  // difference.
  const int captures = backend.screenCaptures;
  gc->OnClickShare();
  EXPECT_FALSE(Shown(gc->GO_ButtonFullScreenCancel));
  Run(0.05f);
  EXPECT_EQ(backend.screenCaptures, captures);
  EXPECT_FALSE(Shown(gc->GO_ButtonFullScreenCancel));
  // 0.05 + 0.1 = 0.15 s, just past the tenth of a second. The cancel button is back only once the
  // capture has been counted.
  Run(0.1f);
  EXPECT_EQ(backend.screenCaptures, captures + 1);
  EXPECT_TRUE(Shown(gc->GO_ButtonFullScreenCancel));
  EXPECT_FALSE(gc->bShare);
  EXPECT_EQ(backend.openedFolders.size(), 1u);
}

TEST_F(ShareTest, AnUnreadableScreenLeavesTheShareWaitingAndFullScreenCanBeLeft) {
  OpenScreen();
  // With the screen unreadable no screenshot arrives, so bShare is still set a second later;
  // leaving full-screen mode is what clears it.
  backend.screenCapture = false;
  gc->OnClickShare();
  Run(1);
  EXPECT_TRUE(gc->bShare);
  EXPECT_TRUE(backend.openedFolders.empty());
  gc->OnClickFullScreenCancel();
  EXPECT_FALSE(gc->bFullScreen);
  EXPECT_FALSE(gc->bShare);
}

TEST_F(ShareTest, AShareGivenUpAtAnyStepLeavesNoShareMode) {
  // Back (Escape) at each step of a share, then the side menu's Full Screen: an ordinary
  // full-screen mode with its picture and GIF buttons, and nothing is posted.
  struct Case {
    const char* step;
    bool menu_shown;     // the clothes menu is shown: the group moves on entry
    float back_after;    // seconds from the share command to the back key
    bool screen_readable;
  };
  const Case cases[] = {
      {"during the entry movement", true, 0.1f, true},
      {"at once, before the movement's first frame", true, 0, true},
      {"during the tenth of a second before the screenshot", false, 0.05f, true},
      {"at once, before the delay's first frame", false, 0, true},
      {"while the screenshot is still awaited", false, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    OpenScreen();
    if (!c.menu_shown) {
      gc->OnClickToggleMenu();
      Run(1);
      ASSERT_EQ(gc->iMenuClothes, 0);
    }
    backend.screenCapture = c.screen_readable;
    gc->OnClickShare();
    ASSERT_TRUE(gc->bShare);
    // Zero lets no time pass, so the back key comes right after the command.
    Run(c.back_after);
    backend.PressBack();
    Step();
    EXPECT_FALSE(gc->bFullScreen);
    EXPECT_FALSE(gc->bShare) << "leaving full-screen mode ends the share";
    EXPECT_EQ(gc->GetComponent<ShareKit>()->listenerCount(), 0u);
    // Time for a leftover delay or movement to finish: if the share had only been hidden,
    // full-screen mode or the post would turn up now.
    Run(1);
    EXPECT_FALSE(gc->bFullScreen);
    EXPECT_FALSE(Shown(gc->GO_ButtonFullScreenCancel)) << "the editing interface is back";
    EXPECT_TRUE(Shown(gc->GO_ButtonMenu));

    // Made readable again, so that a share still waiting could now complete and be caught by the
    // checks on posted folders and files.
    backend.screenCapture = true;
    gc->OnClickMenu();
    Run(0.5f);
    gc->OnClickFullScreen();
    // Sharing hides these two buttons, so seeing them shows that this full-screen mode is not a
    // share.
    EXPECT_TRUE(Shown(gc->GO_ButtonPicture));
    EXPECT_TRUE(Shown(gc->GO_ButtonMovie));
    Run(1);
    EXPECT_TRUE(gc->bFullScreen);
    EXPECT_TRUE(Shown(gc->GO_ButtonFullScreenCancel));
    EXPECT_TRUE(backend.openedFolders.empty()) << "no share was posted";
    EXPECT_TRUE(FilesIn(ShareFolder()).empty());
    // Leaves full-screen mode and lets the movement end before the next case opens the screen
    // again.
    gc->OnClickFullScreenCancel();
    Run(1);
  }
}

TEST_F(ShareTest, ThePluginsShareCallbackStartsTheSameFlow) {
  OpenScreen();
  auto* bridge = dynamic_cast<PermissionCheck*>(gc->PC_Android.get());
  ASSERT_NE(bridge, nullptr);
  // The argument is arbitrary; the test checks that the flow starts and posts once, not what text
  // it posts.
  bridge->CallbackShare("any text");
  EXPECT_TRUE(gc->bShare);
  EXPECT_TRUE(gc->bFullScreen);
  EXPECT_FALSE(Shown(gc->GO_ButtonPicture));
  Run(0.5f);
  EXPECT_EQ(backend.openedFolders.size(), 1u);
}

TEST(ShareText, HashtagAndLinkByLanguageAndStore) {
  struct Case {
    int language, market;
    const char* link;
  };
  // Market 0 gives the same link for languages 0 and 2. Markets 1 and 2 share the app-store link,
  // where language 1 adds /jp, language 2 adds /kr, and 0 and 5 add nothing.
  const Case cases[] = {
      {0, 0, "https://lumeodiru.example/google-play/details?id=example.lumeodiru"},
      {2, 0, "https://lumeodiru.example/google-play/details?id=example.lumeodiru"},
      {0, 1, "https://lumeodiru.example/app-store/app/id1700000000"},
      {5, 2, "https://lumeodiru.example/app-store/app/id1700000000"},
      {2, 2, "https://lumeodiru.example/app-store/kr/app/id1700000000"},
      {1, 1, "https://lumeodiru.example/app-store/jp/app/id1700000000"},
  };
  for (const Case& c : cases) {
    const std::string text = capture::ShareText(c.language, c.market);
    const size_t nl = text.find('\n');
    // Must stop here when there is no newline: npos + 1 wraps to 0, and the whole text would be
    // compared as the link.
    ASSERT_NE(nl, std::string::npos) << text;
    EXPECT_EQ(text.substr(nl + 1), c.link) << c.language << "/" << c.market;
    EXPECT_EQ(text[0], '#');
  }
}

}  // namespace
}  // namespace ld::testing
