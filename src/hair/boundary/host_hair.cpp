#include "hair/boundary/host_hair.h"

#include <algorithm>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "hair/strands/strands.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/类hair";

float3 toFloat3(const float* p) { return {p[0], p[1], p[2]}; }

// Whether the path loaded with finite points; a null path keeps what it held.
bool loadChildPath(卍发& strand, Ref<host::ParticleCacheKey> path) {
  if (!path) {
    SL_REPORT(SL_U8("卍发::operator ="), "__", "◆", "pck 二二 NULL");
    return true;
  }
  const int count = std::max(0, path.get(F::ParticleCacheKey::segments) + 1);
  strand.points.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) strand.points[static_cast<std::size_t>(k)] = toFloat3(path.at(k).ptr(F::ParticleCacheKey::co));
  return keepFinite(strand);
}

// The same for a particle's hair keys.
bool loadParentHair(卍发& strand, Ref<host::ParticleData> particle) {
  const Ref<host::HairKey> keys(particle.get(F::ParticleData::hair));
  if (!keys) {
    SL_REPORT(SL_U8("卍发::operator ="), "", "◆", "pd.hair 二二 NULL");
    return true;
  }
  const int count = std::max(0, particle.get(F::ParticleData::totkey));
  strand.points.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) strand.points[static_cast<std::size_t>(k)] = toFloat3(keys.at(k).ptr(F::HairKey::world_co));
  return keepFinite(strand);
}

std::size_t countOf(std::int32_t n) { return static_cast<std::size_t>(std::max(0, n)); }

}  // namespace

HairCounts HostHair::counts() const {
  if (!system_) return {};
  if (counts_) return *counts_;
  HairCounts& c = counts_.emplace();
  c.parents = system_.get(F::ParticleSystem::totpart);
  c.children = system_.get(F::ParticleSystem::totchild);
  c.cachedChildren = std::max(0, std::min(c.children, system_.get(F::ParticleSystem::totchildcache)));
  const Ref<host::ParticleSettings> settings(system_.get(F::ParticleSystem::part));
  c.makesChildren = settings && settings.get(F::ParticleSettings::childtype) > 0;
  return c;
}

void HostHair::load(卍头发& hair) const {
  if (!system_) {
    SL_REPORT(SL_U8("卍头发::operator ="), "", "◆", "psys 二二 NULL");
    return;
  }
  const HairCounts c = counts();
  if (!c.makesChildren) {
    hair.childCount = 0;
    hair.children.clear();
  } else {
    const auto* cache = reinterpret_cast<const host::addr_t*>(system_.get(F::ParticleSystem::childcache));
    if (cache == nullptr) {
      SL_REPORT(SL_U8("卍头发::operator ="), "", "◆", "LΨpck 二二 NULL");
      return;
    }
    hair.childCount = c.cachedChildren;
    hair.children.resize(countOf(hair.childCount));
    DroppedStrands dropped;
    for (std::size_t i = 0; i < hair.children.size(); ++i) {
      if (!loadChildPath(hair.children[i], Ref<host::ParticleCacheKey>(cache[i]))) dropped.add(static_cast<int>(i));
    }
    dropped.report();
  }
  hair.parentCount = c.parents;
  hair.parents.resize(countOf(hair.parentCount));
  const Ref<host::ParticleData> particles(system_.get(F::ParticleSystem::particles));
  if (!particles) return;
  DroppedStrands dropped;
  for (std::size_t i = 0; i < hair.parents.size(); ++i) {
    if (!loadParentHair(hair.parents[i], particles.at(static_cast<std::ptrdiff_t>(i)))) dropped.add(static_cast<int>(i));
  }
  dropped.report();
}

// Hair keys as held; a hair with a key that is not finite gets no points.
void HostHair::copyParents(PerHairPoints& table) const {
  const int count = std::max(0, system_.get(F::ParticleSystem::totpart));
  consolef("psys->totpart=  %d  \n", system_.get(F::ParticleSystem::totpart));
  table.clear();
  const Ref<host::ParticleData> particles(system_.get(F::ParticleSystem::particles));
  table.reserve(static_cast<std::size_t>(count), heldKeyCount(particles, count));
  DroppedStrands dropped;
  std::vector<float3> strand;
  for (int i = 0; i < count && particles; ++i) {
    const Ref<host::ParticleData> particle = particles.at(i);
    const Ref<host::HairKey> keys(particle.get(F::ParticleData::hair));
    const int n = keys ? std::max(0, particle.get(F::ParticleData::totkey)) : 0;
    strand.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      const float* co = keys.at(k).ptr(F::HairKey::world_co);
      strand[static_cast<std::size_t>(k)] = {co[0], co[1], co[2]};
    }
    if (!finitePoints(strand)) {
      strand.clear();
      dropped.add(i);
    }
    table.append(strand);
  }
  // Without particle records every hair has an entry, without points.
  table.padTo(static_cast<std::size_t>(count));
  dropped.report();
}

int HostHair::largestParentPointCount() const {
  int largest = -1;
  const Ref<host::ParticleData> particles(system_.get(F::ParticleSystem::particles));
  const int count = particles ? system_.get(F::ParticleSystem::totpart) : 0;
  for (int i = 0; i < count; ++i) {
    const int keys = particles.at(i).get(F::ParticleData::totkey);
    if (keys > 0) largest = std::max(largest, keys);
  }
  return largest;
}

std::size_t heldKeyCount(Ref<host::ParticleData> particles, int count) {
  std::size_t keys = 0;
  for (int i = 0; i < count && particles; ++i) {
    const Ref<host::ParticleData> particle = particles.at(i);
    const Ref<host::HairKey> hairKeys(particle.get(F::ParticleData::hair));
    if (hairKeys) keys += static_cast<std::size_t>(std::max(0, particle.get(F::ParticleData::totkey)));
  }
  return keys;
}

}  // namespace sl::hair
