#include "hair/strands/strands.h"

#include <algorithm>
#include <cmath>

#include "diagnostics/console.h"
#include "diagnostics/report.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/类hair";

float3 toFloat3(const float* p) { return {p[0], p[1], p[2]}; }

// A strand with a point that is not finite would carry it into every length,
// curve and strip made from it: it keeps no points. Gives whether it kept them.
bool keepFinite(卍发& strand) {
  strand.pointCount = static_cast<std::int32_t>(strand.points.size());
  if (finitePoints(strand.points)) return true;
  strand.points.clear();
  strand.pointCount = 0;
  return false;
}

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

bool finitePoints(std::span<const float3> points) {
  return std::all_of(points.begin(), points.end(),
                     [](const float3& p) { return isFinite(p); });
}

void DroppedStrands::add(int strand) {
  if (count++ == 0) first = strand;
}

void DroppedStrands::report() const {
  if (count > 0) consolef("★%d 根毛有非有限点 (NaN/inf), 不用; 第一根 ξ= %d\n", count, first);
}

bool hasChildren(Ref<host::ParticleSystem> system) {
  if (!system) return false;
  const Ref<host::ParticleSettings> settings(system.get(F::ParticleSystem::part));
  return settings && settings.get(F::ParticleSettings::childtype) > 0;
}

int cachedChildCount(Ref<host::ParticleSystem> system) {
  if (!system) return 0;
  return std::max(0, std::min(system.get(F::ParticleSystem::totchild), system.get(F::ParticleSystem::totchildcache)));
}

void 卍头发::load(Ref<host::ParticleSystem> system) {
  if (!system) {
    SL_REPORT(SL_U8("卍头发::operator ="), "", "◆", "psys 二二 NULL");
    return;
  }
  if (!hasChildren(system)) {
    childCount = 0;
    children.clear();
  } else {
    const auto* cache = reinterpret_cast<const host::addr_t*>(system.get(F::ParticleSystem::childcache));
    if (cache == nullptr) {
      SL_REPORT(SL_U8("卍头发::operator ="), "", "◆", "LΨpck 二二 NULL");
      return;
    }
    childCount = cachedChildCount(system);
    children.resize(countOf(childCount));
    DroppedStrands dropped;
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (!loadChildPath(children[i], Ref<host::ParticleCacheKey>(cache[i]))) dropped.add(static_cast<int>(i));
    }
    dropped.report();
  }
  parentCount = system.get(F::ParticleSystem::totpart);
  parents.resize(countOf(parentCount));
  const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
  if (!particles) return;
  DroppedStrands dropped;
  for (std::size_t i = 0; i < parents.size(); ++i) {
    if (!loadParentHair(parents[i], particles.at(static_cast<std::ptrdiff_t>(i)))) dropped.add(static_cast<int>(i));
  }
  dropped.report();
}

void 卍头发::clear() {
  childCount = 0;
  parentCount = 0;
  children.clear();
  parents.clear();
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
