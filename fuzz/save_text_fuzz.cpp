// The save slot reader: any stored text, and any byte form behind it, reads as a record or as a
// free slot, never as a crash. A record that reads, once fitted to the item limit, is written
// back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "saves/save_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the layer: the stored text (Base64 and all), or the byte form directly.
  const std::span<const uint8_t> rest(data + 1, size - 1);
  std::optional<ld::SaveData> r;
  if (data[0] & 1) {
    r = ld::SaveDataSerializer().Deserialize(rest);
  } else {
    r = ld::DecodeSaveText(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()), 300);
  }
  if (!r) return 0;
  ld::FitItemLimit(*r, 300);  // what the game does with every record it reads
  const std::string text = ld::EncodeSaveText(*r);
  if (text.size() <= ld::kMaxSaveTextLength) {
    const std::optional<ld::SaveData> again = ld::DecodeSaveText(text, 300);
    if (!again || !(*again == *r)) std::abort();
  }
  return 0;
}
