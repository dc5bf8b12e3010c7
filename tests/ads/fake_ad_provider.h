// An ad SDK for tests: answers as scripted (at once, or held until Deliver) and records every call
// the game makes, in order.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_provider.h"

namespace ld::testing {

class FakeAdProvider : public AdProvider {
 public:
  // --- Scripted answers ---
  AdError consentInfoError;
  AdError consentFormError;
  bool canRequestAds = true;
  // Whether a full-screen ad load brings an ad, and whether a held ad can be shown.
  bool adAvailable = true;
  bool canShow = true;
  // false: every answer waits in `pending` until Deliver().
  bool answerAtOnce = true;

  // --- Record ---
  std::vector<std::string> calls;
  RequestConfiguration config;
  bool underAgeOfConsent = false;
  std::shared_ptr<BannerView> banner;
  bool bannerShown = false;
  std::string interstitialUnitId;
  std::shared_ptr<InterstitialAd> lastLoaded;
  std::vector<std::function<void()>> pending;

  int Count(std::string_view call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  void Deliver() {
    while (!pending.empty()) {
      auto next = std::move(pending.front());
      pending.erase(pending.begin());
      next();
    }
  }
  // What the SDK does around a shown ad.
  void OpenShown() {
    if (lastLoaded && lastLoaded->OnAdFullScreenContentOpened) lastLoaded->OnAdFullScreenContentOpened();
  }
  void CloseShown() {
    auto ad = lastLoaded;
    if (ad && ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
  }

  void SetRaiseAdEventsOnMainThread(bool on) override { calls.push_back(on ? "main-thread" : "any-thread"); }
  void SetRequestConfiguration(const RequestConfiguration& c) override {
    config = c;
    calls.push_back("configure");
  }
  void RequestConsentInfoUpdate(bool under_age, std::function<void(const AdError&)> done) override {
    underAgeOfConsent = under_age;
    calls.push_back("consent-info");
    Answer([this, done] { done(consentInfoError); });
  }
  void LoadAndShowConsentFormIfRequired(std::function<void(const AdError&)> dismissed) override {
    calls.push_back("consent-form");
    Answer([this, dismissed] { dismissed(consentFormError); });
  }
  bool CanRequestAds() const override { return canRequestAds; }
  void Initialize(std::function<void()> done) override {
    calls.push_back("initialize");
    Answer(done);
  }
  AdSize PortraitAnchoredAdaptiveBannerSize(int width) const override { return {width, 60}; }
  std::shared_ptr<BannerView> CreateBanner(const std::string& id, AdSize size, AdPosition position) override {
    calls.push_back("banner-create");
    banner = std::make_shared<BannerView>(BannerView{id, size, position});
    return banner;
  }
  void LoadBanner(BannerView&, const AdRequest&) override { calls.push_back("banner-load"); }
  void ShowBanner(BannerView&) override {
    calls.push_back("banner-show");
    bannerShown = true;
  }
  void HideBanner(BannerView&) override {
    calls.push_back("banner-hide");
    bannerShown = false;
  }
  void LoadInterstitial(const std::string& id, const AdRequest&,
                        std::function<void(std::shared_ptr<InterstitialAd>, const AdError&)> done) override {
    calls.push_back("interstitial-load");
    interstitialUnitId = id;
    Answer([this, id, done] {
      if (!adAvailable) return done(nullptr, std::string("no fill"));
      lastLoaded = std::make_shared<InterstitialAd>();
      lastLoaded->adUnitId = id;
      done(lastLoaded, std::nullopt);
    });
  }
  bool CanShowInterstitial(const InterstitialAd&) const override { return canShow; }
  void ShowInterstitial(InterstitialAd&) override { calls.push_back("interstitial-show"); }
  void DestroyInterstitial(InterstitialAd&) override { calls.push_back("interstitial-destroy"); }

 private:
  void Answer(std::function<void()> f) {
    if (answerAtOnce)
      f();
    else
      pending.push_back(std::move(f));
  }
};

// Installs a FakeAdProvider for the lifetime of the object.
struct InstalledFakeAds {
  FakeAdProvider fake;
  InstalledFakeAds() { SetAdProvider(&fake); }
  ~InstalledFakeAds() { SetAdProvider(nullptr); }
};

}  // namespace ld::testing
