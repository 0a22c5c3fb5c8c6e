#include "math/bezier.h"

#include <algorithm>
#include <cstddef>

#include "diagnostics/report.h"
#include "math/handle_shares.h"
#include "math/segment_directions.h"

namespace sl {
namespace {

constexpr char kSourceLabel[] = "VelmorLib/math/QRX_math_贝兹3";

// Handle geometry at a node C between its neighbours P and N.
struct Corner {
  float3 toPrev;   // unit direction C → P, zero for a coincident P
  float3 toNext;   // unit direction C → N
  float3 tangent;  // unit direction of both handles
  float left;      // handle lengths towards P and towards N
  float right;
};

// The tangent runs between the points at equal distance from C on both
// edges, so the shorter edge does not tilt it.
float3 tangentAt(const float3& p, const float3& c, const float3& n, float la, float lb) {
  if (la > lb) return unitOrZero(n - (c + (p - c) * (lb / la)));
  const float3 markNext = lb > 0.0f ? c + (n - c) * (la / lb) : c;
  return unitOrZero(markNext - p);
}

// Handles shrink from a third of each edge on a straight line to nothing on
// a fold-back, by the corner's angle. before runs P → C, after C → N. The
// shares depend on the angle only through its acos key (and the cosine's
// sign), so they come from one lookup instead of three.
Corner cornerAt(const float3& p, const float3& c, const float3& n, const SegmentDirections& before,
                const SegmentDirections& after, const handle_shares::Table& table) {
  const float la = before.length;
  const float lb = after.length;
  Corner k;
  k.toPrev = before.backward;
  k.toNext = after.forward;
  const HandleShares shares = handleShares(table, std::clamp(dot(k.toPrev, k.toNext), -1.0f, 1.0f));
  k.tangent = tangentAt(p, c, n, la, lb);
  k.left = la * shares.kept / shares.divisor;
  k.right = lb * shares.kept / shares.divisor;
  return k;
}

void setCornerHandles(BezierNode& c, const Corner& k) {
  c.leftOffset = -k.tangent * k.left;
  c.rightOffset = k.tangent * k.right;
  c.leftHandle = c.position + c.leftOffset;
  c.rightHandle = c.position + c.rightOffset;
}

// The first node's handles follow the left handle of the node after it.
void setFirstHandles(BezierNode& first, const BezierNode& c, const Corner& k) {
  first.rightHandle = c.leftHandle + k.toPrev * k.left;
  first.rightOffset = first.rightHandle - first.position;
  first.leftOffset = -first.rightOffset;
  first.leftHandle = first.position - first.rightOffset;
}

// The last node's handles follow the right handle of the node before it.
void setLastHandles(BezierNode& last, const BezierNode& c, const Corner& k) {
  last.leftHandle = c.rightHandle + k.toNext * k.right;
  last.leftOffset = last.leftHandle - last.position;
  last.rightOffset = -last.leftOffset;
  last.rightHandle = last.position - last.leftOffset;
}

// Appends the k points of the span a → b at u = j/k, j = 1..k, to out; the
// last one is b itself. blends holds the weights of the k - 1 inner ones.
void sampleSpan(const BezierNode& a, const BezierNode& b, int k, std::span<const SpanBlends::Weights> blends,
                std::vector<float3>& out) {
  if (k < 1) return;
  const float3 q0 = a.position;
  const float3 q1 = a.position + a.rightOffset * a.rightFactor;
  const float3 q2 = b.position + b.leftOffset * b.leftFactor;
  const float3 q3 = b.position;
  for (const SpanBlends::Weights& w : blends) {
    out.push_back(q0 * w.first + q1 * w.firstHandle + q2 * w.lastHandle + q3 * w.last);
  }
  out.push_back(q3);
}

// The samples of a curve with these span counts: the first node, then k
// for every span of a positive k.
std::size_t sampleTotal(std::span<const int> counts) {
  std::size_t total = 1;
  for (const int k : counts) total += k > 0 ? static_cast<std::size_t>(k) : 0;
  return total;
}

}  // namespace

// Corner by corner along the nodes: a corner's handles are set before the
// span that ends on it is sampled. Each segment is measured once, for the
// corners at both of its ends.
void 贝兹3(std::span<const int> counts, 卍贝兹& curve, SpanBlends& blends) {
  const int n = curve.nodeCount();
  if (n < 2) {
    SL_REPORT(SL_U8("贝兹3"), "★the node number to this start link is less than 2", "◆", "ii网点数 ＜ 2");
    return;
  }
  if (counts.size() + 1 != static_cast<std::size_t>(n)) {
    SL_REPORT(SL_U8("贝兹3"), "__", "◆", "V节序φ.size()+1!=贝兹～__.isize");
    return;
  }
  std::vector<float3>& samples = curve.samples_;
  BezierNode* const nodes = curve.nodes_.data();
  if (n == 2) {
    samples.assign({nodes[0].position, nodes[1].position});
    return;
  }
  // Appended into room made once, so that no sample is written twice.
  samples.clear();
  samples.reserve(sampleTotal(counts));
  samples.push_back(nodes[0].position);
  // Span i is sampled once node i + 1 has its handles, which need node i + 2.
  // The corners go in blocks, a step at a time for the whole block: the
  // segments, then the corners, then the handles and the spans. Each step's
  // iterations are independent, so that the processor overlaps their long
  // chains of roots and divisions; the values are those of one corner
  // after the other.
  constexpr int kBlock = 16;
  std::array<SegmentDirections, kBlock + 1> segments;
  std::array<Corner, kBlock> corners;
  Corner k{};
  const handle_shares::Table& shares = handle_shares::table();
  segments[0] = segmentDirections(nodes[0].position, nodes[1].position);
  for (int b = 0; b + 2 < n; b += kBlock) {
    const int m = std::min(kBlock, n - 2 - b);
    for (int j = 0; j < m; ++j) {
      segments[static_cast<std::size_t>(j) + 1] = segmentDirections(nodes[b + j + 1].position, nodes[b + j + 2].position);
    }
    for (int j = 0; j < m; ++j) {
      const auto at = static_cast<std::size_t>(j);
      corners[at] = cornerAt(nodes[b + j].position, nodes[b + j + 1].position, nodes[b + j + 2].position, segments[at],
                             segments[at + 1], shares);
    }
    for (int j = 0; j < m; ++j) setCornerHandles(nodes[b + j + 1], corners[static_cast<std::size_t>(j)]);
    if (b == 0) setFirstHandles(nodes[0], nodes[1], corners[0]);
    for (int i = b; i < b + m; ++i) {
      const int count = counts[static_cast<std::size_t>(i)];
      sampleSpan(nodes[i], nodes[i + 1], count, blends.of(count), samples);
    }
    k = corners[static_cast<std::size_t>(m) - 1];
    segments[0] = segments[static_cast<std::size_t>(m)];
  }
  // The last corner is the one the final span starts from.
  BezierNode& beforeLast = nodes[n - 2];
  BezierNode& last = nodes[n - 1];
  setLastHandles(last, beforeLast, k);
  const int count = counts[static_cast<std::size_t>(n - 2)];
  sampleSpan(beforeLast, last, count, blends.of(count), samples);
}

std::span<const SpanBlends::Weights> SpanBlends::of(int k) {
  if (k != k_) {
    k_ = k;
    weights_.clear();
    const float step = k >= 1 ? static_cast<float>(1.0 / k) : 0.0f;
    for (int j = 1; j < k; ++j) {
      const float u = static_cast<float>(j) * step;
      const float v = 1.0f - u;
      weights_.push_back({v * v * v, 3.0f * v * v * u, 3.0f * v * u * u, u * u * u});
    }
  }
  return weights_;
}

void 贝兹3(std::span<const int> counts, 卍贝兹& curve) {
  SpanBlends blends;
  贝兹3(counts, curve, blends);
}

void BezierFitter::fit(卍贝兹& curve, std::span<const float3> points) {
  curve.setPoints(points);
  counts_.assign(points.size() > 1 ? points.size() - 1 : 0, perSpan_);
  贝兹3(counts_, curve, blends_);
}

}  // namespace sl
