// The grown-up check and the one path that opens links.
#include "shell/grown_up_gate.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {


constexpr float kShakeStep = 0.04f;
constexpr float kShakeDistance = 14;

}  // namespace

GrownUpGate* GrownUpGate::Active() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  Scene& scene = engine->scenes().active();
  for (size_t i = 0; i < scene.rootCount(); ++i) {
    GameObject* root = scene.root(i);
    GameObject* o = root->name() == kObjectName ? root : root->FindDescendant(kObjectName);
    if (o) return o->GetComponent<GrownUpGate>();
  }
  return nullptr;
}

bool GrownUpGate::IsOpen() {
  GrownUpGate* g = Active();
  return g && g->open_;
}

void GrownUpGate::OnDestroy() { pending_ = nullptr; }

void GrownUpGate::Ask(std::function<void()> on_passed) {
  if (open_) {
    // Asked again while shown (a second tap behind the backdrop cannot happen, a second caller
    // can): the newer link waits instead.
    pending_ = std::move(on_passed);
    return;
  }
  pending_ = std::move(on_passed);
  passed_ = false;
  iWrong = 0;
  NewQuestion();
  TakeGlobalState();
  const int language = S_Singleton ? S_Singleton->GetLanguage() : kEnglish;
  WriteTexts({{&Txt_Title, "gate_title"}, {&Txt_Prompt, "gate_prompt"}}, language);
  auto& time = Engine::Get().time();
  timeScaleBefore_ = time.timeScale;
  // The tap that led here has clicked already.
  OpenWindow(gameObject(), nullptr, true, [this] { open_ = true; });
}

void GrownUpGate::NewQuestion() {
  std::uniform_int_distribution<int> factor(kMinFactor, kMaxFactor);
  const int a = iFactorA, b = iFactorB;
  do {
    iFactorA = factor(rng_);
    iFactorB = factor(rng_);
  } while (iFactorA == a && iFactorB == b);
  sAnswer.clear();
  if (Text* t = Txt_Question.get()) t->SetText(std::to_string(iFactorA) + " \u00D7 " + std::to_string(iFactorB) + " = ?");
  ShowAnswer();
}

void GrownUpGate::ShowAnswer() {
  if (Text* t = Txt_Answer.get()) t->SetText(sAnswer);
}

void GrownUpGate::OnClickDigit(int digit) {
  if (!open_ || closing() || digit < 0 || digit > 9) return;
  PlayClick();
  if (sAnswer.size() >= kMaxDigits || (sAnswer.empty() && digit == 0)) return;
  sAnswer += static_cast<char>('0' + digit);
  ShowAnswer();
}

void GrownUpGate::OnClickErase() {
  if (!open_ || closing()) return;
  PlayClick();
  if (!sAnswer.empty()) sAnswer.pop_back();
  ShowAnswer();
}

void GrownUpGate::OnClickEnter() {
  if (!open_ || closing() || sAnswer.empty()) return;
  if (std::stoi(sAnswer) == iFactorA * iFactorB) {
    PlayClick();
    passed_ = true;
    PlayCloseAnimationToShowOff();
    return;
  }
  if (SC_Sounds) SC_Sounds->PlayWarning();
  if (++iWrong >= kMaxWrong) {
    Close();
    return;
  }
  NewQuestion();
  StartRoutine("Shake", Shake());
}

Routine GrownUpGate::Shake() {
  GameObject& w = gameObject();
  const Vec3 home = w.localPosition();
  for (float dx : {kShakeDistance, -kShakeDistance, kShakeDistance * 0.6f, -kShakeDistance * 0.6f, 0.f}) {
    w.SetLocalPosition({home.x + dx, home.y, home.z});
    co_await WaitSecondsUnscaled(kShakeStep);
  }
}

void GrownUpGate::OnClickClose() {
  PlayClick();
  Close();
}

void GrownUpGate::Close() {
  passed_ = false;
  pending_ = nullptr;
  PlayCloseAnimationToShowOff();
}

void GrownUpGate::CallbackShowOff() {
  // The window under the check (when there is one) is still open and keeps the game paused.
  Engine::Get().time().timeScale = timeScaleBefore_;
  open_ = false;
  gameObject().SetActive(false);
}

void GrownUpGate::OnHide() {
  PopupWindow::OnHide();
  std::function<void()> action = passed_ ? std::move(pending_) : nullptr;
  pending_ = nullptr;
  passed_ = false;
  // Only the window's own hiding at the end of its close lets the link go, never the teardown of
  // the whole screen.
  if (action && !gameObject().activeSelf()) action();
}

void OpenLinkOut(const std::string& url) {
  if (url.empty()) return;
  GrownUpGate* gate = GrownUpGate::Active();
  if (!gate) {
    log::Warn("links", "not opening '" + url + "': this screen has no grown-up check");
    return;
  }
  gate->Ask([url] {
    if (Engine* e = Engine::Current()) e->system().OpenUrl(url);
  });
}

}  // namespace ld
