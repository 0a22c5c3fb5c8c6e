#include "math/bezier.h"

#include <algorithm>
#include <cstddef>

#include "diagnostics/report.h"
#include "math/table_lookup.h"

namespace sl {
namespace {

constexpr char kSourceLabel[] = "VelmorLib/math/QRX_math_贝兹3";

constexpr float kPi = 3.14159265358979323846f;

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
// a fold-back, with the half turning angle h.
Corner cornerAt(const float3& p, const float3& c, const float3& n) {
  const float la = length(p - c);
  const float lb = length(n - c);
  Corner k;
  k.toPrev = unitOrZero(p - c);
  k.toNext = unitOrZero(n - c);
  const float cosTheta = std::clamp(dot(k.toPrev, k.toNext), -1.0f, 1.0f);
  const float h = (kPi - tableAcos(cosTheta)) * 0.5f;
  const float w = tableCos(h);
  const float s2 = tableSquare(h / (kPi * 0.5f));
  k.tangent = tangentAt(p, c, n, la, lb);
  k.left = la * (1.0f - s2) / (2.0f * w + 1.0f);
  k.right = lb * (1.0f - s2) / (2.0f * w + 1.0f);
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

// k points of the span a → b at u = j/k, j = 1..k, into out; the last one is
// b itself. Returns the number written.
std::size_t sampleSpan(const BezierNode& a, const BezierNode& b, int k, std::span<float3> out) {
  if (k < 1) return 0;
  const float3 q0 = a.position;
  const float3 q1 = a.position + a.rightOffset * a.rightFactor;
  const float3 q2 = b.position + b.leftOffset * b.leftFactor;
  const float3 q3 = b.position;
  const float step = static_cast<float>(1.0 / k);
  for (int j = 1; j < k; ++j) {
    const float u = static_cast<float>(j) * step;
    const float v = 1.0f - u;
    out[static_cast<std::size_t>(j - 1)] =
        q0 * (v * v * v) + q1 * (3.0f * v * v * u) + q2 * (3.0f * v * u * u) + q3 * (u * u * u);
  }
  out[static_cast<std::size_t>(k - 1)] = q3;
  return static_cast<std::size_t>(k);
}

std::size_t sampleTotal(std::span<const int> counts) {
  std::size_t total = 1;
  for (const int k : counts) total += k > 0 ? static_cast<std::size_t>(k) : 0;
  return total;
}

}  // namespace

void 贝兹3(std::span<const int> counts, 卍贝兹& curve) {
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
  if (n == 2) {
    samples.assign({curve.node(0).position, curve.node(1).position});
    return;
  }
  samples.resize(sampleTotal(counts));
  samples[0] = curve.node(0).position;
  const std::span<float3> out(samples);
  std::size_t next = 1;
  // Span i is sampled once node i + 1 has its handles, which need node i + 2.
  Corner k{};
  for (int i = 0; i + 2 < n; ++i) {
    BezierNode& prev = curve.node(i);
    BezierNode& c = curve.node(i + 1);
    k = cornerAt(prev.position, c.position, curve.node(i + 2).position);
    setCornerHandles(c, k);
    if (i == 0) setFirstHandles(prev, c, k);
    next += sampleSpan(prev, c, counts[static_cast<std::size_t>(i)], out.subspan(next));
  }
  // The last corner is the one the final span starts from.
  BezierNode& beforeLast = curve.node(n - 2);
  BezierNode& last = curve.node(n - 1);
  setLastHandles(last, beforeLast, k);
  sampleSpan(beforeLast, last, counts[static_cast<std::size_t>(n - 2)], out.subspan(next));
}

}  // namespace sl
