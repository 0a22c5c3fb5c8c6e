// The face whose centre is nearest a point, among a list of faces, by a
// linear scan: the first found wins a tie, a later face replaces it only when
// strictly nearer; distances count at least 1e-5. The indexed search over a
// FaceCentreIndex gives the same face.
#pragma once

#include <span>
#include <vector>

#include "hair/search/point_order_tree.h"
#include "math/vector.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

// -1 when no face qualifies. With limit above 0 a face whose centre lies
// farther than limit from p on any axis is skipped.
int nearestFaceCentre(const float3& p, std::span<const float3> centres, std::span<const int> faces, float limit);

// As nearestFaceCentre, searching again without the limit when the limit
// leaves no face.
int nearestFaceCentreOrAny(const float3& p, std::span<const float3> centres, std::span<const int> faces, float limit);

// The centres of a short list of faces side by side, in the list's order,
// for several searches over the same list (the candidate faces of a hair).
// Faces that name no centre are left out, as the scan passes over them. The
// axis arrays are filled up to whole stretches of four (one vector) with
// centres at infinity, which no search counts.
struct GatheredCentres {
  static constexpr std::size_t kStretch = 4;
  std::vector<int> faces;
  std::vector<float> xs, ys, zs;
  // A search's squared distances, kept for its second look at them.
  std::vector<float> squared;
};

// Fills gathered with the list's faces and their centres, reusing its room.
void gatherCentres(std::span<const float3> centres, std::span<const int> faces, GatheredCentres& gathered);

// The face nearestFaceCentre and nearestFaceCentreOrAny find in the gathered
// list, found without a branch per face: the least squared distance among
// the faces that count, then the first face whose distance equals its
// distance, as the scan keeps the first of the least distance. The search
// keeps its distances in gathered.
int nearestFaceCentre(GatheredCentres& gathered, const float3& p, float limit);
int nearestFaceCentreOrAny(GatheredCentres& gathered, const float3& p, float limit);

// The best face a search has met so far (defined where the searches are).
struct NearestSoFar;

// A face found in an index's list: its place in the list and the face, or
// -1 for none (the place is also -1 when the search had to scan linearly).
struct FoundFace {
  int place = -1;
  int face = -1;
};

// The centres of a list of faces in a tree of boxes, sorted through space,
// for many searches over the same list. The centres and the list must
// outlive the index. With a pool the sort runs on its threads, to the same
// index.
class FaceCentreIndex {
 public:
  FaceCentreIndex(std::span<const float3> centres, std::span<const int> faces, runtime::WorkerPool* pool = nullptr);

  // The points nearestFacesFrom searches side by side in one walk: many, as
  // the points of neighbouring hairs stay near each other along them.
  static constexpr std::size_t kLanes = 32;

  friend int nearestFaceCentre(const FaceCentreIndex& index, const float3& p, float limit);
  friend FoundFace nearestFaceFrom(const FaceCentreIndex& index, const float3& p, float limit, int seedPlace);
  friend void nearestFacesFrom(const FaceCentreIndex& index, std::span<const float3> points, float limit,
                               std::span<const int> seedPlaces, std::span<FoundFace> found);

 private:
  // The place in the list of the face nearestFaceCentre finds, or -1.
  int nearestPlace(const float3& p, float limit, int seedPlace) const;
  // nearestFacesFrom for at most kLanes points.
  void nearestFacesSideBySide(std::span<const float3> points, float limit, std::span<const int> seedPlaces,
                              std::span<FoundFace> found) const;
  // Keeps the seed's face in nearest when it qualifies; returns where the
  // seed stands in sorted_, or sorted_'s size for no seed.
  std::size_t seed(const float3& p, float limit, int seedPlace, NearestSoFar& nearest) const;

  std::span<const float3> centres_;
  std::span<const int> faces_;
  // The faces of the list that name a centre, sorted through space.
  SortedPoints sorted_;
  PointOrderTree tree_;
  // Per place in the list, where its face stands in sorted_ (-1 for none).
  std::vector<int> sortedAt_;
};

// The face nearestFaceCentre finds in the index's list.
int nearestFaceCentre(const FaceCentreIndex& index, const float3& p, float limit);
int nearestFaceCentreOrAny(const FaceCentreIndex& index, const float3& p, float limit);

// The face nearestFaceCentreOrAny finds, searched from the face at seedPlace
// of the list (any place, or -1): when that face qualifies, its distance
// bounds the search from above, and a seed near the answer (the previous
// point's face along a hair) lets it pass over almost every box. The answer
// is the same whatever the seed.
FoundFace nearestFaceFrom(const FaceCentreIndex& index, const float3& p, float limit, int seedPlace);

// nearestFaceFrom for each of points with the seed at the same place, into
// found at that place (as many as the shortest of the three spans): the
// points are searched FaceCentreIndex::kLanes at a time, one walk of the
// index serving them side by side, which pays when they lie near each other.
void nearestFacesFrom(const FaceCentreIndex& index, std::span<const float3> points, float limit,
                      std::span<const int> seedPlaces, std::span<FoundFace> found);

}  // namespace sl::hair
