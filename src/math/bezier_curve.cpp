/*
 * Loads a curve's nodes, tells whether an earlier fit still holds and hands out nodes by checked
 * index; setPoints keeps the old samples, so 贝兹3 must run before they follow new points.
 */
#include "math/bezier.h"

#include <cstring>

#include "diagnostics/console.h"

namespace sl {

void 卍贝兹::setPoints(std::span<const float3> points) {
  // Clearing first makes resize zero every node; otherwise surviving nodes would keep their old
  // handles.
  nodes_.clear();
  nodes_.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    BezierNode& n = nodes_[i];
    n.index = static_cast<std::int32_t>(i);
    n.position = points[i];
    n.leftFactor = 1.0f;
    n.rightFactor = 1.0f;
  }
}

bool fittedTo(const 卍贝兹& curve, std::span<const float3> points, int perSpan) {
  const std::size_t n = points.size();
  const std::span<const BezierNode> nodes = curve.nodes();
  if (n < 2 || nodes.size() != n || perSpan < 1) return false;
  // Four points at 5 per span need 1 + 3 * 5 = 16 samples; two points need 2 whatever perSpan is.
  const std::size_t samples = n == 2 ? 2 : 1 + (n - 1) * static_cast<std::size_t>(perSpan);
  if (static_cast<std::size_t>(curve.sampleCount()) != samples) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::memcmp(&nodes[i].position, &points[i], sizeof(float3)) != 0) return false;
  }
  return true;
}

BezierNode& 卍贝兹::node(int i) {
  if (i < 0) {
    consolef("★★★[]卍贝兹2次越界:ξ ＜ 0 ,ξ = %d , name=%s\n", i, name.c_str());
    i = 0;
  } else if (i > lastIndex()) {
    consolef("★★★[]卍贝兹2次越界:size一 ＜ ξ,ξ = %d  ,isize= %d,size一= %d, name=%s\n", i,
             nodeCount(), lastIndex(), name.c_str());
    i = lastIndex();
  }
  // Without nodes lastIndex() is -1, so i can be -1 here and this check must come before the
  // indexing.
  if (nodes_.empty()) {
    consolef("★★[]  isize= %d,name=%s\n", nodeCount(), name.c_str());
    // Zeroed on every hand-out, so that a caller's write cannot leak; one
    // per thread, as threads fit curves side by side.
    thread_local BezierNode zeroNode;
    zeroNode = BezierNode{};
    return zeroNode;
  }
  return nodes_[static_cast<std::size_t>(i)];
}

}  // namespace sl
