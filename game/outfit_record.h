// Where each part of the outfit lives in a save record: the 17 single-item slots in the order an
// outfit is put on (the lower-body slot under the first of its two categories), and the five
// multi-item kinds in the record's kind order. The dice and the outfit loader walk the same tables.
#pragma once

#include "catalogue/category.h"
#include "saves/save_data.h"

namespace ld {

struct RecordSlot {
  int category;
  NullableString SaveData::*code;
  int SaveData::*x;
  int SaveData::*y;
  bool SaveData::*mirror;
};

struct RecordKind {
  int category;
  int SaveData::*count;
  StringArray SaveData::*codes;
  IntArray SaveData::*x;
  IntArray SaveData::*y;
  BoolArray SaveData::*mirror;
};

#define LD_RECORD_SLOT(cat, Name) \
  RecordSlot { cat, &SaveData::s##Name, &SaveData::i##Name##X, &SaveData::i##Name##Y, &SaveData::bM##Name }
inline constexpr RecordSlot kRecordSlots[] = {
    LD_RECORD_SLOT(category::Eyebrows, Eyebrow),      LD_RECORD_SLOT(category::Eyes, Eye),
    LD_RECORD_SLOT(category::Mouth, Mouth),           LD_RECORD_SLOT(category::FaceAdornment, FaceAdorment),
    LD_RECORD_SLOT(category::HairFront, HairFront),   LD_RECORD_SLOT(category::HairBack, HairBack),
    LD_RECORD_SLOT(category::HairAdd, HairAdd),       LD_RECORD_SLOT(category::Tops, Shirt),
    LD_RECORD_SLOT(category::LowerA, Pants),          LD_RECORD_SLOT(category::Coats, Pose),
    LD_RECORD_SLOT(category::Socks, Socks),           LD_RECORD_SLOT(category::Shoes, Shoes),
    LD_RECORD_SLOT(category::Necklaces, AccNecklace), LD_RECORD_SLOT(category::Earrings, AccEarring),
    LD_RECORD_SLOT(category::Bags, AccBag),           LD_RECORD_SLOT(category::Hairbands, AccHairband),
    LD_RECORD_SLOT(category::Glasses, AccGlass),
};
#undef LD_RECORD_SLOT

#define LD_RECORD_KIND(cat, Name)                                                                       \
  RecordKind {                                                                                          \
    cat, &SaveData::iCount##Name, &SaveData::s##Name, &SaveData::i##Name##X, &SaveData::i##Name##Y,      \
        &SaveData::bM##Name                                                                             \
  }
inline constexpr RecordKind kRecordKinds[] = {
    LD_RECORD_KIND(category::Decorations, EtcFront), LD_RECORD_KIND(category::Wings, EtcBack),
    LD_RECORD_KIND(category::Pets, Pet), LD_RECORD_KIND(category::SpeechBubbles, SpeechBubble),
    LD_RECORD_KIND(category::Letters, Font)};
#undef LD_RECORD_KIND

}  // namespace ld
