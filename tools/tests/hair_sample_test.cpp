// The sizes the demo and the benchmarks ask of the hair sample.
#include "tools/sample/hair_sample.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sl::sample {
namespace {

namespace F = host::fields;

TEST(HairSample, FaceCountsComeCloseToTheAskedOnes) {
  for (const int faces : {6, 500, 3000, 10000, 50000}) {
    const SampleSize size = SampleSize::of(100, 20, faces);
    EXPECT_LE(std::abs(size.faces() - faces), faces / 50 + 3) << faces;
    EXPECT_GE(size.rings, 2);
    EXPECT_GE(size.segments, 3);
  }
}

TEST(HairSample, GrowsTheAskedHairsKeysAndScalpFaces) {
  const SampleSize size{.hairs = 50, .keys = 7, .rings = 4, .segments = 9};
  HairSample sample(size);
  EXPECT_EQ(sample.scalpFaces(), 36);
  EXPECT_EQ(sample.hairCount(), 50);
  for (const HairSystemSample& system : sample.systems()) {
    ASSERT_EQ(system.system.get(F::ParticleSystem::totpart), system.hairs);
    const Ref<host::ParticleData> particles(system.system.get(F::ParticleSystem::particles));
    for (std::int32_t p = 0; p < system.hairs; ++p) EXPECT_EQ(particles.at(p).get(F::ParticleData::totkey), 7);
  }
}

// The bundled sample that the demo builds by default.
TEST(HairSample, DefaultIsTheBundledSample) {
  const SampleSize size;
  EXPECT_EQ(size.hairs, 3000);
  EXPECT_EQ(size.keys, 12);
  EXPECT_EQ(size.faces(), 3072);
  const SampleSize same = SampleSize::scaled(1.0);
  EXPECT_EQ(same.faces(), size.faces());
  EXPECT_EQ(same.keys, size.keys);
}

}  // namespace
}  // namespace sl::sample
