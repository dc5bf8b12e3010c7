// Popup windows: open, close animation, back key.
#include "shell/popup_window.h"

#include "engine/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {

void PopupWindow::OnCreate() {
  if (!GO_Window) GO_Window = gameObject().handle();
  TakeGlobalState();
}

void PopupWindow::TakeGlobalState() {
  if (!S_Singleton) S_Singleton = Singleton::instance;
}

void PopupWindow::OnShow() {
  closing_ = false;
  if (GO_Panel) GO_Panel->SetActive(true);
}

void PopupWindow::OnHide() {
  if (GO_Panel) GO_Panel->SetActive(false);
}

void PopupWindow::OnFrame() {
  if (PopupFlag() && BackKeyAllowed() && Engine::Get().input().backDown) OnClickClose();
}

void PopupWindow::PlayClick() {
  if (SC_Sounds) SC_Sounds->PlayClick();
}

void PopupWindow::OnClickClose() {
  PlayClick();
  PlayCloseAnimationToShowOff();
}

void PopupWindow::PlayCloseAnimationToShowOff() {
  PlayCloseAnimation(true, [h = HandleAs<PopupWindow>()] {
    if (h) h->CallbackShowOff();
  });
}

void PopupWindow::PlayCloseAnimation(bool fade, std::function<void()> done) {
  closing_ = true;
  GameObject& w = GO_Window ? *GO_Window : gameObject();
  auto& scale = tween::ScaleTo(w, {0, 0, 0}, kWindowCloseSeconds).SetEase(Ease::InBack).SetUnscaled();
  Image* img = w.GetComponent<Image>();
  if (fade && img) {
    tween::FadeImage(*img, 0, kWindowCloseSeconds).SetEase(Ease::Linear).SetUnscaled().OnComplete(std::move(done));
  } else {
    scale.OnComplete(std::move(done));
  }
}

void PopupWindow::CancelClose() {
  if (!closing_) return;
  closing_ = false;
  GameObject& w = GO_Window ? *GO_Window : gameObject();
  if (auto* open = w.GetComponent<PopupOpenAnimation>()) {
    open->Play();
    return;
  }
  Engine::Get().tweens().KillAll(w);
  w.SetLocalScale({1, 1, 1});
  if (auto* img = w.GetComponent<Image>()) img->color.a = 1;
}

void PopupWindow::CallbackShowOff() {
  closing_ = false;
  if (!OverAnotherWindow()) Engine::Get().time().timeScale = 1;
  SetPopupFlag(false);
  (GO_Window ? *GO_Window : gameObject()).SetActive(false);
  if (!OverAnotherWindow()) ShowBannerOfGameScreen();
}

int PopupWindow::TextLanguageOf(int language) { return language >= 0 && language < kLanguageCount ? language : kEnglish; }

void PopupWindow::WriteTexts(std::initializer_list<LocalizedLabel> labels, int language) {
  const TextTable& texts = GameTexts();
  for (const LocalizedLabel& l : labels) {
    if (Text* t = l.label->get()) {
      t->language = TextLanguageOf(language);
      t->SetText(texts.Get(l.id, language));
    }
  }
}

void PopupWindow::ShowBannerOfGameScreen() {
  if (auto* host = dynamic_cast<BannerHost*>(GC_Controller.get())) host->ShowBanner();
}

void OpenWindow(GameObject& window, SoundsController* sounds, bool pause, const std::function<void()>& set_flag) {
  if (pause) Engine::Get().time().timeScale = 0;
  if (sounds) sounds->PlayClick();
  if (set_flag) set_flag();
  window.SetActive(true);
}

void PopupOpenAnimation::OnShow() { Play(); }

void PopupOpenAnimation::Play() {
  GameObject& w = gameObject();
  Engine::Get().tweens().KillAll(w);
  w.SetLocalScale({0.85f, 0.85f, 1});
  tween::ScaleTo(w, {1, 1, 1}, seconds).SetEase(Ease::OutBack).SetUnscaled().OnComplete([h = HandleAs<PopupOpenAnimation>()] {
    if (h && h->onOpened) h->onOpened();
  });
  if (auto* img = w.GetComponent<Image>()) {
    img->color.a = 0;
    tween::FadeImage(*img, 1, seconds * 0.6f).SetEase(Ease::Linear).SetUnscaled();
  }
}

}  // namespace ld
