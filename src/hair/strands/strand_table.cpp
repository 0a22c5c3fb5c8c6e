/*
 * Strands of one hair system are copied into a point table, measured into a length table with the
 * same indices, and reduced to one longest length. buildStrandTable fills both tables under
 * system.key(), so later lookups with that key find them. The marking functions then read the
 * point table and only set removal flags, leaving marks made earlier in place. strandPointCount
 * goes past the tables and reads the loaded strands.
 */
#include "hair/strands/strand_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "hair/state/hair_state.h"
#include "hair/state/settings_group.h"
#include "hair/strands/strands.h"
#include "runtime/worker_pool.h"

namespace sl::hair {

namespace {

constexpr char kSourceLabel[] = "function_strandloom.MAIN";

// The least strands a thread takes at a time.
constexpr std::size_t kStrandsPerRange = 1024;

void copyChildStrands(PerHairPoints& table, SystemTable<卍头发>& hairs, const HairSource& system,
                      runtime::WorkerPool* pool) {
  const 卍头发& hair = hairs.use(system.key());
  // A negative child count becomes 0 before the cast; cast directly, -1 would turn into a huge
  // size and let every stored child through.
  const std::size_t count = std::min(hair.children.size(),
                                     static_cast<std::size_t>(std::max(0, system.counts().children)));
  table.clear();
  std::uint64_t items = 0;
  for (std::size_t i = 0; i < count; ++i) items += hair.children[i].points.size();
  // On the pool when the table can hold them all; otherwise strand by strand
  // up to the one that does not fit.
  if (pool == nullptr || pool->threads() <= 1 || items > std::numeric_limits<std::uint32_t>::max()) {
    for (std::size_t i = 0; i < count; ++i) table.append(hair.children[i].points);
    return;
  }
  // The lists get their sizes here on the calling thread, so the pool's ranges below fill separate
  // lists and none has to grow.
  table.reserve(count, static_cast<std::size_t>(items));
  table.appendSizedLists(count, [&](std::size_t i) { return hair.children[i].points.size(); });
  pool->forEachRange(count, kStrandsPerRange, [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      const std::vector<float3>& from = hair.children[i].points;
      std::copy(from.begin(), from.end(), table.listToWrite(i).begin());
    }
  });
}

}  // namespace

float strandLength(std::span<const float3> points) {
  float total = 0.0f;
  // Starting at 1 leaves the total at 0 for no points or one. Points (0,0,0), (3,0,0), (3,4,0) add
  // 3 and 4 to give 7.
  for (std::size_t k = 1; k < points.size(); ++k) total += length(points[k] - points[k - 1]);
  return total;
}

float buildStrandTable(HairState& s, const SettingsGroup& settings, const HairSource& system,
                       runtime::WorkerPool* pool) {
  PerHairPoints& points = s.strandPointMapG.use(system.key());
  std::vector<float>& lengths = s.strandLengthMapG.use(system.key());
  points.clear();
  lengths.clear();

  const SourceLocation at = SL_HERE(SL_U8("fΔ创建粒子毛发1"));
  const bool withChildren = settings.flag(u"bp要子级", at) && hasChildren(system);
  float* longestSetting = settings.real(u"fp最长毛");

  if (withChildren) {
    copyChildStrands(points, s.hairMapG, system, pool);
  } else {
    system.copyParents(points, pool);
  }
  // Sized before measuring, since the ranges write lengths[i] side by side and each touches only
  // its own indices.
  lengths.resize(points.size());
  const auto measure = [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) lengths[i] = strandLength(points[i]);
  };
  if (pool != nullptr) {
    pool->forEachRange(points.size(), kStrandsPerRange, measure);
  } else {
    measure(0, points.size());
  }
  const float longest = longestStrandLength(&lengths);
  // A setting that is there takes the length, a damaged (NaN) one included.
  if (!(*longestSetting <= kMissingFloat)) *longestSetting = longest;
  return longest;
}

float longestStrandLength(const std::vector<float>* lengths) {
  // Stays -1 without strands, as distinct from 0 for strands of no length. With longest as its
  // first argument, std::max passes over a NaN length.
  float longest = -1.0f;
  if (lengths != nullptr) {
    for (const float l : *lengths) longest = std::max(longest, l);
  }
  return longest;
}

void markStrandlessHairs(const PerHairPoints* strands, 卍Bool& removed) {
  if (strands == nullptr) return;
  const int n = std::min(removed.size(), static_cast<int>(strands->size()));
  for (int h = 0; h < n; ++h) {
    if ((*strands)[static_cast<std::size_t>(h)].empty()) removed[h] = 1;
  }
}

namespace {

// Below this length, for a root within 1 of the origin (farther roots scale
// it), a strand counts as having no length.
constexpr float kNoLength = 1e-6f;

bool hasNoLength(std::span<const float3> points) {
  // Strands without points are left to markStrandlessHairs, and front() below needs a point.
  if (points.empty()) return false;
  const float3& root = points.front();
  // A root at (100, -250, 3) gives a reach of 250, so lengths up to about 0.00025 count as none; a
  // lone point has length 0 and counts too.
  const float reach = std::max({1.0f, std::fabs(root.x), std::fabs(root.y), std::fabs(root.z)});
  return strandLength(points) <= kNoLength * reach;
}

}  // namespace

void markHairsWithoutStrips(const PerHairPoints* strands, 卍Bool& removed) {
  markStrandlessHairs(strands, removed);
  if (strands == nullptr) return;
  const int n = std::min(removed.size(), static_cast<int>(strands->size()));
  int count = 0;
  int first = -1;
  for (int h = 0; h < n; ++h) {
    if (!hasNoLength((*strands)[static_cast<std::size_t>(h)])) continue;
    removed[h] = 1;
    if (count++ == 0) first = h;
  }
  if (count > 0) consolef("★%d 根毛长度为 0 (hair length 0), 不做条; 第一根 ξ= %d\n", count, first);
}

int strandPointCount(HairState& s, const HairSource& system, int index, bool withChildren) {
  const 卍头发& hair = s.hairMapG.use(system.key());
  if (hair.parents.empty()) return -1;
  const std::vector<卍发>& strands = withChildren && hasChildren(system) ? hair.children : hair.parents;
  if (index < 0 || static_cast<std::size_t>(index) >= strands.size()) return -1;
  // Can be 0, as for a strand keepFinite emptied, while -1 above means no such strand is loaded.
  return strands[static_cast<std::size_t>(index)].pointCount;
}

}  // namespace sl::hair
