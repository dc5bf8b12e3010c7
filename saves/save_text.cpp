// The stored text of a save slot: serializer, Base64, and fitting a read record to the item limit.
#include "saves/save_text.h"

#include <algorithm>

#include "saves/base64.h"
#include "saves/nrbf.h"

namespace ld {

std::vector<uint8_t> SaveDataSerializer::Serialize(const SaveData& record) const {
  return nrbf::WholeStreamBuffer(nrbf::WriteMessage(record));
}

std::optional<SaveData> SaveDataSerializer::Deserialize(std::span<const uint8_t> bytes) const {
  return nrbf::ReadMessage(bytes);
}

std::string EncodeSaveText(const SaveData& record) {
  std::vector<uint8_t> message = nrbf::WriteMessage(record);
  const size_t written = message.size();
  return base64::Encode(nrbf::WholeStreamBuffer(std::move(message)), written);
}

namespace {

// The record's fields of one multi-item kind.
struct KindArrays {
  int SaveData::*count;
  StringArray SaveData::*codes;
  IntArray SaveData::*x;
  IntArray SaveData::*y;
  BoolArray SaveData::*mirror;
};
#define LD_KIND(Name) \
  KindArrays { &SaveData::iCount##Name, &SaveData::s##Name, &SaveData::i##Name##X, &SaveData::i##Name##Y, &SaveData::bM##Name }
const KindArrays kKindArrays[] = {LD_KIND(EtcFront), LD_KIND(EtcBack), LD_KIND(Pet), LD_KIND(SpeechBubble), LD_KIND(Font)};
#undef LD_KIND

}  // namespace

void FitItemLimit(SaveData& r, int itemLimit) {
  const size_t limit = itemLimit > 0 ? static_cast<size_t>(itemLimit) : 0;
  for (const KindArrays& k : kKindArrays) {
    size_t held = std::min({(r.*k.codes).size(), (r.*k.x).size(), (r.*k.y).size(), (r.*k.mirror).size(), limit});
    if (k.codes == &SaveData::sSpeechBubble) held = std::min(held, r.sSpeechBubbleText.size());
    int& count = r.*k.count;
    count = std::clamp(count, 0, static_cast<int>(held));
  }
  ForEachSaveDataField(r, [limit](const char*, auto& f) {
    if constexpr (requires { f.resize(size_t{}); })
      if (f.size() < limit) f.resize(limit);
  });
}

std::optional<SaveData> DecodeSaveText(std::string_view text, int itemLimit) {
  if (text == kEmptySlotText || text.size() > kMaxSaveTextLength) return std::nullopt;
  std::optional<SaveData> record;
  {
    // The zeros that fill the stream buffer after the message are never read.
    const auto bytes = base64::Decode(base64::WithoutZeroTail(text));
    if (!bytes) return std::nullopt;
    record = SaveDataSerializer().Deserialize(*bytes);
  }
  if (record) FitItemLimit(*record, itemLimit);
  return record;
}

}  // namespace ld
