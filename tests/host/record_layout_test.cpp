// The host layouts pinned to the Blender builds we serve, 2.80 and 3.4. The
// tables below are typed from the hosts' layouts (the 3.4 column from the
// SDNA of a file saved by Blender 3.4.1), not from records.def, so that a
// field added, dropped or moved in records.def without its host offset fails
// here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "host/records.h"

namespace sl::host {
namespace {

// Offsets in Blender 2.80 and 3.4; kAbsent where a build lacks the field.
struct ExpectedField {
  std::string_view record;
  std::string_view field;
  std::size_t offset280;
  std::size_t offset34;
};

constexpr ExpectedField kExpectedFields[] = {
    {"ID", "name", 32, 40}, {"ID", "us", 104, 112}, {"ID", "properties", 128, 136},

    {"IDProperty", "next", 0, 0}, {"IDProperty", "prev", 8, 8}, {"IDProperty", "type", 16, 16},
    {"IDProperty", "subtype", 17, 17}, {"IDProperty", "flag", 18, 18}, {"IDProperty", "name", 20, 20},
    {"IDProperty", "data.pointer", 88, 88}, {"IDProperty", "data.group", 96, 96}, {"IDProperty", "data.val", 112, 112},
    {"IDProperty", "len", 120, 120}, {"IDProperty", "totallen", 124, 124},

    {"bContext", "wm.window", 16, 16}, {"bContext", "wm.screen", 32, 32}, {"bContext", "wm.area", 40, 40},
    {"bContext", "wm.region", 48, 48}, {"bContext", "data.main", 88, 112}, {"bContext", "data.scene", 96, 120},

    {"Main", "versionfile", 1040, 1040}, {"Main", "subversionfile", 1042, 1042}, {"Main", "scenes", 1096, 1096},

    {"Scene", "base", 192, 240}, {"Scene", "view_layers", 5176, 5376},

    {"ViewLayer", "next", 0, 0}, {"ViewLayer", "prev", 8, 8}, {"ViewLayer", "name", 16, 16},
    {"ViewLayer", "flag", 80, 80}, {"ViewLayer", "object_bases", 88, 88},

    {"Base", "next", 0, 0}, {"Base", "flag", 18, 36}, {"Base", "object", 32, 16},

    {"wmWindow", "view_layer_name", 56, 56}, {"wmWindow", "eventstate", 216, 224},
    {"wmEvent", "x", 20, 20}, {"wmEvent", "y", 24, 24},

    {"bScreen", "areabase", 192, 224},

    {"ScrArea", "next", 0, 0}, {"ScrArea", "spacetype", 72, 72}, {"ScrArea", "do_refresh", 81, 81},
    {"ScrArea", "spacedata", 104, 104}, {"ScrArea", "regionbase", 120, 120},

    {"ARegion", "next", 0, 0}, {"ARegion", "v2d", 16, 16}, {"ARegion", "winrct", 184, 168}, {"ARegion", "drawrct", 200, 184},
    {"ARegion", "winx", 216, 200}, {"ARegion", "winy", 218, 202}, {"ARegion", "regiontype", 222, 206},
    {"ARegion", "do_draw", 232, 216}, {"ARegion", "regiondata", 392, 376},

    {"View2D", "cur", 16, 16}, {"View2D", "mask", 64, 64},

    {"RegionView3D", "viewmat", 64, 64}, {"RegionView3D", "persmat", 192, 192}, {"RegionView3D", "is_persp", 880, 872},
    {"RegionView3D", "persp", 881, 873},

    {"SpaceLink", "spacetype", 32, 32}, {"SpaceNode", "nodetree", 272, 248}, {"SpaceNode", "tree_idname", 288, 256},
    {"bNodeTree", "idname", 176, 216},

    {"Object", "type", 192, 224}, {"Object", "parent", 272, 304}, {"Object", "data", 344, 376}, {"Object", "defbase", 440, kAbsent},
    {"Object", "mode", 520, 552}, {"Object", "loc", 552, 584}, {"Object", "quat", 636, 668}, {"Object", "obmat", 700, 732},
    {"Object", "imat", 892, 796}, {"Object", "flag", 1024, 992}, {"Object", "base_flag", 1040, 1008},
    {"Object", "restrictflag", 1090, 1058}, {"Object", "shapenr", 1092, 1060},

    {"bDeformGroup", "next", 0, 0}, {"bDeformGroup", "name", 16, 16},

    {"Mesh", "key", 176, 208}, {"Mesh", "mpoly", 200, kAbsent}, {"Mesh", "mloop", 208, kAbsent}, {"Mesh", "mloopuv", 216, kAbsent},
    {"Mesh", "mface", 232, kAbsent}, {"Mesh", "mtface", 240, kAbsent}, {"Mesh", "tface", 248, kAbsent}, {"Mesh", "mvert", 256, kAbsent},
    {"Mesh", "medge", 264, kAbsent}, {"Mesh", "dvert", 272, kAbsent}, {"Mesh", "mcol", 280, kAbsent}, {"Mesh", "texcomesh", 288, 1280},
    {"Mesh", "totvert", 1424, 224}, {"Mesh", "totedge", 1428, 228}, {"Mesh", "totface", 1432, 1648},
    {"Mesh", "totselect", 1436, 1272}, {"Mesh", "totpoly", 1440, 232}, {"Mesh", "totloop", 1444, 236},

    {"MPoly", "loopstart", 0, 0}, {"MPoly", "totloop", 4, 4}, {"MPoly", "mat_nr", 8, 8}, {"MPoly", "flag", 10, 10},
    {"MLoop", "v", 0, 0}, {"MLoop", "e", 4, 4},
    {"MLoopUV", "uv", 0, 0}, {"MLoopUV", "flag", 8, 8},
    {"MEdge", "v1", 0, 0}, {"MEdge", "v2", 4, 4},
    {"MVert", "co", 0, 0}, {"MVert", "flag", 18, 12},
    {"MDeformVert", "dw", 0, 0}, {"MDeformVert", "totweight", 8, 8},
    {"MDeformWeight", "def_nr", 0, 0}, {"MDeformWeight", "weight", 4, 4},

    {"Curve", "key", 224, 256},
    {"Key", "refkey", 168, 200}, {"Key", "block", 216, 248},
    {"KeyBlock", "next", 0, 0}, {"KeyBlock", "totelem", 32, 32}, {"KeyBlock", "data", 40, 40},

    {"ParticleSystem", "part", 16, 16}, {"ParticleSystem", "particles", 24, 24}, {"ParticleSystem", "edit", 40, 40},
    {"ParticleSystem", "childcache", 64, 64}, {"ParticleSystem", "totpart", 320, 320},
    {"ParticleSystem", "totchild", 328, 328}, {"ParticleSystem", "totchildcache", 336, 336},
    {"ParticleSettings", "childtype", 234, 266},
    {"ParticleData", "hair", 112, 112}, {"ParticleData", "totkey", 136, 136},
    {"HairKey", "co", 0, 0}, {"HairKey", "editflag", 20, 20}, {"HairKey", "world_co", 24, 24},
    {"PTCacheEdit", "points", 8, 8},
    {"PTCacheEditPoint", "keys", 0, 0}, {"PTCacheEditPoint", "flag", 12, 12},
    {"PTCacheEditKey", "flag", 52, 52},
    {"ParticleCacheKey", "co", 0, 0}, {"ParticleCacheKey", "segments", 56, 56},

    {"bPoseChannel", "pose_mat", 344, 376}, {"bPoseChannel", "pose_head", 600, 632}, {"bPoseChannel", "pose_tail", 612, 644},
    {"Bone", "roll", 112, 112}, {"Bone", "head", 116, 116}, {"Bone", "tail", 128, 128}, {"Bone", "bone_mat", 140, 140},
    {"Bone", "arm_head", 188, 188}, {"Bone", "arm_tail", 200, 200}, {"Bone", "arm_mat", 212, 212},
    {"EditBone", "roll", 96, 96}, {"EditBone", "head", 100, 100}, {"EditBone", "tail", 112, 112},

    {"Mesh", "vdata", kAbsent, 240}, {"Mesh", "edata", kAbsent, 488}, {"Mesh", "pdata", kAbsent, 736},
    {"Mesh", "ldata", kAbsent, 984}, {"Mesh", "vertex_group_names", kAbsent, 1232},
    {"CustomData", "layers", kAbsent, 0}, {"CustomData", "typemap", kAbsent, 8}, {"CustomData", "totlayer", kAbsent, 220},
    {"CustomDataLayer", "type", kAbsent, 0}, {"CustomDataLayer", "active", kAbsent, 12},
    {"CustomDataLayer", "name", kAbsent, 32}, {"CustomDataLayer", "data", kAbsent, 96},

    {"ID", "tag", 100, 108}, {"Base", "prev", 8, 8},
    {"bPoseChannel", "name", 40, 40}, {"bPoseChannel", "bone", 120, 120}, {"bPoseChannel", "chan_mat", 280, 312},
};

struct ExpectedSize {
  std::string_view record;
  std::size_t size280;
  std::size_t size34;
};

constexpr ExpectedSize kExpectedSizes[] = {
    {"ID", 160, 192}, {"CustomDataLayer", 0, 112}, {"MPoly", 12, 12}, {"MLoop", 8, 8}, {"MLoopUV", 12, 12}, {"MEdge", 12, 12}, {"MVert", 20, 16}, {"MDeformVert", 16, 16}, {"MDeformWeight", 8, 8}, {"ParticleData", 200, 200}, {"HairKey", 36, 36}, {"PTCacheEditPoint", 16, 16}, {"PTCacheEditKey", 56, 56}, {"ParticleCacheKey", 60, 60},
    {"IDProperty", 128, 136},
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
    EXPECT_EQ(have.byBuild[0], expected->offset280) << record << "." << field << " in 2.80";
    EXPECT_EQ(have.byBuild[1], expected->offset34) << record << "." << field << " in 3.4";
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
    EXPECT_EQ(have.byBuild[0], expected->size280) << record << " in 2.80";
    EXPECT_EQ(have.byBuild[1], expected->size34) << record << " in 3.4";
  }
  for (const ExpectedSize& e : kExpectedSizes) {
    const auto same = [&](const RecordSizeInfo& have) { return e.record == have.record; };
    EXPECT_EQ(countMatches(kRecordSizes, same), 1) << e.record << " in records.def";
  }
}

}  // namespace
}  // namespace sl::host
