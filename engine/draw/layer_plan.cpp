// The planner of the cached layers' groups.
#include "engine/draw/layer_plan.h"

#include <algorithm>

namespace ld {

ClipRect ClipOf(const DrawList& list, const DrawCommand& c) {
  return c.clip >= 0 ? list.clips[static_cast<size_t>(c.clip)] : ClipRect{};
}

namespace {

// The command with its list's indices taken out, so that commands of two lists compare.
DrawCommand Unindexed(const DrawCommand& c) {
  DrawCommand u = c;
  u.clip = c.clip >= 0 ? 0 : -1;
  u.layer = c.layer >= 0 ? 0 : -1;
  return u;
}

}  // namespace

bool SameCommand(const DrawList& a, const DrawCommand& ca, const DrawList& b, const DrawCommand& cb) {
  return Unindexed(ca) == Unindexed(cb) && ClipOf(a, ca) == ClipOf(b, cb);
}

bool LayerPlanner::Settled(const DrawList& list, const DrawCommand& c, int ordinal) {
  const DrawCommand u = Unindexed(c);
  const ClipRect clip = ClipOf(list, c);
  auto [it, added] = seen_.try_emplace(Key{c.object, ordinal});
  Seen& s = it->second;
  if (added || !(s.command == u) || !(s.clip == clip)) {
    s.command = u;
    s.clip = clip;
    s.changed = frame_;
  }
  s.seen = frame_;
  return frame_ - s.changed >= settleFrames;
}

const std::vector<LayerGroup>& LayerPlanner::Plan(const DrawList& list) {
  ++frame_;
  groups_.clear();
  settled_.assign(list.commands.size(), false);
  const size_t watched = list.layers.empty() ? 0 : list.layers.back().end;
  const GameObject* object = nullptr;
  int ordinal = 0;
  for (size_t i = 0; i < watched; ++i) {
    const DrawCommand& c = list.commands[i];
    ordinal = c.object == object ? ordinal + 1 : 0;
    object = c.object;
    settled_[i] = Settled(list, c, ordinal);
  }
  for (const LayerSpan& span : list.layers) {
    runs_.clear();
    size_t run_start = span.first;
    for (size_t i = span.first; i < span.end; ++i)
      if (!settled_[i]) {
        if (i - run_start >= minGroup) runs_.push_back({run_start, i});
        run_start = i + 1;
      }
    if (span.end - run_start >= minGroup && span.end > run_start) runs_.push_back({run_start, span.end});
    if (runs_.size() > maxGroupsPerLayer) {
      std::stable_sort(runs_.begin(), runs_.end(), [](const LayerGroup& a, const LayerGroup& b) {
        return a.end - a.first > b.end - b.first;
      });
      runs_.resize(maxGroupsPerLayer);
      std::sort(runs_.begin(), runs_.end(), [](const LayerGroup& a, const LayerGroup& b) { return a.first < b.first; });
    }
    groups_.insert(groups_.end(), runs_.begin(), runs_.end());
  }
  // What left the screen is forgotten (an object drawn again later counts as new).
  std::erase_if(seen_, [this](const auto& kv) { return kv.second.seen != frame_; });
  return groups_;
}

}  // namespace ld
