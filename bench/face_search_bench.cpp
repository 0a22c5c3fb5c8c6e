// The candidate-face search over a scalp's face centres: each hair's sample
// points one by one, each seeded with the face found before it, against
// eight neighbouring hairs side by side, sample point by sample point, as the
// candidate faces take them. Both find the same faces.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "hair/search/nearest_face.h"

namespace {

using sl::float3;

constexpr int kSamples = 9;  // sample points per hair of 20 keys

// Face centres on a unit half sphere, about faces of them, in rings.
std::vector<float3> scalpCentres(int faces) {
  std::vector<float3> centres;
  const int rings = static_cast<int>(std::sqrt(static_cast<float>(faces) / 2.0f));
  for (int r = 0; r < rings; ++r) {
    const float polar = 1.5f * (static_cast<float>(r) + 0.5f) / static_cast<float>(rings);
    const int around = std::max(1, static_cast<int>(4.0f * static_cast<float>(rings) * std::sin(polar)));
    for (int a = 0; a < around; ++a) {
      const float azimuth = 6.2831853f * static_cast<float>(a) / static_cast<float>(around);
      centres.push_back({std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar)});
    }
  }
  return centres;
}

// Hairs grown from the centres, in the centres' order, each a gently bent
// line outwards sampled at kSamples points, one hair after another.
std::vector<float3> hairSamples(const std::vector<float3>& centres, int hairs) {
  std::mt19937 engine(7);
  const auto jitter = [&] { return static_cast<float>(engine() >> 8) / static_cast<float>(1u << 24) - 0.5f; };
  std::vector<float3> samples;
  for (int h = 0; h < hairs; ++h) {
    const float3 root = centres[static_cast<std::size_t>(h) * centres.size() / static_cast<std::size_t>(hairs)];
    const float3 bend = {jitter(), jitter(), jitter()};
    for (int k = 0; k < kSamples; ++k) {
      const float t = 0.03f * static_cast<float>(k);
      samples.push_back(root * (1.0f + t) + bend * (t * t * 4.0f));
    }
  }
  return samples;
}

struct Scene {
  std::vector<float3> centres;
  std::vector<int> faces;
  std::vector<float3> samples;
};

Scene sceneOf(int hairs) {
  Scene scene{scalpCentres(50000), {}, {}};
  for (int f = 0; f < static_cast<int>(scene.centres.size()); ++f) scene.faces.push_back(f);
  scene.samples = hairSamples(scene.centres, hairs);
  return scene;
}

void BM_NearestFaceOneByOne(benchmark::State& state) {
  const Scene scene = sceneOf(static_cast<int>(state.range(0)));
  const sl::hair::FaceCentreIndex index(scene.centres, scene.faces);
  for (auto _ : state) {
    int seed = -1;
    for (std::size_t i = 0; i < scene.samples.size(); ++i) {
      if (i % kSamples == 0) seed = -1;
      const sl::hair::FoundFace found = sl::hair::nearestFaceFrom(index, scene.samples[i], 1.0f, seed);
      seed = found.place;
      benchmark::DoNotOptimize(found);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.samples.size()));
}

void BM_NearestFacesSideBySide(benchmark::State& state) {
  constexpr std::size_t kGroup = sl::hair::FaceCentreIndex::kLanes;
  const Scene scene = sceneOf(static_cast<int>(state.range(0)));
  const sl::hair::FaceCentreIndex index(scene.centres, scene.faces);
  const std::size_t hairs = scene.samples.size() / kSamples;
  std::array<float3, kGroup> points;
  std::array<int, kGroup> seeds;
  std::array<sl::hair::FoundFace, kGroup> found;
  for (auto _ : state) {
    for (std::size_t first = 0; first < hairs; first += kGroup) {
      const std::size_t count = std::min(kGroup, hairs - first);
      seeds.fill(-1);
      for (std::size_t k = 0; k < kSamples; ++k) {
        for (std::size_t j = 0; j < count; ++j) points[j] = scene.samples[(first + j) * kSamples + k];
        sl::hair::nearestFacesFrom(index, std::span(points).first(count), 1.0f, std::span(seeds).first(count),
                                   std::span(found).first(count));
        for (std::size_t j = 0; j < count; ++j) seeds[j] = found[j].place;
        benchmark::DoNotOptimize(found);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.samples.size()));
}

// 20 000 and 100 000 hairs of 9 sample points on 50 000 faces.
BENCHMARK(BM_NearestFaceOneByOne)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestFacesSideBySide)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
