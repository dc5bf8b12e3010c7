// The save record's only behaviour: fresh multi-item arrays.
#include "saves/save_data.h"

#include <type_traits>

namespace ld {

void SaveData::InitItems(int iParam) {
  const size_t n = iParam > 0 ? static_cast<size_t>(iParam) : 0;
  ForEachSaveDataField(*this, [n](const char*, auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, StringArray> || std::is_same_v<T, IntArray> || std::is_same_v<T, BoolArray>)
      field.assign(n, typename T::value_type{});
  });
}

}  // namespace ld
