// The planner of what the cached layers may keep in pictures.
#include "engine/draw/layer_plan.h"

namespace ld {

ClipRect ClipOf(const DrawList& list, const DrawCommand& c) {
  return c.clip >= 0 ? list.clips[static_cast<size_t>(c.clip)] : ClipRect{};
}

DrawCommand Unindexed(const DrawCommand& c) {
  DrawCommand u = c;
  u.clip = c.clip >= 0 ? 0 : -1;
  u.layer = c.layer >= 0 ? 0 : -1;
  return u;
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

const std::vector<bool>& LayerPlanner::Plan(const DrawList& list) {
  ++frame_;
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
  // What left the screen is forgotten (an object drawn again later counts as new).
  std::erase_if(seen_, [this](const auto& kv) { return kv.second.seen != frame_; });
  return settled_;
}

}  // namespace ld
