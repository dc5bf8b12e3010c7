// The median of a benchmark's samples, as the ratios against a peer are reported.
#pragma once

#include <algorithm>
#include <vector>

namespace ld::bench {

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace ld::bench
