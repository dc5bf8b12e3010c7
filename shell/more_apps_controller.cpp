// The more-games window: the five other games, their store pages and the list's inertia.
#include "shell/more_apps_controller.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/grown_up_gate.h"
#include "shell/links.h"
#include "shell/singleton.h"

namespace ld {

bool MoreAppsController::PopupFlag() const { return S_Singleton && S_Singleton->GetShowMoreAppsPopup(); }
void MoreAppsController::SetPopupFlag(bool open) {
  if (S_Singleton) S_Singleton->SetShowMoreAppsPopup(open);
}

bool MoreAppsController::BackKeyAllowed() const { return !GrownUpGate::IsOpen(); }

Handle<Text>* MoreAppsController::TitleOf(int game) {
  Handle<Text>* titles[kOtherGameCount] = {&Txt_Title1, &Txt_Title2, &Txt_Title3, &Txt_Title4, &Txt_Title5};
  return game >= 1 && game <= kOtherGameCount ? titles[game - 1] : nullptr;
}

Handle<Text>* MoreAppsController::ButtonCaptionOf(int game) {
  Handle<Text>* captions[kOtherGameCount] = {&Txt_Button1, &Txt_Button2, &Txt_Button3, &Txt_Button4, &Txt_Button5};
  return game >= 1 && game <= kOtherGameCount ? captions[game - 1] : nullptr;
}

void MoreAppsController::OnShow() {
  ChangeTitle();
  PopupWindow::OnShow();
  // Until the window has finished opening, a flick must not send the list coasting under a
  // window that is still growing.
  if (ScrollView* sv = SR_Contents.get()) {
    sv->inertia = false;
    sv->StopMovement();
  }
}

void MoreAppsController::CallbackOpenWindow() {
  if (ScrollView* sv = SR_Contents.get()) sv->inertia = true;
}

void MoreAppsController::ChangeTitle() {
  const std::string play = Tr("button_play_now");
  for (int game = 1; game <= kOtherGameCount; ++game) {
    if (Text* t = TitleOf(game)->get()) t->SetText(Tr("more_games_game_" + std::to_string(game)));
    if (Text* t = ButtonCaptionOf(game)->get()) t->SetText(play);
  }
  if (Text* t = Txt_WindowTitle.get()) t->SetText(Tr("menu_more_games"));
}

void MoreAppsController::OnClickAd(int iFlag) {
  PlayClick();
  // The store kind is a constant of the build; without the global state, the build's own.
  const int market = S_Singleton ? S_Singleton->GetMarket() : LD_MARKET;
  OpenLinkOut(links::GamePage(market, iFlag));
}

}  // namespace ld
