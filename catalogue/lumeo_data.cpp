// Catalogue table reading and lookups (the loading by path is in lumeo_data_load.cpp, so the
// reader builds on its own).
#include "catalogue/lumeo_data.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace ld {

int LumeoData::IndexOfCode(std::string_view code) const {
  for (size_t i = 0; i < Llist.size(); ++i)
    if (Llist[i].sCode == code) return static_cast<int>(i);
  return 0;
}

const Contents& LumeoData::At(int index) const {
  static const Contents kEmpty;
  if (Llist.empty()) return kEmpty;
  if (index < 0 || static_cast<size_t>(index) >= Llist.size()) return Llist[0];
  return Llist[static_cast<size_t>(index)];
}

namespace {
bool ReadInt(const nlohmann::json& e, const char* key, int& out) {
  auto it = e.find(key);
  if (it == e.end()) return true;
  if (!it->is_number_integer()) return false;
  out = it->get<int>();
  return true;
}
}  // namespace

bool ReadLumeoData(const nlohmann::json& j, LumeoData& out) {
  out.Llist.clear();
  auto list = j.find("Llist");
  if (!j.is_object() || list == j.end() || !list->is_array()) {
    log::Error("catalogue", "table has no list 'Llist'");
    return false;
  }
  out.Llist.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& e = (*list)[i];
    Contents c;
    bool ok = e.is_object();
    if (ok) {
      auto code = e.find("sCode");
      if (code != e.end()) {
        ok = code->is_string();
        if (ok) c.sCode = code->get<std::string>();
      }
    }
    ok = ok && ReadInt(e, "iNumber", c.iNumber) && ReadInt(e, "iWidth", c.iWidth) && ReadInt(e, "iHeight", c.iHeight) &&
         ReadInt(e, "iWidthCollider", c.iWidthCollider) && ReadInt(e, "iHeightCollider", c.iHeightCollider) &&
         ReadInt(e, "iOffsetX", c.iOffsetX) && ReadInt(e, "iOffsetY", c.iOffsetY) &&
         ReadInt(e, "iXPosition", c.iXPosition) && ReadInt(e, "iYPosition", c.iYPosition);
    if (!ok) {
      log::Error("catalogue", "entry " + std::to_string(i) + " has a field of the wrong type");
      out.Llist.clear();
      return false;
    }
    out.Llist.push_back(std::move(c));
  }
  return true;
}

bool ReadCategoryItemCount(const nlohmann::json& j, CategoryItemCount& out) {
  out = {};
  auto counts = j.is_object() ? j.find("iItemCount") : j.end();
  if (counts == j.end() || !counts->is_array() || counts->size() != kCategoryCount) {
    log::Error("catalogue", "count table needs 'iItemCount' with 26 numbers");
    return false;
  }
  for (size_t i = 0; i < kCategoryCount; ++i) {
    const auto& v = (*counts)[i];
    if (!v.is_number_integer() || v.get<int>() < 0) {
      log::Error("catalogue", "count " + std::to_string(i) + " is not a number of buttons");
      out = {};
      return false;
    }
    out.iItemCount[i] = v.get<int>();
  }
  return true;
}

}  // namespace ld
