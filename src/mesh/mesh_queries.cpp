/*
 * Reads the sizes, vertex positions and object matrix of a mesh into plain numbers and the
 * caller's float arrays. The functions share no state. Totals are taken in 64 bits; one past the
 * int range is capped in the triangle count but refused in the merge counts.
 */
#include "mesh/mesh_queries.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "hair/boundary/object_geometry.h"
#include "math/matrix.h"

namespace sl::mesh {
namespace F = host::fields;
using host::Ref;

int fanTriangleCount(const host::MeshView& mesh) {
  // Summed in 64 bits: the corner counts are read without the loop array
  // that would bound them. A sum beyond an int gives the largest int.
  std::int64_t triangles = 0;
  for (int p = 0; p < mesh.totpoly; ++p) {
    triangles += std::max(0, host::faceSize(mesh, p) - 2);
  }
  return static_cast<int>(std::min<std::int64_t>(triangles, std::numeric_limits<std::int32_t>::max()));
}

void writeVertexPositions(Ref<host::Object> object, const host::MeshView& mesh, float* out, bool world) {
  const hair::VertexPositions positions(object, mesh);
  const mat4 obmat = hair::worldMatrix(object);
  for (int i = 0; i < positions.count(); ++i) {
    const float3 p = world ? mul_m4_v3(obmat, positions.position(i)) : positions.position(i);
    std::memcpy(out + 3 * i, &p, sizeof p);
  }
}

void copyWorldMatrix(Ref<host::Object> object, float* out) {
  const mat4 matrix = hair::worldMatrix(object);
  std::memcpy(out, &matrix, 16 * sizeof(float));
}

std::optional<MergeCounts> mergeCounts(const host::MeshView& mesh, std::int32_t copies) {
  // Widened before the subtraction, so the lowest int does not overflow; 3 copies give 2 more, 1
  // or 0 give none.
  const std::int64_t more = std::max<std::int64_t>(std::int64_t{copies} - 1, 0);
  bool fits = true;
  const auto times = [&](std::int32_t count) {
    const std::int64_t n = more * count;
    // One count too large clears fits for good, so it is tested only after all four are taken; the
    // cap below just keeps the cast in range.
    fits = fits && n <= std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
  };
  const MergeCounts counts{times(mesh.totvert), times(mesh.totedge), times(mesh.totloop), times(mesh.totpoly)};
  if (!fits) return std::nullopt;
  return counts;
}

}  // namespace sl::mesh
