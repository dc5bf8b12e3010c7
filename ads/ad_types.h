// Handles of the advertising SDK that the global state keeps. The desktop build has no ad SDK:
// these stay empty there; the mobile builds fill them.
#pragma once

#include <memory>

namespace ld {

struct BannerView {};
struct AdRequest {};
struct InterstitialAd {};

}  // namespace ld
