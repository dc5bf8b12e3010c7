// The advertising SDK as the game uses it: request configuration, consent information and form,
// start-up, one banner and full-screen ads. A mobile build installs its SDK behind this interface;
// the desktop build runs on DesktopAdProvider, which shows no ads and makes no network calls, so
// the game's advertising steps run the same everywhere.
//
// Every answer is delivered on the main thread, once per request.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/ad_types.h"

namespace ld {

// What every ad request of this run carries.
struct RequestConfiguration {
  // All ad content is limited to this rating.
  std::string maxAdContentRating = "PG";
  // Requests are treated as directed at children.
  bool tagForChildDirectedTreatment = false;
};

// An SDK error message; empty when the step succeeded.
using AdError = std::optional<std::string>;

class AdProvider {
 public:
  virtual ~AdProvider() = default;

  virtual void SetRaiseAdEventsOnMainThread(bool on_main_thread) = 0;
  virtual void SetRequestConfiguration(const RequestConfiguration& config) = 0;

  // Consent: update the consent information, then show the form where one is required.
  virtual void RequestConsentInfoUpdate(bool tag_for_under_age_of_consent,
                                        std::function<void(const AdError&)> done) = 0;
  virtual void LoadAndShowConsentFormIfRequired(std::function<void(const AdError&)> dismissed) = 0;
  // Whether the consent status allows ad requests.
  virtual bool CanRequestAds() const = 0;

  virtual void Initialize(std::function<void()> done) = 0;

  // The anchored adaptive banner size for portrait orientation at `width` dp.
  virtual AdSize PortraitAnchoredAdaptiveBannerSize(int width) const = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& ad_unit_id, AdSize size,
                                                   AdPosition position) = 0;
  virtual void LoadBanner(BannerView& banner, const AdRequest& request) = 0;
  virtual void ShowBanner(BannerView& banner) = 0;
  virtual void HideBanner(BannerView& banner) = 0;

  // Answers with the ad, or with none and an error.
  virtual void LoadInterstitial(const std::string& ad_unit_id, const AdRequest& request,
                                std::function<void(std::shared_ptr<InterstitialAd>, const AdError&)> done) = 0;
  virtual bool CanShowInterstitial(const InterstitialAd& ad) const = 0;
  virtual void ShowInterstitial(InterstitialAd& ad) = 0;
  virtual void DestroyInterstitial(InterstitialAd& ad) = 0;
};

// The desktop: consent needs no form (nothing is collected), the start-up succeeds, the banner is
// an empty handle that draws nothing, and every full-screen ad load answers "no ad loaded".
// Answers come at once, on the calling (main) thread.
class DesktopAdProvider : public AdProvider {
 public:
  static constexpr const char* kNoAdLoaded = "no ad loaded";

  void SetRaiseAdEventsOnMainThread(bool) override {}
  void SetRequestConfiguration(const RequestConfiguration&) override {}
  void RequestConsentInfoUpdate(bool, std::function<void(const AdError&)> done) override;
  void LoadAndShowConsentFormIfRequired(std::function<void(const AdError&)> dismissed) override;
  bool CanRequestAds() const override { return true; }
  void Initialize(std::function<void()> done) override;
  AdSize PortraitAnchoredAdaptiveBannerSize(int width) const override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& ad_unit_id, AdSize size, AdPosition position) override;
  void LoadBanner(BannerView&, const AdRequest&) override {}
  void ShowBanner(BannerView&) override {}
  void HideBanner(BannerView&) override {}
  void LoadInterstitial(const std::string& ad_unit_id, const AdRequest& request,
                        std::function<void(std::shared_ptr<InterstitialAd>, const AdError&)> done) override;
  bool CanShowInterstitial(const InterstitialAd&) const override { return false; }
  void ShowInterstitial(InterstitialAd&) override {}
  void DestroyInterstitial(InterstitialAd&) override {}
};

// The SDK in use: the one installed with SetAdProvider, else the desktop provider.
AdProvider& ActiveAdProvider();
// Installs `provider` (not owned; it must outlive its use); nullptr goes back to the desktop one.
void SetAdProvider(AdProvider* provider);

// The ad unit identifiers of a store kind: the iOS ones for the App Store (2), the Android ones
// otherwise.
struct AdUnitIds {
  const char* banner;
  const char* interstitial;
};
AdUnitIds AdUnitIdsOf(int market);

// The oldest age a stored "Age" may hold, and the most calendar years a stored year may lie away.
inline constexpr int kOldestAge = 120;
// The age this calendar year of a player who gave `age` in `year_checked` (the stored texts of
// "Age" and "AgeCheckYear"): the age grows by one each calendar year, never below 0. An age that
// cannot be read, or lies outside 0..kOldestAge, counts as 0 (a child); a year that cannot be
// read (or "0000"), or lies more than kOldestAge years away from `year_now`, adds nothing. Every
// text gives a defined result.
int AgeNow(const std::string& age, const std::string& year_checked, int year_now);
// Ads for a player of this age are tagged as directed at children, and the player as under the
// age of consent.
inline bool IsChildAge(int age_now) { return age_now <= 12; }

}  // namespace ld
