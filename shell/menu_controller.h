// The main menu "02.Main": title in the player's language, play, review, exit and privacy-policy
// buttons, and for the ONE store and App Store builds the other-games button and one promotion of
// another game in rotation. Its first run also starts the advertising and reads the Android API
// level; play leads to the loading screen on the way to the game.
#pragma once

#include <array>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace ld {

class Singleton;
class SoundsController;
class Text;

// The title artwork shown for a language index: 0 TitleE, 1 TitleJ, 2 TitleK, 3 TitleCN,
// 4 TitleTW, 5 TitleS, 6 TitleP, 7 TitleR, 8 TitleT, 9 TitleV (the order of GO_Title*).
int TitleOfLanguage(int language);

class MenuController : public Component {
 public:
  Singleton* S_Singleton = nullptr;
  Handle<SoundsController> SC_Sounds;
  // The review window and the age window; either may be absent from a build of the menu, and the
  // buttons that would open them then do nothing more than their click.
  Handle<GameObject> GO_WindowReview;
  Handle<GameObject> GO_WindowAge;
  // The desktop's privacy page (PrivacyController); without it the privacy button opens the web
  // page, after the grown-up check.
  Handle<GameObject> GO_WindowPrivacy;
  Handle<GameObject> GO_ButtonReview;
  Handle<GameObject> GO_ButtonExit;
  Handle<GameObject> GO_ButtonOtherGames;
  Handle<Text> Txt_Privacy;
  // Caption of the play button, and the line under the game's name on the title (the title art
  // serves every language of its group, so this line is written here).
  Handle<Text> Txt_Play;
  Handle<Text> Txt_Subtitle;
  Handle<GameObject> GO_TitleE, GO_TitleJ, GO_TitleK, GO_TitleCN, GO_TitleTW, GO_TitleS, GO_TitleP, GO_TitleR,
      GO_TitleT, GO_TitleV;
  Handle<GameObject> GO_KorvanAd1, GO_KorvanAd2, GO_KorvanAd3, GO_KorvanAd4, GO_KorvanAd5;
  int iKorvanAdsMax = 5;
  // Where the first run places the bottom buttons, relative to the bottom centre of the screen.
  Vec2 V_Position;
  // Set once a picture to wear has started the way to the game screen.
  bool bPlayStarted = false;

  // Start sound, then after half a second of game time the loading screen towards the game.
  void OnClickPlay();
  // Pauses the menu and opens the review window.
  void OnClickWindowReview();
  void OnClickOtherGames();
  // The promotion object `iFlag` (1..5): that game's store page.
  void OnClickAd(int iFlag);
  void OnClickPrivacy();
  // Also the back key, whenever the review window is not open.
  void OnClickExit();

  // The title objects in the order of TitleOfLanguage.
  std::array<GameObject*, 10> Titles() const;
  std::array<GameObject*, 5> Promotions() const;

 protected:
  void OnFirstRun() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  Routine CallLoading();
  void ShowTitle();
  void PlaceStoreButtons();
  void RotatePromotion();
  void StartAdvertising();
  void ReadAndroidSDK();
  void PlayClick();
};

}  // namespace ld
