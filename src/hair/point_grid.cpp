#include "hair/point_grid.h"

#include <cmath>
#include <limits>

namespace sl::hair {
namespace {

// Cells per entry at most: the searched sets are surfaces in space, so most
// cells of the box stay empty.
constexpr double kMostCellsPerEntry = 8.0;
// Cell side against the mean spacing of points spread over the box's faces:
// about two entries in a filled cell.
constexpr double kSpacingFactor = 1.2;
// Slack for the rounding of the cell arithmetic (relative, in double) and of
// a float distance (relative, and absolute where its squares underflow).
constexpr double kCellSlack = 1e-9;
constexpr double kFloatSlack = 1e-6;
constexpr double kUnderflowSlack = 1e-21;

double component(const float3& p, std::size_t axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }


double cellCount(const std::array<double, 3>& extent, double size) {
  double cells = 1.0;
  for (double e : extent) cells *= std::floor(e / size) + 1.0;
  return cells;
}

// The cell side: from the spacing of points spread over the box's faces (or
// along its longest side), grown until the box holds not too many cells.
double cellSizeFor(const std::array<double, 3>& extent, std::size_t entries) {
  const double n = static_cast<double>(std::max<std::size_t>(entries, 1));
  const double area = extent[0] * extent[1] + extent[1] * extent[2] + extent[2] * extent[0];
  const double longest = std::max({extent[0], extent[1], extent[2]});
  double size = std::max(kSpacingFactor * std::sqrt(area / n), 2.0 * longest / n);
  if (!(size > 0.0) || !std::isfinite(size)) return 1.0;
  while (cellCount(extent, size) > kMostCellsPerEntry * n + 64.0) size *= 1.25;
  return size;
}

float floatAtMost(double value) {
  auto f = static_cast<float>(std::min(value, static_cast<double>(std::numeric_limits<float>::max())));
  if (static_cast<double>(f) > value) f = std::nextafter(f, 0.0f);
  return f;
}

}  // namespace

PointGrid::PointGrid(std::span<const float3> points, std::span<const int> order) : ids_(order.begin(), order.end()) {
  std::vector<int> valid;
  valid.reserve(order.size());
  std::array<double, 3> lo{}, hi{};
  for (std::size_t e = 0; e < order.size(); ++e) {
    const int id = order[e];
    if (id < 0 || static_cast<std::size_t>(id) >= points.size()) continue;
    const float3& p = points[static_cast<std::size_t>(id)];
    if (!isFinite(p)) {
      usable_ = false;
      return;
    }
    for (std::size_t a = 0; a < 3; ++a) {
      lo[a] = valid.empty() ? component(p, a) : std::min(lo[a], component(p, a));
      hi[a] = valid.empty() ? component(p, a) : std::max(hi[a], component(p, a));
    }
    valid.push_back(static_cast<int>(e));
  }
  const std::array<double, 3> extent{hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  origin_ = lo;
  for (std::size_t a = 0; a < 3; ++a) magnitude_ = std::max({magnitude_, std::fabs(lo[a]), std::fabs(hi[a])});
  cellSize_ = cellSizeFor(extent, valid.size());
  for (std::size_t a = 0; a < 3; ++a) dims_[a] = static_cast<int>(std::floor(extent[a] / cellSize_)) + 1;

  // Counting sort by cell; entries go in in order, so each cell's stay sorted.
  std::vector<std::size_t> cellOfEntry(valid.size());
  cellStart_.assign(cellIndex(dims_[0] - 1, dims_[1] - 1, dims_[2] - 1) + 2, 0);
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const Cell c = cellOf(points[static_cast<std::size_t>(order[static_cast<std::size_t>(valid[i])])]);
    cellOfEntry[i] = cellIndex(c[0], c[1], c[2]);
    ++cellStart_[cellOfEntry[i] + 1];
  }
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  std::vector<int> next(cellStart_.begin(), cellStart_.end() - 1);
  entries_.resize(valid.size());
  positions_.resize(valid.size());
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const auto slot = static_cast<std::size_t>(next[cellOfEntry[i]]++);
    entries_[slot] = valid[i];
    positions_[slot] = points[static_cast<std::size_t>(order[static_cast<std::size_t>(valid[i])])];
  }
}

std::size_t PointGrid::cellIndex(int x, int y, int z) const {
  return (static_cast<std::size_t>(z) * static_cast<std::size_t>(dims_[1]) + static_cast<std::size_t>(y)) *
             static_cast<std::size_t>(dims_[0]) +
         static_cast<std::size_t>(x);
}

// Cell coordinates grow with the position (the arithmetic is monotonic), so
// a point and the edges of a box around it fall in consistent cells.
int PointGrid::axisCell(double value, std::size_t axis) const {
  const double t = (value - origin_[axis]) / cellSize_;
  return static_cast<int>(std::clamp(std::floor(t), 0.0, static_cast<double>(dims_[axis] - 1)));
}

PointGrid::Cell PointGrid::cellOf(const float3& p) const {
  return {axisCell(p.x, 0), axisCell(p.y, 1), axisCell(p.z, 2)};
}

PointGrid::Range PointGrid::cellRange(const float3& centre, float limit) const {
  if (!(limit > 0.0f)) return {{0, 0, 0}, {dims_[0] - 1, dims_[1] - 1, dims_[2] - 1}};
  // A point inside the box may lie a float rounding beyond limit from centre.
  const double reach = static_cast<double>(limit) * (1.0 + kFloatSlack) + kUnderflowSlack;
  Range range{};
  for (std::size_t a = 0; a < 3; ++a) {
    range.lo[a] = axisCell(component(centre, a) - reach, a);
    range.hi[a] = axisCell(component(centre, a) + reach, a);
  }
  return range;
}

// Every cell of ring r or beyond differs from the centre's cell by r on some
// axis, so its points lie at least r - 1 cells plus the centre's nearest
// offset to a side of its own cell away on that axis.
float PointGrid::ringBound(const float3& centre, const Cell& at, int ring) const {
  if (ring == 0) return 0.0f;
  double offset = std::numeric_limits<double>::max();
  double magnitude = std::max(magnitude_, cellSize_);
  for (std::size_t a = 0; a < 3; ++a) {
    const double t = (component(centre, a) - origin_[a]) / cellSize_;
    magnitude = std::max(magnitude, std::fabs(component(centre, a)));
    if (dims_[a] == 1) continue;
    offset = std::min({offset, std::max(0.0, t - at[a]), std::max(0.0, at[a] + 1.0 - t)});
  }
  if (offset == std::numeric_limits<double>::max()) offset = 0.0;
  const double gap = (ring - 1 + offset) * cellSize_ * (1.0 - kCellSlack) - kCellSlack * magnitude;
  return floatAtMost(gap * (1.0 - kFloatSlack) - kUnderflowSlack);
}

}  // namespace sl::hair
