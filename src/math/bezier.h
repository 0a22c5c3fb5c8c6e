// A chain of cubic Bezier spans through a hair's points, and the sampler that
// replaces the hair by points on it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "math/vector.h"

namespace sl {

struct BezierNode {
  std::int32_t index;      // position in the input list; −1 while being reset
  float3 position;
  float3 leftHandle;
  float3 rightHandle;
  float3 leftOffset;       // handle position minus node position
  float3 rightOffset;
  float leftFactor;        // scales the offsets when sampling
  float rightFactor;
};

// The blend weights of the inner samples of a span sampled k times, kept
// from one curve to the next: hairs are sampled with the same counts.
class SpanBlends {
 public:
  struct Weights {
    float first, firstHandle, lastHandle, last;
  };
  // The k - 1 weights of u = j/k, j = 1..k-1 (none for k < 2).
  std::span<const Weights> of(int k);

 private:
  int k_ = 0;
  std::vector<Weights> weights_;
};

class 卍贝兹 {
 public:
  std::string name;  // console text, shown by the bounds messages

  // One node per point, handles cleared, factors 1.
  void setPoints(std::span<const float3> points);

  int nodeCount() const { return static_cast<int>(nodes_.size()); }
  std::span<const BezierNode> nodes() const { return nodes_; }
  int lastIndex() const { return nodeCount() - 1; }

  // Node i. An index outside the nodes is printed and clamped; a curve
  // without nodes (also printed) gives a zeroed node shared by all curves.
  BezierNode& node(int i);

  const std::vector<float3>& samples() const { return samples_; }
  int sampleCount() const { return static_cast<int>(samples_.size()); }

 private:
  friend void 贝兹3(std::span<const int> counts, 卍贝兹& curve, SpanBlends& blends);

  std::vector<BezierNode> nodes_;
  std::vector<float3> samples_;
};

// Whether the curve was fitted to these very points (bit for bit) and
// sampled with perSpan points on every span, so that doing it again would
// give the same curve. False for fewer than two points: fitting those again
// gives its report.
bool fittedTo(const 卍贝兹& curve, std::span<const float3> points, int perSpan);

// Samples the curve: counts[i] points on span i (node i to node i + 1) after
// the first node, each span ending exactly on its end node, so the sample
// list holds 1 + the sum of the positive counts. Two nodes sample to just
// themselves. Fewer than two nodes, or counts not one shorter than the
// nodes, are reported and leave the samples as they were. The handles stay
// filled in the nodes.
void 贝兹3(std::span<const int> counts, 卍贝兹& curve);
// The same, with blend weights kept across calls.
void 贝兹3(std::span<const int> counts, 卍贝兹& curve, SpanBlends& blends);

// Fits curves through points and samples them with perSpan points on every
// span, keeping its span counts and blend weights from curve to curve.
class BezierFitter {
 public:
  explicit BezierFitter(int perSpan) : perSpan_(perSpan) {}

  // setPoints, then 贝兹3 with perSpan on every span.
  void fit(卍贝兹& curve, std::span<const float3> points);

 private:
  int perSpan_;
  std::vector<int> counts_;
  SpanBlends blends_;
};

}  // namespace sl
