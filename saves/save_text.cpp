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

namespace {

// Each thread keeps the buffers of its last record (a save's stream buffer, a decode's bytes)
// instead of asking for them afresh every time; one grown by an outsized text is let go.
constexpr size_t kKeptBuffer = size_t{1} << 20;
void LetGoIfOutsized(std::vector<uint8_t>& buffer) {
  if (buffer.capacity() > kKeptBuffer) std::vector<uint8_t>().swap(buffer);
}

}  // namespace

std::string EncodeSaveText(const SaveData& record) {
  thread_local std::vector<uint8_t> stream;
  nrbf::WriteMessageInto(record, stream);
  const size_t written = stream.size();
  stream.resize(nrbf::StreamCapacity(written), 0);  // the zeros up to the buffer's capacity
  std::string text = base64::Encode(stream, written);
  LetGoIfOutsized(stream);
  return text;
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
    thread_local std::vector<uint8_t> bytes;
    const bool read = base64::DecodeInto(base64::WithoutZeroTail(text), bytes);
    if (read) record = SaveDataSerializer().Deserialize(bytes);
    LetGoIfOutsized(bytes);
    if (!read) return std::nullopt;
  }
  if (record) FitItemLimit(*record, itemLimit);
  return record;
}

}  // namespace ld
