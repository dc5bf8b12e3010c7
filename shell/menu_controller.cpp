// The main menu: first run (title, store buttons, promotion rotation, advertising, Android API
// level), the buttons, the back key and the play delay.
#include "shell/menu_controller.h"

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "shell/grown_up_gate.h"
#include "shell/links.h"
#include "shell/privacy_controller.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

constexpr float kPlayDelaySeconds = 0.5f;
// The Android API level of the device (android.os.Build$VERSION.SDK_INT). The desktop engine has
// no Java bridge, so this hook answers 0 until an Android backend provides one.
int AndroidApiLevel() { return 0; }

}  // namespace

int TitleOfLanguage(int language) {
  switch (language) {
    case 1: return 1;   // Japanese
    case 2: return 2;   // Korean
    case 3: return 3;   // Simplified Chinese
    case 4: return 4;   // Traditional Chinese
    case 7: return 5;   // Spanish
    case 8: return 6;   // Portuguese
    case 9: return 7;   // Russian
    case 10: return 8;  // Thai
    case 11: return 9;  // Vietnamese
    default: return 0;  // English, French, German, Italian, Indonesian and any other index
  }
}

std::array<GameObject*, 10> MenuController::Titles() const {
  return {GO_TitleE.get(),  GO_TitleJ.get(), GO_TitleK.get(), GO_TitleCN.get(), GO_TitleTW.get(),
          GO_TitleS.get(), GO_TitleP.get(), GO_TitleR.get(), GO_TitleT.get(),  GO_TitleV.get()};
}

std::array<GameObject*, 5> MenuController::Promotions() const {
  return {GO_KorvanAd1.get(), GO_KorvanAd2.get(), GO_KorvanAd3.get(), GO_KorvanAd4.get(), GO_KorvanAd5.get()};
}

void MenuController::OnFirstRun() {
  // 1. Music carrying on from the intro is not restarted.
  S_Singleton = Singleton::instance;
  if (S_Singleton && !S_Singleton->IsPlayMusic()) S_Singleton->PlayMusic();
  // 2. Windows start closed.
  if (GO_WindowReview) GO_WindowReview->SetActive(false);
  if (GO_WindowAge) GO_WindowAge->SetActive(false);
  if (GO_WindowPrivacy) GO_WindowPrivacy->SetActive(false);
  // 3. Title of the current language.
  ShowTitle();
  // 4, 5. Store buttons and promotions (not on Google Play).
  V_Position = {0, 230};
  if (S_Singleton && S_Singleton->GetMarket() != 0) {
    PlaceStoreButtons();
    RotatePromotion();
  }
  // 6. Advertising.
  StartAdvertising();
  // 7. Captions of the current language.
  if (Txt_Privacy) Txt_Privacy->SetText(Tr("main_privacy_policy"));
  if (Txt_Play) Txt_Play->SetText(Tr("main_play"));
  if (Txt_Subtitle) Txt_Subtitle->SetText(Tr("main_subtitle"));
  // 8. Android API level.
  ReadAndroidSDK();
}

void MenuController::ShowTitle() {
  const int shown = TitleOfLanguage(S_Singleton ? S_Singleton->GetLanguage() : 0);
  auto titles = Titles();
  for (size_t i = 0; i < titles.size(); ++i)
    if (titles[i]) titles[i]->SetActive(static_cast<int>(i) == shown);
}

void MenuController::PlaceStoreButtons() {
  // The bottom buttons' parent sits at the bottom centre of the screen: these are anchored positions.
  if (GO_ButtonExit) GO_ButtonExit->SetLocalPosition(V_Position.x - 230, V_Position.y);
  if (GO_ButtonReview) GO_ButtonReview->SetLocalPosition(V_Position.x, V_Position.y);
  if (GO_ButtonOtherGames) GO_ButtonOtherGames->SetActive(true);
}

void MenuController::RotatePromotion() {
  // The counter runs 0, 1, ..., iKorvanAdsMax, 0, ... over menu starts; 0 shows no promotion.
  const int a = S_Singleton->GetKorvanAds();
  auto promotions = Promotions();
  if (a >= 1 && a <= static_cast<int>(promotions.size()) && promotions[static_cast<size_t>(a - 1)])
    promotions[static_cast<size_t>(a - 1)]->SetActive(true);
  S_Singleton->SetKorvanAds(a + 1 > iKorvanAdsMax ? 0 : a + 1);
}

void MenuController::StartAdvertising() {
  if (!S_Singleton) return;
  if (!S_Singleton->GetADInit()) {
    // The first menu of the run asks for the age until one was given, then starts the ads.
    if (S_Singleton->GetAge() == "00") {
      if (GO_WindowAge) GO_WindowAge->SetActive(true);
    } else {
      S_Singleton->AdInit();
    }
    S_Singleton->SetADInit(true);
  } else if (S_Singleton->GetShowAdFull() == 1) {
    S_Singleton->ShowInterstitialAD();
  }
}

void MenuController::ReadAndroidSDK() {
  if (!S_Singleton || Engine::Get().system().platform() != Platform::Android) return;
  S_Singleton->SetAndroidSDK(AndroidApiLevel());
}

void MenuController::OnFrame() {
  // The review window, the privacy page and the grown-up check take the back key while they are open.
  const bool review_open = S_Singleton && S_Singleton->GetShowReviewPopup();
  if (!review_open && !GrownUpGate::IsOpen() && !PrivacyController::IsOpen() && Engine::Get().input().backDown) OnClickExit();
  // A picture to wear takes the child on to the game screen, once the age question and any other
  // window of the menu is answered.
  const bool window_open = review_open || GrownUpGate::IsOpen() || PrivacyController::IsOpen() ||
                           (GO_WindowAge && GO_WindowAge->activeSelf()) ||
                           (S_Singleton && (S_Singleton->GetShowSettingPopup() || S_Singleton->GetShowMoreAppsPopup()));
  if (S_Singleton && !S_Singleton->GetPendingPicture().empty() && !window_open && !bPlayStarted) {
    bPlayStarted = true;
    OnClickPlay();
  }
}

void MenuController::PlayClick() {
  if (SC_Sounds) SC_Sounds->PlayClick();
}

void MenuController::OnClickPlay() {
  if (SC_Sounds) SC_Sounds->PlayGame();
  StartRoutine("CallLoading", CallLoading());
}

Routine MenuController::CallLoading() {
  co_await WaitSeconds(kPlayDelaySeconds);
  if (S_Singleton) S_Singleton->SetLoadState(0);
  Engine::Get().scenes().LoadScene("03.Loading");
}

void MenuController::OnClickWindowReview() {
  // Without a review window the menu must not pause: nothing would ever resume it.
  if (!GO_WindowReview) {
    PlayClick();
    return;
  }
  Engine::Get().time().timeScale = 0;
  PlayClick();
  if (S_Singleton) S_Singleton->SetShowReviewPopup(true);
  GO_WindowReview->SetActive(true);
}

void MenuController::OnClickOtherGames() {
  PlayClick();
  OpenLinkOut(links::OtherGames(S_Singleton ? S_Singleton->GetMarket() : 0));
}

void MenuController::OnClickAd(int iFlag) {
  PlayClick();
  OpenLinkOut(links::GamePage(S_Singleton ? S_Singleton->GetMarket() : 0, iFlag));
}

void MenuController::OnClickPrivacy() {
  PlayClick();
  if (auto* page = GO_WindowPrivacy ? GO_WindowPrivacy->GetComponent<PrivacyController>() : nullptr) {
    page->Show();
    return;
  }
  OpenLinkOut(links::PrivacyPolicy());
}

void MenuController::OnClickExit() {
  PlayClick();
  Engine::Get().system().Quit();
}

void MenuController::OnDestroy() {
  S_Singleton = nullptr;
  if (auto* engine = Engine::Current()) engine->resources().UnloadUnused();
}

}  // namespace ld
