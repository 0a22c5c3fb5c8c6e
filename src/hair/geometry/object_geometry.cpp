#include "hair/geometry/object_geometry.h"

#include <cstring>

#include "hair/scalp/scalp_readers.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

mat4 worldMatrix(Ref<host::Object> object) {
  mat4 m;
  std::memcpy(&m, object.ptr(F::Object::obmat), sizeof m);
  return m;
}

VertexPositions::VertexPositions(Ref<host::Object> object, const host::MeshView& mesh) : count_(mesh.totvert) {
  const Ref<host::Mesh> owner = host::meshOfObject(object);
  if (count_ > 0 && owner && owner.get(F::Mesh::key) != 0) {
    const int active = object.get(F::Object::shapenr) - 1;
    const Ref<host::KeyBlock> block = getKeyBlock(object, &active);
    if (block && block.get(F::KeyBlock::totelem) >= count_) {
      shape_ = reinterpret_cast<float*>(block.get(F::KeyBlock::data));
    }
  }
  if (shape_ == nullptr) verts_ = mesh.verts;
}

float* VertexPositions::at(int i) const {
  return shape_ != nullptr ? shape_ + 3 * i : verts_.at(i).ptr(F::MVert::co);
}

}  // namespace sl::hair
