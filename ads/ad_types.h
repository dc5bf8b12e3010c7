// Handles of the advertising SDK that the global state keeps. The desktop build has no ad SDK:
// its provider (ad_provider.h) hands out inert handles that never show anything.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ld {

// A banner's size in density-independent pixels.
struct AdSize {
  int width = 0;
  int height = 0;
};

enum class AdPosition { Top, Bottom };

struct BannerView {
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Top;
};

// The request sent with each load; a mobile SDK's extras (keywords, content URL) would go here.
struct AdRequest {};

struct InterstitialAd {
  std::string adUnitId;
  // Set by the game once the ad has loaded; the SDK calls them on the main thread.
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
};

}  // namespace ld
