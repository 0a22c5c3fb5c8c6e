// Everything the hair strip generator keeps between calls: the per-system
// tables with their current entries and the shared working sequences.
#pragma once

#include <vector>

#include "hair/change_flags.h"
#include "hair/flag_sequence.h"
#include "hair/strands.h"
#include "hair/system_table.h"
#include "math/bezier.h"
#include "math/vector.h"

namespace sl::hair {

using PerHairPoints = std::vector<std::vector<float3>>;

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
  SystemTable<std::vector<bool>> triangleFlagMapG;
  // Whether the last count found "sp权seg" and "sp权栋" weights.
  bool hasSegmentWeights = false;
  bool hasColumnWeights = false;

  // The scalp's weights of one vertex group, one float per vertex.
  std::vector<float> vertexWeightsG;
  // Scalp polygons to leave out of the nearest-face search, and whether any
  // vertex qualified for the mask.
  卍Bool faceIgnoreMaskG{"faceIgnoreMask"};
  bool faceIgnoreQualifiedG = false;
};

extern HairState hairStateG;

// Selects the system in every table that a new build resets, and empties
// its entries there and the shared working sequences.
void resetSystem(host::addr_t system);
// Drops every table that a rebuild from scratch drops.
void dropAll();

}  // namespace sl::hair
