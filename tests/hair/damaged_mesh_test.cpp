// Damaged meshes and objects without a mesh, given to the exports that walk
// a mesh: each export reports the damage once, at its boundary, and reads
// the mesh as one without polygons (or without anything when its vertex
// array is bad) instead of reading past the host's arrays.
#include <cstring>
#include <functional>
#include <string>

#include "tests/hair/hair_fixture.h"

namespace sl::test {
namespace {
using hair::hairStateG;
using testing::HasSubstr;

// Reads the data pointer anew on each call, so after the "mesh object without data" damage this
// gives a null reference; that is why one test below skips that case.
Ref<host::Mesh> meshOf(Ref<host::Object> object) { return Ref<host::Mesh>(object.get(F::Object::data)); }

using Damage = std::function<void(HostArena&, Ref<host::Object>)>;

struct DamageCase {
  const char* what;
  Damage damage;
  // Compared against the message box text, so it has to match the condition as the export prints
  // it, character for character.
  const char* condition;  // null: nothing to report
};

Damage dropArray(MeshArray array) {
  // The array kind is captured by value because the returned function runs long after this call
  // has ended.
  return [=](HostArena& arena, Ref<host::Object> o) { setMeshArray(arena, meshOf(o), array, 0); };
}

// Each damage a file or an add-on can leave in a scalp, on two quads side
// by side (6 vertices, 2 polygons, 8 loops).
std::vector<DamageCase> scalpDamages() {
  // The whole scalp comes first as the control. The two index damages touch face 1 alone: its
  // corners start at 2^30 where the mesh has 8 loops, or its corner 5 names vertex 2^30 where
  // there are 6. Face 0 stays intact, so these cases show that one bad polygon makes the whole
  // mesh count as having none.
  return {
      {"whole", [](HostArena&, Ref<host::Object>) {}, nullptr},
      {"mesh object without data", [](HostArena&, Ref<host::Object> o) { o.set(F::Object::data, host::addr_t{0}); },
       "o->data 二二 Ψ0"},
      {"no polygon array", dropArray(MeshArray::polygons), "me->mpoly 二二 Ψ0"},
      {"no loop array", dropArray(MeshArray::loops), "me->mloop 二二 Ψ0"},
      {"corners past the loops",
       [](HostArena&, Ref<host::Object> o) { setFace(meshOf(o), 1, 1 << 30, faceSize(meshOf(o), 1)); },
       "loopstart + totloop > me->totloop"},
      {"loop vertex past the vertices",
       [](HostArena&, Ref<host::Object> o) { setCornerVertex(meshOf(o), 5, 1u << 30); },
       "ml->v >= me->totvert"},
      {"no vertex array", dropArray(MeshArray::vertices), "me->mvert 二二 Ψ0"},
  };
}

// Counts every box since the last clear, so callers clear the capture right before the call they
// check.
void expectReportedOnce(const Capture& cap, const char* condition) {
  if (condition == nullptr) {
    EXPECT_TRUE(cap.boxes().empty());
    return;
  }
  // An ASSERT leaves this helper at once, which keeps the next line from indexing an empty list of
  // boxes.
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr(std::string("条件 : ") + condition + "  \n"));
}

// ---- Scalps

class DamagedScalp : public HairTest {
 protected:
  // The setting names the vertex group that damagedScalp adds. The last call makes the candidate
  // list for one hair; without lists the face search stops before it reads the scalp, and no
  // damage would be reported.
  void SetUp() override {
    settings.addString(u8"sp权seg", u8"权");
    Δ凷V发(u64(system));
    fΔ创建粒子毛发1(u64(holder), u64(system));
    Δ初始化V毛序V检测ξ面lastG3(1, 0, u64(system));
  }

  // Builds a new scalp for each call, since a damage changes the mesh for good. The weights go in
  // before the damage, while the mesh still has its data. Vertex 4 is shared by both quads, vertex
  // 0 belongs to the first alone.
  Ref<host::Object> damagedScalp(const Damage& damage) {
    const auto scalp = makeMeshObject(arena, u8"Scalp", gridShape(2, 1));
    addVertexGroup(arena, scalp, u8"权", {{0, 1.0f}, {4, 0.5f}});
    damage(arena, scalp);
    return scalp;
  }

  Ref<host::ParticleSystem> system = makeHairSystem(arena, {straightStrand({0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, 4)});
};

TEST_F(DamagedScalp, EachScalpExportReportsOnceAndSeesNoPolygons) {
  const struct {
    const char* what;
    std::function<void(Ref<host::Object>)> call;
  } exports[] = {
      {"nearest faces", [&](Ref<host::Object> s) { Δ毛得最近头皮面ξlast3_0(u64(s), u64(system), 0, 1, 0, 0.0f, 1); }},
      {"face ignore mask", [&](Ref<host::Object> s) { iΔΔ权重面ξ忽略(u64(s), SL_U8("权")); }},
      {"hair weights", [&](Ref<host::Object> s) { ΔΔ毛发权seg(u64(s), u64(holder), u64(system), 2); }},
  };
  for (const auto& damage : scalpDamages()) {
    for (const auto& e : exports) {
      SCOPED_TRACE(std::string(damage.what) + ", " + e.what);
      const auto scalp = damagedScalp(damage.damage);
      // Emptied so that no export starts with face tables left by the one before it.
      hairStateG.scalpFacesG = {};
      cap.clear();
      e.call(scalp);
      expectReportedOnce(cap, damage.condition);
    }
  }
}

TEST_F(DamagedScalp, FaceTablesOfADamagedScalpHoldNoFaces) {
  for (const auto& damage : scalpDamages()) {
    SCOPED_TRACE(damage.what);
    const auto scalp = damagedScalp(damage.damage);
    hairStateG.scalpFacesG = {};
    hairStateG.geometryG = {};
    Δ毛得最近头皮面ξlast3_0(u64(scalp), u64(system), 0, 1, 0, 0.0f, 1);
    // Two quads or nothing: a partly readable mesh never yields one face.
    const std::size_t faces = damage.condition == nullptr ? 2 : 0;
    EXPECT_EQ(hairStateG.scalpFacesG.centres.size(), faces);
    EXPECT_EQ(hairStateG.geometryG.polygons.size(), faces);
    // The candidate lists are not reset between cases. The whole scalp fills the hair's list
    // first, so the case after it also shows that a search without faces empties the list.
    EXPECT_EQ((*hairStateG.V毛序V检测ξ面lastMapG.current())[0].empty(), faces == 0);
  }
}

// ---- Objects given to the mesh exports

using MeshExports = HairTest;

TEST_F(MeshExports, AnObjectWithoutAMeshIsReportedAndLeftAlone) {
  const auto curveData = makeDataBlock<host::Curve>(arena, u8"Curve");
  std::vector<std::byte> curveBefore(blockSize<host::Curve>);
  // A byte copy of the curve block, compared at the end, catches an export that takes the curve
  // for a mesh and writes into it.
  std::memcpy(curveBefore.data(), reinterpret_cast<const void*>(curveData.addr()), curveBefore.size());
  const struct {
    const char* what;
    Ref<host::Object> object;
    const char* condition;
  } objects[] = {
      {"curve", makeObject(arena, u8"Curve", curveData), "o->type !=OB_MESH"},
      {"empty", makeDataBlock<host::Object>(arena, u8"Empty"), "o->type !=OB_MESH"},
      {"mesh object without data", makeObject(arena, u8"Lost", Ref<host::Mesh>()), "o->data 二二 Ψ0"},
  };
  // One hair with polygon 0 and material 3 gives the material export something to assign, so an
  // untouched object is not just the result of empty state.
  hairStateG.materialIndexG = {3};
  hairStateG.hairPolygonsG = {{0}};
  // Twelve floats are four points, the count passed to the bounded export. The value 0.5 is a
  // marker that has to survive every call.
  std::vector<float> floats(12, 0.5f);
  float3 record{0.5f, 0.5f, 0.5f};
  const std::uint64_t records[1] = {reinterpret_cast<std::uint64_t>(&record)};
  const struct {
    const char* what;
    // Exports without a result return 0.0 through the comma operator, so the comparison with 0
    // below tests just the two counts and the bounded positions. The others are judged by their
    // report and by the buffers after the loops.
    std::function<double(std::uint64_t)> call;
  } exports[] = {
      {"vertex count", [](std::uint64_t o) { return iVertNum凸(o); }},
      {"polygon count", [](std::uint64_t o) { return iPolyNum凸(o); }},
      {"positions", [&](std::uint64_t o) { return Lf3_co(floats.data(), o), 0.0; }},
      {"bounded positions", [&](std::uint64_t o) { return Lf3_oCoSafe(floats.data(), 4, o); }},
      {"centres", [&](std::uint64_t o) { return mp_Lf3(o, floats.data(), 1, 1), 0.0; }},
      {"centre records", [&](std::uint64_t o) { return mp_Ψ2f(o, 0, records), 0.0; }},
      {"materials", [](std::uint64_t o) { return Δ创建渐变材质(0, o, 1, 0), 0.0; }},
  };
  for (const auto& o : objects) {
    for (const auto& e : exports) {
      SCOPED_TRACE(std::string(o.what) + ", " + e.what);
      cap.clear();
      EXPECT_EQ(e.call(u64(o.object)), 0.0);
      expectReportedOnce(cap, o.condition);
    }
  }
  EXPECT_EQ(floats, std::vector<float>(12, 0.5f));
  EXPECT_EQ(record, (float3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(std::memcmp(curveBefore.data(), reinterpret_cast<const void*>(curveData.addr()), curveBefore.size()), 0);
}

TEST_F(MeshExports, ADamagedMeshIsReportedOnceAndOnlyItsWholePartIsUsed) {
  // The grid's own six vertices lifted to z = 1, with x and y unchanged.
  const std::vector<float> raised = {0, 0, 1, 1, 0, 1, 2, 0, 1, 0, 1, 1, 1, 1, 1, 2, 1, 1};
  for (const auto& damage : scalpDamages()) {
    if (std::strcmp(damage.what, "mesh object without data") == 0) continue;  // no mesh to damage
    SCOPED_TRACE(damage.what);
    const auto object = makeMeshObject(arena, u8"Strips", gridShape(2, 1));
    addLoopUVs(arena, meshOf(object));
    // From 4.0 on only the host adds the material attribute.
    if (host::meshesAsAttributes()) addMaterialIndices(arena, meshOf(object));
    damage.damage(arena, object);
    // The vertex count falls to 0 just when the vertex array is missing, while any damage removes
    // the polygons: without the loop array the mesh still has 6 vertices but 0 polygons.
    const bool vertices = std::strcmp(damage.what, "no vertex array") != 0;
    const bool polygons = damage.condition == nullptr;

    cap.clear();
    EXPECT_EQ(iVertNum凸(u64(object)), vertices ? 6 : 0);
    expectReportedOnce(cap, damage.condition);
    cap.clear();
    EXPECT_EQ(iPolyNum凸(u64(object)), polygons ? 2 : 0);
    expectReportedOnce(cap, damage.condition);
    // The same damaged mesh is reported again by each export, so the capture is cleared before
    // every call.
    cap.clear();
    EXPECT_EQ(Lf3_oCoSafe(raised.data(), 6, u64(object)), vertices ? 6 : 0);
    expectReportedOnce(cap, damage.condition);

    std::vector<float> centres(6, -1.0f);
    cap.clear();
    mp_Lf3(u64(object), centres.data(), 0, 1);
    expectReportedOnce(cap, damage.condition);
    // Face 0 spans x from 0 to 1, so its centre has x = 0.5 whether or not the vertices were
    // lifted. The -1 shows that nothing was written.
    EXPECT_EQ(centres[0], polygons ? 0.5f : -1.0f);

    const hair::UvCorner corner{0.25f, 0.75f, 0};
    // One row per quad and one entry per corner, matching the 8 loops of the mesh.
    hairStateG.uvListG = {{corner, corner, corner, corner}, {corner, corner, corner, corner}};
    cap.clear();
    // Takes the mesh's address, where the other exports here take the object's.
    SetUV(u64(meshOf(object)), 0);
    expectReportedOnce(cap, damage.condition);
    EXPECT_EQ(cornerUv(meshOf(object), 0)[0], polygons ? 0.25f : 0.0f);

    hairStateG.materialIndexG = {3};
    hairStateG.hairPolygonsG = {{0}};
    cap.clear();
    Δ创建渐变材质(0, u64(object), 1, 0);
    expectReportedOnce(cap, damage.condition);
    // Face 0 belongs to hair 0, whose material is 3; on a damaged mesh it keeps index 0.
    EXPECT_EQ(faceMaterial(meshOf(object), 0), polygons ? 3 : 0);
  }
}

}  // namespace
}  // namespace sl::test
