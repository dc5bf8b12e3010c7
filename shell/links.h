// Every address the game can open, read from the content's link table "Data/Links" (one entry per
// address: id, purpose, url, and whether it is still a placeholder). A release build swaps the
// table's file (README). The lookups return "" where a store kind has no such page or the table
// has no entry, so nothing opens.
#pragma once

#include <string>
#include <string_view>

namespace ld::links {

// The address of table entry `id`; "" when the table or the entry is missing.
std::string Url(std::string_view id);
// True when entry `id` is marked as a placeholder (or missing).
bool IsPlaceholder(std::string_view id);

// The privacy-policy web page.
std::string PrivacyPolicy();
// This game's store page for a review: Google Play (0), App Store (2); "" for the ONE store.
std::string ThisGame(int market);
// The list of the maker's games in the store of `market` (0 Google Play, 1 ONE store, 2 App Store).
std::string OtherGames(int market);
// The store page of the maker's game `n` (1..5, the order of the promotions and the more-games
// window); "" for the ONE store and other n.
std::string GamePage(int market, int n);

}  // namespace ld::links
