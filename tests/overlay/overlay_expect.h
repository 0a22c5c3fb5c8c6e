// Shared helpers of the overlay tests: entries from points, and a fresh
// process-wide overlay state around each test that uses the exports.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "exports/overlay_state_instance.h"
#include "overlay/draw_lists.h"

namespace sl::overlay::test {

inline PointList points(std::initializer_list<float3> ps) { return PointList(ps); }

// Every entry of a list holds n points, all zero.
inline bool allZeroEntries(const EntryList& entries, std::size_t n) {
  for (const PointList& e : entries) {
    if (e.size() != n) return false;
    for (const float3& p : e) {
      if (!(p == float3{})) return false;
    }
  }
  return true;
}

class FreshOverlayState : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    overlayListsG = {};
    nodeOverlayG = {};
  }
  OverlayLists& lists = overlayListsG;
};

}  // namespace sl::overlay::test
