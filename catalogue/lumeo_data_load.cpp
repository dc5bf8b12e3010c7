// Catalogue tables loaded by path through the resource cache.
#include <nlohmann/json.hpp>

#include "catalogue/lumeo_data.h"
#include "catalogue/naming.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace ld {

std::shared_ptr<const LumeoData> LoadLumeoData(Resources& res, char letter) {
  auto data = std::make_shared<LumeoData>();
  std::string path = paths::Catalogue(letter);
  if (auto j = res.LoadJson(path)) {
    if (!ReadLumeoData(*j, *data)) log::Error("catalogue", "cannot read '" + path + "'");
  }
  return data;
}

std::shared_ptr<const CategoryItemCount> LoadCategoryItemCount(Resources& res) {
  auto j = res.LoadJson(paths::kItemCount);
  if (!j) return nullptr;
  auto counts = std::make_shared<CategoryItemCount>();
  if (!ReadCategoryItemCount(*j, *counts)) return nullptr;
  return counts;
}

}  // namespace ld
