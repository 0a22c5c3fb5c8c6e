/*
 * Marks surplus hair keys and crowding hairs through EditHairs, in two independent passes. The key
 * pass measures each hair, then compares its average key spacing with that of the longest and
 * hands the ratio to the thinning step. The root pass builds one search tree over the first keys
 * and walks the hairs in order, so earlier picks decide which hairs later ones may still pick.
 */
#include "hair/selection/select_close.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "diagnostics/console.h"
#include "hair/search/nearest_points.h"
#include "hair/state/hair_state.h"

namespace sl::hair {

namespace {

constexpr float kDensestStep = 199.0f;
constexpr std::size_t kCrowdingNeighbours = 2;

// An index outside the hair is ignored, so thinKeys can pass count - 3 for a hair of two keys,
// where it is -1.
void selectKey(const EditHairs& hairs, int hair, int k, bool on) {
  if (k >= 0 && k < hairs.keyCount(hair)) hairs.selectKey(hair, k, on);
}

void markFirstHairKey(const EditHairs& hairs, int hair, bool on) {
  if (hairs.keyCount(hair) > 0) hairs.markFirstKey(hair, on);
}

float hairLength(const EditHairs& hairs, int hair) {
  float total = 0.0f;
  for (int k = 1; k < hairs.keyCount(hair); ++k)
    total += length(hairs.keyPosition(hair, k) - hairs.keyPosition(hair, k - 1));
  return total;
}

// In a hair keyed m times as densely as the longest, keeps every j-th key
// (j the integer part of m) and the tip unselected and selects the rest; the
// keys next to the tip and the middle key are then adjusted so that a short
// or sparse hair keeps enough keys.
void thinKeys(const EditHairs& hairs, int hair, float m) {
  // The negated test also turns away NaN, which a hair with a single key gives through 0 / 0.
  if (!(m >= 2.0f && m < kDensestStep + 1.0f)) return;
  const int j = static_cast<int>(m);
  const int count = hairs.keyCount(hair);
  int unselected = 0;
  int lastUnselected = -1;
  for (int k = 0; k + 1 < count; ++k) {
    if (k % j != 0) {
      selectKey(hairs, hair, k, true);
    } else {
      ++unselected;
      lastUnselected = k;
    }
  }
  if (count < 5) {
    selectKey(hairs, hair, count - 2, false);
    selectKey(hairs, hair, count - 3, false);
  } else if (lastUnselected == count - 2 || (lastUnselected == count - 3 && m > 2.0f)) {
    // With 5 keys and m = 3, the loop passes over keys 0 and 3; key 3 is next to the tip and gets
    // selected, the tally falls to 1, and the last step deselects key 2, so 1 and 3 are the
    // surplus.
    selectKey(hairs, hair, lastUnselected, true);
    --unselected;
  }
  if (unselected < 2) selectKey(hairs, hair, count / 2, false);
}

// Selects a hair that crowds another: its first key, and its edit point and
// first hair key tagged.
void markCrowding(const EditHairs& hairs, int hair) {
  selectKey(hairs, hair, 0, true);
  hairs.tagHair(hair);
  markFirstHairKey(hairs, hair, true);
}

}  // namespace

void selectClosePoints(const EditHairs& hairs, bool wholeLongest) {
  consolef("psys->totpart=  %d  \n", hairs.declaredCount());
  const auto n = static_cast<std::size_t>(std::max(0, hairs.count()));
  std::vector<float> lengths(n);
  std::size_t longest = n;
  float longestLength = -1.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const int h = static_cast<int>(i);
    markFirstHairKey(hairs, h, true);
    lengths[i] = hairLength(hairs, h);
    if (lengths[i] > longestLength) {
      longestLength = lengths[i];
      longest = i;
    }
  }
  if (longest == n) return;
  const int reference = static_cast<int>(longest);
  const int referenceKeys = hairs.keyCount(reference);
  if (wholeLongest) {
    for (int k = 0; k < referenceKeys; ++k) selectKey(hairs, reference, k, true);
    return;
  }
  const float longestStep = longestLength / static_cast<float>(referenceKeys - 1);
  for (std::size_t i = 0; i < n; ++i) {
    const int h = static_cast<int>(i);
    // Takes back the mark set while measuring, which stays on only in the wholeLongest case.
    markFirstHairKey(hairs, h, false);
    hairs.tagHair(h);
    // A longest hair of length 10 with 5 keys has a step of 2.5; one of length 4 with 9 keys has
    // 0.5, so m = 5.
    thinKeys(hairs, h, longestStep / (lengths[i] / static_cast<float>(hairs.keyCount(h) - 1)));
  }
}

void selectCloseHairs(HairState& s, const EditHairs& hairs, float boxLimit) {
  const auto n = static_cast<std::size_t>(std::max(0, hairs.count()));
  std::vector<float3> roots(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (hairs.keyCount(static_cast<int>(i)) > 0) roots[i] = hairs.keyPosition(static_cast<int>(i), 0);
  }

  卍Bool& selected = s.closeSelectMapG.use(hairs.key());
  卍Bool& visited = s.closeVisitMapG.use(hairs.key());
  for (卍Bool* flags : {&selected, &visited}) {
    // Needed before the resize, which clears only the flags it adds: flags from the previous call
    // would otherwise survive.
    flags->clearAll();
    flags->resize(static_cast<int>(n));
  }
  const auto taken = [&](int j) { return visited[j] != 0 || hairs.keyCount(j) == 0; };
  std::array<NearPoint, kCrowdingNeighbours> near{};
  const PointOrderTree tree(roots);
  for (int p = 0; p < static_cast<int>(n); ++p) {
    if (selected[p] != 0 || hairs.keyCount(p) == 0) continue;
    // Keeps p from being found as its own nearest root. The flag is lowered after the search so
    // that a later hair may still pick p: of four keyed hairs without a limit, 0 may take 1 and 2,
    // and then 3 takes 0.
    visited[p] = 1;
    const int found = nearestPoints(tree, roots[static_cast<std::size_t>(p)], taken, boxLimit, near);
    visited[p] = 0;
    for (int i = 0; i < found; ++i) {
      const int e = near[static_cast<std::size_t>(i)].index;
      visited[e] = 1;
      selected[e] = 1;
      markCrowding(hairs, e);
    }
  }
}

}  // namespace sl::hair
