// The bridge to the Android plugin class "PermissionCheck", which stores pictures and GIF files
// on Android 10 and newer and can start a picture, a GIF or a share. The game makes its calls
// through an AndroidBridge; builds without Android have none, and every call does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/object.h"

namespace ld {

class GameController;
class Singleton;

// One argument of a call into an Android object.
struct AndroidArg {
  enum class Kind { String, Int, Bytes } kind = Kind::String;
  std::string text;
  int number = 0;
  std::vector<uint8_t> bytes;
};

// The plugin instance, reached by method name.
class AndroidObject {
 public:
  virtual ~AndroidObject() = default;
  virtual void Call(const std::string& method, const std::vector<AndroidArg>& args) = 0;
};

// The Android class bridge: calls the class's static method `method` without arguments and returns
// the object it gives back (nullptr when the class or method is missing).
class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  virtual std::unique_ptr<AndroidObject> CallStaticObject(const std::string& class_name, const std::string& method) = 0;
  // Sends a broadcast intent with `action` and the data URI `uri` from the current activity;
  // false when it could not be sent.
  virtual bool SendBroadcast(const std::string& action, const std::string& uri) = 0;
};

// The bridge of this build: none on the desktop. Tests may set one.
AndroidBridge* CurrentAndroidBridge();
void SetAndroidBridge(AndroidBridge* bridge);

class PermissionCheck : public Component {
 public:
  Handle<GameController> GC_Controller;

  // --- Calls into the plugin (nothing happens without a plugin instance) ---
  // false when there is no plugin instance to hand the file to.
  bool SaveImageAndroid(const std::string& sFileName, const std::vector<uint8_t>& bytes);
  void CheckPermission(int iFlag);
  void SendShare(const std::string& sImagePath, const std::string& sText);
  void CheckAndroidSDK();

  // --- Calls from the plugin; the argument is not read ---
  void CallbackPicture(const std::string& sFlag);
  void CallbackMoive(const std::string& sFlag);
  void CallbackShare(const std::string& sFlag);

  bool connected() const { return static_cast<bool>(AndroidCall); }

 protected:
  void OnFirstRun() override;
  void OnDestroy() override;

 private:
  // false when there is no plugin instance.
  bool Forward(const std::string& method, std::vector<AndroidArg> args);
  Singleton* S_Singleton = nullptr;
  std::unique_ptr<AndroidObject> AndroidCall;
};

}  // namespace ld
