// A first build of one system's strips through the library's plain-array
// exports: the scalp, its vertex groups, the hairs and every setting handed
// over as they are, without host records, and the strip mesh taken back as
// arrays. The exports come in a table, as for the add-on's call order.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "exports/exports.h"
#include "tools/sample/call_order.h"
#include "tools/sample/hair_sample.h"

namespace sl::sample {

struct PlainExportTable {
  decltype(&iΔ数组头皮) setScalp = nullptr;
  decltype(&iΔ数组头皮组) addScalpGroup = nullptr;
  decltype(&iΔ数组毛发) setHair = nullptr;
  decltype(&iΔ数组设置) setSetting = nullptr;
  decltype(&iΔ数组建条) build = nullptr;
  decltype(&iΔ数组建条种) buildSeeded = nullptr;
  decltype(&iΔ数组取条) take = nullptr;
  decltype(&bΔ数组放) release = nullptr;
};

template <class Fn>
void forEachPlainExport(PlainExportTable& t, Fn&& fn) {
  fn(u8"iΔ数组头皮", t.setScalp);
  fn(u8"iΔ数组头皮组", t.addScalpGroup);
  fn(u8"iΔ数组毛发", t.setHair);
  fn(u8"iΔ数组设置", t.setSetting);
  fn(u8"iΔ数组建条", t.build);
  fn(u8"iΔ数组建条种", t.buildSeeded);
  fn(u8"iΔ数组取条", t.take);
  fn(u8"bΔ数组放", t.release);
}

// What a build reads: the scalp in world space with its vertex groups, the
// hairs (world space, roots first) and every setting of the system (see
// systemSettings), change flags included.
struct PlainHairInputs {
  const hostbuild::MeshShape& scalp;
  const std::vector<ScalpGroup>& groups;
  const std::vector<hostbuild::Strand>& hairs;
  const SettingList& settings;
};

// The build (Stage::stripBuild) and the take (Stage::applyMesh), timed and
// told to the observer; the result holds the strip mesh as arrays. With a
// seed the random draws start from it (the same inputs and seed give the
// same strips), without one from the library's clock, as in the add-on.
// Throws std::runtime_error naming an input the library refused.
RequestResult runPlainBuildRequest(const PlainExportTable& exports, const PlainHairInputs& inputs, bool weightedRows,
                                   StageObserver& observer, std::optional<std::uint64_t> seed = std::nullopt);

}  // namespace sl::sample
