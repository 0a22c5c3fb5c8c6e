// What the hair tests share: a clean hair state for every test, the records
// it is fed with, and the console and report boxes watched.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <ostream>
#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "hair/boundary/host_hair.h"
#include "hair/boundary/host_scalp.h"
#include "hair/boundary/host_settings.h"
#include "hair/boundary/mesh_faces.h"
#include "hair/boundary/object_geometry.h"
#include "support/host_builders.h"
#include "tests/support/capture.h"

namespace sl {

inline void PrintTo(const float3& v, std::ostream* os) { *os << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }

namespace test {

using namespace hostbuild;
namespace F = host::fields;

template <class Rec>
std::uint64_t u64(Ref<Rec> record) {
  return record.addr();
}

inline float floatValue(Ref<host::IDProperty> prop) {
  return std::bit_cast<float>(prop.get(F::IDProperty::data_val));
}

inline std::vector<float3> toPoints(const Strand& strand) {
  std::vector<float3> points;
  for (const Vec3& p : strand) points.push_back({p[0], p[1], p[2]});
  return points;
}

// Moves every hair key's world_co by offset, away from its co.
inline void shiftWorldPositions(Ref<host::ParticleSystem> system, const Vec3& offset) {
  const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
  for (int i = 0; i < system.get(F::ParticleSystem::totpart); ++i) {
    const Ref<host::HairKey> keys(particles.at(i).get(F::ParticleData::hair));
    for (int k = 0; keys && k < particles.at(i).get(F::ParticleData::totkey); ++k) {
      float* co = keys.at(k).ptr(F::HairKey::world_co);
      for (std::size_t a = 0; a < 3; ++a) co[a] += offset[a];
    }
  }
}

inline Strand shifted(Strand strand, const Vec3& offset) {
  for (Vec3& p : strand) {
    for (std::size_t a = 0; a < 3; ++a) p[a] += offset[a];
  }
  return strand;
}

// A world matrix that scales uniformly about the origin, then moves.
inline Mat4 scaledAndMoved(float scale, const Vec3& offset) {
  return {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, offset[0], offset[1], offset[2], 1};
}

// Every test starts without any hair state, as the library is after loading,
// and with a settings holder whose group "pp毛发o" it fills as it needs.
class HairTest : public testing::Test {
 protected:
  HairTest() { hair::hairStateG = hair::HairState(); }

  Capture cap;
  HostArena arena;
  Ref<host::Object> holder = makeMeshObject(arena, u8"Strips", {});
  IdProps settings = IdProps(arena, holder).addGroup(u8"pp毛发o");
};

}  // namespace test
}  // namespace sl
