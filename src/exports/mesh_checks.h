// What the exports check of the objects and meshes they are given, before
// any reader walks them, reported from the export's own line. A damaged mesh
// is reported here once per call; the readers below take the part of it they
// can walk (host/mesh_view.h) and say nothing more.
#pragma once

#include <optional>

#include "host/mesh_view.h"

namespace sl {

// Reports why the object has no mesh; gives whether it has one.
bool meshObjectGiven(host::Ref<host::Object> object, const char* functionU8, int line, const char* file);

// Reports the damage of a mesh that the readers of polygons would walk, and
// gives the part of it they may walk, so that a reader handed it need not
// check the mesh a second time.
host::MeshView reportMeshDamage(host::Ref<host::Mesh> mesh, const char* functionU8, int line, const char* file);

// A mesh object's mesh as its readers may walk it; none for an object
// without a mesh.
using WalkableMesh = std::optional<host::MeshView>;

// A scalp that is a mesh object without its mesh, or with a damaged one, is
// reported; other object types are the scalp readers' to name.
void reportScalpDamage(host::Ref<host::Object> scalp, const char* functionU8, int line, const char* file);

}  // namespace sl

#define SL_MESH_OBJECT_GIVEN(object, functionU8) ::sl::meshObjectGiven(object, functionU8, __LINE__, kSourceLabel)
#define SL_REPORT_MESH_DAMAGE(mesh, functionU8) ::sl::reportMeshDamage(mesh, functionU8, __LINE__, kSourceLabel)
#define SL_REPORT_SCALP_DAMAGE(scalp, functionU8) ::sl::reportScalpDamage(scalp, functionU8, __LINE__, kSourceLabel)
