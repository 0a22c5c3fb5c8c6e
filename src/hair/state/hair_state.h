// Everything the hair strip generator keeps between calls: the per-system
// tables with their current entries and the shared working sequences.
#pragma once

#include <cstdint>
#include <vector>

#include "hair/geometry/built_geometry.h"
#include "hair/geometry/uv_list.h"
#include "hair/scalp/scalp_faces.h"
#include "hair/state/change_flags.h"
#include "hair/state/flag_sequence.h"
#include "hair/state/list_table.h"
#include "hair/state/per_hair_points.h"
#include "hair/state/system_table.h"
#include "hair/strands/strands.h"
#include "math/bezier.h"

namespace sl::hair {

struct HairState {
  SystemTable<ChangeFlags> stateMapG;
  SystemTable<卍头发> hairMapG;

  // Hair weights from the scalp's vertex groups, one float per hair.
  SystemTable<std::vector<float>> weightMapG;          // "sp权seg"
  SystemTable<std::vector<float>> columnWeightMapG;    // "sp权栋"
  SystemTable<std::vector<float>> triangleWeightMapG;  // "sp权三角形"

  // Strand point and length tables.
  SystemTable<PerHairPoints> strandPointMapG;
  SystemTable<std::vector<float>> strandLengthMapG;

  // Counting: point budgets, curve fits, strip kinds, resampled points.
  SystemTable<int> maxPointsMapG;
  SystemTable<int> budgetMapG;
  SystemTable<std::vector<卍贝兹>> curveFitMapG;
  SystemTable<std::vector<int>> stripKindMapG;
  SystemTable<PerHairPoints> resampledMapG;
  SystemTable<std::vector<std::vector<int>>> angleListMapG;
  SystemTable<std::vector<float>> uvHalfMapG;
  SystemTable<卍Bool> triangleFlagMapG;  // closed strips
  // Whether the last count found "sp权seg" and "sp权栋" weights.
  bool hasSegmentWeights = false;
  bool hasColumnWeights = false;

  // Nearest scalp faces: per hair its sorted candidate faces, and per
  // resampled point the scalp normal under it.
  SystemTable<ListTable<int>> V毛序V检测ξ面lastMapG;
  SystemTable<PerHairPoints> faceNormalMapG;
  // Close-hair selection in particle edit mode: one flag per particle.
  SystemTable<卍Bool> closeSelectMapG;
  SystemTable<卍Bool> closeVisitMapG;
  // Hairs the close-hair removal leaves out of the strips (1 = removed).
  SystemTable<卍Bool> removedHairMapG;

  ScalpFaces scalpFacesG;
  BuiltGeometry geometryG;
  // The strip build's texture coordinates, per hair its polygon numbers, and
  // per hair a material index (-1 leaves the polygons' material alone).
  UvList uvListG;
  // The rows the UV list was made from, and the rows of the build under way.
  UvListSource uvSourceG;
  StripRows stripRowsG;
  ListTable<int> hairPolygonsG;
  std::vector<int> materialIndexG;

  // The scalp's weights of one vertex group, one float per vertex.
  std::vector<float> vertexWeightsG;
  // Scalp polygons to leave out of the nearest-face search, and whether any
  // vertex qualified for the mask.
  卍Bool faceIgnoreMaskG{"faceIgnoreMask"};
  bool faceIgnoreQualifiedG = false;

  // The random sides' draw counter, carried from build to build so that
  // successive builds draw differently even from the same seed.
  std::uint64_t sideDrawCountG = 0;
};

// Selects the system in every table that a new build resets, and empties
// its entries there and the shared working sequences.
void resetSystem(HairState& s, std::uint64_t system);
// Drops every table that a rebuild from scratch drops.
void dropAll(HairState& s);
// Drops the system's entries from every per-system table, for a hair system
// record that is about to go away.
void dropSystem(HairState& s, std::uint64_t system);

}  // namespace sl::hair
