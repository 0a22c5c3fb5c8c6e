#include "hair/nearest_roots.h"

#include <cstring>

#include "math/matrix.h"

namespace sl::hair {

void carryByObjectMatrix(host::Ref<host::Object> object, std::span<float3> points) {
  if (!object) return;
  mat4 obmat;
  std::memcpy(&obmat, object.ptr(host::fields::Object::obmat), sizeof obmat);
  for (float3& p : points) p = mul_m4_v3(obmat, p);
}

}  // namespace sl::hair
