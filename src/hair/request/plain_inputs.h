// The plain inputs of a strip build as callers hand them over, array by
// array, each checked as it arrives, and the strips of the last build until
// the caller takes them. Every check that fails names what was wrong and
// leaves what was held.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "hair/request/plain_request.h"
#include "hair/scalp/scalp_mesh.h"
#include "hair/state/hair_state.h"
#include "hair/state/plain_settings.h"
#include "hair/strands/plain_hair.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

// The kinds of a setting value.
enum class PlainSettingKind : std::int32_t { integer = 0, real = 1, text = 2 };

// The counts of the strips built, as the take asks them back.
struct PlainStripCounts {
  std::int32_t vertices = 0;
  std::int32_t edges = 0;
  std::int32_t corners = 0;
  std::int32_t faces = 0;
  std::int32_t listEntries = 0;
};

// Caller arrays for the strips, each null (not wanted) or of the size its
// count gives: positions 3 floats a vertex, edges 2 ints an edge, face
// offsets faces + 1, face kinds one a face, corner vertices one and corner
// UVs 2 floats a corner, and the four index lists one int an entry.
struct PlainStripArrays {
  float* positions = nullptr;
  std::int32_t* edges = nullptr;
  std::int32_t* faceOffsets = nullptr;
  std::int32_t* faceKinds = nullptr;
  std::int32_t* cornerVerts = nullptr;
  float* cornerUvs = nullptr;
  std::int32_t* roots = nullptr;
  std::int32_t* tips = nullptr;
  std::int32_t* firstRow = nullptr;
  std::int32_t* secondRow = nullptr;
};

class PlainInputs {
 public:
  // Each gives null when it took the input, else what was wrong with it.
  // The scalp's vertices in world space when matrix is null, else in its
  // space with matrix (16 floats, column by column) taking them to world
  // space; its faces as offsets into the corner vertices. A new scalp drops
  // the vertex groups of the one before.
  const char* setScalp(std::span<const float> positions, std::span<const std::int32_t> faceOffsets,
                       std::span<const std::int32_t> cornerVerts, const float* matrix);
  // One weight per scalp vertex.
  const char* addGroup(const char* name, std::span<const float> weights);
  // The hairs' points end to end (3 floats a point, world space, root first)
  // and hairCount + 1 offsets.
  const char* setHair(std::span<const float> points, std::span<const std::int32_t> offsets);
  const char* setSetting(const char* name, PlainSettingKind kind, double number, const char* text);

  // Builds from what is held (a scalp is needed) and holds the strips;
  // strips with a vertex that is not finite are dropped and refused.
  const char* build(runtime::WorkerPool& pool, bool weightedRows, std::uint64_t drawSeed, PlainStripCounts& counts);
  // Copies the held strips into the arrays and drops them.
  const char* take(const PlainStripCounts& sizes, const PlainStripArrays& arrays);

  // Drops every input, the strips and the hair state; gives whether any was
  // held.
  bool release();

 private:
  std::optional<ScalpMesh> scalp_;
  std::vector<float3> hairPoints_;
  std::vector<std::int32_t> hairOffsets_{0};
  PlainSettings settings_;
  bool anySetting_ = false;
  std::optional<PlainStrips> strips_;
  // Made afresh for every build, as a first build in a new process finds it.
  std::unique_ptr<HairState> state_;
};

}  // namespace sl::hair
