// What stays fixed across the rows of one hair's strip: its kind (1 to 4
// columns), whether it closes into a tube, its U band, its bow constants and
// its width multiplier.
#pragma once

#include <array>
#include <span>

namespace sl::hair {

// The widest kind has four columns.
inline constexpr int kMaxColumns = 4;

struct StripKind {
  int columns = 1;      // k; a row has k + 1 vertices
  bool closed = false;  // kinds 2 to 4 of a closed hair: one more polygon per row
  int polygonsPerRow = 1;
  std::span<const float> u;  // U of each column
  float bow = 0.0f;          // "fp弓因子"
  float kind3Spread = 0.0f;  // kind 3: inner vertices at ±q·|A − P| from the peak
  float arcCos = 0.0f;       // kind 4: the outer inner vertices on the arc
  float arcSin = 0.0f;
  float widthScale = 1.0f;  // 1, or grown with the columns when a column-weight group is in use
};

// k in 1 to 4; autoWidth is "fp自动宽因子", applied when columnWeights is set.
StripKind makeStripKind(int columns, bool closed, float bow, bool columnWeights, float autoWidth);

// The kinds of one build, made once for every column count and closing:
// they differ from hair to hair only in those two.
class StripKinds {
 public:
  StripKinds(float bow, bool columnWeights, float autoWidth);
  // columns in 1 to kMaxColumns.
  const StripKind& of(int columns, bool closed) const { return kinds_[slot(columns, closed)]; }

 private:
  static std::size_t slot(int columns, bool closed) {
    return static_cast<std::size_t>(2 * (columns - 1) + (closed ? 1 : 0));
  }
  std::array<StripKind, 2 * kMaxColumns> kinds_;
};

// The kind-3 factor q for bow b: x·sqrt(1 + b²), x the root in (0, 1) of
// 3(1 + b²)x² + 2x − 1 = 0.
float kind3Spread(float bow);

// The kind-4 pair (cosine part, sine part) for bow b.
void kind4Arc(float bow, float& cosPart, float& sinPart);

}  // namespace sl::hair
