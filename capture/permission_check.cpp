// The Android plugin bridge.
#include "capture/permission_check.h"

#include "game/game_controller.h"
#include "shell/singleton.h"

namespace ld {
namespace {
AndroidBridge* g_bridge = nullptr;
constexpr int kAppStore = 2;
}  // namespace

AndroidBridge* CurrentAndroidBridge() { return g_bridge; }
void SetAndroidBridge(AndroidBridge* bridge) { g_bridge = bridge; }

void PermissionCheck::OnFirstRun() {
  S_Singleton = Singleton::instance;
  if (S_Singleton && S_Singleton->GetMarket() == kAppStore) return;
  if (AndroidBridge* bridge = CurrentAndroidBridge()) AndroidCall = bridge->CallStaticObject("PermissionCheck", "instance");
}

void PermissionCheck::OnDestroy() {
  S_Singleton = nullptr;
  GC_Controller.reset();
  AndroidCall.reset();
}

bool PermissionCheck::Forward(const std::string& method, std::vector<AndroidArg> args) {
  if (!AndroidCall) return false;
  AndroidCall->Call(method, args);
  return true;
}

bool PermissionCheck::SaveImageAndroid(const std::string& sFileName, const std::vector<uint8_t>& bytes) {
  AndroidArg name{AndroidArg::Kind::String, sFileName, 0, {}};
  AndroidArg content{AndroidArg::Kind::Bytes, {}, 0, bytes};
  return Forward("SaveImageAndroid", {std::move(name), std::move(content)});
}

void PermissionCheck::CheckPermission(int iFlag) {
  Forward("CheckWriteExternalStorage", {AndroidArg{AndroidArg::Kind::Int, {}, iFlag, {}}});
}

void PermissionCheck::SendShare(const std::string& sImagePath, const std::string& sText) {
  Forward("SendShare",
          {AndroidArg{AndroidArg::Kind::String, sImagePath, 0, {}}, AndroidArg{AndroidArg::Kind::String, sText, 0, {}}});
}

void PermissionCheck::CheckAndroidSDK() { Forward("CheckAndroidSDK", {}); }

void PermissionCheck::CallbackPicture(const std::string&) {
  if (GC_Controller) GC_Controller->ProcessPicture();
}
void PermissionCheck::CallbackMoive(const std::string&) {
  if (GC_Controller) GC_Controller->ProcessMovie();
}
void PermissionCheck::CallbackShare(const std::string&) {
  if (GC_Controller) GC_Controller->ProcessShare();
}

}  // namespace ld
