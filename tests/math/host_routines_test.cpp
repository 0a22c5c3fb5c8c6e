// The 4x4 inverse and the polygon normal against what the running Blenders
// give (tools/probe_host_routines.py): the inverse the host takes of a parent
// matrix (Object.convert_space from world to local space, through
// invert_m4_m4), the same in 3.4.1, 4.2.23, 4.5.18 and 5.0.1, and
// Mesh.polygons[i].normal. Blender's inverse eliminates in another order, so
// the values agree to a few float steps rather than in every bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/gauss_jordan_inverse.h"
#include "math/polygon_normal.h"
#include "tests/math/math_expect.h"

namespace sl {
namespace {

// Both arrays are indexed by column and then by entry within the column, the layout of mat4::m.
// The translation of an object matrix is therefore the fourth group of numbers, not the last
// number of each group.
struct ProbedInverse {
  float columns[4][4];
  float inverse[4][4];
};

// From the top: the identity; a rotation with translation; axes of lengths 2, 0.5 and 3; a
// mirrored x axis; x and y exchanged, where the first diagonal entry is 0 and a swap must find the
// pivot; diagonal entries of 0.001 beside much larger ones; a nearly singular matrix, whose second
// entries are twice the first ones except for 8.0001 against 4; a y scale of 1e-6, which must
// still count as invertible; and a general matrix whose fourth entries are not 0, so that no
// shortcut for affine matrices would do.
const ProbedInverse kProbedInverses[] = {
    {{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}, {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}},
    {{{0.573137640953064f, 0.7403490543365479f, -0.3512785732746124f, 0.0f}, {-0.6090067625045776f, 0.671644389629364f, 0.421906054019928f, 0.0f}, {0.5482919812202454f, -0.027879223227500916f, 0.8358222246170044f, 0.0f}, {1.0f, -2.0f, 3.5f, 1.0f}}, {{0.573137640953064f, -0.6090067028999329f, 0.5482919216156006f, 0.0f}, {0.7403489351272583f, 0.6716442704200745f, -0.02787921577692032f, 0.0f}, {-0.35127851366996765f, 0.4219059944152832f, 0.8358220458030701f, 0.0f}, {2.1370351314544678f, 0.475624144077301f, -3.5294275283813477f, 1.0f}}},
    {{{-0.8322941064834595f, 1.2859407663345337f, -1.2859407663345337f, 0.0f}, {-0.3214851915836334f, 0.14596325159072876f, 0.35403677821159363f, 0.0f}, {1.9289112091064453f, 2.124220609664917f, 0.8757795095443726f, 0.0f}, {0.30000001192092896f, 0.10000000149011612f, -4.0f, 1.0f}}, {{-0.2080734670162201f, -1.285940408706665f, 0.21432341635227203f, 0.0f}, {0.32148510217666626f, 0.5838529467582703f, 0.23602445423603058f, 0.0f}, {-0.32148510217666626f, 1.4161467552185059f, 0.09730882197618484f, 0.0f}, {-1.2556668519973755f, 5.991983890533447f, 0.3013358414173126f, 1.0f}}},
    {{{-1.0f, -0.0f, -0.0f, 0.0f}, {0.0f, 0.9553365111351013f, 0.295520156621933f, 0.0f}, {0.0f, -0.295520156621933f, 0.9553365111351013f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}, {{-1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.9553365111351013f, -0.295520156621933f, 0.0f}, {0.0f, 0.295520156621933f, 0.9553365111351013f, 0.0f}, {1.0f, -1.250856637954712f, -0.6598163843154907f, 1.0f}}},
    {{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f, 0.0f}, {2.0f, 0.0f, 1.0f, 1.0f}}, {{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.3333333432674408f, 0.0f}, {0.0f, -2.0f, -0.3333333432674408f, 1.0f}}},
    {{{0.0010000000474974513f, 3.0f, 0.0f, 0.5f}, {2.0f, 0.0010000000474974513f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0010000000474974513f, 0.0f}, {0.0f, 0.0f, 4.0f, 1.0f}}, {{0.24956300854682922f, 0.4998752176761627f, -0.7491889595985413f, -0.12478150427341461f}, {0.0004991265595890582f, -2.495632998034125e-07f, 0.9985026121139526f, -0.0002495632797945291f}, {-0.49912652373313904f, 0.0002495632797945291f, 1.4973793029785156f, 0.24956326186656952f}, {1.9965060949325562f, -0.0009982531191781163f, -5.9895172119140625f, 0.0017469426384195685f}}},
    {{{1.0f, 2.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 1.0f, 0.0f}, {3.0f, 6.0f, 0.0f, 1.0f}, {4.0f, 8.000100135803223f, 0.0f, 1.0f}}, {{19973.876953125f, 0.0f, 19972.876953125f, -19972.876953125f}, {-9986.4384765625f, 0.0f, -9986.4384765625f, 9986.4384765625f}, {-2.0f, 1.0f, 0.0f, 0.0f}, {-3.009523868560791f, 0.0f, 1.0f, 0.0f}}},
    {{{2.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 9.999999974752427e-07f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}, {{0.5f, 0.0f, 0.0f, 0.0f}, {0.0f, 999999.9375f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.3333333134651184f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}},
    {{{0.10000000149011612f, 0.8999999761581421f, 0.20000000298023224f, 0.009999999776482582f}, {0.699999988079071f, -0.20000000298023224f, 0.30000001192092896f, 0.019999999552965164f}, {-0.30000001192092896f, 0.4000000059604645f, 0.800000011920929f, 0.029999999329447746f}, {5.0f, -1.0f, 2.0f, 1.0f}}, {{0.49908334016799927f, 1.2140966653823853f, -0.5479731559753418f, -0.01283357199281454f}, {1.142798900604248f, -0.2403748333454132f, -0.193522110581398f, -0.0008148301858454943f}, {-0.36056220531463623f, 0.8779792189598083f, 1.130576491355896f, -0.04787125810980797f}, {-0.631493330001831f, -8.066815376281738f, 0.2851904332637787f, 1.1590955257415771f}}},
};

// Copies entry by entry without transposing, since the table already has the column order of mat4.
mat4 matrixOf(const float (&columns)[4][4]) {
  mat4 m;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) m.m[c][r] = columns[c][r];
  }
  return m;
}

TEST(HostInverse, GaussJordanGivesWhatBlendersInverseGives) {
  int row = 0;
  for (const ProbedInverse& c : kProbedInverses) {
    // The trace shows the zero-based position in the table, the only label these cases have.
    SCOPED_TRACE(row++);
    mat4 inverse;
    // Stops the test on failure, because a false return leaves only a partially eliminated matrix
    // in inverse.
    ASSERT_TRUE(gaussJordanInverse(matrixOf(c.columns), inverse));
    // The tolerance grows with the largest entry of the expected inverse, as rounding errors do.
    // Starting at 1 keeps it from falling below 4e-6 for inverses with small entries. In the third
    // row the largest magnitude is 5.992, so each entry may be off by about 2.4e-5; in the nearly
    // singular row it is 19973.9, which selects the 3e-3 factor.
    float largest = 1.0f;
    for (const auto& column : c.inverse) {
      for (const float v : column) largest = std::max(largest, std::fabs(v));
    }
    // An ill-conditioned matrix (one row nearly twice another) has an
    // inverse of large entries that float elimination gets to 0.3 % in either
    // order; the others agree to a few float steps.
    const float tol = (largest > 1e3f ? 3e-3f : 4e-6f) * largest;
    for (int col = 0; col < 4; ++col) {
      // The column and the entry are printed side by side: 31 means column 3, entry 1.
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(inverse.m[col][r], c.inverse[col][r], tol) << col << r;
    }
  }
}

// One face with the normals read from the two groups of Blender versions. The corners are in
// winding order, which decides the side the normal points to. hasArea selects which expectations
// apply and is false also for faces so small that float arithmetic loses their area.
struct ProbedNormal {
  std::vector<float3> corners;
  float3 blender34;
  float3 blender42;  // 4.2, 4.5 and 5.0
  bool hasArea;
};

// Two rows show how the area is lost. In the bow-tie quad (0,0), (1,0), (0,1), (1,1) both
// diagonals are (0, 1, 0), so their cross product is zero. In the square of side 1e-17 the
// diagonals do cross, but the product is about 2e-34 and its square, near 4e-68, is below the
// smallest float and becomes 0. For comparison, the bent quad in the second row has diagonals (1,
// 1, 0.2) and (−1, 1, 0), whose product (−0.2, −0.2, 2) normalises to the listed (−0.099, −0.099,
// 0.990).
const ProbedNormal kProbedNormals[] = {
    {{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, true},
    {{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.20000000298023224f}, {0.0f, 1.0f, 0.0f}}, {-0.0990147516131401f, -0.0990147516131401f, 0.9901475310325623f}, {-0.0990147516131401f, -0.0990147516131401f, 0.9901475310325623f}, true},
    {{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false},
    {{{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.10000000149011612f}, {3.0f, 1.0f, 0.0f}, {1.0f, 2.0f, -0.20000000298023224f}, {-1.0f, 1.0f, 0.0f}}, {-0.009939553216099739f, 0.10933508723974228f, 0.9939552545547485f}, {-0.009939553216099739f, 0.10933508723974228f, 0.9939552545547485f}, true},
    {{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 2.0f}, {-0.5f, 0.20000000298023224f, 0.30000001192092896f}}, {0.36073121428489685f, -0.7647502422332764f, 0.533882200717926f}, {0.36073121428489685f, -0.7647502422332764f, 0.533882200717926f}, true},
    {{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false},
    {{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}, {3.0f, 3.0f, 3.0f}}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false},
    {{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, false},
    {{{0.0f, 0.0f, 0.0f}, {9.999999682655225e-21f, 0.0f, 0.0f}, {0.0f, 9.999999682655225e-21f, 0.0f}}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false},
    {{{0.0f, 0.0f, 0.0f}, {9.99999983775159e-18f, 0.0f, 0.0f}, {9.99999983775159e-18f, 9.99999983775159e-18f, 0.0f}, {0.0f, 9.99999983775159e-18f, 0.0f}}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false},
    {{{0.0f, 0.0f, 0.0f}, {9.99999983775159e-18f, 0.0f, 0.0f}, {9.99999983775159e-18f, 9.99999983775159e-18f, 0.0f}, {0.0f, 9.99999983775159e-18f, 0.0f}, {-9.99999983775159e-18f, 0.0f, 0.0f}}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, false},
    {{{5.0f, 5.0f, 5.0f}, {5.0f, 5.0f, 5.0f}, {5.0f, 5.0f, 5.0f}, {6.0f, 5.0f, 5.0f}}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false},
};

// Faces with area get the host's normal. A face without area (collinear or
// repeated corners, a bow-tie quad whose diagonals are parallel, corners too
// close for a float square) gets (0, 0, 0) from the library, so that the
// strips' side falls back to the face's edge; Blender 3.4 gives (0, 0, 0) for
// triangles and quads and (0, 0, 1) for larger faces, 4.2 and later (0, 0, 1)
// for all.
TEST(HostPolygonNormal, FacesWithAreaGetTheHostsNormal) {
  int row = 0;
  for (const ProbedNormal& c : kProbedNormals) {
    SCOPED_TRACE(row++);
    const float3 got = polygonNormal(c.corners);
    // With area, the library must match both version groups, so a row may be marked true only if
    // its two recorded normals agree within the tolerance.
    if (c.hasArea) {
      EXPECT_TRUE(test::near3(got, c.blender34, 1e-7f));
      EXPECT_TRUE(test::near3(got, c.blender42, 1e-7f));
    } else {
      // Zero tolerance: a tiny leftover vector would not do, since the fallback to the face's edge
      // depends on the normal being exactly zero.
      EXPECT_TRUE(test::near3(got, {0, 0, 0}, 0.0f));
      // From here on the table itself is checked, not the library: the recorded values must show
      // the difference between versions, so a wrongly marked row fails.
      EXPECT_TRUE(test::near3(c.blender42, {0, 0, 1}, 0.0f));
      // Four corners is the limit up to which 3.4 leaves the normal at zero. The collinear row
      // with five corners records (0, 0, 1) for it and is therefore left out of this check.
      if (c.corners.size() <= 4) {
        EXPECT_TRUE(test::near3(c.blender34, {0, 0, 0}, 0.0f));
      }
    }
  }
}

}  // namespace
}  // namespace sl
