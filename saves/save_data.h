// The save record: one saved outfit. Its 102 fields, in declaration order, are also the member
// names and member order of its stored byte form (saves/nrbf.h), so the list below is the single
// place that names them; the struct and every field walk are generated from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ld {

// A text that may also be absent (null in the stored form).
using NullableString = std::optional<std::string>;
// A code that names no item: absent, empty or "none".
inline bool IsNone(const NullableString& code) { return !code || code->empty() || *code == "none"; }
using StringArray = std::vector<NullableString>;
using IntArray = std::vector<int>;
using BoolArray = std::vector<bool>;

// X(type, name) for every field, in the stored order. Groups:
//   item code of each of the 17 slots ("none" when empty), the background, slot X, slot Y,
//   the counts of the 5 multi-item kinds, their codes (and the bubble texts), their X, their Y,
//   the 4 colour indices, the 17 slot mirror flags, the multi-item mirror flags, the 3 layer switches.
#define LD_SAVE_DATA_FIELDS(X)                                                                              \
  X(NullableString, sHairBack) X(NullableString, sFaceAdorment) X(NullableString, sEyebrow)                 \
  X(NullableString, sEye) X(NullableString, sMouth) X(NullableString, sShirt) X(NullableString, sPants)    \
  X(NullableString, sPose) X(NullableString, sHairFront) X(NullableString, sHairAdd)                      \
  X(NullableString, sSocks) X(NullableString, sShoes) X(NullableString, sAccGlass)                        \
  X(NullableString, sAccHairband) X(NullableString, sAccNecklace) X(NullableString, sAccEarring)          \
  X(NullableString, sAccBag)                                                                              \
  X(int, iBackgroundIndex)                                                                                \
  X(int, iHairBackX) X(int, iFaceAdormentX) X(int, iEyebrowX) X(int, iEyeX) X(int, iMouthX)               \
  X(int, iShirtX) X(int, iPantsX) X(int, iPoseX) X(int, iHairFrontX) X(int, iHairAddX) X(int, iSocksX)    \
  X(int, iShoesX) X(int, iAccGlassX) X(int, iAccHairbandX) X(int, iAccNecklaceX) X(int, iAccEarringX)     \
  X(int, iAccBagX)                                                                                        \
  X(int, iHairBackY) X(int, iFaceAdormentY) X(int, iEyebrowY) X(int, iEyeY) X(int, iMouthY)               \
  X(int, iShirtY) X(int, iPantsY) X(int, iPoseY) X(int, iHairFrontY) X(int, iHairAddY) X(int, iSocksY)    \
  X(int, iShoesY) X(int, iAccGlassY) X(int, iAccHairbandY) X(int, iAccNecklaceY) X(int, iAccEarringY)     \
  X(int, iAccBagY)                                                                                        \
  X(int, iCountEtcFront) X(int, iCountEtcBack) X(int, iCountPet) X(int, iCountSpeechBubble)               \
  X(int, iCountFont)                                                                                      \
  X(StringArray, sEtcFront) X(StringArray, sEtcBack) X(StringArray, sPet) X(StringArray, sSpeechBubble)   \
  X(StringArray, sSpeechBubbleText) X(StringArray, sFont)                                                 \
  X(IntArray, iEtcFrontX) X(IntArray, iEtcBackX) X(IntArray, iPetX) X(IntArray, iSpeechBubbleX)           \
  X(IntArray, iFontX)                                                                                     \
  X(IntArray, iEtcFrontY) X(IntArray, iEtcBackY) X(IntArray, iPetY) X(IntArray, iSpeechBubbleY)           \
  X(IntArray, iFontY)                                                                                     \
  X(int, iColorSkinIndex) X(int, iColorHairFrontIndex) X(int, iColorHairBackIndex)                        \
  X(int, iColorHairAddIndex)                                                                              \
  X(bool, bMHairBack) X(bool, bMFaceAdorment) X(bool, bMEyebrow) X(bool, bMEye) X(bool, bMMouth)          \
  X(bool, bMShirt) X(bool, bMPants) X(bool, bMPose) X(bool, bMHairFront) X(bool, bMHairAdd)               \
  X(bool, bMSocks) X(bool, bMShoes) X(bool, bMAccGlass) X(bool, bMAccHairband) X(bool, bMAccNecklace)     \
  X(bool, bMAccEarring) X(bool, bMAccBag)                                                                 \
  X(BoolArray, bMEtcFront) X(BoolArray, bMEtcBack) X(BoolArray, bMPet) X(BoolArray, bMSpeechBubble)       \
  X(BoolArray, bMFont)                                                                                    \
  X(int, iLayerShirt) X(int, iLayerShoes) X(int, iLayerNecklace)

// A plain record: every text starts null, every number 0, every flag false and every array empty
// (an array that is absent in the stored form reads as empty).
struct SaveData {
#define LD_SAVE_DATA_DECLARE(type, name) type name{};
  LD_SAVE_DATA_FIELDS(LD_SAVE_DATA_DECLARE)
#undef LD_SAVE_DATA_DECLARE

  // Gives each of the 21 arrays a fresh array of iParam entries (null, 0 or false); leaves the
  // codes, counts and every other field as they are. A negative iParam gives empty arrays.
  void InitItems(int iParam);

  bool operator==(const SaveData&) const = default;
};

inline constexpr int kSaveDataFieldCount = 102;

// Calls fn(name, field) for every field of `record` in the stored order; `name` is a C string.
template <class Record, class Fn>
void ForEachSaveDataField(Record& record, Fn&& fn) {
#define LD_SAVE_DATA_VISIT(type, name) fn(#name, record.name);
  LD_SAVE_DATA_FIELDS(LD_SAVE_DATA_VISIT)
#undef LD_SAVE_DATA_VISIT
}

}  // namespace ld
