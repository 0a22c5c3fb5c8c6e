#include "hair/selection/select_close.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "hair/search/nearest_points.h"
#include "hair/state/hair_state.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/距离";
constexpr std::int16_t kKeySelected = 1;  // HairKey.editflag and PTCacheEditKey.flag
constexpr std::int16_t kPointTagged = 2;  // PTCacheEditPoint.flag
constexpr float kDensestStep = 199.0f;
constexpr std::size_t kCrowdingNeighbours = 2;

// One particle's hair keys and their edit records; a particle without hair
// keys or edit keys counts as having no keys.
struct EditHair {
  Ref<host::HairKey> keys;
  Ref<host::PTCacheEditPoint> point;
  Ref<host::PTCacheEditKey> editKeys;
  int count = 0;
};

// The selection works on the particle edit data, which only particle edit
// mode gives the system.
bool hasEditData(Ref<host::ParticleSystem> system, const char* function) {
  if (!system) {
    SL_REPORT(function, "__", "◆", "psys 二二 NULL");
    return false;
  }
  if (system.get(F::ParticleSystem::edit) == 0) {
    SL_REPORT(function, "__", "◆", "psys->edit 二二 NULL");
    return false;
  }
  return true;
}

std::vector<EditHair> editHairs(Ref<host::ParticleSystem> system) {
  const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
  const Ref<host::PTCacheEdit> edit(system.get(F::ParticleSystem::edit));
  const Ref<host::PTCacheEditPoint> points(edit.get(F::PTCacheEdit::points));
  const int n = particles && points ? std::max(0, system.get(F::ParticleSystem::totpart)) : 0;
  std::vector<EditHair> hairs(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    EditHair& hair = hairs[static_cast<std::size_t>(i)];
    hair.point = points.at(i);
    hair.keys = Ref<host::HairKey>(particles.at(i).get(F::ParticleData::hair));
    hair.editKeys = Ref<host::PTCacheEditKey>(hair.point.get(F::PTCacheEditPoint::keys));
    hair.count = hair.keys && hair.editKeys ? std::max(0, particles.at(i).get(F::ParticleData::totkey)) : 0;
  }
  return hairs;
}

template <class Rec, host::Offsets O>
void setBits(Ref<Rec> record, host::Field<Rec, std::int16_t, O> field, std::int16_t bits, bool on) {
  const std::int16_t value = record.get(field);
  record.set(field, static_cast<std::int16_t>(on ? value | bits : value & ~bits));
}

void selectKey(const EditHair& hair, int k, bool on) {
  if (k >= 0 && k < hair.count) setBits(hair.editKeys.at(k), F::PTCacheEditKey::flag, kKeySelected, on);
}

void markFirstHairKey(const EditHair& hair, bool on) {
  if (hair.count > 0) setBits(hair.keys, F::HairKey::editflag, kKeySelected, on);
}

float3 worldCo(const EditHair& hair, int k) {
  const float* co = hair.keys.at(k).ptr(F::HairKey::world_co);
  return {co[0], co[1], co[2]};
}

float hairLength(const EditHair& hair) {
  float total = 0.0f;
  for (int k = 1; k < hair.count; ++k) total += length(worldCo(hair, k) - worldCo(hair, k - 1));
  return total;
}

// In a hair keyed m times as densely as the longest, keeps every j-th key
// (j the integer part of m) and the tip unselected and selects the rest; the
// keys next to the tip and the middle key are then adjusted so that a short
// or sparse hair keeps enough keys.
void thinKeys(const EditHair& hair, float m) {
  if (!(m >= 2.0f && m < kDensestStep + 1.0f)) return;
  const int j = static_cast<int>(m);
  int unselected = 0;
  int lastUnselected = -1;
  for (int k = 0; k + 1 < hair.count; ++k) {
    if (k % j != 0) {
      selectKey(hair, k, true);
    } else {
      ++unselected;
      lastUnselected = k;
    }
  }
  if (hair.count < 5) {
    selectKey(hair, hair.count - 2, false);
    selectKey(hair, hair.count - 3, false);
  } else if (lastUnselected == hair.count - 2 || (lastUnselected == hair.count - 3 && m > 2.0f)) {
    selectKey(hair, lastUnselected, true);
    --unselected;
  }
  if (unselected < 2) selectKey(hair, hair.count / 2, false);
}

// Selects a hair that crowds another: its first key, and its edit point and
// first hair key tagged.
void markCrowding(const EditHair& hair) {
  selectKey(hair, 0, true);
  setBits(hair.point, F::PTCacheEditPoint::flag, kPointTagged, true);
  markFirstHairKey(hair, true);
}

}  // namespace

void selectClosePoints(Ref<host::ParticleSystem> system, bool wholeLongest) {
  if (!hasEditData(system, SL_U8("Δ选择相近点"))) return;
  consolef("psys->totpart=  %d  \n", system.get(F::ParticleSystem::totpart));
  const std::vector<EditHair> hairs = editHairs(system);
  std::vector<float> lengths(hairs.size());
  std::size_t longest = hairs.size();
  float longestLength = -1.0f;
  for (std::size_t i = 0; i < hairs.size(); ++i) {
    markFirstHairKey(hairs[i], true);
    lengths[i] = hairLength(hairs[i]);
    if (lengths[i] > longestLength) {
      longestLength = lengths[i];
      longest = i;
    }
  }
  if (longest == hairs.size()) return;
  const EditHair& reference = hairs[longest];
  if (wholeLongest) {
    for (int k = 0; k < reference.count; ++k) selectKey(reference, k, true);
    return;
  }
  const float longestStep = longestLength / static_cast<float>(reference.count - 1);
  for (std::size_t i = 0; i < hairs.size(); ++i) {
    markFirstHairKey(hairs[i], false);
    setBits(hairs[i].point, F::PTCacheEditPoint::flag, kPointTagged, true);
    thinKeys(hairs[i], longestStep / (lengths[i] / static_cast<float>(hairs[i].count - 1)));
  }
}

void selectCloseHairs(HairState& s, Ref<host::ParticleSystem> system, float boxLimit) {
  if (!hasEditData(system, SL_U8("Δ选择相近毛"))) return;
  const std::vector<EditHair> hairs = editHairs(system);
  std::vector<float3> roots(hairs.size());
  for (std::size_t i = 0; i < hairs.size(); ++i) {
    if (hairs[i].count > 0) roots[i] = worldCo(hairs[i], 0);
  }

  卍Bool& selected = s.closeSelectMapG.use(system.addr());
  卍Bool& visited = s.closeVisitMapG.use(system.addr());
  for (卍Bool* flags : {&selected, &visited}) {
    flags->clearAll();
    flags->resize(static_cast<int>(hairs.size()));
  }
  const auto taken = [&](int j) { return visited[j] != 0 || hairs[static_cast<std::size_t>(j)].count == 0; };
  std::array<NearPoint, kCrowdingNeighbours> near{};
  const PointOrderTree tree(roots);
  for (int p = 0; p < static_cast<int>(hairs.size()); ++p) {
    if (selected[p] != 0 || hairs[static_cast<std::size_t>(p)].count == 0) continue;
    visited[p] = 1;
    const int found = nearestPoints(tree, roots[static_cast<std::size_t>(p)], taken, boxLimit, near);
    visited[p] = 0;
    for (int i = 0; i < found; ++i) {
      const int e = near[static_cast<std::size_t>(i)].index;
      visited[e] = 1;
      selected[e] = 1;
      markCrowding(hairs[static_cast<std::size_t>(e)]);
    }
  }
}

}  // namespace sl::hair
