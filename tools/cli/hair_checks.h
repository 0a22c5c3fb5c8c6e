// What the command line checks of the hairs before it hands them to the
// library: which end of a hair joined from pieces is its root, whether the
// roots lie on the scalp, and hairs whose length is far outside the rest
// (rows go in proportion to the longest hair, so one stray point thins
// every strip).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "tools/cli/hair_inputs.h"

namespace sl::cli {

// Distances to a scalp's faces, found through a tree of its triangles.
class ScalpDistance {
 public:
  explicit ScalpDistance(const MeshShape& scalp);
  ~ScalpDistance();
  ScalpDistance(const ScalpDistance&) = delete;
  ScalpDistance& operator=(const ScalpDistance&) = delete;

  double to(const hostbuild::Vec3& point) const;
  // The diagonal of the scalp's bounding box.
  double size() const;

 private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
};

// Turns each hair marked in `joined` so that its end nearer the scalp comes
// first; returns how many it turned.
std::size_t rootsTowardsScalp(std::vector<Strand>& hairs, const std::vector<bool>& joined,
                              const ScalpDistance& scalp);

// The tolerance of roots off the scalp unless one is given: this share of
// the scalp's size (its bounding box's diagonal).
inline constexpr double kRootTolerance = 0.01;

// The roots farther than `tolerance` from the scalp.
struct RootsOff {
  std::size_t hairs = 0;
  double farthest = 0.0;
};
RootsOff rootsOffScalp(const std::vector<Strand>& hairs, const ScalpDistance& scalp, double tolerance);

// A hair's length along its points.
double hairLength(const Strand& hair);

// Hairs longer than kOutlierFactor times the median length, by index.
inline constexpr double kOutlierFactor = 10.0;
struct LengthOutliers {
  double median = 0.0;
  std::vector<std::size_t> hairs;
  double longest = 0.0;
};
LengthOutliers lengthOutliers(const std::vector<Strand>& hairs);

// Leaves out the hairs longer than `most`; returns how many.
std::size_t leaveOutLongerThan(std::vector<Strand>& hairs, double most);

}  // namespace sl::cli
