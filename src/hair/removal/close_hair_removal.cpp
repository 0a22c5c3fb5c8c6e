#include "hair/removal/close_hair_removal.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "hair/search/nearest_live_points.h"
#include "hair/search/nearest_points.h"
#include "hair/state/hair_state.h"
#include "hair/state/settings_group.h"
#include "hair/strands/strand_table.h"
#include "hair/weights/hair_weights.h"

namespace sl::hair {

namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/距离";
constexpr float kProtectingWeight = 0.7f;
constexpr int kProtectionPower = 1;

// The roots of the first hairs, in the world space of the strand table like
// the points they are compared with; a hair whose strand has no points has
// none and takes part in no comparison.
struct Roots {
  std::vector<float3> at;
  std::vector<std::uint8_t> missing;
};

Roots rootsOf(const PerHairPoints& strands, std::size_t hairCount) {
  Roots roots{std::vector<float3>(hairCount), std::vector<std::uint8_t>(hairCount, 1)};
  for (std::size_t i = 0; i < hairCount && i < strands.size(); ++i) {
    if (strands[i].empty()) continue;
    roots.at[i] = strands[i].front();
    roots.missing[i] = 0;
  }
  return roots;
}

// The typical root spacing: the mean distance between consecutive roots of
// the first four hairs, or of all three when there are only three.
float rootSpacing(const Roots& roots) {
  const std::size_t last = std::min<std::size_t>(roots.at.size(), 4);
  float total = 0.0f;
  int pairs = 0;
  for (std::size_t i = 1; i < last; ++i) {
    if (roots.missing[i - 1] != 0 || roots.missing[i] != 0) continue;
    total += length(roots.at[i] - roots.at[i - 1]);
    ++pairs;
  }
  return pairs > 0 ? total / static_cast<float>(pairs) : 0.0f;
}

// How many nearest roots a hair is compared with: (distance / spacing)² + 2,
// truncated. More than every other hair finds nothing more, so that is the
// most; coinciding roots (no spacing) ask for all of them.
int neighbourCount(float distance, float spacing, int hairs) {
  const int most = hairs - 1;
  if (!(spacing > 0.0f)) return most;
  const float o = distance / spacing;
  const float k = o * o + 2.0f;
  return k < static_cast<float>(most) ? static_cast<int>(k) : most;
}

struct CloseHairRun {
  const PerHairPoints& strands;
  std::span<const int> comparable;
  float prefilter;
  float distance;
};

// Whether hair e runs, on average over the points both hairs have, closer
// than the removal distance to hair h. Hairs without common points are not
// compared.
bool runsCloser(const CloseHairRun& run, int h, int e) {
  const int m = std::min(run.comparable[static_cast<std::size_t>(h)], run.comparable[static_cast<std::size_t>(e)]);
  if (m < 1) return false;
  const std::span<const float3> a = run.strands[static_cast<std::size_t>(h)];
  const std::span<const float3> b = run.strands[static_cast<std::size_t>(e)];
  float total = 0.0f;
  for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) total += length(a[k] - b[k]);
  return run.distance > total / static_cast<float>(m);
}

// The searches over the roots: a linear scan of them in index order, the
// reference, or the index of the hairs not yet searched around, which takes
// the nearest first and replays the scan where a tie leaves the choice to
// the order.
struct ScannedRoots {
  std::span<const float3> roots;
  void leave(int) {}
  template <class Skip>
  int nearest(int h, Skip& searched, float limit, std::span<NearPoint> out) {
    return nearestPoints(roots[static_cast<std::size_t>(h)], roots, searched, limit, out, Reach::ball);
  }
};

class IndexedRoots {
 public:
  explicit IndexedRoots(std::span<const float3> roots) : roots_(roots), left_(roots) {}
  void leave(int h) { left_.remove(h); }
  template <class Skip>
  int nearest(int h, Skip&, float limit, std::span<NearPoint> out) {
    const float3& centre = roots_[static_cast<std::size_t>(h)];
    const int found = left_.nearestUnlessTied(centre, static_cast<std::size_t>(h), limit, out);
    return found >= 0 ? found : left_.nearestByScan(centre, limit, out);
  }

 private:
  std::span<const float3> roots_;
  NearestLivePoints left_;
};

// Gives back the removed hairs that the "sp权remove" vertex group protects.
void restoreProtected(HairState& state, const ScalpSource& scalp, const SettingsGroup& settings,
                      const HairSource& system, bool withChildren, float prefilter, 卍Bool& removed) {
  const char* group = settings.groupName(u"sp权remove", SL_HERE(SL_U8("VBΔ删除相近毛")));
  if (group == nullptr || group[0] == '\0') return;
  std::vector<float> weights;
  mapWeightsOntoHairs(state, scalp, system, group, kProtectionPower, withChildren, prefilter, &weights);
  const int n = std::min(removed.size(), static_cast<int>(weights.size()));
  for (int h = 0; h < n; ++h) {
    if (removed[h] != 0 && weights[static_cast<std::size_t>(h)] > kProtectingWeight) removed[h] = 0;
  }
}

// Around each hair not removed so far, in index order, the neighbours among
// the hairs not yet searched around that run too close are removed. Only
// the set of neighbours matters: which of them go does not depend on the
// order they are judged in.
template <class Search>
std::vector<std::uint8_t> markCloseHairs(const CloseHairRun& run) {
  const int hairs = static_cast<int>(run.comparable.size());
  std::vector<std::uint8_t> removed(run.comparable.size(), 0);
  if (hairs < 3) return removed;
  const Roots roots = rootsOf(run.strands, run.comparable.size());
  std::vector<std::uint8_t> visited = roots.missing;
  std::vector<NearPoint> near(static_cast<std::size_t>(neighbourCount(run.distance, rootSpacing(roots), hairs)));
  const auto searched = [&visited](int j) { return visited[static_cast<std::size_t>(j)] != 0; };
  Search search(roots.at);
  for (int h = 0; h < hairs; ++h) {
    if (roots.missing[static_cast<std::size_t>(h)] != 0) search.leave(h);
  }
  for (int h = 0; h < hairs; ++h) {
    const auto hi = static_cast<std::size_t>(h);
    if (removed[hi] != 0 || roots.missing[hi] != 0) continue;
    visited[hi] = 1;
    search.leave(h);
    const int found = search.nearest(h, searched, run.prefilter, near);
    if (found < 2) continue;
    for (int i = 0; i < found; ++i) {
      const int e = near[static_cast<std::size_t>(i)].index;
      if (runsCloser(run, h, e)) removed[static_cast<std::size_t>(e)] = 1;
    }
  }
  return removed;
}

}  // namespace

std::vector<std::uint8_t> closeHairs(const PerHairPoints& strands, std::span<const int> comparable, float prefilter,
                                     float distance) {
  return markCloseHairs<IndexedRoots>({strands, comparable, prefilter, distance});
}

std::vector<std::uint8_t> closeHairsByScan(const PerHairPoints& strands, std::span<const int> comparable,
                                           float prefilter, float distance) {
  return markCloseHairs<ScannedRoots>({strands, comparable, prefilter, distance});
}

卍Bool& removeCloseHairs(HairState& s, const ScalpSource& scalp, const SettingsGroup& settings,
                         const HairSource& system, bool withChildren, int hairCount, float prefilter,
                         float distance) {
  卍Bool& removed = s.removedHairMapG.use(system.key());
  if (s.strandPointMapG.empty()) {
    consolef("★ 罒Map Mt.empty()= %d\n", 1);
    return removed;
  }
  const PerHairPoints* strands = s.strandPointMapG.find(system.key());
  if (strands == nullptr) return removed;
  removed.clearAll();
  removed.resize(hairCount);
  if (hairCount < 3) return removed;

  // Points of each hair that can be compared: its count in the hair record,
  // as far as the point table holds points (every hair with a root has an
  // entry).
  std::vector<int> comparable(static_cast<std::size_t>(hairCount), 0);
  for (int i = 0; i < hairCount && static_cast<std::size_t>(i) < strands->size(); ++i) {
    const auto held = static_cast<int>((*strands)[static_cast<std::size_t>(i)].size());
    comparable[static_cast<std::size_t>(i)] = std::min(strandPointCount(s, system, i, withChildren), held);
  }
  const std::vector<std::uint8_t> close = closeHairs(*strands, comparable, prefilter, distance);
  for (int h = 0; h < hairCount; ++h) removed[h] = close[static_cast<std::size_t>(h)];
  restoreProtected(s, scalp, settings, system, withChildren, prefilter, removed);
  return removed;
}

}  // namespace sl::hair
