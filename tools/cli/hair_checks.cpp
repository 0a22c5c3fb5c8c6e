/*
 * Measures how far points lie from a scalp's triangles and how long hairs are, so that a caller
 * can turn hairs, count roots off the scalp and drop stray lengths. The ScalpDistance constructor
 * cuts faces into triangles and builds a tree over them once; queries afterwards only read it. The
 * tree works in squared distances, and ScalpDistance::to takes the root. rootsOffScalp looks at a
 * hair's first point alone, so joined hairs need rootsTowardsScalp before it.
 */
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
  // The dot products place p against the corners, the edges and the inside, and later tests rely
  // on earlier ones having failed. With a = (0,0,0), b = (1,0,0), c = (0,1,0) and p =
  // (0.25,0.25,2), va = 0.5 and vb = vc = 0.25, so q is (0.25,0.25,0) and the result 4.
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

// A bounding-volume tree over the scalp's triangles: boxes split at the
// median of their longest axis down to a few triangles, searched nearest
// box first and pruned by the best distance so far, so that a point far off
// the scalp costs as little as one on it.
struct ScalpDistance::Tree {
  struct Node {
    D3 low, high;
    std::uint32_t first = 0, count = 0;  // a leaf's triangles, or count 0 and
    std::uint32_t left = 0, right = 0;   // its children
  };
  std::vector<std::array<D3, 3>> triangles;
  std::vector<Node> nodes;
  D3 low{}, high{};

  static constexpr std::uint32_t kLeaf = 4;

  // Squared, like the distances it is compared with, and 0 inside the box. No triangle in the box
  // can be nearer than this, which is what lets nearest() skip a whole subtree. On an axis from 0
  // to 1, a coordinate of 3 adds 4.
  static double boxDistance(const D3& p, const Node& n) {
    double d = 0.0;
    for (std::size_t a = 0; a < 3; ++a) {
      const double out = std::max({n.low[a] - p[a], 0.0, p[a] - n.high[a]});
      d += out * out;
    }
    return d;
  }

  // Builds the subtree of the triangles from first to first + count - 1, reordering them in place
  // so that each leaf is one contiguous run, and returns its node's index. The root is added first
  // and so is node 0. The centres must stay parallel to the triangles.
  std::uint32_t build(std::uint32_t first, std::uint32_t count, std::vector<D3>& centres) {
    Node node;
    node.low = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::max()};
    node.high = {-node.low[0], -node.low[1], -node.low[2]};
    for (std::uint32_t t = first; t < first + count; ++t) {
      for (const D3& p : triangles[t]) {
        for (std::size_t a = 0; a < 3; ++a) {
          node.low[a] = std::min(node.low[a], p[a]);
          node.high[a] = std::max(node.high[a], p[a]);
        }
      }
    }
    // Kept as an index: the recursive calls append to nodes and may move it, so a reference to
    // this node would dangle.
    const auto at = static_cast<std::uint32_t>(nodes.size());
    nodes.push_back(node);
    if (count <= kLeaf) {
      nodes[at].first = first;
      nodes[at].count = count;
      return at;
    }
    const D3 extent = sub(node.high, node.low);
    const std::size_t axis = extent[0] >= extent[1] && extent[0] >= extent[2] ? 0 : (extent[1] >= extent[2] ? 1 : 2);
    // Triangles and their centres sorted together about the median centre.
    std::vector<std::uint32_t> order(count);
    for (std::uint32_t i = 0; i < count; ++i) order[i] = first + i;
    // Split by count and not by position, so that both halves are non-empty even when all centres
    // coincide, and the recursion ends. Ten triangles become 5 and 5, then each 5 becomes 2 and 3.
    const std::uint32_t half = count / 2;
    std::nth_element(order.begin(), order.begin() + half, order.end(),
                     [&](std::uint32_t x, std::uint32_t y) { return centres[x][axis] < centres[y][axis]; });
    std::vector<std::array<D3, 3>> sortedTriangles(count);
    std::vector<D3> sortedCentres(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      sortedTriangles[i] = triangles[order[i]];
      sortedCentres[i] = centres[order[i]];
    }
    std::copy(sortedTriangles.begin(), sortedTriangles.end(), triangles.begin() + first);
    std::copy(sortedCentres.begin(), sortedCentres.end(), centres.begin() + first);
    const std::uint32_t left = build(first, half, centres);
    const std::uint32_t right = build(first + half, count - half, centres);
    nodes[at].left = left;
    nodes[at].right = right;
    return at;
  }

  double nearest(const D3& p) const {
    double best = std::numeric_limits<double>::infinity();
    if (nodes.empty()) return best;
    std::vector<std::uint32_t> stack{0};
    while (!stack.empty()) {
      const Node& n = nodes[stack.back()];
      stack.pop_back();
      // Tested on popping, since best may have shrunk after the node was pushed.
      if (boxDistance(p, n) >= best) continue;
      if (n.count > 0) {
        for (std::uint32_t t = n.first; t < n.first + n.count; ++t)
          best = std::min(best, squaredDistance(p, triangles[t][0], triangles[t][1], triangles[t][2]));
        continue;
      }
      // The nearer child is searched first: pushed last.
      const bool leftFirst = boxDistance(p, nodes[n.left]) <= boxDistance(p, nodes[n.right]);
      stack.push_back(leftFirst ? n.right : n.left);
      stack.push_back(leftFirst ? n.left : n.right);
    }
    return best;
  }
};

ScalpDistance::ScalpDistance(const MeshShape& scalp) : tree_(std::make_unique<Tree>()) {
  Tree& g = *tree_;
  for (const auto& face : scalp.faces) {
    // A fan from the first corner: corners 0 1 2 3 give 0 1 2 and 0 2 3. A face of fewer than
    // three corners gives nothing.
    for (std::size_t c = 1; c + 1 < face.size(); ++c)
      g.triangles.push_back({d3(scalp.positions[face[0]]), d3(scalp.positions[face[c]]), d3(scalp.positions[face[c + 1]])});
  }
  if (g.triangles.empty()) return;
  std::vector<D3> centres;
  centres.reserve(g.triangles.size());
  for (const auto& t : g.triangles)
    centres.push_back({(t[0][0] + t[1][0] + t[2][0]) / 3, (t[0][1] + t[1][1] + t[2][1]) / 3, (t[0][2] + t[1][2] + t[2][2]) / 3});
  g.build(0, static_cast<std::uint32_t>(g.triangles.size()), centres);
  g.low = g.nodes[0].low;
  g.high = g.nodes[0].high;
}

// Defined here, where Tree is complete, because the unique_ptr must be able to delete it.
ScalpDistance::~ScalpDistance() = default;

double ScalpDistance::size() const {
  const Tree& g = *tree_;
  if (g.triangles.empty()) return 0.0;
  const D3 extent = sub(g.high, g.low);
  return std::sqrt(dot(extent, extent));
}

double ScalpDistance::to(const hostbuild::Vec3& point) const { return std::sqrt(tree_->nearest(d3(point))); }

std::size_t rootsTowardsScalp(std::vector<Strand>& hairs, const std::vector<bool>& joined,
                              const ScalpDistance& scalp) {
  std::size_t turned = 0;
  for (std::size_t h = 0; h < hairs.size() && h < joined.size(); ++h) {
    if (!joined[h] || hairs[h].empty()) continue;
    // Strictly nearer, so a tie leaves the hair as it is; so does a scalp without faces, where
    // both distances are infinite.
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
  // Selecting the median reorders, so it works on a copy; lengths must keep the order of the hairs
  // for the indices reported below. With an even count the upper middle is taken: of 1, 2, 3, 4 it
  // is 3.
  std::vector<double> sorted = lengths;
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  out.median = *middle;
  // With a median of 0 any hair of some length would count as an outlier, so none is reported.
  if (!(out.median > 0)) return out;
  for (std::size_t h = 0; h < lengths.size(); ++h) {
    if (lengths[h] > kOutlierFactor * out.median) {
      out.hairs.push_back(h);
      out.longest = std::max(out.longest, lengths[h]);
    }
  }
  return out;
}

// The hairs that stay keep their order but move up, so indices from lengthOutliers() and a
// parallel joined list no longer fit afterwards.
std::size_t leaveOutLongerThan(std::vector<Strand>& hairs, double most) {
  const std::size_t before = hairs.size();
  std::erase_if(hairs, [&](const Strand& hair) { return hairLength(hair) > most; });
  return before - hairs.size();
}

}  // namespace sl::cli
