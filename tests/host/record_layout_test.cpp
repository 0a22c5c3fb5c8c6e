// The host layouts pinned to the Blender builds we serve, 2.80, 3.4, 4.2, 4.5
// and 5.0. The tables below are typed from the hosts' layouts (the later columns
// from the SDNA of files saved by Blender 3.4.1, 4.2.23, 4.5.18 and 5.0.1, in
// docs/host-layouts/, and from probes of those running builds), not from
// records.def, so that a field added, dropped or moved in records.def without
// its host offset fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "host/records.h"

namespace sl::host {
namespace {

// Offsets in Blender 2.80, 3.4, 4.2, 4.5 and 5.0; kAbsent where a build lacks the field.
struct ExpectedField {
  // Record and field together are the key, compared as text with the names in kAllFields. A dotted
  // name such as "data.pointer" is one field name and must be spelled the same there.
  std::string_view record;
  std::string_view field;
  // The five columns stand in the order of byBuild[0] to byBuild[4]. They share one type, so
  // swapped columns still compile, and a value left off the end of a row becomes 0, which reads as
  // a real offset at the start of the record. Write kAbsent for a field the build lacks.
  std::size_t offset280;
  std::size_t offset34;
  std::size_t offset42;
  std::size_t offset45;
  std::size_t offset50;
};

// Rows are found by name, so their order is free, but each pair may appear once. Data that moves
// between records shows as one row ending where another begins: Object.obmat has offsets up to
// 3.4, and ObjectRuntime.object_to_world has them from 4.2 on, reached through Object.runtime. In
// the same way Mesh.mvert exists only in 2.80 and Mesh.vdata from 3.4.
constexpr ExpectedField kExpectedFields[] = {
    {"ID", "name", 32, 40, 40, 40, 40}, {"ID", "us", 104, 112, 112, 112, 304}, {"ID", "properties", 128, 136, 136, 136, 344},
    {"ID", "system_properties", kAbsent, kAbsent, kAbsent, kAbsent, 352},

    {"IDProperty", "next", 0, 0, 0, 0, 0}, {"IDProperty", "prev", 8, 8, 8, 8, 8}, {"IDProperty", "type", 16, 16, 16, 16, 16},
    {"IDProperty", "subtype", 17, 17, 17, 17, 17}, {"IDProperty", "flag", 18, 18, 18, 18, 18}, {"IDProperty", "name", 20, 20, 20, 20, 20},
    {"IDProperty", "data.pointer", 88, 88, 88, 88, 88}, {"IDProperty", "data.group", 96, 96, 96, 96, 96}, {"IDProperty", "data.val", 112, 112, 112, 112, 120},
    {"IDProperty", "data.children_map", kAbsent, kAbsent, kAbsent, kAbsent, 112},
    {"IDProperty", "len", 120, 120, 120, 120, 128}, {"IDProperty", "totallen", 124, 124, 124, 124, 132},

    {"bContext", "wm.window", 16, 16, 16, 16, 16}, {"bContext", "wm.screen", 32, 32, 32, 32, 32}, {"bContext", "wm.area", 40, 40, 40, 40, 40},
    {"bContext", "wm.region", 48, 48, 48, 48, 48}, {"bContext", "data.main", 88, 112, 112, 112, 112}, {"bContext", "data.scene", 96, 120, 120, 120, 120},

    {"Main", "versionfile", 1040, 1040, 1040, 1040, 1040}, {"Main", "subversionfile", 1042, 1042, 1042, 1042, 1042}, {"Main", "scenes", 1096, 1096, 1104, 1104, 1208},

    {"Scene", "base", 192, 240, 256, 256, 440}, {"Scene", "view_layers", 5176, 5376, 5432, 5472, 5664},

    {"ViewLayer", "next", 0, 0, 0, 0, 0}, {"ViewLayer", "prev", 8, 8, 8, 8, 8}, {"ViewLayer", "name", 16, 16, 16, 16, 16},
    {"ViewLayer", "flag", 80, 80, 80, 80, 80}, {"ViewLayer", "object_bases", 88, 88, 88, 88, 88},

    {"Base", "next", 0, 0, 0, 0, 0}, {"Base", "flag", 18, 36, 36, 36, 36}, {"Base", "object", 32, 16, 16, 16, 16},

    {"wmWindow", "view_layer_name", 56, 56, 56, 56, 56}, {"wmWindow", "eventstate", 216, 224, 240, 240, 240},
    {"wmEvent", "x", 20, 20, kAbsent, kAbsent, kAbsent}, {"wmEvent", "y", 24, 24, kAbsent, kAbsent, kAbsent},

    {"bScreen", "areabase", 192, 224, 240, 256, 440},

    {"ScrArea", "next", 0, 0, 0, 0, 0}, {"ScrArea", "spacetype", 72, 72, 72, 72, 72}, {"ScrArea", "do_refresh", 81, 81, 81, 81, 81},
    {"ScrArea", "spacedata", 104, 104, 104, 104, 104}, {"ScrArea", "regionbase", 120, 120, 120, 120, 120},

    {"ARegion", "next", 0, 0, 0, 0, 0}, {"ARegion", "v2d", 16, 16, 16, 16, 16}, {"ARegion", "winrct", 184, 168, 168, 168, 168}, {"ARegion", "drawrct", 200, 184, 184, kAbsent, kAbsent},
    {"ARegion", "winx", 216, 200, 200, 184, 184}, {"ARegion", "winy", 218, 202, 202, 186, 186}, {"ARegion", "regiontype", 222, 206, 214, 192, 192},
    {"ARegion", "do_draw", 232, 216, 224, kAbsent, kAbsent}, {"ARegion", "regiondata", 392, 376, 384, 288, 288},

    {"View2D", "cur", 16, 16, 16, 16, 16}, {"View2D", "mask", 64, 64, 64, 64, 64},

    {"RegionView3D", "viewmat", 64, 64, 64, 64, 64}, {"RegionView3D", "persmat", 192, 192, 192, 192, 192}, {"RegionView3D", "is_persp", 880, 872, 872, 872, 872},
    {"RegionView3D", "persp", 881, 873, 873, 873, 873},

    {"SpaceLink", "spacetype", 32, 32, 32, 32, 32}, {"SpaceNode", "nodetree", 272, 248, 248, 248, 248}, {"SpaceNode", "tree_idname", 288, 256, 256, 256, 256},
    {"bNodeTree", "idname", 176, 216, 232, 248, 432},

    {"Object", "type", 192, 224, 240, 240, 424}, {"Object", "parent", 272, 304, 320, 320, 504}, {"Object", "data", 344, 376, 392, 392, 560}, {"Object", "defbase", 440, kAbsent, kAbsent, kAbsent, kAbsent},
    {"Object", "mode", 520, 552, 568, 568, 712}, {"Object", "loc", 552, 584, 600, 600, 744}, {"Object", "quat", 636, 668, 684, 684, 828}, {"Object", "obmat", 700, 732, kAbsent, kAbsent, kAbsent},
    {"Object", "imat", 892, 796, kAbsent, kAbsent, kAbsent}, {"Object", "flag", 1024, 992, 880, 880, 1024}, {"Object", "base_flag", 1040, 1008, 896, 896, 1040},
    {"Object", "restrictflag", 1090, 1058, 946, 946, 1090}, {"Object", "shapenr", 1092, 1060, 948, 948, 1092},

    {"bDeformGroup", "next", 0, 0, 0, 0, 0}, {"bDeformGroup", "name", 16, 16, 16, 16, 16},

    {"Mesh", "key", 176, 208, 224, 240, 416}, {"Mesh", "mpoly", 200, kAbsent, kAbsent, kAbsent, kAbsent}, {"Mesh", "mloop", 208, kAbsent, kAbsent, kAbsent, kAbsent}, {"Mesh", "mloopuv", 216, kAbsent, kAbsent, kAbsent, kAbsent},
    {"Mesh", "mface", 232, kAbsent, kAbsent, kAbsent, kAbsent}, {"Mesh", "mtface", 240, kAbsent, kAbsent, kAbsent, kAbsent}, {"Mesh", "tface", 248, kAbsent, kAbsent, kAbsent, kAbsent}, {"Mesh", "mvert", 256, kAbsent, kAbsent, kAbsent, kAbsent},
    {"Mesh", "medge", 264, kAbsent, kAbsent, kAbsent, kAbsent}, {"Mesh", "dvert", 272, kAbsent, kAbsent, kAbsent, kAbsent}, {"Mesh", "mcol", 280, kAbsent, kAbsent, kAbsent, kAbsent}, {"Mesh", "texcomesh", 288, 1280, 1296, 1336, 1512},
    {"Mesh", "totvert", 1424, 224, 240, 256, 432}, {"Mesh", "totedge", 1428, 228, 244, 260, 436}, {"Mesh", "totface", 1432, 1648, 1696, 1752, 1928},
    {"Mesh", "totselect", 1436, 1272, 1288, 1328, 1504}, {"Mesh", "totpoly", 1440, 232, 248, 264, 440}, {"Mesh", "totloop", 1444, 236, 252, 268, 444},

    {"MPoly", "loopstart", 0, 0, kAbsent, kAbsent, kAbsent}, {"MPoly", "totloop", 4, 4, kAbsent, kAbsent, kAbsent}, {"MPoly", "mat_nr", 8, 8, kAbsent, kAbsent, kAbsent}, {"MPoly", "flag", 10, 10, kAbsent, kAbsent, kAbsent},
    {"MLoop", "v", 0, 0, kAbsent, kAbsent, kAbsent}, {"MLoop", "e", 4, 4, kAbsent, kAbsent, kAbsent},
    {"MLoopUV", "uv", 0, 0, kAbsent, kAbsent, kAbsent}, {"MLoopUV", "flag", 8, 8, kAbsent, kAbsent, kAbsent},
    {"MEdge", "v1", 0, 0, kAbsent, kAbsent, kAbsent}, {"MEdge", "v2", 4, 4, kAbsent, kAbsent, kAbsent},
    {"MVert", "co", 0, 0, kAbsent, kAbsent, kAbsent}, {"MVert", "flag", 18, 12, kAbsent, kAbsent, kAbsent},
    {"MDeformVert", "dw", 0, 0, 0, 0, 0}, {"MDeformVert", "totweight", 8, 8, 8, 8, 8},
    {"MDeformWeight", "def_nr", 0, 0, 0, 0, 0}, {"MDeformWeight", "weight", 4, 4, 4, 4, 4},

    {"Curve", "key", 224, 256, 272, 288, 464},
    {"Key", "refkey", 168, 200, 216, 232, 416}, {"Key", "block", 216, 248, 264, 280, 464},
    {"KeyBlock", "next", 0, 0, 0, 0, 0}, {"KeyBlock", "totelem", 32, 32, 32, 32, 32}, {"KeyBlock", "data", 40, 40, 40, 40, 40},

    {"ParticleSystem", "part", 16, 16, 16, 16, 16}, {"ParticleSystem", "particles", 24, 24, 24, 24, 24}, {"ParticleSystem", "edit", 40, 40, 40, 40, 40},
    {"ParticleSystem", "childcache", 64, 64, 64, 64, 64}, {"ParticleSystem", "totpart", 320, 320, 320, 320, 320},
    {"ParticleSystem", "totchild", 328, 328, 328, 328, 328}, {"ParticleSystem", "totchildcache", 336, 336, 336, 336, 336},
    {"ParticleSettings", "childtype", 234, 266, 282, 298, 482},
    {"ParticleData", "hair", 112, 112, 112, 112, 112}, {"ParticleData", "totkey", 136, 136, 136, 136, 136},
    {"HairKey", "co", 0, 0, 0, 0, 0}, {"HairKey", "editflag", 20, 20, 20, 20, 20}, {"HairKey", "world_co", 24, 24, 24, 24, 24},
    {"PTCacheEdit", "points", 8, 8, 8, 8, 8},
    {"PTCacheEditPoint", "keys", 0, 0, 0, 0, 0}, {"PTCacheEditPoint", "flag", 12, 12, 12, 12, 12},
    {"PTCacheEditKey", "flag", 52, 52, 52, 52, 52},
    {"ParticleCacheKey", "co", 0, 0, 0, 0, 0}, {"ParticleCacheKey", "segments", 56, 56, 56, 56, 56},

    {"bPoseChannel", "pose_mat", 344, 376, 384, 392, 392}, {"bPoseChannel", "pose_head", 600, 632, 640, 648, 648}, {"bPoseChannel", "pose_tail", 612, 644, 652, 660, 660},
    {"Bone", "roll", 112, 112, 112, 128, 128}, {"Bone", "head", 116, 116, 116, 132, 132}, {"Bone", "tail", 128, 128, 128, 144, 144}, {"Bone", "bone_mat", 140, 140, 140, 156, 156},
    {"Bone", "arm_head", 188, 188, 212, 228, 228}, {"Bone", "arm_tail", 200, 200, 224, 240, 240}, {"Bone", "arm_mat", 212, 212, 236, 252, 252},
    {"EditBone", "roll", 96, 96, 96, 104, 104}, {"EditBone", "head", 100, 100, 100, 108, 108}, {"EditBone", "tail", 112, 112, 112, 120, 120},

    {"Mesh", "vdata", kAbsent, 240, 264, 304, 480}, {"Mesh", "edata", kAbsent, 488, 512, 552, 728}, {"Mesh", "pdata", kAbsent, 736, 760, 800, 976},
    {"Mesh", "ldata", kAbsent, 984, 1008, 1048, 1224}, {"Mesh", "vertex_group_names", kAbsent, 1232, 1256, 1296, 1472},
    {"CustomData", "layers", kAbsent, 0, 0, 0, 0}, {"CustomData", "typemap", kAbsent, 8, 8, 8, 8}, {"CustomData", "totlayer", kAbsent, 220, 220, 220, 220},
    {"CustomDataLayer", "type", kAbsent, 0, 0, 0, 0}, {"CustomDataLayer", "active", kAbsent, 12, 12, 12, 12},
    {"CustomDataLayer", "name", kAbsent, 32, 32, 32, 32}, {"CustomDataLayer", "data", kAbsent, 96, 104, 104, 104},

    {"ID", "tag", 100, 108, 108, 108, 300}, {"Base", "prev", 8, 8, 8, 8, 8},
    {"Object", "runtime", kAbsent, kAbsent, 1152, 1160, 1288},
    {"ObjectRuntime", "object_to_world", kAbsent, kAbsent, 0, 0, 0},
    {"ObjectRuntime", "world_to_object", kAbsent, kAbsent, 64, 64, 64},
    {"Mesh", "poly_offset_indices", kAbsent, kAbsent, 256, 272, 448},
    {"bPoseChannel", "name", 40, 40, 40, 48, 48}, {"bPoseChannel", "bone", 120, 120, 120, 128, 128}, {"bPoseChannel", "chan_mat", 280, 312, 320, 328, 328},
};

// Sizes are checked apart from offsets because they are the stride between array elements, and a
// wrong one can hide behind correct fields. CustomDataLayer has its data at 104 in both 4.2 and
// 4.5, yet takes 128 bytes in one and 120 in the other, so each layer after the first would be
// read from the wrong place.
struct ExpectedSize {
  std::string_view record;
  // 0 means that the build has no such record, as kAbsent does for offsets. A value left off the
  // end of a row also becomes 0 and would read as a missing record.
  std::size_t size280;
  std::size_t size34;
  std::size_t size42;
  std::size_t size45;
  std::size_t size50;
};

constexpr ExpectedSize kExpectedSizes[] = {
    {"ID", 160, 192, 208, 224, 408}, {"CustomDataLayer", 0, 112, 128, 120, 120}, {"MPoly", 12, 12, 0, 0, 0}, {"MLoop", 8, 8, 0, 0, 0}, {"MLoopUV", 12, 12, 0, 0, 0}, {"MEdge", 12, 12, 0, 0, 0}, {"MVert", 20, 16, 0, 0, 0}, {"MDeformVert", 16, 16, 16, 16, 16}, {"MDeformWeight", 8, 8, 8, 8, 8}, {"ParticleData", 200, 200, 200, 200, 200}, {"HairKey", 36, 36, 36, 36, 36}, {"PTCacheEditPoint", 16, 16, 16, 16, 16}, {"PTCacheEditKey", 56, 56, 56, 56, 56}, {"ParticleCacheKey", 60, 60, 60, 60, 60},
    {"IDProperty", 128, 136, 136, 136, 144},
};

// Takes either kind of table, expected rows or the tables built from records.def, so that both
// tests can count matches in both directions.
template <class Rows, class Match>
auto countMatches(const Rows& rows, Match&& match) {
  // count_if gives a signed count, so it compares with the literal 1 without a signedness warning.
  // Every match is counted, where find_if would stop at the first.
  return std::count_if(std::begin(rows), std::end(rows), match);
}

// Checks both ways. The first loop takes each field of kAllFields and looks up its typed row,
// which catches added, renamed and moved fields. The second takes each typed row and looks for the
// field, which catches those dropped from records.def. Either loop alone would let one of these
// kinds of change through.
TEST(RecordLayout, EveryFieldHasTheHostOffset) {
  for (const FieldInfo& have : kAllFields) {
    // As string views the names are compared by their characters; two equal names held as plain
    // pointers could differ in address.
    const std::string_view record = have.record, field = have.field;
    // Used twice, to find the row and then to count the rows like it, so both steps agree on what
    // makes a match.
    const auto same = [&](const ExpectedField& e) { return e.record == record && e.field == field; };
    const auto* expected = std::find_if(std::begin(kExpectedFields), std::end(kExpectedFields), same);
    // An ASSERT, because the lines below read through expected, and the end of the table is not a
    // row. It leaves the whole test at the first unknown field, so fields after it, and the second
    // loop, are not checked until that one has a row.
    ASSERT_NE(expected, std::end(kExpectedFields)) << record << "." << field << " is not a host field we know";
    // find_if returns the first row only. A second row for the same field, perhaps with other
    // offsets, would never be compared, so it has to fail here.
    EXPECT_EQ(countMatches(kExpectedFields, same), 1) << record << "." << field;
    // One EXPECT for each build, so a single run lists every build in which the field is wrong. An
    // absent field is compared like any other: kAbsent must stand on both sides, so a field given
    // an offset in a build that lacks it fails as well.
    EXPECT_EQ(have.byBuild[0], expected->offset280) << record << "." << field << " in 2.80";
    EXPECT_EQ(have.byBuild[1], expected->offset34) << record << "." << field << " in 3.4";
    EXPECT_EQ(have.byBuild[2], expected->offset42) << record << "." << field << " in 4.2";
    EXPECT_EQ(have.byBuild[3], expected->offset45) << record << "." << field << " in 4.5";
    EXPECT_EQ(have.byBuild[4], expected->offset50) << record << "." << field << " in 5.0";
  }
  // Starts from the typed rows, since a field missing from kAllFields never comes up in the loop
  // above.
  for (const ExpectedField& e : kExpectedFields) {
    const auto same = [&](const FieldInfo& have) { return e.record == have.record && e.field == have.field; };
    // A count of 0 means that the field is gone from records.def or has another name there; 2
    // means that it is declared twice.
    EXPECT_EQ(countMatches(kAllFields, same), 1) << e.record << "." << e.field << " in records.def";
  }
}

// The same check in both directions for element sizes. Fields and sizes are separate tables, so a
// record can have every offset right and still fail here.
TEST(RecordLayout, EveryFixedSizeHasTheHostSize) {
  for (const RecordSizeInfo& have : kRecordSizes) {
    const std::string_view record = have.record;
    const auto same = [&](const ExpectedSize& e) { return e.record == record; };
    const auto* expected = std::find_if(std::begin(kExpectedSizes), std::end(kExpectedSizes), same);
    // Stops before expected is read when the record has no row. A record newly given a size in
    // records.def needs its five host sizes typed into kExpectedSizes as well.
    ASSERT_NE(expected, std::end(kExpectedSizes)) << record << " has no fixed host size";
    // Sizes are compared even where the record does not exist: MVert must be 20 and 16 in the
    // first two builds and 0 in the other three, so a size carried over into a later build is
    // noticed.
    EXPECT_EQ(have.byBuild[0], expected->size280) << record << " in 2.80";
    EXPECT_EQ(have.byBuild[1], expected->size34) << record << " in 3.4";
    EXPECT_EQ(have.byBuild[2], expected->size42) << record << " in 4.2";
    EXPECT_EQ(have.byBuild[3], expected->size45) << record << " in 4.5";
    EXPECT_EQ(have.byBuild[4], expected->size50) << record << " in 5.0";
  }
  // Catches a size dropped from records.def, which the first loop cannot see, and one declared
  // twice, whose copies would each pass that loop.
  for (const ExpectedSize& e : kExpectedSizes) {
    const auto same = [&](const RecordSizeInfo& have) { return e.record == have.record; };
    EXPECT_EQ(countMatches(kRecordSizes, same), 1) << e.record << " in records.def";
  }
}

}  // namespace
}  // namespace sl::host
