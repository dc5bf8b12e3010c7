// Catalogue tables: the items of one category (LumeoData) and the grid button counts
// (CategoryItemCount), loaded from the content folder "Data/".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "catalogue/category.h"

namespace ld {

class Resources;

// One catalogue entry. Sizes and positions are in canvas units of the character container.
struct Contents {
  int iNumber = 0;
  std::string sCode;
  int iWidth = 0;
  int iHeight = 0;
  int iWidthCollider = 0;
  int iHeightCollider = 0;
  int iOffsetX = 0;
  int iOffsetY = 0;
  int iXPosition = 0;
  int iYPosition = 0;
};

struct LumeoData {
  std::vector<Contents> Llist;

  // Index of the first entry whose code equals `code`; 0 when none does.
  int IndexOfCode(std::string_view code) const;
  // The entry at `index`; an index outside the list gives entry 0 (or an empty entry for an
  // empty table), so a bad index never reads past the table.
  const Contents& At(int index) const;
};

struct CategoryItemCount {
  std::array<int, kCategoryCount> iItemCount{};
};

// Reads a table from its JSON form ({"Llist": [...]}, {"iItemCount": [...]}). Missing fields read
// as 0 or ""; a value of the wrong type makes the whole read fail (false) with a log line.
bool ReadLumeoData(const nlohmann::json& j, LumeoData& out);
bool ReadCategoryItemCount(const nlohmann::json& j, CategoryItemCount& out);

// Loads "Data/Data" + letter; an empty table (and a log line from the loader) when missing.
std::shared_ptr<const LumeoData> LoadLumeoData(Resources& res, char letter);
// Loads "Data/CategoryItemCount"; nullptr when missing or unreadable.
std::shared_ptr<const CategoryItemCount> LoadCategoryItemCount(Resources& res);

}  // namespace ld
