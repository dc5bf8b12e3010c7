// The age window: the age shown, the arrows, the accept button and what accepting stores.
#include "ads/age_controller.h"

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "shell/singleton.h"

namespace ld {

std::string AgeController::AgeText(int age) {
  if (age >= kMaxAge) return std::to_string(kMaxAge) + "+";
  std::string digits = std::to_string(age < 0 ? 0 : age);
  return digits.size() < 2 ? "0" + digits : digits;
}

void AgeController::OnFirstRun() {
  S_Singleton = Singleton::instance;
  iLanguage = S_Singleton ? S_Singleton->GetLanguage() : 0;
  InitLanguage();
  if (Slider* s = Sli_Age.get()) {
    s->minValue = 0;
    s->maxValue = kMaxAge;
    s->wholeNumbers = true;
  }
  OnValueChangedAge();
}

void AgeController::InitLanguage() { WriteTexts({{&Txt_Title, "age_title"}, {&Txt_AgeEnter, "age_enter"}}, iLanguage); }

int AgeController::Value() const {
  const Slider* s = Sli_Age.get();
  return s ? static_cast<int>(s->value() + 0.5f) : 0;
}

void AgeController::SetValue(int age) {
  // The slider tells OnValueChangedAge, which shows the age and the button.
  if (Slider* s = Sli_Age.get()) s->SetValue(static_cast<float>(age));
}

void AgeController::SetButtonSprite(bool accept_possible) {
  if (Image* img = Img_Button.get(); img && SA_UI) img->sprite = SA_UI->GetSprite(accept_possible ? kAcceptOn : kAcceptOff);
}

void AgeController::OnValueChangedAge() {
  const int v = Value();
  if (Text* t = Txt_Age.get()) t->SetText(AgeText(v));
  SetButtonSprite(v != 0);
}

void AgeController::OnClickLeft() {
  PlayClick();
  const int v = Value();
  if (v > 0) {
    SetValue(v - 1);
  } else {
    SetButtonSprite(false);
  }
}

void AgeController::OnClickRight() {
  PlayClick();
  const int v = Value();
  if (v == 0) SetButtonSprite(true);
  if (v < kMaxAge) SetValue(v + 1);
}

void AgeController::OnClickAccept() {
  const int v = Value();
  if (v == 0 || bAccepted) return;
  bAccepted = true;
  PlayClick();
  if (S_Singleton) {
    S_Singleton->SetAge(std::to_string(v));
    S_Singleton->SetAgeCheckYear(FormatDateTime(Engine::Get().system().LocalTime(), "yyyy"));
  }
  // Scale only, no fade, on real time.
  PlayCloseAnimation(false, [h = HandleAs<AgeController>()] {
    if (h) h->CallbackShowOff();
  });
}

void AgeController::CallbackShowOff() {
  if (S_Singleton) S_Singleton->AdInit();
  (GO_Window ? *GO_Window : gameObject()).SetActive(false);
}

}  // namespace ld
