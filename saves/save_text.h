// The stored text of a save slot: "empty" for a free slot, else the Base64 text of the record's
// byte form (saves/nrbf.h) in its whole, zero-padded stream buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "saves/save_data.h"

namespace ld {

// The text of a free slot.
inline constexpr std::string_view kEmptySlotText = "empty";

// The record serializer (the controller's BF_SaveLoad). Stateless; one may be shared.
class SaveDataSerializer {
 public:
  // The message written into a fresh in-memory stream, as that stream's whole buffer.
  std::vector<uint8_t> Serialize(const SaveData& record) const;
  // The record read from the start of `bytes` (trailing bytes ignored); nullopt when the bytes
  // are not a well-formed message of the record's shape.
  std::optional<SaveData> Deserialize(std::span<const uint8_t> bytes) const;
};

// Base64 of Serialize(record).
std::string EncodeSaveText(const SaveData& record);

// Whether a decoded record can be loaded by a game whose multi-item limit is `itemLimit`: every
// array holds at least that many entries and every count lies in 0..itemLimit.
bool FitsItemLimit(const SaveData& record, int itemLimit);

// The record a stored text holds, or nullopt when the slot must be treated as free: the text is
// "empty", is not valid Base64, is not a well-formed message, or fails FitsItemLimit.
std::optional<SaveData> DecodeSaveText(std::string_view text, int itemLimit);

}  // namespace ld
