// The hair of one system as the hair stages read it, from whichever host
// holds it: its counts, and its strands copied into the library's own tables.
// A Blender's particle system is one such source (its reader lies at the
// export boundary), the command line's plain arrays another.
#pragma once

#include <cstdint>

#include "hair/state/per_hair_points.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

struct 卍头发;

struct HairCounts {
  int parents = 0;           // the parent hairs
  int children = 0;          // the children the settings make
  int cachedChildren = 0;    // the children whose paths are there to read: the viewport's
  bool makesChildren = false;  // whether the settings make children
};

class HairSource {
 public:
  virtual ~HairSource() = default;
  // The key of the system's entries in the per-system tables: the same for
  // as long as the system lives, and 0 for none.
  virtual std::uint64_t key() const = 0;
  virtual HairCounts counts() const = 0;
  // Replaces the strands with the source's: the children's paths when the
  // settings make children, and the parents. A strand with a point that is
  // not finite is loaded without points; one console line counts those.
  // A pool, when given, may share the load among its threads.
  virtual void load(卍头发& hair, runtime::WorkerPool* pool) const = 0;
  // The parents' points, one list per parent, those with a point that is
  // not finite without points (one console line counts them). A pool, when
  // given, may share the copy among its threads.
  virtual void copyParents(PerHairPoints& table, runtime::WorkerPool* pool) const = 0;
  // The most points a parent holds, -1 when none holds any.
  virtual int largestParentPointCount() const = 0;
};

}  // namespace sl::hair
