// The intro: music on its first run, the caption and the main menu's load at the logo's end.
#include "shell/intro_controller.h"

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/singleton.h"

namespace ld {

void IntroController::OnFirstRun() {
  S_Singleton = Singleton::instance;
  if (S_Singleton) S_Singleton->PlayMusic();
  if (GO_LoadingText && GO_LoadingText->activeSelf()) GO_LoadingText->SetActive(false);
}

void IntroController::CallbackShowLoading() {
  if (bLoadingStarted) return;
  bLoadingStarted = true;
  StartRoutine("ShowLoading", ShowLoading());
}

Routine IntroController::ShowLoading() {
  if (GameObject* caption = GO_LoadingText.get()) {
    // Texts are set when they are drawn, in the language the global state has loaded by now.
    if (auto* text = caption->GetComponent<Text>()) text->SetText(Tr("loading_caption"));
    caption->SetActive(true);
  }
  std::shared_ptr<SceneLoad> load = Engine::Get().scenes().LoadSceneAsync("02.Main");
  // The menu replaces this scene as soon as its load completes; this routine ends with the scene.
  while (!load->done) co_await WaitFrame();
}

void IntroController::OnDestroy() {
  S_Singleton = nullptr;
  if (auto* engine = Engine::Current()) engine->resources().UnloadUnused();
}

}  // namespace ld
