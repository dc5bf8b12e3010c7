// The stored text of a save slot: serializer, Base64 and the checks a loadable record passes.
#include "saves/save_text.h"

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
  return base64::Encode(SaveDataSerializer().Serialize(record));
}

bool FitsItemLimit(const SaveData& r, int itemLimit) {
  if (itemLimit < 0) return false;
  const auto limit = static_cast<size_t>(itemLimit);
  bool fits = true;
  ForEachSaveDataField(r, [&](const char*, const auto& f) {
    if constexpr (requires { f.size(); }) fits = fits && f.size() >= limit;
  });
  for (int count : {r.iCountEtcFront, r.iCountEtcBack, r.iCountPet, r.iCountSpeechBubble, r.iCountFont})
    fits = fits && count >= 0 && count <= itemLimit;
  return fits;
}

std::optional<SaveData> DecodeSaveText(std::string_view text, int itemLimit) {
  if (text == kEmptySlotText) return std::nullopt;
  auto bytes = base64::Decode(text);
  if (!bytes) return std::nullopt;
  auto record = SaveDataSerializer().Deserialize(*bytes);
  if (!record || !FitsItemLimit(*record, itemLimit)) return std::nullopt;
  return record;
}

}  // namespace ld
