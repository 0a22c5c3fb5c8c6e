/*
 * Empties or drops what HairState keeps, at three scopes: one system's build results before a new
 * build, those tables as a whole together with the change flags, or one system's entries
 * everywhere. The first two also clear the shared sequences; the last leaves them alone, as they
 * belong to no single system.
 */
#include "hair/state/hair_state.h"

namespace sl::hair {

namespace {

void clearSharedSequences(HairState& s) {
  setAsideCentresAndNormals(s.scalpFacesG);
  s.vertexWeightsG.clear();
  s.uvListG.clear();
}

// Per-hair lists lose their hairs; their storage stays for the next build.
template <class List>
void clearList(List& list) {
  list.clear();
}

}  // namespace

void resetSystem(HairState& s, std::uint64_t system) {
  clearSharedSequences(s);
  s.hairMapG.resetFor(system, [](卍头发& hair) { hair.clear(); });
  s.V毛序V检测ξ面lastMapG.resetFor(system, clearList<ListTable<int>>);
  s.curveFitMapG.resetFor(system, clearList<std::vector<卍贝兹>>);
  s.stripKindMapG.resetFor(system, clearList<std::vector<int>>);
  s.resampledMapG.resetFor(system, clearList<PerHairPoints>);
  s.faceNormalMapG.resetFor(system, clearList<PerHairPoints>);
  // Resized to 0 because clearAll would only zero the flags and keep their number.
  s.removedHairMapG.resetFor(system, [](卍Bool& flags) { flags.resize(0); });
}

// Covers the tables resetSystem resets, plus stateMapG; weights, budgets and the close-hair flags
// stay.
void dropAll(HairState& s) {
  clearSharedSequences(s);
  s.stateMapG.drop();
  s.hairMapG.drop();
  s.V毛序V检测ξ面lastMapG.drop();
  s.curveFitMapG.drop();
  s.stripKindMapG.drop();
  s.resampledMapG.drop();
  s.faceNormalMapG.drop();
  s.removedHairMapG.drop();
}

// Has to name every SystemTable of HairState: a table added there needs its erase here, or the
// system's entry outlives it.
void dropSystem(HairState& s, std::uint64_t system) {
  s.stateMapG.erase(system);
  s.hairMapG.erase(system);
  s.weightMapG.erase(system);
  s.columnWeightMapG.erase(system);
  s.triangleWeightMapG.erase(system);
  s.strandPointMapG.erase(system);
  s.strandLengthMapG.erase(system);
  s.maxPointsMapG.erase(system);
  s.budgetMapG.erase(system);
  s.curveFitMapG.erase(system);
  s.stripKindMapG.erase(system);
  s.resampledMapG.erase(system);
  s.angleListMapG.erase(system);
  s.uvHalfMapG.erase(system);
  s.triangleFlagMapG.erase(system);
  s.V毛序V检测ξ面lastMapG.erase(system);
  s.faceNormalMapG.erase(system);
  s.closeSelectMapG.erase(system);
  s.closeVisitMapG.erase(system);
  s.removedHairMapG.erase(system);
}

}  // namespace sl::hair
