// Hair records, strand tables, weights and counts.
#include "exports/exports.h"
#include "hair/hair_records.h"
#include "hair/hair_state.h"
#include "hair/hair_weights.h"
#include "hair/point_counts.h"
#include "hair/strand_table.h"

namespace {
using sl::host::Ref;
using Object = Ref<sl::host::Object>;
using System = Ref<sl::host::ParticleSystem>;
}  // namespace

SL_EXPORT void Δinit状态发0(std::uint64_t holder, std::uint64_t system) {
  sl::hair::bindSystemState(Object(holder), System(system));
}

SL_EXPORT std::uint64_t Δ凷V发(std::uint64_t system) {
  return reinterpret_cast<std::uint64_t>(&sl::hair::loadHair(System(system)));
}

SL_EXPORT std::int32_t bΔ空头发G() { return sl::hair::currentHairEmpty() ? 1 : 0; }

SL_EXPORT std::int32_t iΔ多少根毛卩(std::uint64_t system, std::int32_t withChildren) {
  return sl::hair::hairCount(System(system), sl::flagSet(withChildren));
}

SL_EXPORT void Δ〇G(std::uint64_t system) { sl::hair::resetSystem(system); }

SL_EXPORT void Δ灬G() { sl::hair::dropAll(); }

SL_EXPORT float fΔ创建粒子毛发1(std::uint64_t holder, std::uint64_t system) {
  return sl::hair::buildStrandTable(Object(holder), System(system));
}

SL_EXPORT void ΔΔ毛发权seg(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t power) {
  sl::hair::computeHairWeights(sl::hair::HairWeightKind::segments, Object(scalp), Object(holder), System(system), power);
}

SL_EXPORT void ΔΔ毛发权栋数(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t power) {
  sl::hair::computeHairWeights(sl::hair::HairWeightKind::columns, Object(scalp), Object(holder), System(system), power);
}

SL_EXPORT void ΔΔ毛发权三角形(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t power) {
  sl::hair::computeHairWeights(sl::hair::HairWeightKind::triangles, Object(scalp), Object(holder), System(system),
                               power);
}

SL_EXPORT std::int32_t iΔΔ权重面ξ忽略(std::uint64_t scalp, const char* groupName) {
  return sl::hair::markIgnoredFaces(Object(scalp), groupName);
}

SL_EXPORT std::int32_t iΔ毛点数Max(std::uint64_t holder, std::uint64_t system, std::int32_t adopt) {
  return sl::hair::maxHairPoints(Object(holder), System(system), sl::flagSet(adopt));
}

SL_EXPORT void Δ毛发点数面数2(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t weighted) {
  sl::hair::countHairPointsAndFaces(Object(scalp), Object(holder), System(system), sl::flagSet(weighted));
}
