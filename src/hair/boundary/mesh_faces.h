// The faces of a host mesh as the hair stages take them (face_arrays.h):
// views of the host's own arrays where the build keeps faces as offsets and
// corner vertices, else a copy of its face and corner records.
#pragma once

#include <cstdint>
#include <vector>

#include "hair/geometry/built_geometry.h"
#include "hair/geometry/face_arrays.h"
#include "host/mesh_view.h"

namespace sl::hair {

// The identity of a view's face arrays.
FaceArraysKey faceArraysKey(const host::MeshView& mesh);

class MeshFaces {
 public:
  // mesh is a walkable view; the arrays live as long as it and this do.
  explicit MeshFaces(const host::MeshView& mesh);
  MeshFaces(const MeshFaces&) = delete;
  MeshFaces& operator=(const MeshFaces&) = delete;
  const FaceArrays& arrays() const { return arrays_; }
  // The arrays as vectors of their own, moved out of a copy (which this
  // then no longer holds) or copied from the host's.
  void moveInto(std::vector<std::int32_t>& offsets, std::vector<std::uint32_t>& corners);

 private:
  std::vector<std::int32_t> offsets_;
  std::vector<std::uint32_t> corners_;
  FaceArrays arrays_;
};

// The loads of built_geometry.h from a walkable host mesh.
void loadMeshPolygons(BuiltGeometry& geometry, const host::MeshView& mesh, bool triangles);
bool holdsMeshPolygons(const BuiltGeometry& geometry, const host::MeshView& mesh, bool triangles);
// The record of a load of this mesh whose polygon table now stands at revision.
LoadedMesh loadedMeshOf(const host::MeshView& mesh, bool triangles, std::uint64_t revision);

}  // namespace sl::hair
