// Where a host object's geometry lives: its world matrix, its name, its
// shape-key blocks, and the positions of its mesh vertices (the active shape
// key block when the mesh has a shape key and that block holds every vertex,
// else the vertex records). Only the hair's boundary readers and writers and
// the exports read objects through these.
#pragma once

#include <span>

#include "host/mesh_view.h"
#include "host/records.h"
#include "math/matrix.h"
#include "math/vector.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

// Object.obmat.
mat4 worldMatrix(host::Ref<host::Object> object);

// The reference block for index -2, block n of the object's shape key for
// n >= 0, else null. The key is read only through data of the kind the
// object's type names (by its ID code); other data prints the type as a
// wrong one.
host::Ref<host::KeyBlock> getKeyBlock(host::Ref<host::Object> object, const int* index);

// The object's name without its two-letter type code, in UTF-8.
const char* objectName(host::Ref<host::Object> object);

class VertexPositions {
 public:
  // The positions of mesh, a walkable view of the object's mesh.
  VertexPositions(host::Ref<host::Object> object, const host::MeshView& mesh);

  // The number of positions (0 when the mesh has neither source).
  int count() const { return count_; }
  // Three floats of vertex i, writable in place.
  float* at(int i) const;
  float3 position(int i) const {
    const float* co = at(i);
    return {co[0], co[1], co[2]};
  }
  // Writes positions[i] to vertex i for every i below both counts; with a
  // pool, ranges of vertices on its threads.
  void write(std::span<const float3> positions, runtime::WorkerPool* pool = nullptr) const;

 private:
  int count_;
  float* shape_ = nullptr;
  host::MeshView mesh_;
};

}  // namespace sl::hair
