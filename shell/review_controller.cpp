// The review window: its texts, and the store page opened after the window has closed.
#include "shell/review_controller.h"

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/grown_up_gate.h"
#include "shell/links.h"
#include "shell/singleton.h"

namespace ld {

std::string ThisGameStoreLink(int market) { return links::ThisGame(market); }

bool ReviewController::PopupFlag() const { return S_Singleton && S_Singleton->GetShowReviewPopup(); }
void ReviewController::SetPopupFlag(bool open) {
  if (S_Singleton) S_Singleton->SetShowReviewPopup(open);
}

void ReviewController::OnFirstRun() {
  S_Singleton = Singleton::instance;
  InitLanguage();
}

void ReviewController::InitLanguage() {
  if (Text* t = Txt_ReviewText.get()) t->SetText(Tr("review_text"));
  if (Text* t = Txt_ButtonReview.get()) t->SetText(Tr("review_button"));
}

void ReviewController::OnClickReview() {
  PlayClick();
  bReview = true;
  PlayCloseAnimationToShowOff();
}

void ReviewController::OnHide() {
  PopupWindow::OnHide();
  // Only the window's own hiding at the end of its close opens the page: when the whole menu is
  // torn down (the application quits during the close), no store opens behind the player's back.
  if (!bReview || gameObject().activeSelf()) return;
  bReview = false;
  Review();
}

void ReviewController::Review() {
  const int market = S_Singleton ? S_Singleton->GetMarket() : LD_MARKET;
  OpenLinkOut(ThisGameStoreLink(market));
}

}  // namespace ld
