// How many items of a category have an outline of their own: each item's frame 0 (all its parts)
// is drawn as an alpha mask on one grid for the whole category, and an item counts when its mask
// differs from every earlier distinct item's by more than a small share of their joint area, so
// recolours, new patterns and near-copies with a small bump count as the shape they copy.
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "tools/contentgen/pipeline.h"

namespace ld::gen {

namespace {

constexpr double kMaskPpu = 0.5;         // one mask cell per 2 units
constexpr double kDifferentShare = 0.12; // masks that differ by more than this are two outlines

std::vector<bool> MaskOf(const ItemDef& d, Box area) {
  Layer l = NewLayer(area, kMaskPpu);
  for (auto& p : d.parts) {
    Ctx c(l);
    d.draw(c, p, 0);
  }
  cairo_surface_t* s = l.surface.get();
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<bool> mask(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) mask[static_cast<size_t>(y * w + x)] = (row[x] >> 24) >= 128;
  }
  return mask;
}

bool SameOutline(const std::vector<bool>& a, const std::vector<bool>& b) {
  size_t both = 0, either = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    both += a[i] != b[i];
    either += a[i] || b[i];
  }
  return either == 0 || static_cast<double>(both) <= kDifferentShare * static_cast<double>(either);
}

}  // namespace

namespace {
// For every item, the index of the first item whose outline it shares (its own index when it has
// an outline of its own).
std::vector<size_t> OutlineOwners(const std::vector<ItemDef>& defs) {
  std::vector<size_t> owner;
  if (defs.empty()) return owner;
  Box area = defs.front().box;
  for (auto& d : defs) {
    area.x0 = std::min(area.x0, d.box.x0);
    area.y0 = std::min(area.y0, d.box.y0);
    area.x1 = std::max(area.x1, d.box.x1);
    area.y1 = std::max(area.y1, d.box.y1);
  }
  std::vector<std::pair<size_t, std::vector<bool>>> kinds;
  for (size_t i = 0; i < defs.size(); ++i) {
    std::vector<bool> m = MaskOf(defs[i], area);
    auto same = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return SameOutline(k.second, m); });
    if (same == kinds.end()) {
      owner.push_back(i);
      kinds.emplace_back(i, std::move(m));
    } else {
      owner.push_back(same->first);
    }
  }
  return owner;
}
}  // namespace

void WriteOutlineReport(const fs::path& dir, const Built& b) {
  std::ofstream o(dir / "outlines.txt");
  o << "Distinct outlines per category (items whose alpha masks differ by more than "
    << static_cast<int>(kDifferentShare * 100) << " % of their joint area)\n";
  for (char letter = 'A'; letter <= 'U'; ++letter) {
    const auto& defs = b.defs.at(letter);
    const std::vector<size_t> owner = OutlineOwners(defs);
    int distinct = 0;
    std::string repeats;
    for (size_t i = 0; i < owner.size(); ++i) {
      if (owner[i] == i) ++distinct;
      else repeats += " " + std::to_string(i) + "=" + std::to_string(owner[i]);
    }
    char line[96];
    std::snprintf(line, sizeof line, "%c: %d of %zu", letter, distinct, defs.size());
    // The repeats name each item that takes an earlier item's outline, as "item=earlier item".
    o << line << (repeats.empty() ? "" : "; repeats:" + repeats) << "\n";
    LogInfo(std::string("outlines ") + line);
  }
}

}  // namespace ld::gen
