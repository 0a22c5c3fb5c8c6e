// The host layout pinned to the Blender 2.80 build we serve. The tables below
// are typed from the host's layout, not from records.def, so that a field
// added, dropped or moved in records.def without its host offset fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "host/records.h"

namespace sl::host {
namespace {

struct ExpectedField {
  std::string_view record;
  std::string_view field;
  std::size_t offset;
};

constexpr ExpectedField kExpectedFields[] = {
    {"ID", "name", 32}, {"ID", "us", 104}, {"ID", "properties", 128},

    {"IDProperty", "next", 0}, {"IDProperty", "prev", 8}, {"IDProperty", "type", 16},
    {"IDProperty", "subtype", 17}, {"IDProperty", "flag", 18}, {"IDProperty", "name", 20},
    {"IDProperty", "data.pointer", 88}, {"IDProperty", "data.group", 96}, {"IDProperty", "data.val", 112},
    {"IDProperty", "len", 120}, {"IDProperty", "totallen", 124},

    {"bContext", "wm.window", 16}, {"bContext", "wm.screen", 32}, {"bContext", "wm.area", 40},
    {"bContext", "wm.region", 48}, {"bContext", "data.main", 88}, {"bContext", "data.scene", 96},

    {"Main", "versionfile", 1040}, {"Main", "subversionfile", 1042}, {"Main", "scenes", 1096},

    {"Scene", "base", 192}, {"Scene", "view_layers", 5176},

    {"ViewLayer", "next", 0}, {"ViewLayer", "prev", 8}, {"ViewLayer", "name", 16},
    {"ViewLayer", "flag", 80}, {"ViewLayer", "object_bases", 88},

    {"Base", "next", 0}, {"Base", "flag", 18}, {"Base", "object", 32},

    {"wmWindow", "view_layer_name", 56}, {"wmWindow", "eventstate", 216},
    {"wmEvent", "x", 20}, {"wmEvent", "y", 24},

    {"bScreen", "areabase", 192},

    {"ScrArea", "next", 0}, {"ScrArea", "spacetype", 72}, {"ScrArea", "do_refresh", 81},
    {"ScrArea", "spacedata", 104}, {"ScrArea", "regionbase", 120},

    {"ARegion", "next", 0}, {"ARegion", "v2d", 16}, {"ARegion", "winrct", 184}, {"ARegion", "drawrct", 200},
    {"ARegion", "winx", 216}, {"ARegion", "winy", 218}, {"ARegion", "regiontype", 222},
    {"ARegion", "do_draw", 232}, {"ARegion", "regiondata", 392},

    {"View2D", "cur", 16}, {"View2D", "mask", 64},

    {"RegionView3D", "viewmat", 64}, {"RegionView3D", "persmat", 192}, {"RegionView3D", "is_persp", 880},
    {"RegionView3D", "persp", 881},

    {"SpaceLink", "spacetype", 32}, {"SpaceNode", "nodetree", 272}, {"SpaceNode", "tree_idname", 288},
    {"bNodeTree", "idname", 176},

    {"Object", "type", 192}, {"Object", "parent", 272}, {"Object", "data", 344}, {"Object", "defbase", 440},
    {"Object", "mode", 520}, {"Object", "loc", 552}, {"Object", "quat", 636}, {"Object", "obmat", 700},
    {"Object", "imat", 892}, {"Object", "flag", 1024}, {"Object", "base_flag", 1040},
    {"Object", "restrictflag", 1090}, {"Object", "shapenr", 1092},

    {"bDeformGroup", "next", 0}, {"bDeformGroup", "name", 16},

    {"Mesh", "key", 176}, {"Mesh", "mpoly", 200}, {"Mesh", "mloop", 208}, {"Mesh", "mloopuv", 216},
    {"Mesh", "mface", 232}, {"Mesh", "mtface", 240}, {"Mesh", "tface", 248}, {"Mesh", "mvert", 256},
    {"Mesh", "medge", 264}, {"Mesh", "dvert", 272}, {"Mesh", "mcol", 280}, {"Mesh", "texcomesh", 288},
    {"Mesh", "totvert", 1424}, {"Mesh", "totedge", 1428}, {"Mesh", "totface", 1432},
    {"Mesh", "totselect", 1436}, {"Mesh", "totpoly", 1440}, {"Mesh", "totloop", 1444},

    {"MPoly", "loopstart", 0}, {"MPoly", "totloop", 4}, {"MPoly", "mat_nr", 8}, {"MPoly", "flag", 10},
    {"MLoop", "v", 0}, {"MLoop", "e", 4},
    {"MLoopUV", "uv", 0}, {"MLoopUV", "flag", 8},
    {"MEdge", "v1", 0}, {"MEdge", "v2", 4},
    {"MVert", "co", 0}, {"MVert", "flag", 18},
    {"MDeformVert", "dw", 0}, {"MDeformVert", "totweight", 8},
    {"MDeformWeight", "def_nr", 0}, {"MDeformWeight", "weight", 4},

    {"Curve", "key", 224},
    {"Key", "refkey", 168}, {"Key", "block", 216},
    {"KeyBlock", "next", 0}, {"KeyBlock", "totelem", 32}, {"KeyBlock", "data", 40},

    {"ParticleSystem", "part", 16}, {"ParticleSystem", "particles", 24}, {"ParticleSystem", "edit", 40},
    {"ParticleSystem", "childcache", 64}, {"ParticleSystem", "totpart", 320},
    {"ParticleSystem", "totchild", 328},
    {"ParticleSettings", "childtype", 234},
    {"ParticleData", "hair", 112}, {"ParticleData", "totkey", 136},
    {"HairKey", "co", 0}, {"HairKey", "editflag", 20}, {"HairKey", "world_co", 24},
    {"PTCacheEdit", "points", 8},
    {"PTCacheEditPoint", "keys", 0}, {"PTCacheEditPoint", "flag", 12},
    {"PTCacheEditKey", "flag", 52},
    {"ParticleCacheKey", "co", 0}, {"ParticleCacheKey", "segments", 56},

    {"bPoseChannel", "pose_mat", 344}, {"bPoseChannel", "pose_head", 600}, {"bPoseChannel", "pose_tail", 612},
    {"Bone", "roll", 112}, {"Bone", "head", 116}, {"Bone", "tail", 128}, {"Bone", "bone_mat", 140},
    {"Bone", "arm_head", 188}, {"Bone", "arm_tail", 200}, {"Bone", "arm_mat", 212},
    {"EditBone", "roll", 96}, {"EditBone", "head", 100}, {"EditBone", "tail", 112},
};

struct ExpectedSize {
  std::string_view record;
  std::size_t size;
};

constexpr ExpectedSize kExpectedSizes[] = {
    {"ID", 160},          {"MPoly", 12},          {"MLoop", 8},
    {"MLoopUV", 12},      {"MEdge", 12},          {"MVert", 20},
    {"MDeformVert", 16},  {"MDeformWeight", 8},   {"ParticleData", 200},
    {"HairKey", 36},      {"PTCacheEditPoint", 16}, {"PTCacheEditKey", 56},
    {"ParticleCacheKey", 60},
};

template <class Rows, class Match>
auto countMatches(const Rows& rows, Match&& match) {
  return std::count_if(std::begin(rows), std::end(rows), match);
}

TEST(RecordLayout, EveryFieldHasTheHostOffset) {
  for (const FieldInfo& have : kAllFields) {
    const std::string_view record = have.record, field = have.field;
    const auto same = [&](const ExpectedField& e) { return e.record == record && e.field == field; };
    const auto* expected = std::find_if(std::begin(kExpectedFields), std::end(kExpectedFields), same);
    ASSERT_NE(expected, std::end(kExpectedFields)) << record << "." << field << " is not a host field we know";
    EXPECT_EQ(countMatches(kExpectedFields, same), 1) << record << "." << field;
    EXPECT_EQ(have.offset, expected->offset) << record << "." << field;
  }
  for (const ExpectedField& e : kExpectedFields) {
    const auto same = [&](const FieldInfo& have) { return e.record == have.record && e.field == have.field; };
    EXPECT_EQ(countMatches(kAllFields, same), 1) << e.record << "." << e.field << " in records.def";
  }
}

TEST(RecordLayout, EveryFixedSizeHasTheHostSize) {
  for (const RecordSizeInfo& have : kRecordSizes) {
    const std::string_view record = have.record;
    const auto same = [&](const ExpectedSize& e) { return e.record == record; };
    const auto* expected = std::find_if(std::begin(kExpectedSizes), std::end(kExpectedSizes), same);
    ASSERT_NE(expected, std::end(kExpectedSizes)) << record << " has no fixed host size";
    EXPECT_EQ(have.size, expected->size) << record;
  }
  for (const ExpectedSize& e : kExpectedSizes) {
    const auto same = [&](const RecordSizeInfo& have) { return e.record == have.record; };
    EXPECT_EQ(countMatches(kRecordSizes, same), 1) << e.record << " in records.def";
  }
}

}  // namespace
}  // namespace sl::host
