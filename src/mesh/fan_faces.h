// Centres and normals of a mesh's fan triangles, through the scalp face
// tables of the hair core: the polygon buffer is loaded from the mesh (its
// fan triangles replacing the polygons when they are kept), the face tables
// are collected over it, and with the store flag kept for later calls.
#pragma once

#include "hair/boundary/mesh_faces.h"
#include "hair/geometry/built_geometry.h"
#include "hair/scalp/scalp_faces.h"
#include "host/mesh_view.h"
#include "mesh/mesh_state.h"

namespace sl::mesh {

struct FanFaceBuffers {
  hair::BuiltGeometry& geometry;
  hair::ScalpFaces& scalpFaces;
  MeshQueryState& state;
};

struct FanFaceOutput {
  float* centres;  // three floats per fan triangle of the mesh
  float* normals;
};

// Collects the face tables of the object's mesh (a walkable view), in world
// space with world, keeping them with store, then writes the kept tables'
// centres and normals (kept from whichever mesh stored last) for at most as
// many entries as this mesh has fan triangles, the room its caller's arrays
// are sized to. Gives the number of entries written.
int collectFanFaces(FanFaceBuffers buffers, host::Ref<host::Object> object, const host::MeshView& mesh, bool store,
                    bool world, FanFaceOutput out);

}  // namespace sl::mesh
