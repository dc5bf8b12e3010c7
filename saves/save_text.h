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

// The longest stored text a slot is read from: far above the largest record the game writes
// (300 items of every kind with full bubble texts, some 200 KB of text). A longer text is not
// decoded at all, so no stored text makes a decode allocate more than a few megabytes.
inline constexpr size_t kMaxSaveTextLength = size_t{2} << 20;

// Makes a decoded record fit a game whose multi-item limit is `itemLimit`: an array shorter than
// the limit (a record of a game with a smaller limit) is padded with empty entries, and each
// kind's count is kept between 0 and the number of entries that all of the kind's arrays held
// and the limit. Arrays longer than the limit are left as they are.
void FitItemLimit(SaveData& record, int itemLimit);

// The record a stored text holds, fitted to `itemLimit`; nullopt when the text is "empty" (a free
// slot) or cannot be read: longer than kMaxSaveTextLength, not Base64, or not a well-formed
// message of the record's shape. What one decode allocates stays below four times the text's
// length plus 1 MiB (see nrbf::ReadBudget).
std::optional<SaveData> DecodeSaveText(std::string_view text, int itemLimit);

}  // namespace ld
