// The catalogue loaders: any table text reads as a table or fails with a log line, and lookups in
// whatever was read stay inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "catalogue/lumeo_data.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ld::log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // As the resource loader parses a table file: no exceptions, a discarded value on bad text.
  const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return 0;
  ld::LumeoData table;
  if (ld::ReadLumeoData(j, table)) {
    for (int i : {-1, 0, 1, static_cast<int>(table.Llist.size()), 1 << 30}) {
      const ld::Contents& c = table.At(i);
      if (table.IndexOfCode(c.sCode) < 0) std::abort();
    }
  }
  ld::CategoryItemCount counts;
  ld::ReadCategoryItemCount(j, counts);
  return 0;
}
