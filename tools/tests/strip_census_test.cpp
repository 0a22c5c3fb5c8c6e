// Strip kinds and closed strips read back from a build's index lists and
// polygons.
#include "tools/sample/strip_census.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace sl::sample {
namespace {

// A closed kind-2 strip of three rows (vertices 0 to 8, three polygons a
// row) and an open kind-1 strip of two rows (vertices 9 to 12).
const std::vector<std::int32_t> kRoots{0, 1, 2, 9, 10};
const std::vector<std::int32_t> kSecondRow{3, 4, 5, 11, 12};
const std::vector<std::uint32_t> kPolygonFirstVertices{0, 1, 2, 3, 4, 5, 9};

TEST(StripCensus, TellsKindsRowsAndClosedStrips) {
  const StripCensus census = takeCensus(kRoots, kSecondRow, 13, kPolygonFirstVertices);
  ASSERT_EQ(census.strips.size(), 2u);
  EXPECT_EQ(census.strips[0].kind, 2);
  EXPECT_EQ(census.strips[0].rows, 3);
  EXPECT_TRUE(census.strips[0].closed);
  EXPECT_EQ(census.strips[1].kind, 1);
  EXPECT_EQ(census.strips[1].rows, 2);
  EXPECT_FALSE(census.strips[1].closed);
  EXPECT_EQ(census.polygonStrip, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(census.count(2, true), 1);
  EXPECT_EQ(census.count(2, false), 0);
  EXPECT_EQ(census.count(1, false), 1);
}

using Indices = std::vector<std::int32_t>;
using Corners = std::vector<std::uint32_t>;

TEST(StripCensus, RefusesListsThatDoNotCutTheVerticesIntoStrips) {
  // One vertex short of the kind-1 strip's second row.
  EXPECT_THROW(takeCensus(kRoots, kSecondRow, 12, kPolygonFirstVertices), std::runtime_error);
  // A kind-2 strip of two rows has two or three polygons, not four.
  EXPECT_THROW(takeCensus(Indices{0, 1, 2}, Indices{3, 4, 5}, 6, Corners{0, 0, 0, 0}), std::runtime_error);
  // A second row six vertices on is a strip of kind 5.
  EXPECT_THROW(takeCensus(Indices{0}, Indices{6}, 12, Corners{}), std::runtime_error);
  // A kind-2 first row must be three consecutive vertices.
  EXPECT_THROW(takeCensus(Indices{0, 1, 3}, Indices{3, 4, 6}, 9, Corners{0, 1, 3, 4}), std::runtime_error);
}

}  // namespace
}  // namespace sl::sample
