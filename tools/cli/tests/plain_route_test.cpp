// The command line's route into the library, plain arrays handed to its
// exports, against the add-on's route through host records laid out for a
// Blender: the same inputs and settings give the same strip mesh, index
// lists and card files, byte for byte.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/cli/card_outputs.h"
#include "tools/cli/strip_settings.h"
#include "tools/sample/export_library.h"
#include "tools/sample/plain_route.h"
#include "tools/sample/strip_mesh.h"

namespace sl::cli {
namespace {

struct Files {
  std::string obj, mtl, glb;
};

// Both writers take the same CardScene and write into string streams, so two results can be
// compared in memory without touching the disk. The material file name is fixed because it goes to
// the obj writer, and a name that varied by route could make equal strips look different.
Files cardFiles(const sample::RequestResult& request) {
  const sample::StripCensus census = sample::censusOf(request);
  const CardScene cards{sample::stripObject("strips", request, census), std::nullopt};
  std::ostringstream obj, mtl, glb;
  writeCardsObj(cards, obj, mtl, "cards.mtl");
  writeCardsGlb(cards, glb);
  return {obj.str(), mtl.str(), glb.str()};
}

struct RouteCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> options;  // value "" for a switch
  // The cases that leave out a third initialiser get this size; "demo" passes a default SampleSize
  // instead.
  sample::SampleSize size = sample::SampleSize::of(600, 12, 900);
};

const RouteCase kCases[] = {
    {"demo", {{"column-group", "strip_columns"}, {"points", "16"}, {"root-width", "0.024"},
              {"mid-width", "0.036"}, {"tip-width", "0.008"}, {"bow", "0.35"}},
     sample::SampleSize{}},
    {"closed_strips", {{"column-group", "strip_columns"}, {"closed", ""}}},
    {"three_columns", {{"columns", "3"}, {"closed", ""}, {"points", "9"}}},
    {"removal", {{"remove-close", "0.03"}, {"angle-thinning", "160"}}},
    {"weights", {{"column-group", "strip_columns"}, {"row-group", "strip_columns"}, {"keep-group", "strip_columns"},
                 {"remove-close", "0.03"}, {"uv-scale", "0.5"}}},
};

class PlainRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(PlainRoute, GivesTheStripsOfTheRecordRoute) {
  const RouteCase& c = GetParam();
  StripSettings settings;
  // An empty value becomes a null pointer, which is how a switch such as "closed" is told from an
  // option that carries text.
  for (const auto& [option, value] : c.options) settings.setOption("--" + option, value.empty() ? nullptr : &value);
  const sample::SampleSize& size = c.size;
  const hostbuild::MeshShape scalp = sample::sampleScalp(size);
  const std::vector<sample::ScalpGroup> groups = sample::sampleScalpGroups(scalp);
  const std::vector<hostbuild::Strand> hairs = sample::sampleSystems(size)[0].hairs;
  const bool closed = settings["closed"].on;
  const bool weightedRows = !settings["row-group"].text.empty();
  const sample::ExportLibrary library(STRANDLOOM_LIBRARY_PATH);
  sample::StageObserver quiet;

  sample::HairScene scene(scalp, groups);
  sample::HairSystemSample& system = scene.addSystem("strands", closed, hairs, size.keys, settings.members());
  const sample::RequestResult records = sample::runBuildRequest(library.exports(), scene, system, weightedRows, quiet);

  // The flat list is built from the same hair count, closed flag, key count and members as the
  // system record above, so a mismatch below points at the routes and not at their inputs.
  sample::SettingList values =
      sample::systemSettings(static_cast<std::int32_t>(hairs.size()), closed, size.keys, settings.members());
  sample::raiseRebuildFlags(values);
  const sample::RequestResult plain =
      sample::runPlainBuildRequest(library.plainExports(), {scalp, groups, hairs, values}, weightedRows, quiet);

  // An assertion and not an expectation: two empty builds would compare equal and prove nothing,
  // so the test stops here.
  ASSERT_GT(records.built.polygons, 0);
  EXPECT_EQ(plain.built, records.built);
  EXPECT_EQ(plain.lists, records.lists);
  // The comparison is wrapped in EXPECT_TRUE so that a failure does not print whole meshes or
  // files.
  EXPECT_TRUE(sample::meshDataOf(plain) == sample::meshDataOf(records));
  const Files fromRecords = cardFiles(records), fromPlain = cardFiles(plain);
  EXPECT_TRUE(fromPlain.obj == fromRecords.obj);
  EXPECT_TRUE(fromPlain.mtl == fromRecords.mtl);
  EXPECT_TRUE(fromPlain.glb == fromRecords.glb);
}

// GoogleTest builds the test's name from this, so each case needs its own name of letters, digits
// and underscores.
std::string routeCaseName(const ::testing::TestParamInfo<RouteCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(CommandLine, PlainRoute, ::testing::ValuesIn(kCases), routeCaseName);

}  // namespace
}  // namespace sl::cli
