// Single mesh elements, read and written by the active build's route.
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "host/mesh_view.h"
#include "support/host_builders.h"

namespace sl::hostbuild {
namespace F = host::fields;

namespace {

host::MeshAttributes attributesOf(Ref<host::Mesh> mesh) { return host::meshArrays(mesh).attributes; }

// Legacy route only: treats the array's address as records of type Rec and steps to element i.
// Neither the address nor the index is checked here, so callers rule out a missing array first or
// rely on it being present.
template <class Rec>
Ref<Rec> legacyElement(Ref<host::Mesh> mesh, MeshArray array, std::int32_t i) {
  return Ref<Rec>(meshArray(mesh, array)).at(i);
}

}  // namespace

// Copies the three floats out, so the result stays valid when the mesh arrays later change.
// setVertexPosition writes through the same host::vertexCo pointer, so the two agree on either
// route.
Vec3 vertexPosition(Ref<host::Mesh> mesh, std::int32_t vertex) {
  const float* co = host::vertexCo(host::meshArrays(mesh), vertex);
  return {co[0], co[1], co[2]};
}

void setVertexPosition(Ref<host::Mesh> mesh, std::int32_t vertex, const Vec3& position) {
  std::copy(position.begin(), position.end(), host::vertexCo(host::meshArrays(mesh), vertex));
}

std::array<std::uint32_t, 2> edgeVertices(Ref<host::Mesh> mesh, std::int32_t edge) {
  const host::MeshView view = host::meshArrays(mesh);
  return {host::edgeVert(view, edge, 0), host::edgeVert(view, edge, 1)};
}

// An end of 0 picks the first vertex and 1 the second. The attribute route keeps both ends in one
// flat array, so edge 3, end 1 lands at index 7; the legacy route has a named field for each end.
void setEdgeVertex(Ref<host::Mesh> mesh, std::int32_t edge, int end, std::uint32_t vertex) {
  if (host::meshesAsAttributes()) {
    attributesOf(mesh).edgeVerts[2 * edge + end] = static_cast<std::int32_t>(vertex);
    return;
  }
  const auto record = legacyElement<host::MEdge>(mesh, MeshArray::edges, edge);
  if (end == 0) {
    record.set(F::MEdge::v1, vertex);
  } else {
    record.set(F::MEdge::v2, vertex);
  }
}

std::int32_t faceStart(Ref<host::Mesh> mesh, std::int32_t face) { return host::faceStart(host::meshArrays(mesh), face); }

std::int32_t faceSize(Ref<host::Mesh> mesh, std::int32_t face) { return host::faceSize(host::meshArrays(mesh), face); }

// The attribute route stores no size: a face's size is the distance to the next offset. Face 2
// with start 8 and size 4 writes offsets[2] = 8 and offsets[3] = 12. Each call therefore also sets
// the start of the following face, so fill contiguous faces in ascending order, and the array
// needs one entry more than there are faces.
void setFace(Ref<host::Mesh> mesh, std::int32_t face, std::int32_t start, std::int32_t size) {
  if (host::meshesAsAttributes()) {
    std::int32_t* offsets = attributesOf(mesh).faceOffsets;
    // Added in 64 bits because start + size may exceed the int32 range, which would be undefined
    // behaviour in 32-bit arithmetic; the clamp then limits what is stored.
    const std::int64_t end = std::int64_t{start} + size;
    offsets[face] = start;
    offsets[face + 1] = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        end, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    return;
  }
  const auto poly = legacyElement<host::MPoly>(mesh, MeshArray::polygons, face);
  poly.set(F::MPoly::loopstart, start);
  poly.set(F::MPoly::totloop, size);
}

std::uint32_t cornerVertex(Ref<host::Mesh> mesh, std::int32_t corner) {
  return host::cornerVert(host::meshArrays(mesh), corner);
}

std::uint32_t cornerEdge(Ref<host::Mesh> mesh, std::int32_t corner) {
  if (host::meshesAsAttributes()) return static_cast<std::uint32_t>(attributesOf(mesh).cornerEdges[corner]);
  return legacyElement<host::MLoop>(mesh, MeshArray::loops, corner).get(F::MLoop::e);
}

void setCornerVertex(Ref<host::Mesh> mesh, std::int32_t corner, std::uint32_t vertex) {
  if (host::meshesAsAttributes()) {
    attributesOf(mesh).cornerVerts[corner] = static_cast<std::int32_t>(vertex);
    return;
  }
  legacyElement<host::MLoop>(mesh, MeshArray::loops, corner).set(F::MLoop::v, vertex);
}

// A mesh without a UV array reads as (0, 0). Otherwise the attribute route steps over packed float
// pairs, so corner 3 reads floats 6 and 7, while the legacy route takes the uv field of a whole
// record.
Vec2 cornerUv(Ref<host::Mesh> mesh, std::int32_t corner) {
  const addr_t uvs = meshArray(mesh, MeshArray::uvs);
  if (uvs == 0) return {0.0f, 0.0f};
  const float* uv = host::meshesAsAttributes() ? reinterpret_cast<const float*>(uvs) + 2 * corner
                                               : Ref<host::MLoopUV>(uvs).at(corner).ptr(F::MLoopUV::uv);
  return {uv[0], uv[1]};
}

std::int32_t faceMaterial(Ref<host::Mesh> mesh, std::int32_t face) {
  if (host::meshesAsAttributes()) {
    const std::int32_t* indices = attributesOf(mesh).materialIndices;
    // The material array is optional on this route; without it each face counts as slot 0.
    return indices == nullptr ? 0 : indices[face];
  }
  // Checked before legacyElement, which would otherwise compute an element address from a null
  // array.
  if (meshArray(mesh, MeshArray::polygons) == 0) return 0;
  return legacyElement<host::MPoly>(mesh, MeshArray::polygons, face).get(F::MPoly::mat_nr);
}

void setFaceMaterial(Ref<host::Mesh> mesh, std::int32_t face, std::int32_t material) {
  if (host::meshesAsAttributes()) {
    std::int32_t* indices = attributesOf(mesh).materialIndices;
    // Reading tolerates a missing array but writing cannot, since there is nowhere to store the
    // index and this function does not create one.
    if (indices == nullptr) throw std::logic_error("the mesh has no material attribute");
    indices[face] = material;
    return;
  }
  // The legacy field is 16 bits wide, so only indices up to 32767 survive the cast.
  legacyElement<host::MPoly>(mesh, MeshArray::polygons, face).set(F::MPoly::mat_nr, static_cast<std::int16_t>(material));
}

}  // namespace sl::hostbuild
