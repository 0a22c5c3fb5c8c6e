// Counts, positions and the matrix of a mesh object, as the add-on reads
// them to size and fill its own arrays. The callers have checked the object
// and the mesh; the views given are walkable (host/mesh_view.h).
#pragma once

#include <cstdint>
#include <optional>

#include "host/mesh_view.h"
#include "host/records.h"

namespace sl::mesh {

// The triangles of a fan triangulation: the sum over the polygons of their
// corners less two (a polygon of fewer than three corners adds none).
int fanTriangleCount(const host::MeshView& mesh);

// Every vertex position (three floats each, Mesh.totvert of them): the
// active shape key block when the mesh has a shape key and the block holds
// every vertex, else MVert.co; carried by Object.obmat with world.
void writeVertexPositions(host::Ref<host::Object> object, const host::MeshView& mesh, float* out, bool world);

// The 16 floats of Object.obmat in storage order.
void copyWorldMatrix(host::Ref<host::Object> object, float* out);

// The elements that copies more of the mesh add when merged into one with it.
struct MergeCounts {
  std::int32_t vertices;
  std::int32_t edges;
  std::int32_t loops;
  std::int32_t polygons;
};

// For n copies in all (n - 1 more; none below 2). Empty when a count would
// not fit 32 bits.
std::optional<MergeCounts> mergeCounts(const host::MeshView& mesh, std::int32_t copies);

}  // namespace sl::mesh
