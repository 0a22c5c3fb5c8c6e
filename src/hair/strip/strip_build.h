// The strip build: one polygon strip per resampled hair of a system, left in
// the built-geometry buffers, or written straight into the strip object's
// mesh when only positions changed.
#pragma once

#include <cstdint>
#include <span>

#include <vector>

#include "hair/scalp/scalp_mesh.h"
#include "hair/state/settings_group.h"
#include "hair/strands/hair_source.h"
#include "math/vector.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

// Caller arrays the build fills: the index lists are written when not empty
// (the caller sizes them for five entries per hair), the counts always.
struct StripBuildOutput {
  std::int32_t* roots = nullptr;
  std::int32_t* tips = nullptr;
  std::int32_t* firstRow = nullptr;
  std::int32_t* secondRow = nullptr;
  std::int32_t* vertexCount = nullptr;
  std::int32_t* edgeCount = nullptr;
  std::int32_t* loopCount = nullptr;
  std::int32_t* polygonCount = nullptr;
};

struct HairState;

// Where a build that changes only positions writes the new vertices in
// place: the strip object's mesh, by the host's writer.
class StripPositionsTarget {
 public:
  virtual ~StripPositionsTarget() = default;
  // The vertices in build order; finite says whether every one is finite.
  virtual void write(runtime::WorkerPool& pool, std::span<const float3> vertices, bool finite,
                     const ScalpSource& scalp) const = 0;
};

// drawSeed seeds the random sides; the same seed gives the same sides.
// The hairs are built on the pool's threads, the same for every count.
// Without a positions target (the strips are the scalp itself, or their mesh
// is the caller's) a position update writes nothing in place.
void buildStrips(HairState& s, runtime::WorkerPool& pool, const ScalpSource& scalp, const SettingsGroup& settings,
                 const StripPositionsTarget* positions, const HairSource& system, bool forceNormals,
                 bool forcePolygons, std::uint64_t drawSeed, const StripBuildOutput& out);

}  // namespace sl::hair
