#include "hair/state/hair_state.h"

namespace sl::hair {

namespace {

void clearSharedSequences(HairState& s) {
  s.scalpFacesG.centres.clear();
  s.scalpFacesG.normals.clear();
  s.vertexWeightsG.clear();
  s.uvListG.clear();
}

// Per-hair lists lose their hairs; their storage stays for the next build.
template <class List>
void clearList(List& list) {
  list.clear();
}

}  // namespace

void resetSystem(HairState& s, host::addr_t system) {
  clearSharedSequences(s);
  s.hairMapG.resetFor(system, [](卍头发& hair) { hair.clear(); });
  s.V毛序V检测ξ面lastMapG.resetFor(system, clearList<ListTable<int>>);
  s.curveFitMapG.resetFor(system, clearList<std::vector<卍贝兹>>);
  s.stripKindMapG.resetFor(system, clearList<std::vector<int>>);
  s.resampledMapG.resetFor(system, clearList<PerHairPoints>);
  s.faceNormalMapG.resetFor(system, clearList<PerHairPoints>);
  s.removedHairMapG.resetFor(system, [](卍Bool& flags) { flags.resize(0); });
}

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

}  // namespace sl::hair
