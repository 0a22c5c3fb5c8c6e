#include "hair/weights/vertex_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sl::hair {
namespace {

// Cells per point the grid aims at: a few points in each occupied cell of a
// scalp (a surface), with room for the empty cells around it.
constexpr double kCellsPerPoint = 8.0;
// The grid's arithmetic runs in double; coordinates beyond this go to the
// tree search instead.
constexpr double kLargestCoordinate = 1e15;
constexpr int kMostCellsPerAxis = 1 << 20;
// The rows of cells a search looks at before it leaves the centre to the
// sorted index: a root on the scalp settles within the first ten or so.
constexpr int kMostRows = 256;

double axisValue(const float3& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

// The least squares met so far, up to capacity, in increasing order; of
// equal squares either may stay (their distances are equal too).
struct LeastSquares {
  std::size_t capacity = 0;
  std::size_t size = 0;
  std::array<float, VertexGrid::kMostKept + 1> squared{};
  std::array<std::uint32_t, VertexGrid::kMostKept + 1> place{};

  bool full() const { return size == capacity; }
  float bound() const { return squared[size - 1]; }

  void offer(std::uint32_t at, float s) {
    if (full() && !(s < squared[size - 1])) return;
    std::size_t i = full() ? size - 1 : size++;
    for (; i > 0 && s < squared[i - 1]; --i) {
      squared[i] = squared[i - 1];
      place[i] = place[i - 1];
    }
    squared[i] = s;
    place[i] = at;
  }
};

bool nearerPair(const NearPoint& a, const NearPoint& b) {
  return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
}

}  // namespace

VertexGrid::VertexGrid(std::span<const float3> points) {
  const std::size_t n = points.size();
  if (n == 0 || n >= std::numeric_limits<std::uint32_t>::max()) return;
  double lo[3], hi[3], largest = 0.0;
  for (int a = 0; a < 3; ++a) {
    lo[a] = std::numeric_limits<double>::infinity();
    hi[a] = -lo[a];
  }
  for (const float3& p : points) {
    if (!isFinite(p)) return;
    for (int a = 0; a < 3; ++a) {
      const double v = axisValue(p, a);
      lo[a] = std::min(lo[a], v);
      hi[a] = std::max(hi[a], v);
      largest = std::max(largest, std::fabs(v));
    }
  }
  if (largest > kLargestCoordinate) return;
  double widest = 0.0;
  for (int a = 0; a < 3; ++a) widest = std::max(widest, hi[a] - lo[a]);
  if (widest > 0.0) {
    // Cubic cells, about kCellsPerPoint per point over the box, a flat axis
    // counted as a thousandth of the widest.
    double volume = 1.0;
    for (int a = 0; a < 3; ++a) volume *= std::max(hi[a] - lo[a], widest * 1e-3);
    cellSize_ = std::cbrt(volume / (kCellsPerPoint * static_cast<double>(n)));
    const double mostCells = 2.0 * kCellsPerPoint * static_cast<double>(n) + 64.0;
    for (;;) {
      double cells = 1.0;
      for (int a = 0; a < 3; ++a) {
        const double d = std::floor((hi[a] - lo[a]) / cellSize_) + 1.0;
        dims_[a] = static_cast<int>(std::min(d, static_cast<double>(kMostCellsPerAxis)));
        cells *= dims_[a];
      }
      if (cells <= mostCells) break;
      cellSize_ *= 1.25;
    }
  }
  for (int a = 0; a < 3; ++a) lo_[a] = lo[a];
  inverseCellSize_ = 1.0 / cellSize_;
  // Far wider than the rounding of a cell's bounds and of a point's cell.
  margin_ = 1e-9 * (widest + largest) + std::numeric_limits<double>::min();

  const std::size_t cells =
      static_cast<std::size_t>(dims_[0]) * static_cast<std::size_t>(dims_[1]) * static_cast<std::size_t>(dims_[2]);
  std::vector<std::uint32_t> cellOfPoint(n);
  cellStart_.assign(cells + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const float3& p = points[i];
    const std::size_t c =
        cellOf(axisCell(0, p.x), axisCell(1, p.y), axisCell(2, p.z));
    cellOfPoint[i] = static_cast<std::uint32_t>(c);
    ++cellStart_[c + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
  xs_.resize(n);
  ys_.resize(n);
  zs_.resize(n);
  index_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t at = next[cellOfPoint[i]]++;
    xs_[at] = points[i].x;
    ys_[at] = points[i].y;
    zs_[at] = points[i].z;
    index_[at] = static_cast<int>(i);
  }
  usable_ = true;
}

std::size_t VertexGrid::cellOf(int x, int y, int z) const {
  return (static_cast<std::size_t>(z) * static_cast<std::size_t>(dims_[1]) + static_cast<std::size_t>(y)) *
             static_cast<std::size_t>(dims_[0]) +
         static_cast<std::size_t>(x);
}

int VertexGrid::axisCell(int axis, double value) const {
  const double c = std::floor((value - lo_[axis]) * inverseCellSize_);
  return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(dims_[axis] - 1)));
}

int VertexGrid::nearestUnlessTied(const float3& centre, std::span<NearPoint> out) const {
  if (out.empty()) return 0;
  if (!usable_ || !isFinite(centre) || out.size() >= kMostKept) return -1;
  const std::size_t k = out.size();
  LeastSquares least;
  least.capacity = k + 1;
  const int c[3] = {axisCell(0, centre.x), axisCell(1, centre.y), axisCell(2, centre.z)};
  const double at[3] = {centre.x, centre.y, centre.z};

  // The points of cells x0..x1 of row (y, z) lie side by side.
  int rows = 0;
  const auto offerRow = [&](int x0, int x1, int y, int z) {
    ++rows;
    const std::uint32_t first = cellStart_[cellOf(x0, y, z)];
    const std::uint32_t end = cellStart_[cellOf(x1, y, z) + 1];
    for (std::uint32_t i = first; i < end; ++i) {
      const float dx = xs_[i] - centre.x;
      const float dy = ys_[i] - centre.y;
      const float dz = zs_[i] - centre.z;
      least.offer(i, dx * dx + dy * dy + dz * dz);
    }
  };
  for (int r = 0;; ++r) {
    // The shell of cells r apart from the centre's (in the largest of the
    // three index differences).
    const int z0 = std::max(0, c[2] - r), z1 = std::min(dims_[2] - 1, c[2] + r);
    const int y0 = std::max(0, c[1] - r), y1 = std::min(dims_[1] - 1, c[1] + r);
    const int x0 = std::max(0, c[0] - r), x1 = std::min(dims_[0] - 1, c[0] + r);
    for (int z = z0; z <= z1; ++z) {
      for (int y = y0; y <= y1; ++y) {
        if (z == c[2] - r || z == c[2] + r || y == c[1] - r || y == c[1] + r) {
          offerRow(x0, x1, y, z);
        } else {
          if (c[0] - r >= 0) offerRow(c[0] - r, c[0] - r, y, z);
          if (r > 0 && c[0] + r < dims_[0]) offerRow(c[0] + r, c[0] + r, y, z);
        }
      }
    }
    // Every cell not yet met lies beyond one face of the block met so far:
    // its points are at least that face's distance from the centre.
    bool cellsLeft = false;
    double gap = std::numeric_limits<double>::infinity();
    for (int a = 0; a < 3; ++a) {
      if (c[a] - r > 0) {
        cellsLeft = true;
        gap = std::min(gap, at[a] - (lo_[a] + static_cast<double>(c[a] - r) * cellSize_));
      }
      if (c[a] + r + 1 < dims_[a]) {
        cellsLeft = true;
        gap = std::min(gap, lo_[a] + static_cast<double>(c[a] + r + 1) * cellSize_ - at[a]);
      }
    }
    if (!cellsLeft) break;
    gap -= margin_;
    // A computed square lies within a few units of rounding of the true
    // one; the bound clears that by far.
    if (least.full() && gap > 0.0 && gap * gap > static_cast<double>(least.bound()) * (1.0 + 1e-5)) break;
    if (rows > kMostRows) return kFarFromPoints;
  }

  std::array<NearPoint, kMostKept + 1> found{};
  for (std::size_t i = 0; i < least.size; ++i) found[i] = {index_[least.place[i]], std::sqrt(least.squared[i])};
  if (least.size > k && found[k - 1].distance == found[k].distance) return -1;
  const std::size_t kept = std::min(k, least.size);
  // In order of squares already, the kept need only their equal distances
  // put in index order.
  for (std::size_t i = 0; i < kept; ++i) {
    std::size_t j = i;
    for (; j > 0 && nearerPair(found[i], out[j - 1]); --j) out[j] = out[j - 1];
    out[j] = found[i];
  }
  return static_cast<int>(kept);
}

}  // namespace sl::hair
