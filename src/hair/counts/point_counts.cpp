#include "hair/counts/point_counts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "hair/counts/prefetch.h"
#include "hair/counts/resample_strand.h"
#include "hair/state/checked_resize.h"
#include "hair/state/hair_state.h"
#include "hair/state/setting_ranges.h"
#include "hair/state/settings_group.h"
#include "hair/strands/hair_records.h"
#include "hair/strands/strand_table.h"
#include "hair/weights/hair_weights.h"
#include "math/saturate.h"
#include "runtime/worker_pool.h"

namespace sl::hair {

namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/数量";
constexpr int kMinSubdivisions = 4;
constexpr float kUvHalf = 0.495f;
constexpr float kColumnStep = 0.25025f;
constexpr int kMaxColumnSteps = 4;
// The least hairs a thread takes at a time.
constexpr std::size_t kHairsPerRange = 64;

// A fitter that samples every segment of a hair's curve with subdivisions
// points, at least kMinSubdivisions. One fitter serves all hairs: the span
// counts and blend weights it keeps are the same for every hair.
BezierFitter fitterFor(int subdivisions) {
  return BezierFitter(std::max(subdivisions, kMinSubdivisions));
}

int largestChildPointCount(const 卍头发& hair, const HairSource& system) {
  int largest = -1;
  const std::size_t count =
      std::min(hair.children.size(), static_cast<std::size_t>(std::max(0, system.counts().children)));
  for (std::size_t i = 0; i < count; ++i) {
    if (hair.children[i].pointCount > 0) largest = std::max(largest, hair.children[i].pointCount);
  }
  return largest;
}

// Row counts come from float formulas; out-of-range values (a missing or
// zero longest length) must not reach an int conversion. Hairs of one
// length give ratios a rounding apart (0.99999994 beside 1), and plain
// truncation would give them row counts one apart, changing the strips'
// topology whenever the scalp moves; so a value within a small tolerance
// below a whole number counts as that number.
constexpr float kRowTolerance = 1e-4f;

int truncateRows(float t) {
  if (!std::isfinite(t)) return 0;
  return static_cast<int>(std::clamp(t + kRowTolerance, -1e9f, 1e9f));
}

int columnCount(float weight, int offset) {
  const float d = std::min(weight, 1.0f);
  int k = 1;
  while (k < kMaxColumnSteps && d > static_cast<float>(k) * kColumnStep) ++k;
  return std::max(saturatingAdd(offset, k), 1);
}

// The trace of selecting one of the per-hair tables of the system.
void traceTableEntry(std::uint64_t system, int line) {
  consolef("%s ", "setdefaultT 0◆");
  consolef("〔");
  consolef("%s =", "key");
  consolef("%d", system != 0 ? 1 : 0);
  consolef("〕");
  consolef(" ----------------行:%d", line);
  consolef("-------文件:%s", kSourceLabel);
  consolef("\n");
}

struct CountSettings {
  bool withChildren;
  int hairs;              // "ip毛发数"
  int pointsNow;          // "iip毛点数Now"
  bool curves;            // "bp分段数超过毛点"
  int extraRows;          // "iip分段数增加"
  int defaultColumns;     // "iip栋数"
  int columnOffset;       // "ip减栋数"
  bool angleTest;         // "bp夹角精减"
  int angleThreshold;     // "ip夹角精减fac"
  float spacing;          // "fp节偏移"
  const char* segmentGroup;  // "sp权seg"
  const char* columnGroup;   // "sp权栋"
  int subdivisions;       // "iip曲点分段数"
  float longest;          // "fp最长毛"
  bool triangles;         // "bp三角形"
};

// lengths: the system's strand lengths, whose longest stands in for a
// damaged "fp最长毛".
CountSettings readCountSettings(const SettingsGroup& g, const HairSource& system,
                                const std::vector<float>* lengths) {
  const SourceLocation at = SL_HERE(SL_U8("Δ毛发点数面数2"));
  CountSettings c{};
  c.withChildren = g.flag(u"bp要子级", at) && hasChildren(system);
  c.hairs = clampedHairCount(g.boundedInt(u"ip毛发数", at), hairsHeld(system, c.withChildren));
  c.pointsNow = g.boundedInt(u"iip毛点数Now", at);
  c.curves = *g.integer(u"bp分段数超过毛点", at) >= 1;
  c.extraRows = g.boundedInt(u"iip分段数增加", at);
  c.defaultColumns = g.boundedInt(u"iip栋数", at);
  c.columnOffset = g.boundedInt(u"ip减栋数", at);
  c.angleTest = g.flag(u"bp夹角精减", at);
  c.angleThreshold = g.boundedInt(u"ip夹角精减fac", at);
  c.spacing = g.boundedReal(u"fp节偏移", 1.0f);
  c.segmentGroup = g.text(u"sp权seg", at);
  c.columnGroup = g.text(u"sp权栋", at);
  c.subdivisions = g.boundedInt(u"iip曲点分段数", at);
  c.longest = g.boundedReal(u"fp最长毛", longestStrandLength(lengths));
  c.triangles = g.flag(u"bp三角形", at);
  return c;
}

// Maps a weight group onto the hairs unless the table already has a
// current list; gives the current list, if any.
const std::vector<float>* hairWeights(HairState& s, runtime::WorkerPool& pool, SystemTable<std::vector<float>>& table,
                                      const char* group, const ScalpSource& scalp, const HairSource& system,
                                      bool withChildren) {
  if (group != nullptr && table.current() == nullptr) {
    mapWeightsOntoHairs(s, scalp, system, group, 2, withChildren, -1.0f, &table.use(system.key()), &pool);
  }
  return table.current();
}

float weightOf(const std::vector<float>* weights, int i, float fallback) {
  if (weights == nullptr || i < 0 || static_cast<std::size_t>(i) >= weights->size()) return fallback;
  return (*weights)[static_cast<std::size_t>(i)];
}

// A count the library writes into a ranged int setting, held to the range
// its readers take, so that the next read finds it as written.
std::int32_t withinRange(const char16_t* name, int value) {
  const SettingRange* range = rangeOf(name);
  if (range == nullptr) return value;
  return std::clamp(value, static_cast<int>(range->least), static_cast<int>(range->most));
}

}  // namespace

int maxHairPoints(HairState& s, runtime::WorkerPool& pool, const SettingsGroup& g, const HairSource& system,
                  bool adopt) {
  const SourceLocation at = SL_HERE(SL_U8("iΔ毛点数Max"));
  std::int32_t* pointsNow = g.integer(u"iip毛点数Now", at);
  const int now = g.boundedInt(u"iip毛点数Now", at);
  std::int32_t* curvesOn = g.integer(u"bp分段数超过毛点", at);
  const int subdivisions = g.boundedInt(u"iip曲点分段数", at);
  const bool withChildren = g.flag(u"bp要子级", at) && hasChildren(system);

  const bool hairChanged =
      changed(s.stateMapG, ChangeFlag::hairCount) || changed(s.stateMapG, ChangeFlag::otherActiveHair);
  if (hairChanged) {
    // The budget starts at the maximum: without children or curves a hair
    // has no more points to give than its keys.
    const int largest = system.largestParentPointCount();
    s.maxPointsMapG.use(system.key()) = largest;
    s.budgetMapG.use(system.key()) = largest;
  }
  const int maximum = s.maxPointsMapG.current() != nullptr ? *s.maxPointsMapG.current() : -1;

  if (withChildren) {
    if (hairChanged) {
      const 卍头发* hair = s.hairMapG.current();
      if (hair == nullptr || hair->parents.empty()) {
        consolef("!!!! NO childcache you must UNHIDE the particle modifer \n");
        return -2;
      }
      *s.budgetMapG.current() = std::max(maximum, largestChildPointCount(*hair, system));
    }
  } else if (changed(s.stateMapG, ChangeFlag::segmentCount)) {
    if (s.curveFitMapG.current() == nullptr && maximum < now) {
      *curvesOn = 1;
      std::vector<卍贝兹>& fits = s.curveFitMapG.use(system.key());
      const 卍头发* hair = s.hairMapG.current();
      fits.assign(static_cast<std::size_t>(std::max(0, system.counts().parents)), 卍贝兹{});
      const std::size_t fitted = hair != nullptr ? std::min(fits.size(), hair->parents.size()) : 0;
      runtime::forRangesInLineOrder(pool, fitted, kHairsPerRange, [&](std::size_t, std::size_t first, std::size_t end) {
        BezierFitter fitter = fitterFor(subdivisions);
        for (std::size_t i = first; i < end; ++i) fitter.fit(fits[i], hair->parents[i].points);
      });
    }
    if (s.budgetMapG.current() != nullptr) *s.budgetMapG.current() = saturatingMultiply(maximum, subdivisions);
  }

  if (adopt) {
    const std::int32_t adopted = withinRange(u"iip毛点数Now", maximum);
    if (*pointsNow != adopted) *pointsNow = adopted;
  } else if (s.budgetMapG.current() != nullptr && *s.budgetMapG.current() < now) {
    *pointsNow = withinRange(u"iip毛点数Now", *s.budgetMapG.current());
  }
  return maximum;
}

void countHairPointsAndFaces(HairState& s, runtime::WorkerPool& pool, const ScalpSource& scalp,
                             const SettingsGroup& settings, const HairSource& system, bool weighted) {
  if (!changed(s.stateMapG, ChangeFlag::hairCount) && !changed(s.stateMapG, ChangeFlag::facePointCount)) return;
  const std::uint64_t key = system.key();
  const PerHairPoints* strands = s.strandPointMapG.find(key);
  const std::vector<float>* lengths = s.strandLengthMapG.find(key);
  const CountSettings c = readCountSettings(settings, system, lengths);

  std::vector<int>& kinds = s.stripKindMapG.use(key);
  traceTableEntry(key, __LINE__);
  std::vector<float>& uvHalf = s.uvHalfMapG.use(key);
  traceTableEntry(key, __LINE__);
  卍Bool& triangleFlags = s.triangleFlagMapG.use(key);
  traceTableEntry(key, __LINE__);
  PerHairPoints& resampled = s.resampledMapG.use(key);
  std::vector<std::vector<int>>& angleLists = s.angleListMapG.use(key);
  resizeChecked(kinds, c.hairs);
  resizeChecked(uvHalf, c.hairs);
  resizeChecked(triangleFlags, c.hairs);
  restartChecked(resampled, c.hairs);
  resizeChecked(angleLists, c.hairs);
  const int hairs = static_cast<int>(kinds.size());

  const std::vector<float>* segmentWeights =
      hairWeights(s, pool, s.weightMapG, c.segmentGroup, scalp, system, c.withChildren);
  const std::vector<float>* columnWeights =
      hairWeights(s, pool, s.columnWeightMapG, c.columnGroup, scalp, system, c.withChildren);
  s.hasSegmentWeights = segmentWeights != nullptr;
  s.hasColumnWeights = columnWeights != nullptr;

  // The curve fits lie in blocks of their own: ask for them a few hairs ahead.
  constexpr std::size_t kAhead = 2;
  const int perSpan = std::max(c.subdivisions, kMinSubdivisions);
  std::vector<卍贝兹>* fits = nullptr;
  // Each hair's fit made (unless current) just before its resampling reads
  // it, while its samples are in the cache; but where a strand is too short
  // to fit, all fits come first, as their reports come before the
  // resampling's console lines.
  bool fitWhileResampling = false;
  // What fittedTo tells for the fits of this table, which only a fitter with
  // perSpan points on every span makes and nothing changes after: the fit's
  // samples at its span ends are copies of its nodes, so they are compared
  // with the points (bit for bit) instead. The resampling reads those
  // samples next, and the nodes stay out of the cache.
  const auto sampledFrom = [perSpan](const 卍贝兹& fit, std::span<const float3> points) {
    const std::size_t n = points.size();
    if (n < 2 || static_cast<std::size_t>(fit.nodeCount()) != n) return false;
    const std::size_t step = n == 2 ? 1 : static_cast<std::size_t>(perSpan);
    const std::vector<float3>& samples = fit.samples();
    if (samples.size() != 1 + (n - 1) * step) return false;
    for (std::size_t j = 0; j < n; ++j) {
      const auto* sample = reinterpret_cast<const unsigned char*>(&samples[j * step]);
      if (!std::equal(sample, sample + sizeof(float3), reinterpret_cast<const unsigned char*>(&points[j]))) return false;
    }
    return true;
  };
  // Makes the fit of hair i current: the largest-point count may have
  // fitted the same points already.
  const auto fitHair = [&](BezierFitter& fitter, std::size_t i) {
    const bool held = strands != nullptr && i < strands->size();
    const std::span<const float3> points = held ? (*strands)[i] : std::span<const float3>{};
    卍贝兹& fit = (*fits)[i];
    if (held && sampledFrom(fit, points)) return;
    fit = 卍贝兹{};
    if (held) fitter.fit(fit, points);
  };
  if (c.curves) {
    fits = &s.curveFitMapG.use(key);
    fits->resize(static_cast<std::size_t>(hairs));
    const std::size_t held = strands != nullptr ? std::min(strands->size(), fits->size()) : 0;
    fitWhileResampling = true;
    for (std::size_t i = 0; i < held && fitWhileResampling; ++i) fitWhileResampling = (*strands)[i].size() >= 2;
    if (!fitWhileResampling) {
      runtime::forRangesInLineOrder(pool, fits->size(), kHairsPerRange, [&](std::size_t, std::size_t first, std::size_t end) {
        BezierFitter fitter = fitterFor(c.subdivisions);
        for (std::size_t i = first; i < end; ++i) {
          if (i + kAhead < end) prefetch(std::span((*fits)[i + kAhead].samples()));
          fitHair(fitter, i);
        }
      });
    }
  } else {
    s.curveFitMapG.clearCurrent();
  }
  // The samples hair h's fit holds, made or not yet (as fittedTo counts
  // them; none for a strand not held).
  const auto fitSamples = [&](std::size_t h) {
    if (!fitWhileResampling) return (*fits)[h].sampleCount();
    const std::size_t points = strands != nullptr && h < strands->size() ? (*strands)[h].size() : 0;
    if (points < 2) return 0;
    return static_cast<int>(points == 2 ? 2 : 1 + (points - 1) * static_cast<std::size_t>(perSpan));
  };

  const ResampleOptions options{c.spacing, c.curves, c.angleTest, static_cast<float>(c.angleThreshold)};
  // The points hair i is resampled to.
  const auto rowsOf = [&](int i) {
    const auto h = static_cast<std::size_t>(i);
    const int available = fits != nullptr ? fitSamples(h) : strandPointCount(s, system, i, c.withChildren);
    const float t = weightOf(lengths, i, 0.0f) / c.longest * static_cast<float>(c.pointsNow);
    const float segmentWeight = weightOf(segmentWeights, i, 1.0f);
    const bool useWeight = weighted && segmentWeights != nullptr;
    const int wanted = saturatingAdd(useWeight ? truncateRows(t * segmentWeight + 0.3f) : truncateRows(t), c.extraRows);
    return available < wanted ? available : std::max(wanted, 2);
  };
  // The resampled points go into room made once for all of them: growing
  // the table hair by hair would copy it and touch fresh memory each time.
  std::vector<int> rowCounts(static_cast<std::size_t>(hairs));
  std::size_t total = 0;
  for (int i = 0; i < hairs; ++i) {
    rowCounts[static_cast<std::size_t>(i)] = rowsOf(i);
    total += static_cast<std::size_t>(std::max(rowCounts[static_cast<std::size_t>(i)], 0));
  }
  resampled.reserve(static_cast<std::size_t>(hairs), total);
  // Each range resamples its hairs into a table of its own (one range into
  // the table itself); the tables are laid end to end in hair order.
  const auto count = static_cast<std::size_t>(hairs);
  const std::size_t ranges = pool.rangeCount(count, kHairsPerRange);
  std::vector<PerHairPoints> rangePoints(ranges > 1 ? ranges : 0);
  runtime::forRangesInLineOrder(pool, count, kHairsPerRange, [&](std::size_t r, std::size_t first, std::size_t end) {
    std::vector<float3> points;
    std::vector<float> runningLengths;
    BezierFitter fitter = fitterFor(c.subdivisions);
    PerHairPoints& own = ranges > 1 ? rangePoints[r] : resampled;
    if (ranges > 1) {
      std::size_t ownTotal = 0;
      for (std::size_t h = first; h < end; ++h) ownTotal += static_cast<std::size_t>(std::max(rowCounts[h], 0));
      own.reserve(end - first, ownTotal);
    }
    for (std::size_t h = first; h < end; ++h) {
      const int i = static_cast<int>(h);
      uvHalf[h] = kUvHalf;
      const int rows = rowCounts[h];

      if (fitWhileResampling) fitHair(fitter, h);
      const std::span<const float3> source =
          fits != nullptr ? (*fits)[h].samples()
                          : (strands != nullptr && h < strands->size() ? (*strands)[h] : std::span<const float3>{});
      if (fits != nullptr && h + kAhead < end) prefetch(std::span((*fits)[h + kAhead].samples()));
      std::vector<int>& angles = angleLists[h];
      angles.clear();
      resampleStrand(source, rows, options, points, angles, runningLengths);
      own.append(points);
      std::sort(angles.begin(), angles.end());
      angles.erase(std::unique(angles.begin(), angles.end()), angles.end());

      // With a column group every hair takes its columns from its weight, one
      // column at weight 0 as at 0.25; the panel's count is for hairs without one.
      const float columnWeight = weightOf(columnWeights, i, 0.0f);
      kinds[h] = columnWeights != nullptr ? columnCount(columnWeight, c.columnOffset) : c.defaultColumns;
      triangleFlags[i] = c.triangles ? 1 : 0;
    }
  });
  for (const PerHairPoints& own : rangePoints) {
    for (std::span<const float3> points : own) resampled.append(points);
  }
}

}  // namespace sl::hair
