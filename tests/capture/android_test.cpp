// The Android way of pictures and GIFs through the plugin bridge: API level 29 and newer hand
// the file to the plugin; 28 and older write into shared storage and announce the picture.
#include <memory>

#include "capture/permission_check.h"
#include "capture_fixture.h"
#include "game/game_controller.h"
#include "shell/singleton.h"

namespace ld::testing {
namespace {

struct PluginCall {
  std::string method;
  std::vector<AndroidArg> args;
};

class FakeBridge : public AndroidBridge {
 public:
  class Plugin : public AndroidObject {
   public:
    explicit Plugin(std::vector<PluginCall>& calls) : calls_(calls) {}
    void Call(const std::string& method, const std::vector<AndroidArg>& args) override { calls_.push_back({method, args}); }

   private:
    std::vector<PluginCall>& calls_;
  };
  std::unique_ptr<AndroidObject> CallStaticObject(const std::string& class_name, const std::string& method) override {
    statics.push_back(class_name + "." + method);
    if (!plugin_present) return nullptr;
    return std::make_unique<Plugin>(calls);
  }
  bool plugin_present = true;
  bool SendBroadcast(const std::string& action, const std::string& uri) override {
    broadcasts.push_back(action + " " + uri);
    return true;
  }
  std::vector<std::string> statics, broadcasts;
  std::vector<PluginCall> calls;
};

class AndroidTest : public CaptureTest {
 protected:
  AndroidTest() : data_env_("LD_PERSISTENT_DATA_PATH", DataPath().c_str()) {
    SetAndroidBridge(&bridge);
    backend.platformKind = Platform::Android;
  }
  ~AndroidTest() override { SetAndroidBridge(nullptr); }
  std::string DataPath() const { return (dir.path() / "sd" / "Android" / "data" / "example.lumeodiru" / "files").string(); }
  void OpenOnApi(int level) {
    OpenScreen();
    Singleton::instance->SetAndroidSDK(level);
    EnterFullScreen();
  }
  FakeBridge bridge;

 private:
  ScopedEnv data_env_;
};

TEST_F(AndroidTest, FromApiLevel29APictureGoesToThePlugin) {
  OpenOnApi(29);
  EXPECT_EQ(bridge.statics, std::vector<std::string>{"PermissionCheck.instance"});
  gc->OnClickPicture();
  Run(1.5f);
  ASSERT_EQ(bridge.calls.size(), 1u);
  const PluginCall& c = bridge.calls[0];
  EXPECT_EQ(c.method, "SaveImageAndroid");
  ASSERT_EQ(c.args.size(), 2u);
  EXPECT_EQ(c.args[0].text, "20240303140509.png");
  ASSERT_GT(c.args[1].bytes.size(), 8u);
  EXPECT_EQ(c.args[1].bytes[1], 'P') << "PNG bytes";
  EXPECT_TRUE(bridge.broadcasts.empty());
  EXPECT_EQ(InfoText(), English("info_complete_picture_pictures_folder"));
}

TEST_F(AndroidTest, UpToApiLevel28APictureIsWrittenIntoSharedStorageAndAnnounced) {
  OpenOnApi(28);
  gc->OnClickPicture();
  Run(1.5f);
  const auto file = dir.path() / "sd" / "LumeoDiru" / "Pictures" / "20240303140509.png";
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(bridge.calls.empty());
  ASSERT_EQ(bridge.broadcasts.size(), 1u);
  EXPECT_EQ(bridge.broadcasts[0], "android.intent.action.MEDIA_SCANNER_SCAN_FILE file://" + file.string());
}

TEST_F(AndroidTest, GifsFollowTheSameSplit) {
  backend.screenWidth = 90;
  backend.screenHeight = 160;
  struct Case {
    int api;
    bool through_plugin;
  };
  for (const Case& c : {Case{29, true}, Case{28, false}}) {
    SCOPED_TRACE(c.api);
    bridge.calls.clear();
    OpenOnApi(c.api);
    gc->OnClickMovie();
    RunUntilSaved();
    ASSERT_FALSE(gc->bMovie);
    const auto file = dir.path() / "sd" / "LumeoDiru" / "Movies" / "20240303140509.gif";
    if (c.through_plugin) {
      ASSERT_EQ(bridge.calls.size(), 1u);
      EXPECT_EQ(bridge.calls[0].args[0].text, "20240303140509.gif");
      EXPECT_FALSE(std::filesystem::exists(file));
    } else {
      EXPECT_TRUE(bridge.calls.empty());
      EXPECT_TRUE(std::filesystem::exists(file));
    }
    EXPECT_EQ(InfoText(), English(c.through_plugin ? "info_complete_movie_pictures_folder" : "info_complete_movie_game_folder"));
    ic->OnClickClose();
    Run(1);
  }
}

TEST_F(AndroidTest, WithoutThePluginInstanceNothingIsReportedSaved) {
  // The bridge is there but the plugin class gives no instance: nothing can be handed over, and
  // the player hears so through the same messages as any failed write.
  bridge.plugin_present = false;
  backend.screenWidth = 90;
  backend.screenHeight = 160;
  OpenOnApi(29);
  auto* pc = dynamic_cast<PermissionCheck*>(gc->PC_Android.get());
  ASSERT_NE(pc, nullptr);
  EXPECT_FALSE(pc->connected());
  gc->OnClickPicture();
  Run(1.5f);
  EXPECT_FALSE(gc->bPicture);
  EXPECT_TRUE(Shown(gc->GO_ButtonPicture));
  EXPECT_EQ(InfoText(), English("info_failed_permission"));
  ic->OnClickClose();
  Run(1);
  gc->OnClickMovie();
  RunUntilSaved();
  ASSERT_FALSE(gc->bMovie);
  EXPECT_EQ(InfoText(), English("info_fail_movie"));
  EXPECT_TRUE(bridge.calls.empty());
}

TEST_F(AndroidTest, TheAppStoreBuildMakesNoPluginCalls) {
  Singleton* s = nullptr;
  OpenScreen();
  s = Singleton::instance;
  ASSERT_NE(s, nullptr);
  s->iMarket = 2;
  bridge.statics.clear();
  OpenScreen();  // a new game screen starts its bridge with the App Store build
  EXPECT_TRUE(bridge.statics.empty());
  auto* pc = dynamic_cast<PermissionCheck*>(gc->PC_Android.get());
  ASSERT_NE(pc, nullptr);
  EXPECT_FALSE(pc->connected());
  pc->SaveImageAndroid("x.png", {1, 2, 3});
  EXPECT_TRUE(bridge.calls.empty());
}

}  // namespace
}  // namespace ld::testing
