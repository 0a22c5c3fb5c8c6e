// A first build of one system's strips from inputs that arrive whole (the
// command line's files), stage by stage in the add-on's order, and the strip
// mesh it makes as plain arrays instead of a host mesh.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hair/scalp/scalp_mesh.h"
#include "hair/state/plain_settings.h"
#include "hair/strands/hair_source.h"
#include "math/vector.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

struct HairState;

// The strip mesh: per face its first corner (faceCount + 1 entries), per
// corner its vertex and texture coordinate, and per face the kind of its
// strip (its column count, 1 to 4). The index lists are the build's: the
// vertices of the strips' roots, tips, first and second rows, as the strip
// build writes them for the add-on, each up to its first -1 and then ended
// in -1 to the length of the longest.
struct PlainStrips {
  std::vector<float3> positions;
  std::vector<std::array<std::uint32_t, 2>> edges;
  std::vector<std::int32_t> faceOffsets;
  std::vector<std::uint32_t> cornerVerts;
  std::vector<std::array<float, 2>> cornerUvs;
  std::vector<std::int32_t> faceKinds;
  std::vector<std::int32_t> roots, tips, firstRow, secondRow;
};

struct PlainStripRequest {
  const ScalpSource& scalp;
  PlainSettings& settings;
  const HairSource& hair;
  bool weightedRows = false;     // the rows weighed by the row group as well
  std::uint64_t drawSeed = 0;    // seeds the face search's draws and the random sides
};

// Drops the hair state, binds the change flags, loads the hair, builds the
// strand table, the largest point count (written to "iip毛点数Max"), the
// column and row weights, the point and face counts, the candidate scalp
// faces and the strips, as the add-on's first build calls them, and gives
// the strip mesh.
PlainStrips buildPlainStrips(HairState& s, runtime::WorkerPool& pool, const PlainStripRequest& request);

}  // namespace sl::hair
