#include "tools/cli/hair_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sl::cli {
namespace {

using D3 = std::array<double, 3>;

D3 d3(const hostbuild::Vec3& p) { return {p[0], p[1], p[2]}; }
D3 sub(const D3& a, const D3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
D3 along(const D3& a, const D3& d, double t) { return {a[0] + t * d[0], a[1] + t * d[1], a[2] + t * d[2]}; }

// The squared distance from p to the triangle abc, by the region of the
// triangle's plane that p projects into.
double squaredDistance(const D3& p, const D3& a, const D3& b, const D3& c) {
  const D3 ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
  const double d1 = dot(ab, ap), d2 = dot(ac, ap);
  D3 q = a;
  if (d1 <= 0 && d2 <= 0) return dot(ap, ap);
  const D3 bp = sub(p, b);
  const double d3v = dot(ab, bp), d4 = dot(ac, bp);
  if (d3v >= 0 && d4 <= d3v) return dot(bp, bp);
  const double vc = d1 * d4 - d3v * d2;
  if (vc <= 0 && d1 >= 0 && d3v <= 0) {
    q = along(a, ab, d1 / (d1 - d3v));
  } else {
    const D3 cp = sub(p, c);
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return dot(cp, cp);
    const double vb = d5 * d2 - d1 * d6;
    const double va = d3v * d6 - d5 * d4;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
      q = along(a, ac, d2 / (d2 - d6));
    } else if (va <= 0 && (d4 - d3v) >= 0 && (d5 - d6) >= 0) {
      q = along(b, sub(c, b), (d4 - d3v) / ((d4 - d3v) + (d5 - d6)));
    } else {
      const double sum = va + vb + vc;
      if (!(sum > 0)) {
        // A degenerate triangle: its nearest corner.
        return std::min({dot(ap, ap), dot(bp, bp), dot(cp, cp)});
      }
      q = along(along(a, ab, vb / sum), ac, vc / sum);
    }
  }
  const D3 pq = sub(p, q);
  return dot(pq, pq);
}

}  // namespace

struct ScalpDistance::Grid {
  std::vector<std::array<D3, 3>> triangles;
  D3 low{}, high{};
  std::array<int, 3> cells{1, 1, 1};
  double cell = 1.0;
  std::vector<std::vector<std::uint32_t>> buckets;

  int cellOf(double x, int axis) const {
    const double at = std::floor((x - low[static_cast<std::size_t>(axis)]) / cell);
    return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(cells[static_cast<std::size_t>(axis)] - 1)));
  }
  std::size_t bucket(int x, int y, int z) const {
    return (static_cast<std::size_t>(z) * static_cast<std::size_t>(cells[1]) + static_cast<std::size_t>(y)) *
               static_cast<std::size_t>(cells[0]) +
           static_cast<std::size_t>(x);
  }
};

ScalpDistance::ScalpDistance(const MeshShape& scalp) : grid_(std::make_unique<Grid>()) {
  Grid& g = *grid_;
  for (const auto& face : scalp.faces) {
    for (std::size_t c = 1; c + 1 < face.size(); ++c)
      g.triangles.push_back({d3(scalp.positions[face[0]]), d3(scalp.positions[face[c]]), d3(scalp.positions[face[c + 1]])});
  }
  g.low = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  g.high = {-g.low[0], -g.low[1], -g.low[2]};
  for (const auto& t : g.triangles) {
    for (const D3& p : t) {
      for (std::size_t a = 0; a < 3; ++a) {
        g.low[a] = std::min(g.low[a], p[a]);
        g.high[a] = std::max(g.high[a], p[a]);
      }
    }
  }
  if (g.triangles.empty()) return;
  // About two cells per triangle, cubes, at most 128 a side.
  const D3 extent = sub(g.high, g.low);
  const double largest = std::max({extent[0], extent[1], extent[2]});
  if (!(largest > 0)) return;
  const double volume = std::max(extent[0], largest * 1e-3) * std::max(extent[1], largest * 1e-3) *
                        std::max(extent[2], largest * 1e-3);
  g.cell = std::max(std::cbrt(volume / (2.0 * static_cast<double>(g.triangles.size()))), largest / 128.0);
  for (std::size_t a = 0; a < 3; ++a)
    g.cells[a] = std::clamp(static_cast<int>(std::ceil(extent[a] / g.cell)), 1, 128);
  g.buckets.resize(static_cast<std::size_t>(g.cells[0]) * static_cast<std::size_t>(g.cells[1]) *
                   static_cast<std::size_t>(g.cells[2]));
  for (std::uint32_t t = 0; t < g.triangles.size(); ++t) {
    std::array<int, 3> from{}, to{};
    for (int a = 0; a < 3; ++a) {
      const auto axis = static_cast<std::size_t>(a);
      const auto& tri = g.triangles[t];
      from[axis] = g.cellOf(std::min({tri[0][axis], tri[1][axis], tri[2][axis]}), a);
      to[axis] = g.cellOf(std::max({tri[0][axis], tri[1][axis], tri[2][axis]}), a);
    }
    for (int z = from[2]; z <= to[2]; ++z)
      for (int y = from[1]; y <= to[1]; ++y)
        for (int x = from[0]; x <= to[0]; ++x) g.buckets[g.bucket(x, y, z)].push_back(t);
  }
}

ScalpDistance::~ScalpDistance() = default;

double ScalpDistance::size() const {
  const Grid& g = *grid_;
  if (g.triangles.empty()) return 0.0;
  const D3 extent = sub(g.high, g.low);
  return std::sqrt(dot(extent, extent));
}

double ScalpDistance::to(const hostbuild::Vec3& point) const {
  const Grid& g = *grid_;
  const D3 p = d3(point);
  double best = std::numeric_limits<double>::infinity();
  if (g.buckets.empty()) {
    for (const auto& t : g.triangles) best = std::min(best, squaredDistance(p, t[0], t[1], t[2]));
    return std::sqrt(best);
  }
  const std::array<int, 3> at{g.cellOf(p[0], 0), g.cellOf(p[1], 1), g.cellOf(p[2], 2)};
  const int most = std::max({g.cells[0], g.cells[1], g.cells[2]});
  for (int r = 0; r <= most; ++r) {
    // The cells at Chebyshev distance r from the point's cell.
    for (int z = std::max(at[2] - r, 0); z <= std::min(at[2] + r, g.cells[2] - 1); ++z) {
      for (int y = std::max(at[1] - r, 0); y <= std::min(at[1] + r, g.cells[1] - 1); ++y) {
        for (int x = std::max(at[0] - r, 0); x <= std::min(at[0] + r, g.cells[0] - 1); ++x) {
          if (std::max({std::abs(x - at[0]), std::abs(y - at[1]), std::abs(z - at[2])}) != r) continue;
          for (const std::uint32_t t : g.buckets[g.bucket(x, y, z)]) {
            const auto& tri = g.triangles[t];
            best = std::min(best, squaredDistance(p, tri[0], tri[1], tri[2]));
          }
        }
      }
    }
    // Any triangle not yet seen lies beyond the searched box's inner faces.
    double beyond = std::numeric_limits<double>::infinity();
    for (std::size_t a = 0; a < 3; ++a) {
      const int lowCell = at[a] - r, highCell = at[a] + r;
      if (lowCell > 0) beyond = std::min(beyond, p[a] - (g.low[a] + lowCell * g.cell));
      if (highCell < g.cells[a] - 1) beyond = std::min(beyond, g.low[a] + (highCell + 1) * g.cell - p[a]);
    }
    if (beyond == std::numeric_limits<double>::infinity()) break;
    if (beyond > 0 && best <= beyond * beyond) break;
  }
  return std::sqrt(best);
}

std::size_t rootsTowardsScalp(std::vector<Strand>& hairs, const std::vector<bool>& joined,
                              const ScalpDistance& scalp) {
  std::size_t turned = 0;
  for (std::size_t h = 0; h < hairs.size() && h < joined.size(); ++h) {
    if (!joined[h] || hairs[h].empty()) continue;
    if (scalp.to(hairs[h].back()) < scalp.to(hairs[h].front())) {
      std::reverse(hairs[h].begin(), hairs[h].end());
      ++turned;
    }
  }
  return turned;
}

RootsOff rootsOffScalp(const std::vector<Strand>& hairs, const ScalpDistance& scalp, double tolerance) {
  RootsOff off;
  for (const Strand& hair : hairs) {
    if (hair.empty()) continue;
    const double d = scalp.to(hair.front());
    if (d > tolerance) {
      ++off.hairs;
      off.farthest = std::max(off.farthest, d);
    }
  }
  return off;
}

double hairLength(const Strand& hair) {
  double length = 0.0;
  for (std::size_t p = 1; p < hair.size(); ++p) {
    const D3 step = sub(d3(hair[p]), d3(hair[p - 1]));
    length += std::sqrt(dot(step, step));
  }
  return length;
}

LengthOutliers lengthOutliers(const std::vector<Strand>& hairs) {
  LengthOutliers out;
  if (hairs.empty()) return out;
  std::vector<double> lengths;
  lengths.reserve(hairs.size());
  for (const Strand& hair : hairs) lengths.push_back(hairLength(hair));
  std::vector<double> sorted = lengths;
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  out.median = *middle;
  if (!(out.median > 0)) return out;
  for (std::size_t h = 0; h < lengths.size(); ++h) {
    if (lengths[h] > kOutlierFactor * out.median) {
      out.hairs.push_back(h);
      out.longest = std::max(out.longest, lengths[h]);
    }
  }
  return out;
}

std::size_t leaveOutLongerThan(std::vector<Strand>& hairs, double most) {
  const std::size_t before = hairs.size();
  std::erase_if(hairs, [&](const Strand& hair) { return hairLength(hair) > most; });
  return before - hairs.size();
}

}  // namespace sl::cli
