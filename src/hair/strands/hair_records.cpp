/*
 * Selects and queries the per-system entries kept in HairState. bindSystemState and loadHair make
 * a system's entry current, creating it when needed, and the queries then read the current hair
 * without checking which system it belongs to. A system's hair must therefore be loaded or
 * selected before currentHairEmpty or a child count is asked for.
 */
#include "hair/strands/hair_records.h"

#include <algorithm>

#include "diagnostics/console.h"
#include "hair/state/hair_state.h"

namespace sl::hair {

void bindSystemState(HairState& s, const SettingsGroup& settings, const HairSource& system) {
  bool created = false;
  ChangeFlags& record = s.stateMapG.use(system.key(), created);
  // Later calls only make the record current; its binding stays even if other settings are passed.
  if (created) bindChangeFlags(record, settings, system.key());
}

卍头发& loadHair(HairState& s, const HairSource& system, runtime::WorkerPool* pool) {
  卍头发& hair = s.hairMapG.use(system.key());
  system.load(hair, pool);
  return hair;
}

bool currentHairEmpty(const HairState& s) {
  const 卍头发* hair = s.hairMapG.current();
  return hair == nullptr || hair->parents.empty();
}

int hairCount(const HairState& s, const HairSource& system, bool withChildren) {
  if (!withChildren || !hasChildren(system)) return system.counts().parents;
  const 卍头发* hair = s.hairMapG.current();
  if (hair == nullptr || hair->children.empty()) {
    consolef("!!!! NO childcache you must UNHIDE the particle modifer \n");
    return -2;
  }
  return static_cast<int>(hair->children.size());
}

int hairsHeld(const HairSource& system, bool withChildren) {
  const HairCounts counts = system.counts();
  const int held = withChildren ? counts.cachedChildren : counts.parents;
  return std::max(0, held);
}

int clampedHairCount(int requested, int held) {
  // Only the upper side is held: 500 requested of 300 gives 300, while a negative request passes
  // through.
  if (requested <= held) return requested;
  consolef("★ip毛发数 ＞ psys毛数 :ip毛发数= %d, psys毛数= %d\n", requested, held);
  return held;
}

}  // namespace sl::hair
