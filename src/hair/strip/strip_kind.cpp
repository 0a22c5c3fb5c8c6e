/*
 * Turns a column count, a closing flag and the bow settings into the constants that stay fixed
 * along a strip. StripKinds fills its table through makeStripKind for all eight combinations, so
 * later lookups only index it. The two bow solvers run only for three and four columns.
 */
#include "hair/strip/strip_kind.h"

#include <cmath>
#include <vector>

#include "math/solve_quadratic.h"

namespace sl::hair {
namespace {

constexpr float kPi = 3.14159265358979f;

// The atlas: one U band per kind, columns 0.096 apart, 0.01 between kinds.
constexpr float kBand1[] = {0.005f, 0.101f};
constexpr float kBand2[] = {0.111f, 0.207f, 0.303f};
constexpr float kBand3[] = {0.313f, 0.409f, 0.505f, 0.601f};
constexpr float kBand4[] = {0.611f, 0.707f, 0.803f, 0.899f, 0.995f};

// The spans view static arrays, so a kind can be copied freely; each band has columns + 1 entries.
std::span<const float> bandOf(int columns) {
  switch (columns) {
    case 1:
      return kBand1;
    case 2:
      return kBand2;
    case 3:
      return kBand3;
    default:
      return kBand4;
  }
}

}  // namespace

float kind3Spread(float bow) {
  const double a = 3.0 * (1.0 + static_cast<double>(bow) * bow);
  std::vector<double> roots;
  // The roots have opposite signs and the positive one is below 1, so either solver order works.
  // Bow 0 gives 1/3, three equal columns.
  solve_quadratic(a, 2.0, -1.0, roots);
  const double x = roots[0] > 0.0 && roots[0] < 1.0 ? roots[0] : roots[1];
  return static_cast<float>(x * std::sqrt(1.0 + static_cast<double>(bow) * bow));
}

void kind4Arc(float bow, float& cosPart, float& sinPart) {
  // Near zero the quotient bow / cos(alpha) below tends to 0/0; 0.25 and 0 are the flat limit. Bow
  // 1 gives about 0.354 and 0.146.
  if (bow < 1e-4f) {
    cosPart = 0.25f;
    sinPart = 0.0f;
    return;
  }
  const float alpha = kPi / 2 - std::atan(bow);
  const float beta = kPi - 2 * alpha;
  const float gamma = (kPi - beta / 2) / 2;
  const float phi = kPi / 2 - gamma;
  const float delta = std::fabs(alpha - gamma);
  const float r = (bow / std::cos(alpha)) * 0.5f * 0.5f / std::cos(delta);
  cosPart = r * std::cos(phi);
  sinPart = r * std::sin(phi);
}

StripKind makeStripKind(int columns, bool closed, float bow, bool columnWeights, float autoWidth) {
  StripKind kind;
  kind.columns = columns;
  // One column cannot close, so its closed slot holds an open strip.
  kind.closed = closed && columns >= 2;
  kind.polygonsPerRow = kind.closed ? columns + 1 : columns;
  kind.u = bandOf(columns);
  kind.bow = bow;
  if (columns == 3) kind.kind3Spread = kind3Spread(bow);
  if (columns == 4) kind4Arc(bow, kind.arcCos, kind.arcSin);
  if (columnWeights) kind.widthScale = 1.0f + autoWidth * static_cast<float>(columns - 1);
  return kind;
}

StripKinds::StripKinds(float bow, bool columnWeights, float autoWidth) {
  for (int columns = 1; columns <= kMaxColumns; ++columns) {
    for (const bool closed : {false, true}) {
      kinds_[slot(columns, closed)] = makeStripKind(columns, closed, bow, columnWeights, autoWidth);
    }
  }
}

}  // namespace sl::hair
