// The library's copy of a hair system: one polyline per parent hair and per
// child, in the coordinates the host keeps them in (world hair keys for
// parents, the child path cache for children).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hair/strands/hair_source.h"
#include "math/vector.h"

namespace sl::hair {

// One strand, root first.
struct 卍发 {
  std::int32_t pointCount = 0;
  std::vector<float3> points;
};

// The hair of one system.
struct 卍头发 {
  std::int32_t childCount = 0;
  std::int32_t parentCount = 0;
  std::vector<卍发> children;
  std::vector<卍发> parents;

  // The strands lose their points; the lists keep their storage.
  void clear();
};

// Whether the system's settings make children.
inline bool hasChildren(const HairSource& system) { return system.counts().makesChildren; }

// The child hairs the system's path cache holds: the ones the viewport
// shows. Below 100 % display the cache holds fewer than the children, and
// only that many entries may be read.
inline int cachedChildCount(const HairSource& system) { return system.counts().cachedChildren; }

// Whether every coordinate of the points is finite.
bool finitePoints(std::span<const float3> points);

// Sets the strand's point count from its points; a strand with a point that
// is not finite, which would carry it into every length, curve and strip
// made from it, keeps no points. Gives whether it kept them.
bool keepFinite(卍发& strand);

// The strands of one load that were left without points because a key was
// not finite: how many, and the first one's index.
struct DroppedStrands {
  int count = 0;
  int first = -1;

  void add(int strand);
  // One console line for the load, when any strand was dropped.
  void report() const;
};

}  // namespace sl::hair
