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

int DistinctOutlines(const std::vector<ItemDef>& defs) {
  if (defs.empty()) return 0;
  Box area = defs.front().box;
  for (auto& d : defs) {
    area.x0 = std::min(area.x0, d.box.x0);
    area.y0 = std::min(area.y0, d.box.y0);
    area.x1 = std::max(area.x1, d.box.x1);
    area.y1 = std::max(area.y1, d.box.y1);
  }
  std::vector<std::vector<bool>> kinds;
  for (auto& d : defs) {
    std::vector<bool> m = MaskOf(d, area);
    if (std::none_of(kinds.begin(), kinds.end(), [&](const std::vector<bool>& k) { return SameOutline(k, m); }))
      kinds.push_back(std::move(m));
  }
  return static_cast<int>(kinds.size());
}

void WriteOutlineReport(const fs::path& dir, const Built& b) {
  std::ofstream o(dir / "outlines.txt");
  o << "Distinct outlines per category (items whose alpha masks differ by more than "
    << static_cast<int>(kDifferentShare * 100) << " % of their joint area)\n";
  for (char letter = 'A'; letter <= 'U'; ++letter) {
    const auto& defs = b.defs.at(letter);
    char line[96];
    std::snprintf(line, sizeof line, "%c: %d of %zu", letter, DistinctOutlines(defs), defs.size());
    o << line << "\n";
    LogInfo(std::string("outlines ") + line);
  }
}

}  // namespace ld::gen
