// "Surprise me": the dice dresses the doll in a random outfit that still looks chosen. One hair
// colour for every hair part, clothes that do not cover each other (a dress goes without a top,
// one coat at most), a background, and a few stickers or one pet at most. Categories the child has
// locked (a long press on their tab) are left as they are; the skin tone is locked until the child
// unlocks it with a long press on the colour button.
//
// The roll itself is a pure function of the outfit worn, the locks, the catalogues and a random
// generator, so it can be replayed from a seed. The game screen wears the result through the same
// path that loads a saved outfit, and keeps the outfit before the roll as one undo step.
#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <random>
#include <string>

#include "catalogue/category.h"
#include "catalogue/lumeo_data.h"
#include "saves/save_data.h"

namespace ld {

// Lock places: one per tab (0..23) and one for the skin tone.
inline constexpr int kSkinLock = kTabCategoryCount;
inline constexpr int kSurpriseLockCount = kTabCategoryCount + 1;
using SurpriseLocks = std::bitset<kSurpriseLockCount>;

// The locks a child starts with: only the skin tone.
SurpriseLocks DefaultSurpriseLocks();
// The stored form of the locks: one '0' or '1' per lock place. Text of another length or with
// other characters gives the default locks.
std::string LocksText(const SurpriseLocks& locks);
SurpriseLocks LocksFromText(const std::string& text);
// The preference key the locks are kept under.
inline constexpr const char* kSurpriseLocksKey = "SurpriseLocks";

// What the roll may choose from: the catalogues and how many buttons each grid has (a grid's
// buttons are the items a child can pick).
struct SurpriseChoices {
  std::array<std::shared_ptr<const LumeoData>, kCategoryCount> data;
  std::array<int, kCategoryCount> buttons{};
  // Whether lower-body item `index` of category c (8 or 9) also covers the chest, as a dress or
  // dungarees do: its picture reaches well above the waist of most trousers. A dress goes without
  // a top; dungarees go over one.
  bool CoversChest(int c, int index) const;
  int Count(int c) const;
};

// The outfit after one roll of the dice on `worn`. Every field of a locked category (and of the
// skin tone, when locked) is taken from `worn` unchanged; the lower-body slot counts as locked when
// either of its two tabs is. Multi items of a locked kind stay; those of other kinds are replaced.
SaveData RollSurprise(const SaveData& worn, const SurpriseLocks& locks, const SurpriseChoices& choices,
                      std::mt19937& rng);

// Lets the game screen take the outfit on screen as a record and put a record back on: the saved
// outfits' controller offers it, so undoing a roll uses the same path as loading a slot.
class OutfitRecorder {
 public:
  virtual ~OutfitRecorder() = default;
  virtual SaveData RecordOutfit() = 0;
  virtual void WearOutfit(const SaveData& outfit) = 0;
};

}  // namespace ld
