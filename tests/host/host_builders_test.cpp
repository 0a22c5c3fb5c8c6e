// The builders make what the library's readers expect of the host's records.
#include "support/host_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/object_matrix.h"
#include "runtime/host_context.h"
#include "runtime/settings.h"

namespace sl::hostbuild {
namespace {
namespace F = host::fields;

// Records without a fixed size end at their last known field, embedded
// records included; a fixed element size wins over the fields' end. A block
// is large enough for the record in every served build.
static_assert(detail::fieldsEnd<host::Mesh>(0) == 1448 && detail::fieldsEnd<host::Mesh>(1) == 1652);
// The second argument picks a host build, 0 to 4, and the same record ends further along in each
// later one, so an offset that holds for one build can't be reused for another.
static_assert(detail::fieldsEnd<host::Mesh>(2) == 1700 && detail::fieldsEnd<host::Mesh>(3) == 1756);
static_assert(detail::fieldsEnd<host::Mesh>(4) == 1932);
// The largest of the five ends above, so one allocation size serves whichever build is active.
static_assert(blockSize<host::Mesh> == 1932);
static_assert(blockSize<host::Object> == 1296);
static_assert(blockSize<host::View2D> == 80);
static_assert(blockSize<host::ARegion> == 400);
static_assert(blockSize<host::RegionView3D> == 882);
static_assert(blockSize<host::MVert> == 20);

// Collects the records in the order the list links them, so a test can compare the whole walk with
// a vector of what it added.
template <class Rec>
std::vector<Ref<Rec>> listed(const host::ListBase& list) {
  std::vector<Ref<Rec>> out;
  host::forEachInList<Rec>(list, [&](Ref<Rec> r) { out.push_back(r); });
  return out;
}

// The view stops at the terminator and keeps the two-letter type code stored in front of the name,
// such as "OB" or "ME".
std::string_view idName(Ref<host::ID> id) { return id.ptr(F::ID::name); }

// Copies three packed floats out of a host record so that they compare by value. The comparison is
// exact, so the tests use coordinates that floats hold exactly, such as 0.5.
Vec3 vec3At(const float* p) { return {p[0], p[1], p[2]}; }

TEST(HostBuilders, ListsLinkInOrderBothWays) {
  HostArena arena;
  const auto scene = addScene(arena, makeMain(arena), u8"Scene");
  const std::vector layers = {addViewLayer(arena, scene, u8"A"), addViewLayer(arena, scene, u8"B"),
                              addViewLayer(arena, scene, u8"C")};

  const auto walked = listed<host::ViewLayer>(scene.get(F::Scene::view_layers));
  ASSERT_EQ(walked, layers);
  // The tail pointer and the prev links are checked on their own, because walking forward through
  // next proves neither of them.
  EXPECT_EQ(scene.get(F::Scene::view_layers).last, layers[2].addr());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // The first record's prev is 0 and each later one holds its predecessor's address. For i = 1
    // that is layer A, and the name expected in the next check is 'A' + 1, "B".
    EXPECT_EQ(layers[i].get(F::ViewLayer::prev), i == 0 ? 0 : layers[i - 1].addr()) << i;
    EXPECT_EQ(std::string_view(layers[i].ptr(F::ViewLayer::name)), std::string(1, static_cast<char>('A' + i)));
  }
  EXPECT_EQ(listLength(scene.get(F::Scene::view_layers)), 3);
}

TEST(HostBuilders, NamesAreStoredAsUtf8WithinTheirHostBuffers) {
  HostArena arena;
  const auto scalp = makeMeshObject(arena, u8"头皮", gridShape(1, 1));
  // The expected name is spelled in bytes so that it doesn't depend on the character set the
  // compiler uses for plain string literals.
  EXPECT_EQ(idName(host::idOf(scalp)), "OB\xe5\xa4\xb4\xe7\x9a\xae");  // 头皮 in UTF-8 on every platform
  EXPECT_EQ(idName(host::idOf(Ref<host::Mesh>(scalp.get(F::Object::data)))), "ME\xe5\xa4\xb4\xe7\x9a\xae");
  EXPECT_EQ(host::idOf(scalp).get(F::ID::us), 1);

  // Both buffers hold 63 bytes of name and the terminator.
  const std::u8string longest(63, u8'n');
  const IdProps props(arena, scalp);
  EXPECT_NO_THROW(makeMeshObject(arena, longest, {}));
  EXPECT_NO_THROW(props.addInt(longest, 0));
  // Each 'n' is one byte, so this name has 64 and would leave no room for the terminator. The
  // builder must throw and not cut the name short.
  EXPECT_THROW(makeMeshObject(arena, longest + u8'n', {}), std::length_error);
  EXPECT_THROW(props.addInt(longest + u8'n', 0), std::length_error);
}

TEST(HostBuilders, PropertyMembersAreFoundByTheSettingsLookups) {
  HostArena arena;
  const auto holder = makeMeshObject(arena, u8"Strips", {});
  const IdProps pp = IdProps(arena, holder).addGroup(u8"pp毛发o");
  const auto count = pp.addInt(u8"ip毛发数", 3);
  const auto longest = pp.addFloat(u8"fp最长毛", 1.5f);
  const auto weights = pp.addString(u8"sp权seg", u8"Group");
  IdProps(arena, holder).addInt(u8"other", 7);  // the same top-level group again

  const SourceLocation quiet{-1, "", nullptr};
  const auto group = idpGroupFind(u"pp毛发o", topLevelSlot(holder), quiet);
  ASSERT_EQ(group, pp.ref());
  // The lookups take the address of a slot that holds the group's address, so the value needs a
  // named variable that outlives the calls below.
  const addr_t slot = group.addr();
  // Equal addresses show that the lookup points into the property's own data_val, where an integer
  // is stored in place, and not at a copy.
  EXPECT_EQ(reinterpret_cast<addr_t>(idpInt(u"ip毛发数", &slot, quiet)), count.fieldAddr(F::IDProperty::data_val));
  EXPECT_EQ(*idpInt(u"ip毛发数", &slot, quiet), 3);
  EXPECT_EQ(*idpFloat(u"fp最长毛", &slot), 1.5f);
  EXPECT_STREQ(idpString(u"sp权seg", &slot, quiet), "Group");
  EXPECT_TRUE(idpGroupFind(u"other", topLevelSlot(holder), quiet));

  // What the lookups do not look at, kept as the host keeps it.
  EXPECT_EQ(std::string_view(group.ptr(F::IDProperty::name)), "pp\xe6\xaf\x9b\xe5\x8f\x91o");  // pp毛发o
  EXPECT_EQ(group.get(F::IDProperty::type), static_cast<char>(IdPropType::Group));
  // A group's len counts its members: the integer, the float and the string added above.
  EXPECT_EQ(group.get(F::IDProperty::len), 3);
  // Two members, pp毛发o and other. The second IdProps on the same holder must have reused the
  // top-level group, as a new one would hold only one of them.
  EXPECT_EQ(Ref<host::IDProperty>(*topLevelSlot(holder)).get(F::IDProperty::len), 2);
  EXPECT_EQ(count.get(F::IDProperty::type), static_cast<char>(IdPropType::Int));
  EXPECT_EQ(longest.get(F::IDProperty::type), static_cast<char>(IdPropType::Float));
  EXPECT_EQ(weights.get(F::IDProperty::type), static_cast<char>(IdPropType::String));
  EXPECT_EQ(weights.get(F::IDProperty::len), 6);  // with the terminator
}

TEST(HostBuilders, ViewportBindsAsTheHostContext) {
  HostArena arena;
  const Viewport vp = makeViewport(arena);
  // The context is a global, so it is cleared first. Otherwise a pointer left by an earlier test
  // could hide a field that bindContext doesn't set.
  currentContextG = {};
  bindContext(vp.context);
  // Takes the bound values and resets the global in one step, so no later test sees pointers to
  // this test's records, even if an expectation below fails.
  const CurrentContext bound = std::exchange(currentContextG, {});

  EXPECT_EQ(bound.mainG, vp.main);
  EXPECT_EQ(bound.sceneG, vp.scene);
  EXPECT_EQ(bound.windowG, vp.window);
  EXPECT_EQ(bound.viewLayerG, vp.viewLayer);
  EXPECT_EQ(bound.regionG, vp.region);
  EXPECT_EQ(bound.rv3dG, vp.view);
}

// A shape with the element counts its mesh must have. A loop is one corner of one face, so loops
// add up the corners of all faces.
struct ShapeCase {
  const char* label;
  MeshShape shape;
  int verts, edges, polys, loops;
};

TEST(HostBuilders, MeshLoopsPolygonsAndEdgesAgree) {
  // A grid of 2 by 1 has 3 * 2 = 6 vertices, 2 * 2 + 3 * 1 = 7 edges and 2 * 4 = 8 loops. The fan
  // of 5 has a centre and 5 rim vertices, 5 spokes and 5 rim edges, and 5 triangles with 15 loops.
  const ShapeCase cases[] = {
      {"grid 2x1", gridShape(2, 1), 6, 7, 2, 8},
      {"grid 3x2", gridShape(3, 2), 12, 17, 6, 24},
      {"fan of 5", fanShape(5), 6, 10, 5, 15},
      {"hexagon", polygonShape(6), 6, 6, 1, 6},
      {"empty", {}, 0, 0, 0, 0},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.label);
    HostArena arena;
    const auto mesh = makeMesh(arena, c.shape);
    // The counts are asserted, not just expected, because they bound the loops below that index
    // into the mesh and the shape.
    ASSERT_EQ(mesh.get(F::Mesh::totvert), c.verts);
    ASSERT_EQ(mesh.get(F::Mesh::totedge), c.edges);
    ASSERT_EQ(mesh.get(F::Mesh::totpoly), c.polys);
    ASSERT_EQ(mesh.get(F::Mesh::totloop), c.loops);

    for (int v = 0; v < c.verts; ++v) EXPECT_EQ(vertexPosition(mesh, v), c.shape.positions[v]);

    std::vector<int> edgeUses(static_cast<std::size_t>(c.edges));
    // Faces must use consecutive runs of loops without gaps, in the shape's order: in the 2 by 1
    // grid they start at 0 and 4.
    std::int32_t nextLoop = 0;
    for (int p = 0; p < c.polys; ++p) {
      const auto& face = c.shape.faces[static_cast<std::size_t>(p)];
      const auto start = faceStart(mesh, p);
      const auto n = faceSize(mesh, p);
      EXPECT_EQ(start, nextLoop);
      ASSERT_EQ(n, static_cast<std::int32_t>(face.size()));
      nextLoop += n;
      for (std::int32_t i = 0; i < n; ++i) {
        const auto v = cornerVertex(mesh, start + i);
        // The remainder wraps the last corner round to the first, so the closing edge of the face
        // is checked too.
        const auto vNext = cornerVertex(mesh, start + (i + 1) % n);
        EXPECT_EQ(v, face[static_cast<std::size_t>(i)]);
        const auto edge = edgeVertices(mesh, static_cast<std::int32_t>(cornerEdge(mesh, start + i)));
        // An edge may store its two vertices in either order, and neighbouring faces can run along
        // it in opposite directions, so both pairs are sorted before they are compared.
        EXPECT_EQ(std::minmax(edge[0], edge[1]), std::minmax(v, vNext));
        ++edgeUses[cornerEdge(mesh, start + i)];
      }
    }
    // No edge may be left without a face. In the 2 by 1 grid the 8 corners use the 6 border edges
    // once and the shared edge twice.
    for (int uses : edgeUses) EXPECT_GE(uses, 1);
  }
}

TEST(HostBuilders, VertexGroupWeightsNameTheirGroupByIndex) {
  HostArena arena;
  const auto scalp = makeMeshObject(arena, u8"Scalp", gridShape(1, 1));
  const Ref<host::Mesh> mesh(scalp.get(F::Object::data));
  EXPECT_EQ(addVertexGroup(arena, scalp, u8"Empty"), 0);
  EXPECT_EQ(meshArray(mesh, MeshArray::deformVertices), 0u);  // no member yet, no weights
  EXPECT_EQ(addVertexGroup(arena, scalp, u8"Root", {{0, 1.0f}, {1, 0.5f}}), 1);
  EXPECT_EQ(addVertexGroup(arena, scalp, u8"Tip", {{1, 0.25f}}), 2);
  // The one-face grid has vertices 0 to 3, so 4 is the first index out of range.
  EXPECT_THROW(addVertexGroup(arena, scalp, u8"Beyond", {{4, 1.0f}}), std::out_of_range);

  // Some builds keep the list of groups on the object and others on the mesh, so the list is read
  // from wherever the active build has it.
  const auto groups = listed<host::bDeformGroup>(F::Object::defbase.present() ? scalp.get(F::Object::defbase)
                                                                             : mesh.get(F::Mesh::vertex_group_names));
  // Four and not three: the group Beyond is linked before its member is rejected, so it stays in
  // the list after the throw.
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(std::string_view(groups[2].ptr(F::bDeformGroup::name)), "Tip");

  const Ref<host::MDeformVert> dvert(meshArray(mesh, MeshArray::deformVertices));
  ASSERT_TRUE(dvert);
  // Vertex 1 is in Root and Tip, and its weights follow the order in which the groups were added.
  // Each def_nr is the index addVertexGroup returned, 1 and then 2.
  ASSERT_EQ(dvert.at(1).get(F::MDeformVert::totweight), 2);
  const Ref<host::MDeformWeight> weights(dvert.at(1).get(F::MDeformVert::dw));
  EXPECT_EQ(weights.at(0).get(F::MDeformWeight::def_nr), 1);
  EXPECT_EQ(weights.at(0).get(F::MDeformWeight::weight), 0.5f);
  EXPECT_EQ(weights.at(1).get(F::MDeformWeight::def_nr), 2);
  EXPECT_EQ(weights.at(1).get(F::MDeformWeight::weight), 0.25f);
  // A vertex in no group still has its record, with a count of 0 and a null weight pointer.
  EXPECT_EQ(dvert.at(2).get(F::MDeformVert::totweight), 0);
  EXPECT_EQ(dvert.at(2).get(F::MDeformVert::dw), 0u);
}

TEST(HostBuilders, ShapeKeysKeepTheReferenceBlockFirst) {
  HostArena arena;
  const auto scalp = makeMeshObject(arena, u8"Scalp", polygonShape(3));
  const auto basis = addShapeKey(arena, scalp, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const auto raised = addShapeKey(arena, scalp, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});

  const Ref<host::Key> key(Ref<host::Mesh>(scalp.get(F::Object::data)).get(F::Mesh::key));
  ASSERT_TRUE(key);
  EXPECT_EQ(key.get(F::Key::refkey), basis.addr());
  EXPECT_EQ(listed<host::KeyBlock>(key.get(F::Key::block)), (std::vector{basis, raised}));
  EXPECT_EQ(scalp.get(F::Object::shapenr), 2);  // the last added block, counted from 1
  EXPECT_EQ(raised.get(F::KeyBlock::totelem), 3);
  const auto* data = reinterpret_cast<const float*>(raised.get(F::KeyBlock::data));
  // The block's data is packed as three floats per vertex, so vertex 2 starts at float 6.
  EXPECT_EQ(vec3At(data + 3 * 2), (Vec3{0, 1, 1}));
}

TEST(HostBuilders, WorldMatrixComesWithItsInverse) {
  HostArena arena;
  const auto object = makeMeshObject(arena, u8"Placed", {});
  // A turn about Z with a scale of 2, then a move.
  const Mat4 m{0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
  setWorldMatrix(object, m);
  const float* obmat = host::worldMatrixOf(object);
  const float* imat = host::inverseWorldMatrixOf(object);
  // Multiplies the matrix by its inverse and expects the identity. Both are stored column by
  // column, so obmat[k * 4 + r] is row r of column k. At r = c = 0 the only nonzero term is -2 *
  // -0.5 = 1.
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float product = 0.0f;
      for (int k = 0; k < 4; ++k) product += obmat[k * 4 + r] * imat[c * 4 + k];
      EXPECT_NEAR(product, r == c ? 1.0f : 0.0f, 1e-6f) << r << "," << c;
    }
  }
}

TEST(HostBuilders, HairKeysHoldTheStrandPointsInWorldSpace) {
  HostArena arena;
  // Three strands, of three points, two points and none. The first runs from z = 0 to 1, so its
  // middle key lies at 0.5.
  const auto system = makeHairSystem(arena, {straightStrand({0, 0, 0}, {0, 0, 1}, 3),
                                             {{1, 0, 0}, {1, 0, 2}}, {}});
  addParticleEdit(arena, system);

  ASSERT_EQ(system.get(F::ParticleSystem::totpart), 3);
  EXPECT_EQ(Ref<host::ParticleSettings>(system.get(F::ParticleSystem::part)).get(F::ParticleSettings::childtype), 0);
  const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
  ASSERT_EQ(particles.at(0).get(F::ParticleData::totkey), 3);
  const Ref<host::HairKey> keys(particles.at(0).get(F::ParticleData::hair));
  EXPECT_EQ(vec3At(keys.at(1).ptr(F::HairKey::world_co)), (Vec3{0, 0, 0.5f}));
  // The local and the world position hold the same strand point here.
  EXPECT_EQ(vec3At(keys.at(1).ptr(F::HairKey::co)), (Vec3{0, 0, 0.5f}));
  EXPECT_EQ(keys.at(1).get(F::HairKey::editflag), 0);
  EXPECT_EQ(particles.at(1).get(F::ParticleData::totkey), 2);
  EXPECT_EQ(vec3At(Ref<host::HairKey>(particles.at(1).get(F::ParticleData::hair)).at(1).ptr(F::HairKey::world_co)),
            (Vec3{1, 0, 2}));
  EXPECT_EQ(particles.at(2).get(F::ParticleData::hair), 0u);  // the empty strand

  const Ref<host::PTCacheEdit> edit(system.get(F::ParticleSystem::edit));
  ASSERT_TRUE(edit);
  const Ref<host::PTCacheEditPoint> points(edit.get(F::PTCacheEdit::points));
  // Edit points run parallel to the particles, so the strand without points has an entry as well,
  // but with null keys.
  EXPECT_NE(points.at(0).get(F::PTCacheEditPoint::keys), 0u);
  EXPECT_NE(points.at(1).get(F::PTCacheEditPoint::keys), 0u);
  EXPECT_EQ(points.at(2).get(F::PTCacheEditPoint::keys), 0u);
}

TEST(HostBuilders, ChildPathsCarryTheirSegmentCountOnEveryKey) {
  HostArena arena;
  const auto system = makeHairSystem(arena, {{{0, 0, 0}, {0, 0, 1}}});
  addChildPaths(arena, system, {straightStrand({0, 0, 0}, {0, 0, 3}, 4), {}});

  // Adding child paths also switches the child type from 0, which a system without children has,
  // to 1.
  EXPECT_EQ(Ref<host::ParticleSettings>(system.get(F::ParticleSystem::part)).get(F::ParticleSettings::childtype), 1);
  ASSERT_EQ(system.get(F::ParticleSystem::totchild), 2);
  // The cache is an array of addresses, one per child, each leading to that path's first key.
  const auto* cache = reinterpret_cast<const addr_t*>(system.get(F::ParticleSystem::childcache));
  const Ref<host::ParticleCacheKey> path(cache[0]);
  for (int k = 0; k < 4; ++k) {
    // Four points make three segments, and each key repeats that count. The path is 3 long, so key
    // k lies at z = k.
    EXPECT_EQ(path.at(k).get(F::ParticleCacheKey::segments), 3) << k;
    EXPECT_EQ(vec3At(path.at(k).ptr(F::ParticleCacheKey::co)), (Vec3{0, 0, static_cast<float>(k)})) << k;
  }
  EXPECT_EQ(cache[1], 0u);  // the empty path
}

}  // namespace
}  // namespace sl::hostbuild
