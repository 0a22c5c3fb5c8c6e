// A host mesh as every reader takes it: its element counts and arrays, found
// in one place, and the one check that a reader may walk them. A mesh whose
// counts and arrays disagree (a damaged file, a careless add-on) loses the
// part at fault instead of being read past its arrays.
#pragma once

#include <cstdint>

#include "host/records.h"

namespace sl::host {

struct MeshView {
  std::int32_t totvert = 0;
  std::int32_t totedge = 0;
  std::int32_t totpoly = 0;
  std::int32_t totloop = 0;
  Ref<MVert> verts;
  Ref<MEdge> edges;
  Ref<MPoly> polys;
  Ref<MLoop> loops;
  Ref<MLoopUV> loopUVs;     // one per loop; null without a UV layer
  Ref<MDeformVert> dverts;  // one per vertex; null without vertex-group weights
};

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

CheckedMesh checkMesh(const MeshView& mesh, MeshWalk walk = MeshWalk::faces);
inline CheckedMesh checkMesh(Ref<Mesh> mesh, MeshWalk walk = MeshWalk::faces) {
  return checkMesh(meshArrays(mesh), walk);
}
inline MeshView walkableMesh(Ref<Mesh> mesh, MeshWalk walk = MeshWalk::faces) { return checkMesh(mesh, walk).view; }

// The mesh of a mesh object: null without an object, for an object of
// another type (a curve's data is no Mesh), or without data.
Ref<Mesh> meshOfObject(Ref<Object> object);

// Why the object has no mesh, as the condition its report names; null when
// it has one.
const char* meshObjectFault(Ref<Object> object);

// The walkable mesh of a mesh object; empty for any other.
inline MeshView walkableMeshOf(Ref<Object> object, MeshWalk walk = MeshWalk::faces) {
  return walkableMesh(meshOfObject(object), walk);
}

// The vertex groups (bDeformGroup) of a mesh object, whose order gives the
// MDeformWeight.def_nr of their weights: on the object in 2.80, on its mesh
// in 3.4. Empty for an object without a mesh.
ListBase vertexGroupsOf(Ref<Object> object);

}  // namespace sl::host
