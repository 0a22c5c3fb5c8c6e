#include "hair/nearest_roots.h"

#include <cmath>
#include <cstring>

#include "math/matrix.h"

namespace sl::hair {

void carryByObjectMatrix(host::Ref<host::Object> object, std::span<float3> points) {
  if (!object) return;
  mat4 obmat;
  std::memcpy(&obmat, object.ptr(host::fields::Object::obmat), sizeof obmat);
  for (float3& p : points) p = mul_m4_v3(obmat, p);
}

namespace detail {

bool outsideBox(const float3& a, const float3& b, float limit) {
  return std::fabs(a.x - b.x) > limit || std::fabs(a.y - b.y) > limit || std::fabs(a.z - b.z) > limit;
}

std::size_t farthestKept(std::span<const NearRoot> kept) {
  std::size_t worst = 0;
  for (std::size_t i = 1; i < kept.size(); ++i) {
    if (kept[i].distance >= kept[worst].distance) worst = i;
  }
  return worst;
}

}  // namespace detail

}  // namespace sl::hair
