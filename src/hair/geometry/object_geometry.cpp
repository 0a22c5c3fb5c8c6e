/*
 * Supplies an object's world matrix and gives access to its vertex positions wherever they are
 * held. The constructor picks the storage once: the active shape key's block if it covers the
 * vertices, otherwise the mesh. Reads and writes then follow that choice by testing shape_, so
 * mesh_ is filled only when shape_ stays null.
 */
#include "hair/geometry/object_geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "hair/scalp/scalp_readers.h"
#include "host/object_matrix.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

mat4 worldMatrix(Ref<host::Object> object) {
  const float* matrix = host::worldMatrixOf(object);
  if (matrix == nullptr) return kUnitMat4;
  mat4 m;
  std::memcpy(&m, matrix, sizeof m);
  return m;
}

VertexPositions::VertexPositions(Ref<host::Object> object, const host::MeshView& mesh) : count_(mesh.totvert) {
  const Ref<host::Mesh> owner = host::meshOfObject(object);
  if (count_ > 0 && owner && owner.get(F::Mesh::key) != 0) {
    const int active = object.get(F::Object::shapenr) - 1;
    const Ref<host::KeyBlock> block = getKeyBlock(object, &active);
    // A block with fewer elements than count_ is passed over, because at indexes the array without
    // a bounds check.
    if (block && block.get(F::KeyBlock::totelem) >= count_) {
      shape_ = reinterpret_cast<float*>(block.get(F::KeyBlock::data));
    }
  }
  if (shape_ == nullptr) mesh_ = mesh;
}

float* VertexPositions::at(int i) const {
  return shape_ != nullptr ? shape_ + 3 * i : host::vertexCo(mesh_, i);
}

void VertexPositions::write(std::span<const float3> positions) const {
  // The shorter length wins, and a negative count_ becomes 0 before the cast, which would
  // otherwise make it huge.
  const std::size_t n = std::min(positions.size(), static_cast<std::size_t>(std::max(count_, 0)));
  if (n == 0) return;
  if (shape_ != nullptr) {
    std::memcpy(shape_, positions.data(), n * sizeof(float3));
    return;
  }
  if (mesh_.attributes.positions != nullptr) {
    std::memcpy(mesh_.attributes.positions, positions.data(), n * sizeof(float3));
    return;
  }
  // One vertex record after the other: the coordinates at the same place in each.
  std::byte* co = reinterpret_cast<std::byte*>(mesh_.verts.ptr(F::MVert::co));
  const std::size_t stride = host::recordSize<host::MVert>();
  for (std::size_t i = 0; i < n; ++i) std::memcpy(co + i * stride, &positions[i], sizeof(float3));
}

}  // namespace sl::hair
