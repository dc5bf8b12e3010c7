// Which commands of the cached layers (see CachedLayer and DrawList::layers) a backend may draw
// from pictures it keeps. The planner compares each drawn frame's list with the frames before: a
// command is known by its object and its place among that object's commands, and it is settled
// once it has looked the same for `settleFrames` drawn frames. What lies under and between the
// layers (everything up to the end of the last layer) is watched too: `settled()` tells for each
// command of the list whether it has, so that a backend may keep the settled commands in pictures
// of parts of the screen and draw everything else on its own in its place between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/draw/draw_list.h"

namespace ld {

class LayerPlanner {
 public:
  int settleFrames = 20;

  // Looks at `list`, once per drawn frame; for each of its commands: settled (never for a command
  // after the last layer, nor in a list without layers).
  const std::vector<bool>& Plan(const DrawList& list);
  const std::vector<bool>& settled() const { return settled_; }

 private:
  struct Key {
    const GameObject* object;
    int ordinal;  // among the object's commands
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.object) ^ (static_cast<size_t>(k.ordinal) * 0x9E3779B97F4A7C15ull);
    }
  };
  struct Seen {
    DrawCommand command;
    ClipRect clip;
    int64_t changed = 0;  // the frame it last looked different
    int64_t seen = 0;     // the frame it was last in the list
  };
  // Whether the command is settled, remembering how it looks this frame.
  bool Settled(const DrawList& list, const DrawCommand& c, int ordinal);

  std::unordered_map<Key, Seen, KeyHash> seen_;
  std::vector<bool> settled_;
  int64_t frame_ = 0;
};

// The clip rectangle a command of `list` is drawn within (the whole screen when it has none).
ClipRect ClipOf(const DrawList& list, const DrawCommand& c);

// The command with its list's indices (clip, layer) taken out, so that commands of two lists
// compare; their clips are compared by rectangle (ClipOf) beside it.
DrawCommand Unindexed(const DrawCommand& c);

}  // namespace ld
