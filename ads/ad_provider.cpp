// The desktop ad provider, the installed provider, the ad unit identifiers and the age rule.
#include "ads/ad_provider.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace ld {

void DesktopAdProvider::RequestConsentInfoUpdate(bool, std::function<void(const AdError&)> done) {
  if (done) done(std::nullopt);
}

void DesktopAdProvider::LoadAndShowConsentFormIfRequired(std::function<void(const AdError&)> dismissed) {
  // No form is required: nothing about the player is collected or sent anywhere.
  if (dismissed) dismissed(std::nullopt);
}

void DesktopAdProvider::Initialize(std::function<void()> done) {
  if (done) done();
}

AdSize DesktopAdProvider::PortraitAnchoredAdaptiveBannerSize(int width) const {
  // The adaptive banner's usual shape: about 15 % of the width, 50..90 dp high.
  return {width, std::clamp(width * 15 / 100, 50, 90)};
}

std::shared_ptr<BannerView> DesktopAdProvider::CreateBanner(const std::string& ad_unit_id, AdSize size,
                                                            AdPosition position) {
  auto banner = std::make_shared<BannerView>();
  banner->adUnitId = ad_unit_id;
  banner->size = size;
  banner->position = position;
  return banner;
}

void DesktopAdProvider::LoadInterstitial(const std::string&, const AdRequest&,
                                         std::function<void(std::shared_ptr<InterstitialAd>, const AdError&)> done) {
  if (done) done(nullptr, std::string(kNoAdLoaded));
}

namespace {
AdProvider* g_installed = nullptr;
}  // namespace

AdProvider& ActiveAdProvider() {
  static DesktopAdProvider desktop;
  return g_installed ? *g_installed : desktop;
}

void SetAdProvider(AdProvider* provider) { g_installed = provider; }

AdUnitIds AdUnitIdsOf(int market) {
  // Placeholders of the studio's ad units, replaced by the published ones in the store builds.
  if (market == 2) return {"lumeodiru-ios-banner", "lumeodiru-ios-interstitial"};
  return {"lumeodiru-android-banner", "lumeodiru-android-interstitial"};
}

namespace {
std::optional<int> WholeNumber(const std::string& s) {
  int v = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
  return v;
}
}  // namespace

int AgeNow(const std::string& age, const std::string& year_checked, int year_now) {
  // Worked in 64 bits: no stored text can make the sum overflow.
  const std::optional<int> given = WholeNumber(age);
  const int64_t a = given && *given >= 0 && *given <= kOldestAge ? *given : 0;
  const int e = WholeNumber(year_checked).value_or(0);
  if (e <= 0) return static_cast<int>(a);
  const int64_t years = static_cast<int64_t>(year_now) - e;
  if (years < -kOldestAge || years > kOldestAge) return static_cast<int>(a);
  return static_cast<int>(std::max<int64_t>(0, a + years));
}

}  // namespace ld
