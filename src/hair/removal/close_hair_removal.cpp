#include "hair/removal/close_hair_removal.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "hair/search/nearest_points.h"
#include "hair/state/hair_state.h"
#include "hair/state/settings_group.h"
#include "hair/strands/strand_table.h"
#include "hair/weights/hair_weights.h"
#include "runtime/settings.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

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

Roots rootsOf(const PerHairPoints& strands, int hairCount) {
  const auto n = static_cast<std::size_t>(hairCount);
  Roots roots{std::vector<float3>(n), std::vector<std::uint8_t>(n, 1)};
  for (std::size_t i = 0; i < n && i < strands.size(); ++i) {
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

struct Removal {
  HairState& state;
  const PerHairPoints& strands;
  host::addr_t system;
  bool withChildren;
  float prefilter;
  float distance;
};

// Points of hair i that can be compared: its count in the hair record, as far
// as the point table holds points (every hair with a root has an entry).
int comparablePoints(const Removal& run, int i) {
  const auto held = static_cast<int>(run.strands[static_cast<std::size_t>(i)].size());
  return std::min(strandPointCount(run.state, &run.system, i, run.withChildren), held);
}

// Whether hair e runs, on average over the points both hairs have, closer
// than the removal distance to hair h. Hairs without common points are not
// compared.
bool runsCloser(const Removal& run, int h, int e) {
  const int m = std::min(comparablePoints(run, h), comparablePoints(run, e));
  if (m < 1) return false;
  const std::span<const float3> a = run.strands[static_cast<std::size_t>(h)];
  const std::span<const float3> b = run.strands[static_cast<std::size_t>(e)];
  float total = 0.0f;
  for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) total += length(a[k] - b[k]);
  return run.distance > total / static_cast<float>(m);
}

// Around each hair not removed so far, in index order, the neighbours among
// the hairs not yet searched around that run too close are removed.
void markCloseHairs(const Removal& run, const Roots& roots, 卍Bool& removed) {
  const int hairs = static_cast<int>(roots.at.size());
  std::vector<std::uint8_t> visited = roots.missing;
  std::vector<NearPoint> near(static_cast<std::size_t>(neighbourCount(run.distance, rootSpacing(roots), hairs)));
  const auto searched = [&visited](int j) { return visited[static_cast<std::size_t>(j)] != 0; };
  const PointOrderTree tree(roots.at);
  for (int h = 0; h < hairs; ++h) {
    if (removed[h] != 0 || roots.missing[static_cast<std::size_t>(h)] != 0) continue;
    visited[static_cast<std::size_t>(h)] = 1;
    const int found = nearestPoints(tree, roots.at[static_cast<std::size_t>(h)], searched, run.prefilter, near);
    if (found < 2) continue;
    for (int i = 0; i < found; ++i) {
      const int e = near[static_cast<std::size_t>(i)].index;
      if (runsCloser(run, h, e)) removed[e] = 1;
    }
  }
}

// Gives back the removed hairs that the "sp权remove" vertex group protects.
void restoreProtected(Ref<host::Object> scalp, Ref<host::Object> holder, Ref<host::ParticleSystem> system,
                      const Removal& run, 卍Bool& removed) {
  const SettingsGroup settings(holder);
  const Ref<host::IDProperty> setting = idpGroupFind(u"sp权remove", settings.slot(), SL_HERE(SL_U8("VBΔ删除相近毛")));
  const char* group = idpText(setting);
  if (group == nullptr || group[0] == '\0') return;
  std::vector<float> weights;
  mapWeightsOntoHairs(run.state, scalp, system, group, kProtectionPower, run.withChildren, run.prefilter, &weights);
  const int n = std::min(removed.size(), static_cast<int>(weights.size()));
  for (int h = 0; h < n; ++h) {
    if (removed[h] != 0 && weights[static_cast<std::size_t>(h)] > kProtectingWeight) removed[h] = 0;
  }
}

}  // namespace

卍Bool& removeCloseHairs(HairState& s, Ref<host::Object> scalp, Ref<host::Object> holder,
                         Ref<host::ParticleSystem> system, bool withChildren, int hairCount, float prefilter,
                         float distance) {
  卍Bool& removed = s.removedHairMapG.use(system.addr());
  if (s.strandPointMapG.empty()) {
    consolef("★ 罒Map Mt.empty()= %d\n", 1);
    return removed;
  }
  const PerHairPoints* strands = s.strandPointMapG.find(system.addr());
  if (strands == nullptr) return removed;
  removed.clearAll();
  removed.resize(hairCount);
  if (hairCount < 3) return removed;

  const Removal run{s, *strands, system.addr(), withChildren, prefilter, distance};
  markCloseHairs(run, rootsOf(*strands, hairCount), removed);
  restoreProtected(scalp, holder, system, run, removed);
  return removed;
}

}  // namespace sl::hair
