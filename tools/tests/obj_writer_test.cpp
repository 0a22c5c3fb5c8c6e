// The OBJ written for the demo opens as it was built: indices counted across
// objects from 1, one texture coordinate per corner, faces grouped by
// material; and the reader-side check catches what would not open.
#include "tools/sample/obj_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace sl::sample {
namespace {

// Two quads side by side: six vertices, eight corners; the second quad is
// in the second group.
ObjObject twoQuads(const std::string& name) {
  ObjObject o;
  o.name = name;
  o.positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  o.loopVertices = {0, 1, 4, 3, 1, 2, 5, 4};
  for (int l = 0; l < 8; ++l) o.loopUVs.push_back({0.125f * static_cast<float>(l), 0.5f});
  o.polygons = {{0, 4, 0}, {4, 4, 1}};
  return o;
}

ObjScene twoObjects() { return {"s.mtl", {{"red", {1, 0, 0}}, {"blue", {0, 0, 1}}}, {twoQuads("a"), twoQuads("b")}}; }

std::string written(const ObjScene& scene) {
  std::ostringstream out;
  writeObj(out, scene);
  return out.str();
}

TEST(ObjWriter, NumbersCornersAcrossObjectsAndGroupsFacesByMaterial) {
  const std::string obj = written(twoObjects());
  // Object b's faces count past a's six vertices and eight corners.
  EXPECT_NE(obj.find("o b\n"), std::string::npos);
  EXPECT_NE(obj.find("g a_red\nusemtl red\nf 1/1 2/2 5/3 4/4\n"), std::string::npos);
  EXPECT_NE(obj.find("g a_blue\nusemtl blue\nf 2/5 3/6 6/7 5/8\n"), std::string::npos);
  EXPECT_NE(obj.find("g b_red\nusemtl red\nf 7/9 8/10 11/11 10/12\n"), std::string::npos);
  EXPECT_NE(obj.find("g b_blue\nusemtl blue\nf 8/13 9/14 12/15 11/16\n"), std::string::npos);
  // Blender's Z up is written as OBJ's Y up.
  EXPECT_NE(obj.find("v 1 0 -1\n"), std::string::npos);

  std::istringstream in(obj);
  const ObjCheck check = checkObj(in);
  EXPECT_EQ(check.error, "");
  EXPECT_EQ(check.vertices, 12u);
  EXPECT_EQ(check.uvs, 16u);
  EXPECT_EQ(check.faces, 4u);
  EXPECT_EQ(check.corners, 16u);
  EXPECT_EQ(check.materials, (std::vector<std::string>{"red", "blue"}));
}

TEST(ObjWriter, MaterialLibraryDefinesEveryGroup) {
  std::ostringstream mtl;
  writeMtl(mtl, twoObjects());
  EXPECT_EQ(mtl.str(), "newmtl red\nKd 1 0 0\nKa 0 0 0\nd 1\nillum 1\nnewmtl blue\nKd 0 0 1\nKa 0 0 0\nd 1\nillum 1\n");
}

TEST(ObjWriter, RefusesPolygonsOutsideTheirObject) {
  ObjScene scene = twoObjects();
  scene.objects[1].polygons[1].loopCount = 5;  // one corner past the loops
  EXPECT_THROW(written(scene), std::invalid_argument);
  scene = twoObjects();
  scene.objects[0].loopVertices[7] = 6;  // a vertex of the next object
  EXPECT_THROW(written(scene), std::invalid_argument);
}

TEST(ObjCheck, ReportsTheFirstCornerThatNamesNothingDefinedYet) {
  std::istringstream in("v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nf 1/1 2/2 3/2\nf 1/1 2/2 3/3\n");
  const ObjCheck check = checkObj(in);
  EXPECT_EQ(check.error, "line 7: f 1/1 2/2 3/3");
  EXPECT_EQ(check.faces, 1u);

  std::istringstream noUV("v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nf 1 2 3\n");
  EXPECT_EQ(checkObj(noUV).error, "line 5: f 1 2 3");
  std::istringstream zero("v 0 0 0\nvt 0 0\nf 0/1 1/1 1/1\n");
  EXPECT_EQ(checkObj(zero).error, "line 3: f 0/1 1/1 1/1");
}

}  // namespace
}  // namespace sl::sample
