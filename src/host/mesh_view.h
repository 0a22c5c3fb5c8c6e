// A host mesh as every reader takes it: its element counts and arrays, found
// in one place, and the one check that a reader may walk them. A mesh whose
// counts and arrays disagree (a damaged file, a careless add-on) loses the
// part at fault instead of being read past its arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "host/records.h"

namespace sl::host {

// From 4.0 on a mesh keeps its elements as named attributes: plain arrays
// in the CustomData of their domain, and the faces as offsets into the
// corners.
struct MeshAttributes {
  float* positions = nullptr;               // "position": x, y, z a vertex
  std::int32_t* edgeVerts = nullptr;        // ".edge_verts": two vertices an edge
  std::int32_t* faceOffsets = nullptr;      // Mesh.poly_offset_indices: totpoly + 1 corner starts
  std::int32_t* cornerVerts = nullptr;      // ".corner_vert"
  std::int32_t* cornerEdges = nullptr;      // ".corner_edge"
  float* uvs = nullptr;                     // the active UV map: u, v a corner; null without one
  std::int32_t* materialIndices = nullptr;  // "material_index"; null while every face has the first
};

struct MeshView {
  std::int32_t totvert = 0;
  std::int32_t totedge = 0;
  std::int32_t totpoly = 0;
  std::int32_t totloop = 0;
  // Up to 3.4, the element records.
  Ref<MVert> verts;
  Ref<MEdge> edges;
  Ref<MPoly> polys;
  Ref<MLoop> loops;
  Ref<MLoopUV> loopUVs;     // one per loop; null without a UV layer
  Ref<MDeformVert> dverts;  // one per vertex; null without vertex-group weights (every build)
  // From 4.0 on, the named attributes.
  MeshAttributes attributes;
};

// Whether the active build keeps meshes as named attributes.
inline bool meshesAsAttributes() { return fields::Mesh::poly_offset_indices.present(); }

// The elements of a view by either build's route. The readers call these
// on a view that checkMesh passed, for indices below its counts.
inline bool holdsVertices(const MeshView& m) { return m.verts || m.attributes.positions != nullptr; }
inline bool holdsEdges(const MeshView& m) { return m.edges || m.attributes.edgeVerts != nullptr; }
inline bool holdsFaces(const MeshView& m) { return m.polys || m.attributes.faceOffsets != nullptr; }
inline bool holdsCorners(const MeshView& m) { return m.loops || m.attributes.cornerVerts != nullptr; }
inline bool holdsUvs(const MeshView& m) { return m.loopUVs || m.attributes.uvs != nullptr; }

inline float* vertexCo(const MeshView& m, std::int32_t v) {
  return m.attributes.positions != nullptr ? m.attributes.positions + 3 * static_cast<std::ptrdiff_t>(v)
                                           : m.verts.at(v).ptr(fields::MVert::co);
}
inline std::int32_t faceStart(const MeshView& m, std::int32_t p) {
  return m.attributes.faceOffsets != nullptr ? m.attributes.faceOffsets[p] : m.polys.at(p).get(fields::MPoly::loopstart);
}
inline std::int32_t faceSize(const MeshView& m, std::int32_t p) {
  return m.attributes.faceOffsets != nullptr ? m.attributes.faceOffsets[p + 1] - m.attributes.faceOffsets[p]
                                             : m.polys.at(p).get(fields::MPoly::totloop);
}
// 0 from 4.0 on while every face has the first material (no attribute).
inline std::int32_t faceMaterial(const MeshView& m, std::int32_t p) {
  if (m.attributes.faceOffsets != nullptr) {
    return m.attributes.materialIndices != nullptr ? m.attributes.materialIndices[p] : 0;
  }
  return m.polys.at(p).get(fields::MPoly::mat_nr);
}
inline std::uint32_t cornerVert(const MeshView& m, std::int32_t l) {
  return m.attributes.cornerVerts != nullptr ? static_cast<std::uint32_t>(m.attributes.cornerVerts[l])
                                             : m.loops.at(l).get(fields::MLoop::v);
}
inline std::uint32_t edgeVert(const MeshView& m, std::int32_t e, int end) {
  if (m.attributes.edgeVerts != nullptr) return static_cast<std::uint32_t>(m.attributes.edgeVerts[2 * e + end]);
  const Ref<MEdge> edge = m.edges.at(e);
  return end == 0 ? edge.get(fields::MEdge::v1) : edge.get(fields::MEdge::v2);
}

// Where the mesh keeps its counts and arrays, as they stand, unchecked. A
// null mesh gives an empty view.
MeshView meshArrays(Ref<Mesh> mesh);

// What a reader walks. Most walk vertices, polygons and loops (faces), some
// the edges as well; a few read less and need only that part whole:
// vertices only, the polygon records only (their corner counts), or the
// polygons with the corner range they name (loopstart and totloop within
// Mesh.totloop) for readers of per-corner layers other than MLoop.
enum class MeshWalk { faces, facesAndEdges, vertices, polygons, corners };

// The mesh as a reader may walk it, and why it lost a part. Fault is the
// condition its report names, or null for a whole mesh. A bad vertex array
// (or count) leaves nothing, a bad polygon or loop leaves the vertices
// without polygons, and a bad edge leaves the rest without edges. Edges are
// kept only for a walk that checks them. The narrower walks check and keep
// only their part (the other arrays are dropped unchecked), so a fault
// elsewhere in the mesh does not take it away.
struct CheckedMesh {
  MeshView view;
  const char* fault = nullptr;
};

// A way to run a read-only scan over count items on the caller's threads:
// run calls scan(r, begin, end) once for each range r below
// rangeCount(count), the ranges contiguous and in order, covering
// [0, count), on any thread, and returns when all are done.
class ScanRanges {
 public:
  using Scan = std::function<void(std::size_t range, std::size_t begin, std::size_t end)>;
  virtual std::size_t rangeCount(std::size_t count) const = 0;
  virtual void run(std::size_t count, const Scan& scan) const = 0;

 protected:
  ~ScanRanges() = default;
};

// With ranges, the long scans of the check run split over them, to the
// same result and the same first fault.
CheckedMesh checkMesh(const MeshView& mesh, MeshWalk walk = MeshWalk::faces, const ScanRanges* ranges = nullptr);
inline CheckedMesh checkMesh(Ref<Mesh> mesh, MeshWalk walk = MeshWalk::faces, const ScanRanges* ranges = nullptr) {
  return checkMesh(meshArrays(mesh), walk, ranges);
}
inline MeshView walkableMesh(Ref<Mesh> mesh, MeshWalk walk = MeshWalk::faces, const ScanRanges* ranges = nullptr) {
  return checkMesh(mesh, walk, ranges).view;
}

// The mesh of a mesh object: null without an object, for an object of
// another type (a curve's data is no Mesh), or without data.
Ref<Mesh> meshOfObject(Ref<Object> object);

// Why the object has no mesh, as the condition its report names; null when
// it has one.
const char* meshObjectFault(Ref<Object> object);

// Whether the data-block's name begins with the two-letter ID code ("ME",
// "CU"): whether it is of the kind an object's type says its data is.
bool hasIdCode(addr_t id, const char code[2]);

// The walkable mesh of a mesh object; empty for any other.
inline MeshView walkableMeshOf(Ref<Object> object, MeshWalk walk = MeshWalk::faces) {
  return walkableMesh(meshOfObject(object), walk);
}

// The vertex groups (bDeformGroup) of a mesh object, whose order gives the
// MDeformWeight.def_nr of their weights: on the object in 2.80, on its mesh
// in 3.4. Empty for an object without a mesh.
ListBase vertexGroupsOf(Ref<Object> object);

}  // namespace sl::host
