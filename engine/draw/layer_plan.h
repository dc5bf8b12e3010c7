// Which commands of the cached layers (see CachedLayer and DrawList::layers) a backend draws
// from pictures it keeps. The planner compares each drawn frame's list with the frames before: a
// command is known by its object and its place among that object's commands, and it is settled
// once it has looked the same for `settleFrames` drawn frames. The settled runs of a layer are its
// groups, each drawn from one kept picture; everything else is drawn on its own in its place, so
// a run is never drawn out of order with what lies between. Runs too short to be worth a picture
// are drawn on their own too, and a layer keeps only its longest runs as groups.
//
// What lies under and between the layers (everything up to the end of the last layer) is watched
// too: `settled()` tells for each command of the list whether it has looked the same for
// `settleFrames` drawn frames, so that a backend may keep it in pictures of parts of the screen
// together with the layers over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/draw/draw_list.h"

namespace ld {

struct LayerGroup {
  size_t first = 0, end = 0;  // commands [first, end) of the list
  friend bool operator==(const LayerGroup&, const LayerGroup&) = default;
};

class LayerPlanner {
 public:
  int settleFrames = 20;
  size_t minGroup = 4;           // fewer commands than this are drawn on their own
  size_t maxGroupsPerLayer = 128;  // the longest runs

  // The groups of `list` in the list's order; once per drawn frame.
  const std::vector<LayerGroup>& Plan(const DrawList& list);
  const std::vector<LayerGroup>& groups() const { return groups_; }
  // For each command of the last planned list: settled (never for a command after the last
  // layer, nor in a list without layers).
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
  std::vector<LayerGroup> groups_;
  std::vector<LayerGroup> runs_;
  std::vector<bool> settled_;
  int64_t frame_ = 0;
};

// The clip rectangle a command of `list` is drawn within (the whole screen when it has none).
ClipRect ClipOf(const DrawList& list, const DrawCommand& c);

// The two commands draw the same (their clips compared by rectangle, not by index).
bool SameCommand(const DrawList& a, const DrawCommand& ca, const DrawList& b, const DrawCommand& cb);

}  // namespace ld
