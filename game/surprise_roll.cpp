// The dice's choice of an outfit: a pure function of the outfit worn, the locks, the catalogues
// and the random generator.
#include <algorithm>
#include <optional>
#include <vector>

#include "game/outfit_record.h"
#include "game/surprise.h"

namespace ld {
namespace {

using Slot = RecordSlot;
using Kind = RecordKind;
const auto& kSlots = kRecordSlots;
const auto& kKinds = kRecordKinds;

// The record slot of category c (the lower-body slot for either of its two categories).
const Slot& SlotOf(int c) {
  if (c == category::LowerB) c = category::LowerA;
  for (const Slot& s : kSlots)
    if (s.category == c) return s;
  return kSlots[0];
}

// Places beside the doll for stickers, in the character container's units: clear of the face and
// of the side buttons.
constexpr int kStickerSpots[][2] = {{-215, 330}, {215, 300}, {-225, 90}, {225, 120}, {-205, -170}, {210, -140}};

class Roll {
 public:
  Roll(const SaveData& worn, const SurpriseLocks& locks, const SurpriseChoices& choices, std::mt19937& rng)
      : out_(worn), locks_(locks), choices_(choices), rng_(rng) {}

  SaveData Run() {
    Face();
    Hair();
    Clothes();
    Accessories();
    Extras();
    if (!locks_[category::Backgrounds] && choices_.Count(category::Backgrounds) > 0)
      out_.iBackgroundIndex = Pick(choices_.Count(category::Backgrounds));
    if (!locks_[kSkinLock] && choices_.Count(category::SkinColors) > 0)
      out_.iColorSkinIndex = Pick(choices_.Count(category::SkinColors));
    return out_;
  }

 private:
  int Pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  bool Locked(int c) const {
    if (c == category::LowerA || c == category::LowerB) return locks_[category::LowerA] || locks_[category::LowerB];
    return locks_[static_cast<size_t>(c)];
  }

  // Wears catalogue item `index` of category c at its catalogue place, unflipped.
  void Wear(int c, int index) {
    const Slot& s = SlotOf(c);
    const auto& data = choices_.data[static_cast<size_t>(c)];
    if (!data || data->Llist.empty()) return;
    const Contents& e = data->At(index);
    out_.*s.code = e.sCode;
    out_.*s.x = e.iXPosition;
    out_.*s.y = e.iYPosition;
    out_.*s.mirror = false;
  }
  void TakeOff(int c) { out_.*SlotOf(c).code = "none"; }
  // Wears a random item of c, or with probability 1 - p nothing.
  void Maybe(int c, double p) {
    if (Locked(c)) return;
    if (Chance(p) && choices_.Count(c) > 0) Wear(c, Pick(choices_.Count(c)));
    else TakeOff(c);
  }
  bool Worn(int c) const { return !IsNone(out_.*SlotOf(c).code); }

  void Face() {
    for (int c : {category::Eyebrows, category::Eyes, category::Mouth})
      if (!Locked(c) && choices_.Count(c) > 0) Wear(c, Pick(choices_.Count(c)));
    Maybe(category::FaceAdornment, 0.3);
  }

  void Hair() {
    const int hairs[] = {category::HairFront, category::HairBack, category::HairAdd};
    int SaveData::*colors[] = {&SaveData::iColorHairFrontIndex, &SaveData::iColorHairBackIndex,
                               &SaveData::iColorHairAddIndex};
    // A locked hair that is worn keeps its colour, and the others take it on.
    std::optional<int> color;
    for (size_t k = 0; k < 3; ++k)
      if (Locked(hairs[k]) && Worn(hairs[k])) {
        color = out_.*colors[k];
        break;
      }
    // Otherwise one palette colour (the hairs' own colours differ from one hair to the next).
    const int palette = choices_.Count(category::HairColors);
    if (!color) color = palette > 1 ? 1 + Pick(palette - 1) : 0;
    if (!Locked(category::HairFront) && choices_.Count(category::HairFront) > 0)
      Wear(category::HairFront, Pick(choices_.Count(category::HairFront)));
    Maybe(category::HairBack, 0.7);
    Maybe(category::HairAdd, 0.3);
    for (size_t k = 0; k < 3; ++k)
      if (!Locked(hairs[k])) out_.*colors[k] = *color;
  }

  // Whether the lower-body item worn reaches the chest, and from which catalogue it is.
  bool CoversChest(int c) const {
    const NullableString& code = out_.sPants;
    if (IsNone(code) || code->front() != CategoryLetter(c)) return false;
    const auto& data = choices_.data[static_cast<size_t>(c)];
    return data && choices_.CoversChest(c, data->IndexOfCode(*code));
  }

  void Clothes() {
    const bool top_locked = Locked(category::Tops), lower_locked = Locked(category::LowerA);
    if (!lower_locked) {
      // A dress (never over a top that stays), or a top over trousers or a skirt.
      std::vector<int> dresses, skirts;
      for (int i = 0; i < choices_.Count(category::LowerB); ++i)
        (choices_.CoversChest(category::LowerB, i) ? dresses : skirts).push_back(i);
      const bool top_stays = top_locked && Worn(category::Tops);
      if (!top_stays && !dresses.empty() && Chance(1.0 / 3)) {
        Wear(category::LowerB, dresses[static_cast<size_t>(Pick(static_cast<int>(dresses.size())))]);
      } else {
        const int trousers = choices_.Count(category::LowerA);
        const int n = trousers + static_cast<int>(skirts.size());
        if (n > 0) {
          const int k = Pick(n);
          if (k < trousers) Wear(category::LowerA, k);
          else Wear(category::LowerB, skirts[static_cast<size_t>(k - trousers)]);
        }
      }
    }
    if (!top_locked) {
      if (CoversChest(category::LowerB) || choices_.Count(category::Tops) == 0) TakeOff(category::Tops);
      else Wear(category::Tops, Pick(choices_.Count(category::Tops)));
      // Dungarees show their bib over the top; anything else has the top over the waistband.
      out_.iLayerShirt = CoversChest(category::LowerA) ? 0 : 1;
    }
    Maybe(category::Coats, 0.3);
    Maybe(category::Socks, 0.5);
    Maybe(category::Shoes, 0.85);
  }

  void Accessories() {
    // At most two of the five, so the doll does not look dressed by accident.
    std::vector<int> free;
    for (int c : {category::Necklaces, category::Earrings, category::Bags, category::Hairbands, category::Glasses})
      if (!Locked(c)) {
        TakeOff(c);
        free.push_back(c);
      }
    std::shuffle(free.begin(), free.end(), rng_);
    const int n = std::min(Pick(3), static_cast<int>(free.size()));
    for (int k = 0; k < n; ++k) {
      const int c = free[static_cast<size_t>(k)];
      if (choices_.Count(c) > 0) Wear(c, Pick(choices_.Count(c)));
    }
  }

  void Clear(const Kind& k) {
    auto& codes = out_.*k.codes;
    const size_t n = static_cast<size_t>(std::max(out_.*k.count, 0));
    for (size_t i = 0; i < n && i < codes.size(); ++i) codes[i] = std::nullopt;
    if (k.category == category::SpeechBubbles)
      for (size_t i = 0; i < n && i < out_.sSpeechBubbleText.size(); ++i) out_.sSpeechBubbleText[i] = std::nullopt;
    out_.*k.count = 0;
  }
  void Place(const Kind& k, int index, int x, int y) {
    const auto& data = choices_.data[static_cast<size_t>(k.category)];
    if (!data || data->Llist.empty()) return;
    const size_t i = static_cast<size_t>(out_.*k.count);
    for (auto* a : {&(out_.*k.x), &(out_.*k.y)})
      if (a->size() <= i) a->resize(i + 1);
    if ((out_.*k.codes).size() <= i) (out_.*k.codes).resize(i + 1);
    if ((out_.*k.mirror).size() <= i) (out_.*k.mirror).resize(i + 1);
    (out_.*k.codes)[i] = data->At(index).sCode;
    (out_.*k.x)[i] = x;
    (out_.*k.y)[i] = y;
    (out_.*k.mirror)[i] = false;
    ++(out_.*k.count);
  }

  // Wings now and then; then either a few stickers or one pet, or neither. Bubbles and letters
  // carry the child's own words: the dice only takes them away (when not locked).
  void Extras() {
    for (const Kind& k : kKinds)
      if (!Locked(k.category)) Clear(k);
    const Kind& stickers = kKinds[0];
    const Kind& wings = kKinds[1];
    const Kind& pets = kKinds[2];
    if (!Locked(wings.category) && choices_.Count(wings.category) > 0 && Chance(0.15)) {
      const int index = Pick(choices_.Count(wings.category));
      const Contents& e = choices_.data[static_cast<size_t>(wings.category)]->At(index);
      Place(wings, index, e.iXPosition, e.iYPosition);
    }
    const bool stickers_free = !Locked(stickers.category) && choices_.Count(stickers.category) > 0;
    const bool pet_free = !Locked(pets.category) && choices_.Count(pets.category) > 0;
    const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (stickers_free && out_.*pets.count == 0 && roll < 0.4) {
      std::vector<size_t> spots(std::size(kStickerSpots));
      for (size_t i = 0; i < spots.size(); ++i) spots[i] = i;
      std::shuffle(spots.begin(), spots.end(), rng_);
      const int n = 1 + Pick(3);
      for (int s = 0; s < n; ++s) {
        const auto& spot = kStickerSpots[spots[static_cast<size_t>(s)]];
        Place(stickers, Pick(choices_.Count(stickers.category)), spot[0], spot[1]);
      }
    } else if (pet_free && out_.*stickers.count == 0 && roll < 0.65) {
      const int index = Pick(choices_.Count(pets.category));
      const Contents& e = choices_.data[static_cast<size_t>(pets.category)]->At(index);
      Place(pets, index, e.iXPosition, e.iYPosition);
    }
  }

  SaveData out_;
  const SurpriseLocks& locks_;
  const SurpriseChoices& choices_;
  std::mt19937& rng_;
};

}  // namespace

SurpriseLocks DefaultSurpriseLocks() {
  SurpriseLocks locks;
  locks.set(kSkinLock);
  return locks;
}

std::string LocksText(const SurpriseLocks& locks) {
  std::string s(kSurpriseLockCount, '0');
  for (size_t i = 0; i < s.size(); ++i) s[i] = locks[i] ? '1' : '0';
  return s;
}

SurpriseLocks LocksFromText(const std::string& text) {
  if (text.size() != kSurpriseLockCount) return DefaultSurpriseLocks();
  SurpriseLocks locks;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '0' && text[i] != '1') return DefaultSurpriseLocks();
    locks[i] = text[i] == '1';
  }
  return locks;
}

int SurpriseChoices::Count(int c) const {
  if (c < 0 || c >= kCategoryCount) return 0;
  const auto& d = data[static_cast<size_t>(c)];
  const int entries = d ? static_cast<int>(d->Llist.size()) : 0;
  // The colour palettes count their swatches; the hair palette's first one is the own colours.
  if (c == category::HairColors) return std::min(buttons[static_cast<size_t>(c)], entries / 2 + 1);
  return std::min(buttons[static_cast<size_t>(c)], entries);
}

bool SurpriseChoices::CoversChest(int c, int index) const {
  if (c != category::LowerA && c != category::LowerB) return false;
  const auto& items = data[static_cast<size_t>(c)];
  const auto& trousers = data[category::LowerA];
  if (!items || !trousers || trousers->Llist.empty() || index < 0 || static_cast<size_t>(index) >= items->Llist.size())
    return false;
  // The waist of most trousers (the middle of their top edges); the chest is well above it.
  std::vector<int> tops;
  for (const Contents& e : trousers->Llist) tops.push_back(e.iYPosition + e.iHeight / 2);
  std::nth_element(tops.begin(), tops.begin() + static_cast<long>(tops.size() / 2), tops.end());
  const int waist = tops[tops.size() / 2];
  const Contents& e = items->Llist[static_cast<size_t>(index)];
  constexpr int kChestAboveWaist = 40;
  return e.iYPosition + e.iHeight / 2 > waist + kChestAboveWaist;
}

SaveData RollSurprise(const SaveData& worn, const SurpriseLocks& locks, const SurpriseChoices& choices,
                      std::mt19937& rng) {
  return Roll(worn, locks, choices, rng).Run();
}

}  // namespace ld
