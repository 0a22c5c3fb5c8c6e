// The add-on's requests end to end through the shipped library file, loaded
// and bound by export name as the add-on does (the DLL under wine on
// Windows): a first build with its position update, and the operator's
// build that the command line makes.
#include "tools/sample/call_order.h"

#include <gtest/gtest.h>

#include "tools/sample/export_library.h"
#include "tools/sample/strip_mesh.h"

namespace sl::sample {
namespace {

const SampleSize kSmall = SampleSize::of(200, 8, 300);

TEST(CallOrder, FirstBuildThenPositionUpdateInPlace) {
  const ExportLibrary library(STRANDLOOM_LIBRARY_PATH);
  HairSample sample(kSmall);
  for (HairSystemSample& system : sample.systems()) {
    const RequestResult r = runTypicalRequest(library.exports(), sample, system);
    EXPECT_GT(r.built.vertices, 0) << system.name;
    EXPECT_EQ(r.updated, r.built) << system.name;
    EXPECT_GT(r.movedVertices, 0) << system.name;
    const StripCensus census = censusOf(r);
    EXPECT_EQ(census.strips.size(), static_cast<std::size_t>(system.hairs)) << system.name;
    checkUvBands(stripObject(system.name, r, census));
  }
}

TEST(CallOrder, OperatorBuildMakesTheSameStripsAsTheFirstBuild) {
  const ExportLibrary library(STRANDLOOM_LIBRARY_PATH);
  HairSample typical(kSmall), operatorBuild(kSmall);
  StageObserver quiet;
  const RequestResult first = runTypicalRequest(library.exports(), typical, typical.systems()[0]);
  const RequestResult built =
      runBuildRequest(library.exports(), operatorBuild, operatorBuild.systems()[0], false, quiet);
  EXPECT_EQ(built.built, first.built);
  EXPECT_EQ(built.lists.roots, first.lists.roots);
}

TEST(CallOrder, LibraryWithoutTheExportsIsNamed) {
  EXPECT_THROW(ExportLibrary("no-such-library-file"), std::runtime_error);
}

}  // namespace
}  // namespace sl::sample
