/*
 * Reads a particle system's parent hair keys and cached child paths into strand lists, dropping
 * strands with points that are not finite. There are two ways out: load fills a hair object with
 * children and parents, while copyParents fills a flat table with parents alone. Both can spread
 * their loops over a worker pool, and both gather the dropped strands in index order on the
 * calling thread before reporting them. The counts are read once and kept for later calls.
 */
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
  // Reported, yet true: a missing path is not a strand dropped for its points, so it stays out of
  // the dropped count.
  if (!path) {
    SL_REPORT(SL_U8("卍发::operator ="), "__", "◆", "pck 二二 NULL");
    return true;
  }
  // A path of n segments has n + 1 points: 4 segments give 5 points, and -1 gives none.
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
  // A negative key count is taken as 0, because the cast to size_t would otherwise ask for a huge
  // list.
  const int count = std::max(0, particle.get(F::ParticleData::totkey));
  strand.points.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) strand.points[static_cast<std::size_t>(k)] = toFloat3(keys.at(k).ptr(F::HairKey::world_co));
  return keepFinite(strand);
}

// Keeps a negative host count from turning into a huge size when it becomes unsigned.
std::size_t countOf(std::int32_t n) { return static_cast<std::size_t>(std::max(0, n)); }

}  // namespace

HairCounts HostHair::counts() const {
  if (!system_) return {};
  if (counts_) return *counts_;
  // The cache is filled in place through the reference, so the next call returns the same values
  // without touching the records.
  HairCounts& c = counts_.emplace();
  c.parents = system_.get(F::ParticleSystem::totpart);
  c.children = system_.get(F::ParticleSystem::totchild);
  // No more children than the path cache holds: 100 children with 80 cached paths give 80, and a
  // negative count gives 0.
  c.cachedChildren = std::max(0, std::min(c.children, system_.get(F::ParticleSystem::totchildcache)));
  const Ref<host::ParticleSettings> settings(system_.get(F::ParticleSystem::part));
  c.makesChildren = settings && settings.get(F::ParticleSettings::childtype) > 0;
  return c;
}

void HostHair::load(卍头发& hair, runtime::WorkerPool* pool) const {
  if (!system_) {
    SL_REPORT(SL_U8("卍头发::operator ="), "", "◆", "psys 二二 NULL");
    return;
  }
  const HairCounts c = counts();
  if (!c.makesChildren) {
    hair.childCount = 0;
    hair.children.clear();
  } else {
    // The child cache is an array of addresses, one per child path, so an entry may be null by
    // itself; loadChildPath deals with that.
    const auto* cache = reinterpret_cast<const host::addr_t*>(system_.get(F::ParticleSystem::childcache));
    if (cache == nullptr) {
      SL_REPORT(SL_U8("卍头发::operator ="), "", "◆", "LΨpck 二二 NULL");
      return;
    }
    hair.childCount = c.cachedChildren;
    hair.children.resize(countOf(hair.childCount));
    loadStrands(pool, hair.children.size(), [&](std::size_t i) {
      return loadChildPath(hair.children[i], Ref<host::ParticleCacheKey>(cache[i]));
    }).report();
  }
  hair.parentCount = c.parents;
  // The list is sized before the particle check, so without particle records the parents still
  // number as declared, and strands already there keep their points.
  hair.parents.resize(countOf(hair.parentCount));
  const Ref<host::ParticleData> particles(system_.get(F::ParticleSystem::particles));
  if (!particles) return;
  loadStrands(pool, hair.parents.size(), [&](std::size_t i) {
    return loadParentHair(hair.parents[i], particles.at(static_cast<std::ptrdiff_t>(i)));
  }).report();
}

// The least strands a thread takes at a time.
constexpr std::size_t kStrandsPerRange = 1024;

DroppedStrands HostHair::loadStrands(runtime::WorkerPool* pool, std::size_t count,
                                    const std::function<bool(std::size_t)>& load) {
  // One byte per strand, not vector<bool>: threads write neighbouring entries at the same time,
  // which is only free of races when each entry is its own memory location.
  std::vector<std::uint8_t> kept(count, 1);
  const auto loadRange = [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) kept[i] = load(i) ? 1 : 0;
  };
  if (pool != nullptr && pool->threads() > 1) {
    // The loaders may report a null path or missing keys from a worker, so the ranges run in the
    // variant that keeps console lines in strand order.
    runtime::forRangesInLineOrder(*pool, count, kStrandsPerRange,
                                  [&](std::size_t, std::size_t first, std::size_t end) { loadRange(first, end); });
  } else {
    loadRange(0, count);
  }
  // Collected after the loop by one thread, so the dropped strands come in ascending order however
  // the ranges were shared out.
  DroppedStrands dropped;
  for (std::size_t i = 0; i < count; ++i) {
    if (kept[i] == 0) dropped.add(static_cast<int>(i));
  }
  return dropped;
}

// Hair keys as held; a hair with a key that is not finite gets no points.
namespace {

// The key count of a parent, 0 without keys.
int keyCountOf(Ref<host::ParticleData> particle, Ref<host::HairKey>& keys) {
  keys = Ref<host::HairKey>(particle.get(F::ParticleData::hair));
  return keys ? std::max(0, particle.get(F::ParticleData::totkey)) : 0;
}

// copyParents on the pool's threads: the parents' kept sizes first (none
// for one with a point that is not finite), then their points into their
// lists. False, with nothing appended, when the table cannot hold them all.
bool copyParentsOn(runtime::WorkerPool& pool, Ref<host::ParticleData> particles, int count, PerHairPoints& table) {
  const auto parents = static_cast<std::size_t>(count);
  std::vector<std::uint32_t> kept(parents, 0);
  std::vector<std::uint8_t> finite(parents, 1);
  // First pass: only sizes are settled here. Each thread writes the entries of its own range, so
  // no lock is needed.
  pool.forEachRange(parents, kStrandsPerRange, [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      Ref<host::HairKey> keys;
      const int n = keyCountOf(particles.at(static_cast<std::ptrdiff_t>(i)), keys);
      bool allFinite = true;
      // Stops at the first key that is not finite, as one is enough to drop the whole hair.
      for (int k = 0; k < n && allFinite; ++k) allFinite = isFinite(toFloat3(keys.at(k).ptr(F::HairKey::world_co)));
      finite[i] = allFinite ? 1 : 0;
      kept[i] = allFinite ? static_cast<std::uint32_t>(n) : 0;
    }
  });
  // Summed in 64 bits so that the check below sees the true total: 70,000 hairs of 70,000 keys
  // make 4,900,000,000, past the 32-bit limit of 4,294,967,295.
  std::uint64_t items = 0;
  for (const std::uint32_t n : kept) items += n;
  if (items > std::numeric_limits<std::uint32_t>::max()) return false;
  DroppedStrands dropped;
  for (std::size_t i = 0; i < parents; ++i) {
    if (finite[i] == 0) dropped.add(static_cast<int>(i));
  }
  // All lists get their place before any points are written; the second pass can then fill them
  // from several threads without the table growing underneath.
  table.appendSizedLists(parents, [&](std::size_t i) { return kept[i]; });
  pool.forEachRange(parents, kStrandsPerRange, [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      const std::span<float3> points = table.listToWrite(i);
      // Covers both hairs without keys and dropped hairs, whose kept size is 0; their keys are not
      // read again.
      if (points.empty()) continue;
      Ref<host::HairKey> keys;
      keyCountOf(particles.at(static_cast<std::ptrdiff_t>(i)), keys);
      // The length comes from the list sized in the first pass, not from a fresh totkey.
      for (std::size_t k = 0; k < points.size(); ++k)
        points[k] = toFloat3(keys.at(static_cast<std::ptrdiff_t>(k)).ptr(F::HairKey::world_co));
    }
  });
  table.padTo(parents);
  dropped.report();
  return true;
}

}  // namespace

void HostHair::copyParents(PerHairPoints& table, runtime::WorkerPool* pool) const {
  const int count = std::max(0, system_.get(F::ParticleSystem::totpart));
  consolef("psys->totpart=  %d  \n", system_.get(F::ParticleSystem::totpart));
  table.clear();
  const Ref<host::ParticleData> particles(system_.get(F::ParticleSystem::particles));
  // Room for all held keys at once, dropped hairs included, so the estimate may be above what is
  // finally stored but not below it.
  table.reserve(static_cast<std::size_t>(count), heldKeyCount(particles, count));
  // When the threaded copy declines, it has left the table empty, so the loop below can start from
  // the first hair.
  if (pool != nullptr && pool->threads() > 1 && particles && copyParentsOn(*pool, particles, count, table)) return;
  DroppedStrands dropped;
  std::vector<float3> strand;
  for (int i = 0; i < count && particles; ++i) {
    const Ref<host::ParticleData> particle = particles.at(i);
    const Ref<host::HairKey> keys(particle.get(F::ParticleData::hair));
    const int n = keys ? std::max(0, particle.get(F::ParticleData::totkey)) : 0;
    // One buffer serves all hairs; resizing it keeps its capacity, which saves an allocation per
    // hair.
    strand.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      const float* co = keys.at(k).ptr(F::HairKey::world_co);
      strand[static_cast<std::size_t>(k)] = {co[0], co[1], co[2]};
    }
    if (!finitePoints(strand)) {
      // The hair is still appended, as an empty list, so that table index i remains particle i.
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
  // Stays -1 when no particle has a key; key counts of 0, 5 and 3 give 5.
  int largest = -1;
  const Ref<host::ParticleData> particles(system_.get(F::ParticleSystem::particles));
  const int count = particles ? system_.get(F::ParticleSystem::totpart) : 0;
  for (int i = 0; i < count; ++i) {
    const int keys = particles.at(i).get(F::ParticleData::totkey);
    if (keys > 0) largest = std::max(largest, keys);
  }
  return largest;
}

// Counts by the same rule as the copy: a particle without a hair array adds nothing, whatever its
// totkey says, and a negative totkey adds 0.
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
