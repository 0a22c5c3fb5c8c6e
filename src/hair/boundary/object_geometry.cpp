#include "hair/boundary/object_geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "host/host_values.h"
#include "host/object_matrix.h"
#include "runtime/worker_pool.h"

namespace sl::hair {
namespace F = host::fields;
using host::kObjectCurve;
using host::kObjectMesh;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/类hair";
constexpr int kReferenceBlock = -2;

// Whether the data-block is of the kind the object's type names: a mesh's
// key lies elsewhere than a curve's, and data of another kind read as either
// gives an address that is no key.
bool dataOfType(host::addr_t data, std::int16_t type) { return host::hasIdCode(data, type == kObjectMesh ? "ME" : "CU"); }

// The object's shape key, from its mesh or curve; null for other types, for
// data of another kind than the type names and for an object without data.
Ref<host::Key> keyOf(Ref<host::Object> object) {
  const std::int16_t type = object.get(F::Object::type);
  const host::addr_t data = object.get(F::Object::data);
  if (type != kObjectMesh && type != kObjectCurve) {
    consolef("error type   %d \n", type);
    return {};
  }
  if (data == 0) return {};
  if (!dataOfType(data, type)) {
    consolef("error type   %d \n", type);
    return {};
  }
  if (type == kObjectMesh) return Ref<host::Key>(Ref<host::Mesh>(data).get(F::Mesh::key));
  return Ref<host::Key>(Ref<host::Curve>(data).get(F::Curve::key));
}

Ref<host::KeyBlock> nthBlock(Ref<host::Key> key, int n) {
  Ref<host::KeyBlock> found;
  int i = 0;
  host::forEachInList<host::KeyBlock>(key.get(F::Key::block), [&](Ref<host::KeyBlock> block) {
    if (i++ != n) return true;
    found = block;
    return false;
  });
  return found;
}

}  // namespace

const char* objectName(Ref<host::Object> object) {
  return host::idOf(object).ptr(F::ID::name) + 2;
}

Ref<host::KeyBlock> getKeyBlock(Ref<host::Object> object, const int* index) {
  if (!object) {
    SL_REPORT(SL_U8("getKeyBlock"), "__", "◆", "o 二二 Ψ0");
    return {};
  }
  const Ref<host::Key> key = keyOf(object);
  if (!key) {
    const std::int16_t type = object.get(F::Object::type);
    const host::addr_t data = object.get(F::Object::data);
    if ((type == kObjectMesh || type == kObjectCurve) && (data == 0 || dataOfType(data, type))) {
      consolef("!!! o 没有key= %s\n", s巜charU(objectName(object)));
    }
    return {};
  }
  if (*index == kReferenceBlock) return Ref<host::KeyBlock>(key.get(F::Key::refkey));
  if (*index < 0) return {};
  return nthBlock(key, *index);
}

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
    if (block && block.get(F::KeyBlock::totelem) >= count_) {
      shape_ = reinterpret_cast<float*>(block.get(F::KeyBlock::data));
    }
  }
  if (shape_ == nullptr) mesh_ = mesh;
}

float* VertexPositions::at(int i) const {
  return shape_ != nullptr ? shape_ + 3 * i : host::vertexCo(mesh_, i);
}

void VertexPositions::write(std::span<const float3> positions, runtime::WorkerPool* pool) const {
  const std::size_t n = std::min(positions.size(), static_cast<std::size_t>(std::max(count_, 0)));
  if (n == 0) return;
  // The shape key's positions, and from 4.0 on the mesh's, lie end to end;
  // up to 3.4 one vertex record follows the other, the coordinates at the
  // same place in each.
  float* shape = shape_ != nullptr ? shape_ : mesh_.attributes.positions;
  std::byte* co = shape != nullptr ? nullptr : reinterpret_cast<std::byte*>(mesh_.verts.ptr(F::MVert::co));
  const std::size_t stride = shape != nullptr ? 0 : host::recordSize<host::MVert>();
  // Copies of what the writes read, which the bytes they write cannot alias.
  const float3* from = positions.data();
  const auto writeRange = [co, stride, from, shape](std::size_t first, std::size_t end) {
    if (shape != nullptr) {
      std::memcpy(shape + 3 * first, from + first, (end - first) * sizeof(float3));
      return;
    }
    // Taken out of the closure, which the record bytes written may alias
    // (it would be read again for every vertex), into registers.
    std::byte* const to = co;
    const std::size_t apart = stride;
    const float3* const source = from;
    for (std::size_t i = first; i < end; ++i) std::memcpy(to + i * apart, source + i, sizeof(float3));
  };
  constexpr std::size_t kVerticesPerRange = 16384;
  if (pool == nullptr || pool->threads() <= 1) {
    writeRange(0, n);
  } else {
    pool->forEachRange(n, kVerticesPerRange, writeRange);
  }
}

}  // namespace sl::hair
