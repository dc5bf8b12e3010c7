// The desktop's privacy page.
#include "shell/privacy_controller.h"

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/grown_up_gate.h"
#include "shell/links.h"
#include "shell/singleton.h"

namespace ld {
namespace {

// Replaces every "{n}" of `text` with `values[n]`.
std::string Fill(std::string text, std::initializer_list<std::string> values) {
  int n = 0;
  for (const std::string& v : values) {
    const std::string key = "{" + std::to_string(n++) + "}";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + v.size()))
      text.replace(at, key.size(), v);
  }
  return text;
}

}  // namespace

bool PrivacyController::IsOpen() {
  Engine* engine = Engine::Current();
  if (!engine) return false;
  Scene& scene = engine->scenes().active();
  for (size_t i = 0; i < scene.rootCount(); ++i)
    if (GameObject* o = scene.root(i)->FindDescendant("WindowPrivacy"))
      if (auto* p = o->GetComponent<PrivacyController>()) return p->open_;
  return false;
}

bool PrivacyController::BackKeyAllowed() const { return !GrownUpGate::IsOpen(); }

void PrivacyController::Show() {
  TakeGlobalState();
  const int language = S_Singleton ? S_Singleton->GetLanguage() : kEnglish;
  WriteTexts({{&Txt_Title, "main_privacy_policy"}, {&Txt_Text, "privacy_desktop_text"}, {&Txt_ButtonWeb, "privacy_web_button"}},
             language);
  if (Text* t = Txt_Text.get()) t->SetText(Fill(t->text(), {sDataFolder, sPicturesFolder}));
  OpenWindow(gameObject(), nullptr, true, [this] { open_ = true; });
}

void PrivacyController::OnClickWeb() {
  PlayClick();
  OpenLinkOut(links::PrivacyPolicy());
}

}  // namespace ld
