// The library's copy of a particle system's hair: one polyline per parent
// particle and per child, in the coordinates the host keeps them in (world
// hair keys for parents, the child path cache for children).
#pragma once

#include <cstdint>
#include <vector>

#include "host/records.h"
#include "math/vector.h"

namespace sl::hair {

// One strand, root first.
struct 卍发 {
  std::int32_t pointCount = 0;
  std::vector<float3> points;
};

// The hair of one system.
struct 卍头发 {
  std::int32_t childCount = 0;
  std::int32_t parentCount = 0;
  std::vector<卍发> children;
  std::vector<卍发> parents;

  // Replaces the strands with the system's. Reports a null system, a missing
  // child cache (then nothing is loaded), null child paths and null hair key
  // arrays (those strands keep what they held).
  void load(host::Ref<host::ParticleSystem> system);

  // The strands lose their points; the lists keep their storage.
  void clear();
};

// Whether the system's settings make children (ParticleSettings.childtype > 0).
bool hasChildren(host::Ref<host::ParticleSystem> system);

}  // namespace sl::hair
