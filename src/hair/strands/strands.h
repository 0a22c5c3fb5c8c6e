// The library's copy of a particle system's hair: one polyline per parent
// particle and per child, in the coordinates the host keeps them in (world
// hair keys for parents, the child path cache for children).
#pragma once

#include <cstdint>
#include <span>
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
  // arrays (those strands keep what they held). A strand with a key that is
  // not finite is reported and loaded without points.
  void load(host::Ref<host::ParticleSystem> system);

  // The strands lose their points; the lists keep their storage.
  void clear();
};

// Whether the system's settings make children (ParticleSettings.childtype > 0).
bool hasChildren(host::Ref<host::ParticleSystem> system);

// The child hairs the system's path cache holds: the ones the viewport
// shows. Below 100 % display the cache holds fewer than totchild, and only
// that many entries may be read.
int cachedChildCount(host::Ref<host::ParticleSystem> system);

// Whether every coordinate of the points is finite.
bool finitePoints(std::span<const float3> points);

// The strands of one load that were left without points because a key was
// not finite: how many, and the first one's index.
struct DroppedStrands {
  int count = 0;
  int first = -1;

  void add(int strand);
  // One console line for the load, when any strand was dropped.
  void report() const;
};

// The hair keys the first count particles of a system hold: room for a
// table of all their strands at once.
std::size_t heldKeyCount(host::Ref<host::ParticleData> particles, int count);

}  // namespace sl::hair
