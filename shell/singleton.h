// The global state of the game: stored settings, language, music, popup flags and the scene-flow
// value. One instance lives on an object of the first scene and survives every scene change; a
// later duplicate destroys its whole object when it is created.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ads/ad_provider.h"
#include "ads/ad_types.h"
#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace ld {

class Scene;

// Store kind of this build: 0 Google Play, 1 ONE store, 2 Apple App Store.
#ifndef LD_MARKET
#define LD_MARKET 0
#endif

class Singleton : public Component {
 public:
  // The single live global state; nullptr until the first one is created.
  static Singleton* instance;

  // Stored keys.
  static constexpr const char* kKorvanAds = "KorvanAds";
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kSoundVolume = "SoundVolume";
  static constexpr const char* kLanguage = "Language";
  static constexpr const char* kCurrentData = "CurrentData";
  static constexpr const char* kAgeCheckYear = "AgeCheckYear";
  static constexpr const char* kAge = "Age";
  static constexpr const char* kTutorial = "Tutorial";
  // Where a damaged preference store was kept, until the player has been told (see
  // GetDamagedStoreNotice).
  static constexpr const char* kDamagedStoreNotice = "DamagedStoreNotice";

  // --- Fields, in the order of the game's design ---
  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<AdRequest> requestBanner;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<AdRequest> requestInterstitial;
  bool bADInit = false;
  std::string sAgeCheckYear;
  std::string sAge;
  std::string sPendingPicture;
  std::string adUnitIdBanner;
  std::string adUnitIdInterstitial;
  int KorvanAds = 0;
  int iMarket = LD_MARKET;
  float fMusicVolume = 0;
  float fSoundVolume = 0;
  AudioSource* AS_Music = nullptr;
  int iLanguage = 0;
  int iAndroidSDK = 0;
  int iCurrentData = 0;
  int iAdFullTime = 240;
  int iAdFullCurrent = 0;
  int iShowAdFull = -1;
  bool bTutorial = true;
  int iLoadState = 0;
  bool bShowSettingPopup = false;
  bool bShowInfoPopup = false;
  bool bShowTutorialPopup = false;
  bool bShowMoreAppsPopup = false;
  bool bShowReviewPopup = false;
  // The backups window (the list of backups to restore, over the settings window) is open.
  bool bShowBackupPopup = false;
  bool bShowGalleryPopup = false;
  bool bInfoPopup = false;

  // Loads the stored settings and sets up the audio. Runs once, from the first run.
  void fInit();

  void SetMusicVolume(float v);
  float GetMusicVolume() const { return fMusicVolume; }
  void SetSoundVolume(float v);
  float GetSoundVolume() const { return fSoundVolume; }
  // Writes "Language" without saving the store.
  void SetLanguage(int language);
  int GetLanguage() const { return iLanguage; }
  // The setters below write their key and save the store at once.
  void SetCurrentData(int slot);
  int GetCurrentData() const { return iCurrentData; }
  void SetTutorial(bool not_yet_shown);
  bool GetTutorial() const { return bTutorial; }
  void SetAge(const std::string& age);
  const std::string& GetAge() const { return sAge; }
  void SetAgeCheckYear(const std::string& year);
  const std::string& GetAgeCheckYear() const { return sAgeCheckYear; }
  void SetKorvanAds(int counter);
  int GetKorvanAds() const { return KorvanAds; }
  // When the preference store was found damaged at start, where its file was kept: the player is
  // told once, by the game screen, which then clears it (saved at once). Empty when there is
  // nothing to tell. Kept in the store, so a run that ends before the game screen tells it later.
  std::string GetDamagedStoreNotice() const;
  void ClearDamagedStoreNotice();

  int GetMarket() const { return iMarket; }
  void SetAndroidSDK(int level) { iAndroidSDK = level; }
  int GetAndroidSDK() const { return iAndroidSDK; }
  void SetLoadState(int state) { iLoadState = state; }
  int GetLoadState() const { return iLoadState; }
  void SetADInit(bool v) { bADInit = v; }
  bool GetADInit() const { return bADInit; }
  void SetInfoPopup(bool v) { bInfoPopup = v; }
  bool GetInfoPopup() const { return bInfoPopup; }

  // A picture dropped onto the window (or named on the command line) whose outfit the doll is to
  // put on. The menu goes on to the game screen once its windows are closed, and the game screen
  // takes it (TakePendingPicture) when nothing else is in the way. A later drop replaces it.
  const std::string& GetPendingPicture() const { return sPendingPicture; }
  std::string TakePendingPicture() { return std::exchange(sPendingPicture, {}); }
  // A picture chosen in the game's own gallery, put on in the same way.
  void SetPendingPicture(std::string path) { sPendingPicture = std::move(path); }

  void SetShowSettingPopup(bool v) { bShowSettingPopup = v; }
  bool GetShowSettingPopup() const { return bShowSettingPopup; }
  void SetShowBackupPopup(bool v) { bShowBackupPopup = v; }
  bool GetShowBackupPopup() const { return bShowBackupPopup; }
  void SetShowInfoPopup(bool v) { bShowInfoPopup = v; }
  bool GetShowInfoPopup() const { return bShowInfoPopup; }
  void SetShowTutorialPopup(bool v) { bShowTutorialPopup = v; }
  bool GetShowTutorialPopup() const { return bShowTutorialPopup; }
  void SetShowMoreAppsPopup(bool v) { bShowMoreAppsPopup = v; }
  bool GetShowMoreAppsPopup() const { return bShowMoreAppsPopup; }
  void SetShowReviewPopup(bool v) { bShowReviewPopup = v; }
  bool GetShowReviewPopup() const { return bShowReviewPopup; }
  void SetShowGalleryPopup(bool v) { bShowGalleryPopup = v; }
  bool GetShowGalleryPopup() const { return bShowGalleryPopup; }

  // Selects and starts the music of the active scene: "Music/Main" in the intro and the main menu,
  // "Music/Game" in the game, the current clip elsewhere. Always from the start of the clip.
  void PlayMusic();
  void PauseMusic();
  void StopMusic();
  bool IsPlayMusic() const;

  // Advertising, through the ad SDK of the platform (ads/ad_provider.h; the desktop's shows no ads).
  // Where the advertising of this run has got to.
  enum class AdState { Off, WaitingConsentInfo, WaitingConsentForm, WaitingSdk, Running, Stopped };
  // Starts the advertising once per run: ad unit identifiers of the store kind, requests rated PG
  // and, for a player aged 12 or less this year, tagged as directed at children; then the consent
  // flow, and the SDK start when consent allows ad requests.
  void AdInit();
  // Shows the banner, where it exists and ads may be requested.
  void ShowBannerAD();
  void HideBannerAD();
  // Shows the loaded full-screen ad where possible, otherwise loads one; the timer goes back to idle
  // and 0 either way.
  void ShowInterstitialAD();
  // Starts and stops the routine "CountAdFullTime": counts seconds of game time up to iAdFullTime,
  // then marks a full-screen ad as due (iShowAdFull = 1). Stopping keeps the count.
  void StartCountAdFullTime();
  void StopCountAdFullTime();
  int GetShowAdFull() const { return iShowAdFull; }
  AdState GetAdState() const { return adState; }
  // What the advertising start decided from the age.
  bool GetChildDirected() const { return bChildDirected; }

  // The language the system reports, as an index (used only as the default of "Language").
  static int DetectLanguage();

 protected:
  void OnCreate() override;
  void OnFirstRun() override;
  void OnFrame() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  Routine CountAdFullTime();
  // Whether the advertising is running and the consent status allows ad requests.
  bool CanRequestAds() const;
  // An error of the consent step `step`: logged, and the advertising stops for this run.
  bool StopsAds(const AdError& error, const char* step);
  void OnConsentInfoUpdated(const AdError& error);
  void OnConsentFormDismissed(const AdError& error);
  void OnAdsInitialized();
  void RefreshInterAd();
  void OnInterstitialLoaded(int load, std::shared_ptr<InterstitialAd> ad, const AdError& error);
  void OnInterstitialClosed();

  // The music asked for is on its way (the browser fetches it after the start): it starts when
  // it is in, unless paused or stopped meanwhile.
  bool bMusicArriving = false;
  uint64_t iArrivalsSeen = 0;
  AdState adState = AdState::Off;
  bool bChildDirected = false;
  // Counts full-screen ad loads; the answer of a load that a newer one replaced is dropped.
  int iInterLoad = 0;
};

// Creates the global-state object (the Singleton and its music player) in `scene`.
GameObject& CreateGlobalStateObject(Scene& scene);

}  // namespace ld
