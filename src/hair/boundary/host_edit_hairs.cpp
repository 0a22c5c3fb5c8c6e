/*
 * Lets particle edit mode hairs be read and marked in the host's own records. The open function
 * turns away a null system or one without edit data, and the constructor then gathers for each
 * particle its hair keys, edit point, edit keys and a usable key count. The later reads and marks
 * go through that table by hair and key index without a range check, so callers stay below count()
 * and keyCount(). The table holds references into host memory, not copies.
 */
#include "hair/boundary/host_edit_hairs.h"

#include <algorithm>

#include "diagnostics/report.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/距离";
constexpr std::int16_t kKeySelected = 1;  // HairKey.editflag and PTCacheEditKey.flag
constexpr std::int16_t kPointTagged = 2;  // PTCacheEditPoint.flag

template <class Rec, host::Offsets O>
void setBits(Ref<Rec> record, host::Field<Rec, std::int16_t, O> field, std::int16_t bits, bool on) {
  // The other bits of the field survive: with bits 1, a value of 6 becomes 7 when on, and 7
  // becomes 6 when off.
  const std::int16_t value = record.get(field);
  record.set(field, static_cast<std::int16_t>(on ? value | bits : value & ~bits));
}

}  // namespace

std::optional<HostEditHairs> HostEditHairs::open(Ref<host::ParticleSystem> system, const char* function) {
  if (!system) {
    SL_REPORT(function, "__", "◆", "psys 二二 NULL");
    return std::nullopt;
  }
  if (system.get(F::ParticleSystem::edit) == 0) {
    SL_REPORT(function, "__", "◆", "psys->edit 二二 NULL");
    return std::nullopt;
  }
  return HostEditHairs(system);
}

HostEditHairs::HostEditHairs(Ref<host::ParticleSystem> system) : system_(system) {
  const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
  const Ref<host::PTCacheEdit> edit(system.get(F::ParticleSystem::edit));
  const Ref<host::PTCacheEditPoint> points(edit.get(F::PTCacheEdit::points));
  // Particles and edit points are walked by the same index, so without either array there are no
  // hairs; a negative totpart also gives none.
  const int n = particles && points ? std::max(0, system.get(F::ParticleSystem::totpart)) : 0;
  hairs_.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Hair& hair = hairs_[static_cast<std::size_t>(i)];
    hair.point = points.at(i);
    hair.keys = Ref<host::HairKey>(particles.at(i).get(F::ParticleData::hair));
    hair.editKeys = Ref<host::PTCacheEditKey>(hair.point.get(F::PTCacheEditPoint::keys));
    // Both key arrays must exist before totkey counts, since a key index is used on either of
    // them.
    hair.count = hair.keys && hair.editKeys ? std::max(0, particles.at(i).get(F::ParticleData::totkey)) : 0;
  }
}

int HostEditHairs::declaredCount() const { return system_.get(F::ParticleSystem::totpart); }

float3 HostEditHairs::keyPosition(int hair, int k) const {
  const float* co = hairs_[static_cast<std::size_t>(hair)].keys.at(k).ptr(F::HairKey::world_co);
  return {co[0], co[1], co[2]};
}

void HostEditHairs::selectKey(int hair, int k, bool on) const {
  setBits(hairs_[static_cast<std::size_t>(hair)].editKeys.at(k), F::PTCacheEditKey::flag, kKeySelected, on);
}

void HostEditHairs::markFirstKey(int hair, bool on) const {
  // The reference to the key array stands for its first key, so the hair needs at least one key.
  setBits(hairs_[static_cast<std::size_t>(hair)].keys, F::HairKey::editflag, kKeySelected, on);
}

void HostEditHairs::tagHair(int hair) const {
  setBits(hairs_[static_cast<std::size_t>(hair)].point, F::PTCacheEditPoint::flag, kPointTagged, true);
}

}  // namespace sl::hair
