// The strip build: one polygon strip per resampled hair of a system, left in
// the built-geometry buffers, or written straight into the strip object's
// mesh when only positions changed.
#pragma once

#include <cstdint>

#include "hair/scalp/scalp_mesh.h"
#include "hair/strands/hair_source.h"
#include "host/records.h"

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

// drawSeed seeds the random sides; the same seed gives the same sides.
// The hairs are built on the pool's threads, the same for every count.
// stripIsScalp says that the strip object is the scalp itself, whose
// vertices a position update never moves.
void buildStrips(HairState& s, runtime::WorkerPool& pool, const ScalpSource& scalp, host::Ref<host::Object> strip,
                 bool stripIsScalp, const HairSource& system, bool forceNormals, bool forcePolygons,
                 std::uint64_t drawSeed, const StripBuildOutput& out);

}  // namespace sl::hair
