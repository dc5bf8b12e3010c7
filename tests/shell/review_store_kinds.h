// The store kinds a build can be made for, with where their store pages live, for the tests of
// the windows that send players to a store (the review and the more-games window).
#pragma once

namespace ld::testing {

struct StoreKindCase {
  int market;               // 0 Google Play, 1 ONE store, 2 App Store
  const char* page_prefix;  // how every page of that store begins; "" where nothing opens
};

inline constexpr StoreKindCase kStoreKinds[] = {
    {0, "https://lumeodiru.example/google-play/details?id="},
    {1, ""},
    {2, "https://lumeodiru.example/app-store/app/id"},
};

}  // namespace ld::testing
