#include "hair/strands/hair_records.h"

#include <algorithm>

#include "diagnostics/console.h"
#include "hair/state/hair_state.h"

namespace sl::hair {
namespace F = host::fields;

void bindSystemState(HairState& s, host::Ref<host::Object> holder, host::Ref<host::ParticleSystem> system) {
  bool created = false;
  ChangeFlags& record = s.stateMapG.use(system.addr(), created);
  if (created) bindChangeFlags(record, holder, system.addr());
}

卍头发& loadHair(HairState& s, host::Ref<host::ParticleSystem> system) {
  卍头发& hair = s.hairMapG.use(system.addr());
  hair.load(system);
  return hair;
}

bool currentHairEmpty(const HairState& s) {
  const 卍头发* hair = s.hairMapG.current();
  return hair == nullptr || hair->parents.empty();
}

int hairCount(const HairState& s, host::Ref<host::ParticleSystem> system, bool withChildren) {
  if (!withChildren || !hasChildren(system)) return system.get(F::ParticleSystem::totpart);
  const 卍头发* hair = s.hairMapG.current();
  if (hair == nullptr || hair->children.empty()) {
    consolef("!!!! NO childcache you must UNHIDE the particle modifer \n");
    return -2;
  }
  return static_cast<int>(hair->children.size());
}

int hairsHeld(host::Ref<host::ParticleSystem> system, bool withChildren) {
  if (!system) return 0;
  const int held = withChildren ? cachedChildCount(system) : system.get(F::ParticleSystem::totpart);
  return std::max(0, held);
}

int clampedHairCount(int requested, int held) {
  if (requested <= held) return requested;
  consolef("★ip毛发数 ＞ psys毛数 :ip毛发数= %d, psys毛数= %d\n", requested, held);
  return held;
}

}  // namespace sl::hair
