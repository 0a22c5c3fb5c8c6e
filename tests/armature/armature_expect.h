// What the bone tests hold the records to: fields an export does not name
// keep their bytes, and joints land where an independent projection puts
// them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "support/armature_builders.h"

namespace sl::test {

using hostbuild::Vec3;

// A record's bytes as they were when the copy was taken.
template <class Rec>
class RecordCopy {
 public:
  explicit RecordCopy(host::Ref<Rec> record) : record_(record), bytes_(hostbuild::blockSize<Rec>) {
    std::memcpy(bytes_.data(), reinterpret_cast<const void*>(record.addr()), bytes_.size());
  }

  // Whether every byte outside the given fields is as it was.
  template <class... Fields>
  ::testing::AssertionResult unchangedBut(Fields... fields) const {
    std::vector<std::byte> expected = bytes_;
    const host::Ref<Rec> copy(expected.data());
    (std::memcpy(reinterpret_cast<void*>(copy.fieldAddr(fields)), reinterpret_cast<const void*>(record_.fieldAddr(fields)),
                 sizeof(typename Fields::type)),
     ...);
    const auto* now = reinterpret_cast<const std::byte*>(record_.addr());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (now[i] != expected[i]) return ::testing::AssertionFailure() << "byte " << i << " changed";
    }
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult unchanged() const { return unchangedBut(); }

 private:
  host::Ref<Rec> record_;
  std::vector<std::byte> bytes_;
};

// Every component within tol.
inline ::testing::AssertionResult nearVec3(const Vec3& actual, const Vec3& expected, double tol) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (!(std::fabs(actual[i] - expected[i]) <= tol)) {
      return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                           << ") is not within " << tol << " of (" << expected[0] << ", "
                                           << expected[1] << ", " << expected[2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

using Dvec = std::array<double, 3>;

inline Dvec toD(const Vec3& v) { return {v[0], v[1], v[2]}; }
inline Dvec minus(const Dvec& a, const Dvec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double dotD(const Dvec& a, const Dvec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Dvec crossD(const Dvec& a, const Dvec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Dvec unitD(const Dvec& v) {
  const double len = std::sqrt(dotD(v, v));
  return {v[0] / len, v[1] / len, v[2] / len};
}

// q moved along the normal of the plane through origin spanned by u and v
// onto that plane, in double precision.
inline Vec3 projectOntoPlane(const Vec3& q, const Vec3& origin, const Dvec& u, const Dvec& v) {
  const Dvec n = unitD(crossD(u, v));
  const Dvec d = minus(toD(q), toD(origin));
  const double off = dotD(d, n);
  return {static_cast<float>(q[0] - off * n[0]), static_cast<float>(q[1] - off * n[1]),
          static_cast<float>(q[2] - off * n[2])};
}

}  // namespace sl::test
