// The one check before a reader walks a host mesh: every damage a file or an
// add-on can leave in a mesh's counts and arrays is named, and the reader is
// left only what it can walk.
#include "host/mesh_view.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "support/host_builders.h"

namespace sl::host {
namespace {
using namespace hostbuild;
namespace F = fields;

// Plain tallies in the order vertices, edges, polygons, loops, which the expected constants and
// countsOf share. One defaulted comparison checks all four at once, and PrintTo lets a failed
// EXPECT_EQ show them as {6, 0, 2, 8}.
struct Counts {
  std::int32_t verts, edges, polys, loops;
  friend bool operator==(const Counts&, const Counts&) = default;
  friend void PrintTo(const Counts& c, std::ostream* os) {
    *os << '{' << c.verts << ", " << c.edges << ", " << c.polys << ", " << c.loops << '}';
  }
};

Counts countsOf(const MeshView& v) { return {v.totvert, v.totedge, v.totpoly, v.totloop}; }

// A walkable view holds an array exactly when it keeps elements of it.
void expectArraysMatchCounts(const MeshView& v) {
  // Both directions matter: a positive count without an array would send a reader to null, and an
  // array left beside a zero count would mean the check dropped only half of a part.
  EXPECT_EQ(holdsVertices(v), v.totvert > 0);
  EXPECT_EQ(holdsEdges(v), v.totedge > 0);
  EXPECT_EQ(holdsFaces(v), v.totpoly > 0);
  EXPECT_EQ(holdsCorners(v), v.totloop > 0);
  // UVs and weights are optional in a mesh, so these two lines hold only because the caller gives
  // every mesh a UV map and a vertex group before damaging it.
  EXPECT_EQ(holdsUvs(v), v.totloop > 0);
  EXPECT_EQ(static_cast<bool>(v.dverts), v.totvert > 0);
}

using Damage = std::function<void(HostArena&, Ref<Mesh>)>;

template <class FieldOfMesh, class T>
Damage setField(FieldOfMesh field, T value) {
  // Captures by copy, since the returned function runs long after field and value have gone out of
  // scope.
  return [=](HostArena&, Ref<Mesh> m) { m.set(field, value); };
}

Damage dropArray(MeshArray array) {
  return [=](HostArena& arena, Ref<Mesh> m) { setMeshArray(arena, m, array, 0); };
}

Damage onPolygon(int p, std::int32_t loopstart, std::int32_t totloop) {
  return [=](HostArena&, Ref<Mesh> m) { setFace(m, p, loopstart, totloop); };
}

// Ranges of one item each, run last first: a check must name the first
// fault in item order whatever order its ranges finish in.
class OneByOneBackwards final : public ScanRanges {
 public:
  // As many ranges as items, so each scan sees a single item and no range can hide a second fault
  // behind its first.
  std::size_t rangeCount(std::size_t count) const override { return count; }
  void run(std::size_t count, const Scan& scan) const override {
    // The test comes before the decrement, so the body sees count - 1 down to 0 and a count of 0
    // runs nothing. For two polygons the calls are scan(1, 1, 2), then scan(0, 0, 1): range
    // number, first item, one past the last.
    for (std::size_t r = count; r-- > 0;) scan(r, r, r + 1);
  }
};

struct DamageCase {
  const char* what;
  MeshWalk walk;
  Damage damage;
  const char* fault;  // null: the mesh is whole
  // Counts the view must still report after the damage; a part that cannot be walked is expected
  // as 0, not as its damaged value.
  Counts left;
};

TEST(MeshView, EachDamageIsNamedAndLeavesWhatCanBeWalked) {
  // Two quads side by side: 6 vertices, 7 edges, 2 polygons, 8 loops.
  constexpr Counts kWhole{6, 0, 2, 8};
  // Edges appear only when the walk asks for them. The same whole mesh gives 0 edges under
  // MeshWalk::faces, which is also why a missing edge array is no fault there.
  constexpr Counts kWholeWithEdges{6, 7, 2, 8};
  // Any fault in polygons or loops drops both, and the edges too if they were asked for. A fault
  // in the vertices leaves nothing, because loops and edges are indices into them.
  constexpr Counts kVerticesOnly{6, 0, 0, 0};
  constexpr Counts kNothing{0, 0, 0, 0};
  const auto none = [](HostArena&, Ref<Mesh>) {};
  // The limits follow from the grid: polygon 1 owns loops 4 to 7, so a start of 5 with 4 corners
  // ends at 9, past 8. INT_MAX + 4 would wrap to a negative end and pass a 32-bit comparison.
  // Corner vertex 6 is one past the last valid index, 5. Edge faults come after the faces have
  // passed, so they leave kWhole.
  const DamageCase cases[] = {
      {"whole", MeshWalk::faces, none, nullptr, kWhole},
      {"whole, with edges", MeshWalk::facesAndEdges, none, nullptr, kWholeWithEdges},
      {"negative vertex count", MeshWalk::faces, setField(F::Mesh::totvert, -1), "me->totvert ＜ 0", kNothing},
      {"no vertex array", MeshWalk::faces, dropArray(MeshArray::vertices), "me->mvert 二二 Ψ0", kNothing},
      {"negative polygon count", MeshWalk::faces, setField(F::Mesh::totpoly, -2), "me->totpoly ＜ 0", kVerticesOnly},
      {"negative loop count", MeshWalk::faces, setField(F::Mesh::totloop, -8), "me->totloop ＜ 0", kVerticesOnly},
      {"no polygon array", MeshWalk::faces, dropArray(MeshArray::polygons), "me->mpoly 二二 Ψ0", kVerticesOnly},
      {"no loop array", MeshWalk::faces, dropArray(MeshArray::loops), "me->mloop 二二 Ψ0", kVerticesOnly},
      {"negative loop start", MeshWalk::faces, onPolygon(0, -1, 4), "mp->loopstart ＜ 0", kVerticesOnly},
      {"negative corner count", MeshWalk::faces, onPolygon(1, 4, -4), "mp->totloop ＜ 0", kVerticesOnly},
      {"corners past the loops", MeshWalk::faces, onPolygon(1, 5, 4), "loopstart + totloop > me->totloop",
       kVerticesOnly},
      {"corners whose end wraps in 32 bits", MeshWalk::faces, onPolygon(1, INT_MAX, 4),
       "loopstart + totloop > me->totloop", kVerticesOnly},
      {"a face from the least int to the greatest", MeshWalk::faces,
       [](HostArena&, Ref<Mesh> m) {
         // INT_MIN + INT_MAX is -1, which is not past the 8 loops, so only the test of the start
         // itself can catch this face. Taken as a difference of offsets, its length would be 2^32
         // - 1, too large for 32 bits.
         setFace(m, 0, INT_MIN, INT_MAX);
         setFace(m, 1, INT_MAX, 0);  // where faces are offsets, face 0 now ends at INT_MAX
       },
       "mp->loopstart ＜ 0", kVerticesOnly},
      {"two damaged polygons: the first is named", MeshWalk::faces,
       [](HostArena&, Ref<Mesh> m) {
         // Face 1 is written before face 0 on purpose: with shared offsets the later write decides
         // where face 0 ends. In the other order, face 0 would end at 4 and be whole.
         setFace(m, 1, 4, -4);
         setFace(m, 0, 0, 9);  // where faces are offsets, face 1 now starts at 9
       },
       "loopstart + totloop > me->totloop", kVerticesOnly},
      {"loop vertex past the vertices", MeshWalk::faces,
       [](HostArena&, Ref<Mesh> m) { setCornerVertex(m, 7, 6); },
       "ml->v >= me->totvert", kVerticesOnly},
      {"more polygons than the array holds loops for", MeshWalk::faces, setField(F::Mesh::totloop, 7),
       "loopstart + totloop > me->totloop", kVerticesOnly},
      {"no edge array, edges not read", MeshWalk::faces, dropArray(MeshArray::edges), nullptr, kWhole},
      {"no edge array", MeshWalk::facesAndEdges, dropArray(MeshArray::edges), "me->medge 二二 Ψ0", kWhole},
      {"negative edge count", MeshWalk::facesAndEdges, setField(F::Mesh::totedge, -7), "me->totedge ＜ 0", kWhole},
      {"edge vertex past the vertices", MeshWalk::facesAndEdges,
       [](HostArena&, Ref<Mesh> m) { setEdgeVertex(m, 6, 1, 99); },
       "ed->v >= me->totvert", kWhole},
      {"bad polygons and edges: the polygons are named, both dropped", MeshWalk::facesAndEdges,
       [](HostArena& arena, Ref<Mesh> m) {
         setMeshArray(arena, m, MeshArray::polygons, 0);
         setMeshArray(arena, m, MeshArray::edges, 0);
       },
       "me->mpoly 二二 Ψ0", kVerticesOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh arena and mesh for each case, because the damage is written into the mesh itself and
    // must not carry over.
    HostArena arena;
    const auto object = makeMeshObject(arena, u8"Scalp", gridShape(2, 1));
    // One weight is enough to give the mesh the deform array that expectArraysMatchCounts looks
    // for. This and the UV map are added before the damage, while the counts can still be relied
    // on.
    addVertexGroup(arena, object, u8"Group", {{0, 1.0f}});
    const Ref<Mesh> mesh = meshOfObject(object);
    addLoopUVs(arena, mesh);
    c.damage(arena, mesh);

    const CheckedMesh checked = checkMesh(mesh, c.walk);
    // Compared as strings, since EXPECT_EQ on two char pointers would compare addresses. Null is
    // turned into a word first because std::string cannot be built from a null pointer.
    EXPECT_EQ(checked.fault == nullptr ? std::string("whole") : std::string(checked.fault),
              c.fault == nullptr ? std::string("whole") : std::string(c.fault));
    EXPECT_EQ(countsOf(checked.view), c.left);
    expectArraysMatchCounts(checked.view);
    EXPECT_EQ(countsOf(walkableMesh(mesh, c.walk)), c.left);
    // The same with the scans split over ranges.
    const OneByOneBackwards ranges;
    // Polygon 1 is scanned before polygon 0 here, so the case with two damaged polygons passes
    // only if the faults found are put back in item order.
    const CheckedMesh split = checkMesh(mesh, c.walk, &ranges);
    EXPECT_EQ(split.fault == nullptr ? std::string("whole") : std::string(split.fault),
              c.fault == nullptr ? std::string("whole") : std::string(c.fault));
    EXPECT_EQ(countsOf(split.view), c.left);
  }
}

TEST(MeshView, EmptyAndMissingMeshesAreWholeAndEmpty) {
  HostArena arena;
  // A null reference counts as an empty mesh, not as a fault. Missing data is reported one step
  // earlier, by meshObjectFault.
  for (const Ref<Mesh> mesh : {makeSizedMesh(arena, 0, 0, 0, 0, false), Ref<Mesh>()}) {
    const CheckedMesh checked = checkMesh(mesh, MeshWalk::facesAndEdges);
    EXPECT_EQ(checked.fault, nullptr);
    EXPECT_EQ(countsOf(checked.view), (Counts{0, 0, 0, 0}));
  }
}

TEST(MeshView, OnlyAMeshObjectWithDataHasAMesh) {
  HostArena arena;
  const auto mesh = makeMesh(arena, gridShape(1, 1));
  const auto curve = makeDataBlock<Curve>(arena, u8"Curve");
  const Ref<Object> mislabelled = makeObject(arena, u8"Mislabelled", curve);
  // The type now says mesh while the data is still a curve, so the object's own type passes and
  // only the kind of the data block gives it away.
  mislabelled.set(fields::Object::type, static_cast<std::int16_t>(kObjectMesh));
  const struct {
    const char* what;
    Ref<Object> object;
    const char* fault;
  } cases[] = {
      {"mesh object", makeObject(arena, u8"Scalp", mesh), nullptr},
      {"no object", Ref<Object>(), "o 二二 Ψ0"},
      {"curve object", makeObject(arena, u8"Curve", curve), "o->type !=OB_MESH"},
      {"mesh object without data", makeObject(arena, u8"Empty", Ref<Mesh>()), "o->data 二二 Ψ0"},
      {"mesh object holding a curve", mislabelled, "o->data !=ID_ME"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const char* fault = meshObjectFault(c.object);
    EXPECT_EQ(fault == nullptr ? "" : std::string(fault), c.fault == nullptr ? "" : std::string(c.fault));
    EXPECT_EQ(meshOfObject(c.object), c.fault == nullptr ? mesh : Ref<Mesh>());
    // The good mesh is a 1 x 1 grid, hence one polygon. Every faulty object must give an empty
    // view, so callers may loop over it without asking for the fault first.
    EXPECT_EQ(walkableMeshOf(c.object).totpoly, c.fault == nullptr ? 1 : 0);
  }
}

}  // namespace
}  // namespace sl::host
