#include "hair/faces/candidate_faces.h"

#include <algorithm>
#include <array>
#include <utility>

#include "diagnostics/console.h"
#include "hair/scalp/scalp_faces.h"
#include "hair/search/nearest_face.h"
#include "hair/state/checked_resize.h"
#include "hair/state/hair_state.h"
#include "hair/strands/hair_records.h"
#include "runtime/worker_pool.h"

namespace sl::hair {

namespace {

constexpr int kLargeScalp = 100001;
// The least work a thread takes at a time: groups of hairs searched side by
// side, and hairs.
constexpr std::size_t kGroupsPerRange = 16;
constexpr std::size_t kHairsPerRange = 64;
constexpr int kHugeScalp = 500001;
// How many hairs ahead the normals along hairs ask for their candidates'
// centres.
constexpr std::size_t kCentresAhead = 4;

}  // namespace

std::vector<int> searchSet(int faceCount, int hairCount, std::uint32_t drawSeed) {
  std::vector<int> faces;
  // In 64 bits: four times a count near the int limit must not wrap.
  const std::int64_t faces64 = faceCount;
  const bool thin = faces64 >= hairCount && faces64 >= 4 * std::int64_t{hairCount} && faceCount >= kLargeScalp;
  if (!thin) {
    faces.resize(static_cast<std::size_t>(std::max(0, faceCount)));
    for (int f = 0; f < faceCount; ++f) faces[static_cast<std::size_t>(f)] = f;
    return faces;
  }
  const int d = faceCount >= kHugeScalp ? 5 : 20;
  std::uint32_t bits = drawSeed | 1u;
  faces.reserve(static_cast<std::size_t>(faceCount / d + 1));
  for (int start = 0; start < faceCount; start += d) {
    bits ^= bits << 13, bits ^= bits >> 17, bits ^= bits << 5;  // xorshift over the seed
    faces.push_back(std::min(faceCount - 1, start + static_cast<int>(bits % static_cast<std::uint32_t>(d))));
  }
  return faces;
}

namespace {

std::span<const float3> pointsOf(const PerHairPoints* table, std::size_t h) {
  return table != nullptr && h < table->size() ? (*table)[h] : std::span<const float3>{};
}

// Hairs are ordered through space down to runs of as many roots as are
// searched side by side, which keep their index order: close enough for each
// root to seed the next, and a finer order does not make the groups closer.
constexpr std::size_t kRootRun = FaceCentreIndex::kLanes;

// The hairs 0 .. hairs - 1 with finite roots in the spatial order of their
// roots (ordered on the pool's threads), then the others in index order.
std::vector<int> hairsNearRootsFirst(runtime::WorkerPool& pool, const PerHairPoints* table, int hairs) {
  std::vector<int> rooted;
  std::vector<float3> roots;
  std::vector<int> others;
  for (int h = 0; h < hairs; ++h) {
    const std::span<const float3> points = pointsOf(table, static_cast<std::size_t>(h));
    if (!points.empty() && isFinite(points[0])) {
      rooted.push_back(h);
      roots.push_back(points[0]);
    } else {
      others.push_back(h);
    }
  }
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(std::max(hairs, 0)));
  for (int i : spatialOrder(roots, kRootRun, &pool)) order.push_back(rooted[static_cast<std::size_t>(i)]);
  order.insert(order.end(), others.begin(), others.end());
  return order;
}

// Normals between two sample points, linearly from one to the other.
void interpolateNormals(std::span<float3> normals, int from, int to) {
  if (from == to) {
    consolef("★★ Ξ(v,f) :f= 0 \n");
    return;
  }
  const float3 a = normals[static_cast<std::size_t>(from)];
  const float3 step = (normals[static_cast<std::size_t>(to)] - a) * (1.0f / static_cast<float>(to - from));
  for (int i = from + 1; i < to; ++i) normals[static_cast<std::size_t>(i)] = a + step * static_cast<float>(i - from);
}

}  // namespace

namespace {

// The searches below take the nearest face within a limit, or the nearest of
// all when none lies within. Measured as a distance (a ball around the
// point), that is the nearest face whatever the limit, so they search without
// one. Measured on each axis (a box) it was not: a face just outside the box
// gave way to a farther one inside, and the box turns with the world, not
// with the scalp, so a turned head found other faces and other sides.
constexpr float kNearestOfAll = 0.0f;

// The number of spans a hair of pointCount points is cut into.
int spanCount(int pointCount) {
  const float u = static_cast<float>(pointCount) / 3.0f;
  int n = static_cast<int>(u) + 1;
  if (u - static_cast<float>(static_cast<int>(u)) > 0.5f) ++n;
  return n;
}

// The number of sample points of a hair of pointCount points: the start of
// every span and the last point.
std::size_t sampleCount(std::size_t pointCount) {
  return pointCount < 1 ? 0 : static_cast<std::size_t>(spanCount(static_cast<int>(pointCount))) + 1;
}

// Sample point `sample` (below sampleCount): the spans are pointCount / n
// points long, the last one taking the rest.
std::size_t sampleIndexAt(std::size_t pointCount, std::size_t sample) {
  const auto n = static_cast<std::size_t>(spanCount(static_cast<int>(pointCount)));
  return sample < n ? sample * (pointCount / n) : pointCount - 1;
}

}  // namespace

std::vector<int> hairSampleIndices(int pointCount) {
  const std::size_t points = pointCount < 1 ? 0 : static_cast<std::size_t>(pointCount);
  std::vector<int> indices;
  for (std::size_t k = 0; k < sampleCount(points); ++k) indices.push_back(static_cast<int>(sampleIndexAt(points, k)));
  return indices;
}

void initCandidateFaces(HairState& s, const HairSource& system, int hairCount) {
  auto& lists = s.V毛序V检测ξ面lastMapG.use(system.key());
  lists.clear();
  if (hairCount < 1) {
    consolef("★★Resize V iSize ＜ 1, iSize=%d", hairCount);
    return;
  }
  // Not more lists than the system has hairs (parents or children) or its
  // strand table holds.
  const PerHairPoints* strands = s.strandPointMapG.find(system.key());
  const int held = std::max({hairsHeld(system, false), hairsHeld(system, true),
                             strands != nullptr ? static_cast<int>(strands->size()) : 0});
  lists.padTo(static_cast<std::size_t>(clampedHairCount(hairCount, held)));
}

bool candidateFacesEmpty(HairState& s, const HairSource& system) {
  bool created = false;
  const auto& lists = s.V毛序V检测ξ面lastMapG.use(system.key(), created);
  return created || lists.empty();
}

void findCandidateFaces(HairState& s, runtime::WorkerPool& pool, const ScalpSource& scalp,
                        const HairSource& system, int hairCount, float /*limit*/, bool rebuild,
                        std::uint32_t drawSeed) {
  auto& lists = s.V毛序V检测ξ面lastMapG.use(system.key());
  if (lists.empty()) {
    consolef("! ! ψMps粒V毛序V头皮ξ面ΣG.empty\n");
    return;
  }
  if (rebuild || s.scalpFacesG.centres.empty() || s.scalpFacesG.rings.empty())
    rebuildScalpFaces(s.scalpFacesG, s.geometryG, scalp.mesh(), &pool);
  const ScalpFaces& faces = s.scalpFacesG;
  // Not more hairs than the lists, which the system's hairs bound.
  const int hairs = std::clamp(hairCount, 0, static_cast<int>(lists.size()));
  const std::vector<int> searched = searchSet(static_cast<int>(faces.centres.size()), hairs, drawSeed);
  const PerHairPoints* strands = s.strandPointMapG.find(system.key());
  const FaceCentreIndex index(faces.centres, searched, &pool);

  // The nearest face at each sample point of each hair, hair by hair.
  std::vector<std::size_t> firstSample(static_cast<std::size_t>(hairs) + 1, 0);
  for (std::size_t h = 0; h < static_cast<std::size_t>(hairs); ++h) {
    const std::size_t points = pointsOf(strands, h).size();
    firstSample[h + 1] = firstSample[h] + (points < 2 ? 0 : sampleCount(points));
  }
  std::vector<int> nearest(firstSample.back(), -1);

  // The hairs are searched kLanes at a time, neighbours in the spatial order
  // of their roots, sample point by sample point: the points of a group lie
  // near each other and one walk of the index serves them all. Each search
  // starts from a face found nearby: a root's from the root searched in its
  // lane before, every later sample point's from the point before it along
  // the hair. Neither the groups nor the seeds change any hair's faces.
  constexpr std::size_t kLanes = FaceCentreIndex::kLanes;
  const std::vector<int> order = hairsNearRootsFirst(pool, strands, hairs);
  const std::size_t groups = (order.size() + kLanes - 1) / kLanes;
  pool.forEachRange(groups, kGroupsPerRange, [&](std::size_t firstGroup, std::size_t endGroup) {
    std::array<int, kLanes> rootSeeds, seeds, lanes;
    rootSeeds.fill(-1);
    std::array<float3, kLanes> points;
    std::array<int, kLanes> pointSeeds;
    std::array<FoundFace, kLanes> found;
    for (std::size_t group = firstGroup * kLanes; group < endGroup * kLanes; group += kLanes) {
      const std::size_t members = std::min(kLanes, order.size() - group);
      seeds = rootSeeds;
      for (std::size_t sample = 0;; ++sample) {
        std::size_t asked = 0;
        for (std::size_t j = 0; j < members; ++j) {
          const auto h = static_cast<std::size_t>(order[group + j]);
          if (firstSample[h] + sample >= firstSample[h + 1]) continue;
          const std::span<const float3> hair = pointsOf(strands, h);
          points[asked] = hair[sampleIndexAt(hair.size(), sample)];
          pointSeeds[asked] = seeds[j];
          lanes[asked++] = static_cast<int>(j);
        }
        if (asked == 0) break;
        nearestFacesFrom(index, std::span(points).first(asked), kNearestOfAll, std::span(pointSeeds).first(asked),
                         std::span(found).first(asked));
        for (std::size_t k = 0; k < asked; ++k) {
          const auto j = static_cast<std::size_t>(lanes[k]);
          if (found[k].place >= 0) seeds[j] = found[k].place;
          if (sample == 0) rootSeeds[j] = seeds[j];
          nearest[firstSample[static_cast<std::size_t>(order[group + j])] + sample] = found[k].face;
        }
      }
    }
  });

  // Each hair's list: the rings of its nearest faces, sorted, each face once,
  // without the ignored ones. Hairs past the count searched keep theirs.
  ListTable<int> kept;
  if (static_cast<std::size_t>(hairs) < lists.size()) kept = lists;
  lists.clear();
  // The hairs [first, end) gathered into a table with room for every ring of
  // their nearest faces at most, so that it never grows by copying.
  const auto count = static_cast<std::size_t>(hairs);
  const auto ringFacesOf = [&](std::size_t first, std::size_t end) {
    std::size_t faceCount = 0;
    for (std::size_t k = firstSample[first]; k < firstSample[end]; ++k) {
      faceCount += nearest[k] >= 0 ? faces.rings[static_cast<std::size_t>(nearest[k])].size() : 0;
    }
    return faceCount;
  };
  const auto gather = [&](std::size_t first, std::size_t end, ListTable<int>& into) {
    std::vector<int> list;
    for (std::size_t hair = first; hair < end; ++hair) {
      list.clear();
      for (std::size_t k = firstSample[hair]; k < firstSample[hair + 1]; ++k) {
        if (nearest[k] < 0) continue;
        const std::span<const int> ring = faces.rings[static_cast<std::size_t>(nearest[k])];
        list.insert(list.end(), ring.begin(), ring.end());
      }
      std::sort(list.begin(), list.end());
      list.erase(std::unique(list.begin(), list.end()), list.end());
      if (s.faceIgnoreQualifiedG) std::erase_if(list, [&](int f) { return s.faceIgnoreMaskG[f] != 0; });
      into.append(list);
    }
  };
  const std::size_t ranges = pool.rangeCount(count, kHairsPerRange);
  if (ranges <= 1) {
    lists.reserve(count + kept.size(), ringFacesOf(0, count) + kept.items().size());
    runtime::forRangesInLineOrder(pool, count, kHairsPerRange,
                                  [&](std::size_t, std::size_t first, std::size_t end) { gather(first, end, lists); });
  } else {
    // Each range gathers its lists on its own, then they are laid end to
    // end in hair order.
    std::vector<ListTable<int>> rangeLists(ranges);
    runtime::forRangesInLineOrder(pool, count, kHairsPerRange, [&](std::size_t r, std::size_t first, std::size_t end) {
      rangeLists[r].reserve(end - first, ringFacesOf(first, end));
      gather(first, end, rangeLists[r]);
    });
    // Then they are laid end to end in hair order, each range copying its
    // own into its place.
    std::size_t items = kept.items().size();
    for (const ListTable<int>& own : rangeLists) items += own.items().size();
    lists.reserve(count + kept.size(), items);
    std::size_t range = 0;
    lists.appendSizedLists(count, [&](std::size_t h) {
      while (h >= pool.rangeBegin(count, ranges, range + 1)) ++range;
      return rangeLists[range][h - pool.rangeBegin(count, ranges, range)].size();
    });
    pool.forRanges(count, kHairsPerRange, [&](std::size_t r, std::size_t first, std::size_t end) {
      for (std::size_t h = first; h < end; ++h) {
        const std::span<const int> own = rangeLists[r][h - first];
        std::copy(own.begin(), own.end(), lists.listToWrite(h).begin());
      }
    });
  }
  for (std::size_t h = lists.size(); h < kept.size(); ++h) lists.append(kept[h]);
}

void faceNormalsAlongHairs(HairState& s, runtime::WorkerPool& pool, const ScalpSource& scalp,
                           const std::uint64_t* systemSlot, int hairCount, std::uint8_t /*limit*/, bool rebuild) {
  const std::uint64_t system = *systemSlot;
  PerHairPoints& normals = s.faceNormalMapG.use(system);
  restartChecked(normals, hairCount);
  if (rebuild || s.scalpFacesG.centres.empty() || s.scalpFacesG.normals.empty())
    rebuildScalpFaces(s.scalpFacesG, s.geometryG, scalp.mesh(), &pool);
  const ScalpFaces& faces = s.scalpFacesG;
  const PerHairPoints* resampled = s.resampledMapG.find(system);
  const auto* candidateLists = s.V毛序V检测ξ面lastMapG.find(system);
  // Room for every point's normal at once, so the table never grows by copying.
  if (resampled != nullptr && hairCount > 0) normals.reserve(static_cast<std::size_t>(hairCount), resampled->items().size());

  const auto count = static_cast<std::size_t>(std::max(hairCount, 0));
  normals.appendSizedLists(count, [&](std::size_t h) { return pointsOf(resampled, h).size(); });
  runtime::forRangesInLineOrder(pool, count, kHairsPerRange, [&](std::size_t, std::size_t first, std::size_t end) {
    GatheredCentres gathered;
    for (std::size_t h = first; h < end; ++h) {
      const std::span<const float3> points = pointsOf(resampled, h);
      const std::span<float3> out = normals.listToWrite(h);
      std::fill(out.begin(), out.end(), float3{0, 0, 0});
      if (points.empty() || candidateLists == nullptr || h >= candidateLists->size()) continue;
      const std::span<const int> candidates = (*candidateLists)[h];
      // The centres of a hair's candidates lie apart in the table: the
      // processor is asked for those of a hair a few ahead.
      if (h + kCentresAhead < end && h + kCentresAhead < candidateLists->size()) {
        for (int f : (*candidateLists)[h + kCentresAhead]) {
          if (f >= 0 && static_cast<std::size_t>(f) < faces.centres.size())
            __builtin_prefetch(&faces.centres[static_cast<std::size_t>(f)]);
        }
      }
      const std::size_t samples = sampleCount(points.size());
      gatherCentres(faces.centres, candidates, gathered);
      for (std::size_t k = 0; k < samples; ++k) {
        const std::size_t i = sampleIndexAt(points.size(), k);
        const int f = nearestFaceCentreOrAny(gathered, points[i], kNearestOfAll);
        if (f >= 0 && static_cast<std::size_t>(f) < faces.normals.size()) out[i] = faces.normals[static_cast<std::size_t>(f)];
      }
      for (std::size_t k = 1; k < samples; ++k) {
        interpolateNormals(out, static_cast<int>(sampleIndexAt(points.size(), k - 1)),
                           static_cast<int>(sampleIndexAt(points.size(), k)));
      }
    }
  });
}

}  // namespace sl::hair
