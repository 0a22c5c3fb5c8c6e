/*
 * Holds one PlainHair for each curves address and resolves a system address to one of them or to a
 * host record. assignCurvesSource makes or refills an entry, HairSourceAt finds it by the source's
 * own key, and releaseCurvesSource destroys it, which ends every pointer given out for it.
 */
#include "exports/hair_sources.h"

#include <map>
#include <memory>

namespace sl::hair {
namespace {

std::map<std::uint64_t, std::unique_ptr<PlainHair>> curveSourcesG;

// The map is ordered by curves address while callers hold the source's key, so the lookup walks
// the entries and compares keys.
const PlainHair* plainSourceAt(std::uint64_t system) {
  if (system == 0) return nullptr;
  for (const auto& [curves, source] : curveSourcesG) {
    if (source->key() == system) return source.get();
  }
  return nullptr;
}

}  // namespace

HairSourceAt::HairSourceAt(std::uint64_t system) : plain_(plainSourceAt(system)) {
  // Exactly one of plain_ and host_ is set, which the conversion operator relies on when it
  // dereferences host_.
  if (plain_ == nullptr) host_.emplace(host::Ref<host::ParticleSystem>(system));
}

const PlainHair* assignCurvesSource(std::uint64_t curves, std::span<const float> positions,
                                    std::span<const std::int32_t> offsets) {
  std::unique_ptr<PlainHair>& source = curveSourcesG[curves];
  // The single offset 0 describes a source with no strands yet.
  if (!source) source = std::make_unique<PlainHair>(std::vector<float3>{}, std::vector<std::int32_t>{0}, 0);
  return source->assign(positions, offsets) ? source.get() : nullptr;
}

std::uint64_t releaseCurvesSource(std::uint64_t curves) {
  const auto it = curveSourcesG.find(curves);
  if (it == curveSourcesG.end()) return 0;
  // Read before the erase, which destroys the source.
  const std::uint64_t key = it->second->key();
  curveSourcesG.erase(it);
  return key;
}

}  // namespace sl::hair
