// The global state: settings load, setters with their save rule, music per scene, advertising.
#include "shell/singleton.h"

#include <cstdlib>

#include "ads/ad_provider.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/preference_store.h"

namespace ld {

Singleton* Singleton::instance = nullptr;

void Singleton::OnCreate() {
  if (!instance) {
    instance = this;
  } else if (instance != this) {
    // A later copy (a scene loaded again): the first instance keeps all its state.
    Engine::Get().Destroy(gameObject());
    return;
  }
  Engine::Get().scenes().DontDestroyOnLoad(gameObject());
}

void Singleton::OnFirstRun() {
  if (instance == this) fInit();
}

void Singleton::OnFrame() {
  if (instance != this) return;
  if (bMusicArriving && Engine::Get().resources().arrivals() != iArrivalsSeen) PlayMusic();
  const auto& dropped = Engine::Get().input().droppedFiles;
  if (!dropped.empty()) sPendingPicture = dropped.back();
}

void Singleton::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int Singleton::DetectLanguage() { return LanguageIndexOfLocale(Engine::Get().system().SystemLocale()); }

void Singleton::fInit() {
  auto& engine = Engine::Get();
  auto& prefs = engine.prefs();
  engine.system().SetTargetFrameRate(60);
  KorvanAds = prefs.GetInt(kKorvanAds, 0);
  fMusicVolume = prefs.GetFloat(kMusicVolume, 1);
  fSoundVolume = prefs.GetFloat(kSoundVolume, 1);
  iLanguage = prefs.GetInt(kLanguage, DetectLanguage());
  engine.uiLanguage = iLanguage;
  iCurrentData = prefs.GetInt(kCurrentData, 0);
  sAgeCheckYear = prefs.GetString(kAgeCheckYear, "0000");
  sAge = prefs.GetString(kAge, "00");
  bTutorial = prefs.GetBool(kTutorial, true);
  if (!prefs.damagedCopy().empty()) {
    prefs.SetString(kDamagedStoreNotice, prefs.damagedCopy().string());
    prefs.Save();
  }
  bShowSettingPopup = bShowInfoPopup = bShowTutorialPopup = bShowMoreAppsPopup = bShowReviewPopup = bShowBackupPopup = false;
  AS_Music = GetComponent<AudioSource>();
  if (AS_Music) AS_Music->ignoreListenerVolume = true;
  AudioSource::SetMasterVolume(fSoundVolume);
  if (AS_Music) AS_Music->SetVolume(fMusicVolume);
}

std::string Singleton::GetDamagedStoreNotice() const {
  return Engine::Get().prefs().GetString(kDamagedStoreNotice);
}

void Singleton::ClearDamagedStoreNotice() {
  auto& prefs = Engine::Get().prefs();
  if (!prefs.HasKey(kDamagedStoreNotice)) return;
  prefs.DeleteKey(kDamagedStoreNotice);
  prefs.Save();
}

void Singleton::SetMusicVolume(float v) {
  fMusicVolume = v;
  if (AS_Music) AS_Music->SetVolume(v);
  Engine::Get().prefs().SetFloat(kMusicVolume, v);
}

void Singleton::SetSoundVolume(float v) {
  fSoundVolume = v;
  AudioSource::SetMasterVolume(v);
  Engine::Get().prefs().SetFloat(kSoundVolume, v);
}

void Singleton::SetLanguage(int language) {
  iLanguage = language;
  Engine::Get().uiLanguage = language;
  Engine::Get().prefs().SetInt(kLanguage, language);
}

void Singleton::SetCurrentData(int slot) {
  iCurrentData = slot;
  auto& prefs = Engine::Get().prefs();
  prefs.SetInt(kCurrentData, slot);
  prefs.Save();
}

void Singleton::SetTutorial(bool not_yet_shown) {
  bTutorial = not_yet_shown;
  auto& prefs = Engine::Get().prefs();
  prefs.SetBool(kTutorial, not_yet_shown);
  prefs.Save();
}

void Singleton::SetAge(const std::string& age) {
  sAge = age;
  auto& prefs = Engine::Get().prefs();
  prefs.SetString(kAge, age);
  prefs.Save();
}

void Singleton::SetAgeCheckYear(const std::string& year) {
  sAgeCheckYear = year;
  auto& prefs = Engine::Get().prefs();
  prefs.SetString(kAgeCheckYear, year);
  prefs.Save();
}

void Singleton::SetKorvanAds(int counter) {
  KorvanAds = counter;
  auto& prefs = Engine::Get().prefs();
  prefs.SetInt(kKorvanAds, counter);
  prefs.Save();
}

void Singleton::PlayMusic() {
  if (!AS_Music) return;
  auto& engine = Engine::Get();
  const std::string& scene = engine.scenes().activeName();
  const char* music = scene == "01.Intro" || scene == "02.Main" ? "Music/Main" : scene == "04.Game" ? "Music/Game" : nullptr;
  if (music) AS_Music->clip = engine.resources().LoadAudioInBackground(music);
  bMusicArriving = music && !AS_Music->clip && engine.resources().AudioArriving(music);
  iArrivalsSeen = engine.resources().arrivals();
  AS_Music->Play();
}

void Singleton::PauseMusic() {
  bMusicArriving = false;
  if (AS_Music) AS_Music->Pause();
}

void Singleton::StopMusic() {
  bMusicArriving = false;
  if (AS_Music) AS_Music->Stop();
}

bool Singleton::IsPlayMusic() const { return AS_Music && AS_Music->isPlaying(); }

void Singleton::OnApplicationPause(bool paused) {
  if (paused && instance == this) Engine::Get().prefs().Save();
}

void Singleton::OnApplicationQuit() {
  if (instance == this) Engine::Get().prefs().Save();
}

// --- Advertising ---

namespace {
constexpr const char* kAdsLog = "ads";

int CurrentYear() {
  const std::string yyyy = FormatDateTime(Engine::Get().system().LocalTime(), "yyyy");
  return std::atoi(yyyy.c_str());
}

// The banner's width in dp: the full screen width.
int ScreenWidthDp() {
  const auto& system = Engine::Get().system();
  const float dpi = system.ScreenDpi();
  const float px = static_cast<float>(system.ScreenWidth());
  return static_cast<int>(dpi > 0 ? px * 160.f / dpi : px);
}
}  // namespace

void Singleton::AdInit() {
  if (adState != AdState::Off) return;  // once per run
  AdProvider& sdk = ActiveAdProvider();
  // 1. Ad unit identifiers of the platform.
  const AdUnitIds ids = AdUnitIdsOf(iMarket);
  adUnitIdBanner = ids.banner;
  adUnitIdInterstitial = ids.interstitial;
  // 2, 3. The age this year decides the child-directed tag and the under-age-of-consent flag.
  bChildDirected = IsChildAge(AgeNow(sAge, sAgeCheckYear, CurrentYear()));
  RequestConfiguration config;
  config.maxAdContentRating = "PG";
  config.tagForChildDirectedTreatment = bChildDirected;
  // 4. Answers on the main thread.
  sdk.SetRaiseAdEventsOnMainThread(true);
  sdk.SetRequestConfiguration(config);
  // 5. Consent information.
  adState = AdState::WaitingConsentInfo;
  sdk.RequestConsentInfoUpdate(bChildDirected, [h = HandleAs<Singleton>()](const AdError& error) {
    if (h) h->OnConsentInfoUpdated(error);
  });
}

bool Singleton::StopsAds(const AdError& error, const char* step) {
  if (!error) return false;
  // The only errors the game logs; the advertising stays off for the rest of the run.
  log::Error(kAdsLog, std::string(step) + ": " + *error);
  adState = AdState::Stopped;
  return true;
}

void Singleton::OnConsentInfoUpdated(const AdError& error) {
  if (adState != AdState::WaitingConsentInfo || StopsAds(error, "consent information")) return;
  adState = AdState::WaitingConsentForm;
  ActiveAdProvider().LoadAndShowConsentFormIfRequired([h = HandleAs<Singleton>()](const AdError& form_error) {
    if (h) h->OnConsentFormDismissed(form_error);
  });
}

void Singleton::OnConsentFormDismissed(const AdError& error) {
  if (adState != AdState::WaitingConsentForm || StopsAds(error, "consent form")) return;
  AdProvider& sdk = ActiveAdProvider();
  if (!sdk.CanRequestAds()) {
    adState = AdState::Stopped;
    return;
  }
  adState = AdState::WaitingSdk;
  sdk.Initialize([h = HandleAs<Singleton>()] {
    if (h) h->OnAdsInitialized();
  });
}

void Singleton::OnAdsInitialized() {
  if (adState != AdState::WaitingSdk) return;
  adState = AdState::Running;
  AdProvider& sdk = ActiveAdProvider();
  // The banner is loaded once per run, at the top of the screen, and waits hidden for ShowBanner.
  const AdSize size = sdk.PortraitAnchoredAdaptiveBannerSize(ScreenWidthDp());
  bannerView = sdk.CreateBanner(adUnitIdBanner, size, AdPosition::Top);
  requestBanner = std::make_shared<AdRequest>();
  if (bannerView) {
    sdk.LoadBanner(*bannerView, *requestBanner);
    sdk.HideBanner(*bannerView);
  }
  RefreshInterAd();
}

bool Singleton::CanRequestAds() const { return adState == AdState::Running && ActiveAdProvider().CanRequestAds(); }

void Singleton::ShowBannerAD() {
  if (CanRequestAds() && bannerView) ActiveAdProvider().ShowBanner(*bannerView);
}

void Singleton::HideBannerAD() {
  if (bannerView) ActiveAdProvider().HideBanner(*bannerView);
}

void Singleton::RefreshInterAd() {
  AdProvider& sdk = ActiveAdProvider();
  if (interstitial) {
    sdk.DestroyInterstitial(*interstitial);
    interstitial.reset();
  }
  requestInterstitial.reset();
  const int load = ++iInterLoad;
  if (!CanRequestAds()) return;
  requestInterstitial = std::make_shared<AdRequest>();
  sdk.LoadInterstitial(adUnitIdInterstitial, *requestInterstitial,
                       [h = HandleAs<Singleton>(), load](std::shared_ptr<InterstitialAd> ad, const AdError& error) {
                         if (h) h->OnInterstitialLoaded(load, std::move(ad), error);
                       });
}

void Singleton::OnInterstitialLoaded(int load, std::shared_ptr<InterstitialAd> ad, const AdError& error) {
  if (load != iInterLoad) {
    // A newer load replaced this one.
    if (ad) ActiveAdProvider().DestroyInterstitial(*ad);
    return;
  }
  if (error || !ad) return;  // no retry: the next showing attempt loads again
  interstitial = std::move(ad);
  interstitial->OnAdFullScreenContentOpened = [h = HandleAs<Singleton>()] {
    if (h) h->PauseMusic();
  };
  interstitial->OnAdFullScreenContentClosed = [h = HandleAs<Singleton>()] {
    if (h) h->OnInterstitialClosed();
  };
}

void Singleton::OnInterstitialClosed() {
  // The closing ad is dropped below while its own callback runs: keep it alive until the end.
  std::shared_ptr<InterstitialAd> closing = interstitial;
  PlayMusic();
  RefreshInterAd();
  if (Engine::Get().scenes().activeName() != "02.Main") StartCountAdFullTime();
}

void Singleton::ShowInterstitialAD() {
  // The timer goes back to idle first, so an ad that closes at once restarts it cleanly.
  iShowAdFull = -1;
  iAdFullCurrent = 0;
  AdProvider& sdk = ActiveAdProvider();
  if (CanRequestAds() && interstitial && sdk.CanShowInterstitial(*interstitial)) {
    std::shared_ptr<InterstitialAd> shown = interstitial;
    sdk.ShowInterstitial(*shown);
  } else {
    RefreshInterAd();
  }
}

void Singleton::StartCountAdFullTime() {
  // One count at a time: a second routine would count each second twice.
  StopRoutine("CountAdFullTime");
  StartRoutine("CountAdFullTime", CountAdFullTime());
}

void Singleton::StopCountAdFullTime() { StopRoutine("CountAdFullTime"); }

Routine Singleton::CountAdFullTime() {
  iShowAdFull = 0;
  while (iAdFullCurrent < iAdFullTime) {
    co_await WaitSeconds(1);
    ++iAdFullCurrent;
  }
  iShowAdFull = 1;
}

GameObject& CreateGlobalStateObject(Scene& scene) {
  GameObject& obj = scene.CreateObject("Singleton");
  auto& music = obj.AddComponent<AudioSource>();
  music.loop = true;
  obj.AddComponent<Singleton>();
  return obj;
}

}  // namespace ld
