// The global state: settings load, setters with their save rule, music per scene.
#include "shell/singleton.h"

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
  bShowSettingPopup = bShowInfoPopup = bShowTutorialPopup = bShowMoreAppsPopup = bShowReviewPopup = false;
  AS_Music = GetComponent<AudioSource>();
  if (AS_Music) AS_Music->ignoreListenerVolume = true;
  AudioSource::SetMasterVolume(fSoundVolume);
  if (AS_Music) AS_Music->SetVolume(fMusicVolume);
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
  if (scene == "01.Intro" || scene == "02.Main")
    AS_Music->clip = engine.resources().LoadAudio("Music/Main");
  else if (scene == "04.Game")
    AS_Music->clip = engine.resources().LoadAudio("Music/Game");
  AS_Music->Play();
}

void Singleton::PauseMusic() {
  if (AS_Music) AS_Music->Pause();
}

void Singleton::StopMusic() {
  if (AS_Music) AS_Music->Stop();
}

bool Singleton::IsPlayMusic() const { return AS_Music && AS_Music->isPlaying(); }

void Singleton::OnApplicationPause(bool paused) {
  if (paused && instance == this) Engine::Get().prefs().Save();
}

void Singleton::OnApplicationQuit() {
  if (instance == this) Engine::Get().prefs().Save();
}

void Singleton::ShowInterstitialAD() {
  // No full-screen ad can be loaded on the desktop; the timer is reset as after any attempt.
  iShowAdFull = -1;
  iAdFullCurrent = 0;
}

void Singleton::StartCountAdFullTime() { StartRoutine("CountAdFullTime", CountAdFullTime()); }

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
