// The add-on's full request on the bundled hair sample and on one ten times
// larger (ten times the hairs and the scalp faces), through the exports
// linked in. Each stage reports the hairs it gets through per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "tools/sample/call_order.h"

namespace {

using namespace sl::sample;

ExportTable linkedExports() {
  return {.bindChangeFlags = &Δinit状态发0,
          .selectSystem = &Δ〇G,
          .loadHair = &Δ凷V发,
          .buildStrandTable = &fΔ创建粒子毛发1,
          .maxHairPoints = &iΔ毛点数Max,
          .columnWeights = &ΔΔ毛发权栋数,
          .pointAndFaceCounts = &Δ毛发点数面数2,
          .candidateListsEmpty = &bΔV毛序V检测ξ面lastG是空0,
          .sizeCandidateLists = &Δ初始化V毛序V检测ξ面lastG3,
          .nearestScalpFaces = &Δ毛得最近头皮面ξlast3_0,
          .buildStrips = &ΔΔ毛发构建点面4,
          .applyMesh = &Δ应用点线面,
          .setUVs = &SetUV,
          .assignMaterials = &Δ创建渐变材质,
          .dropHairState = &Δ灬G};
}

// Counter names, one per stage in stage order.
constexpr const char* kStageKeys[kStageCount] = {"flags", "load", "strands", "maxpts", "weights", "counts", "faces",
                                                 "build", "size", "apply",   "uv",     "mat",     "update"};

// For the length of a benchmark: no console lines from the library, which
// would drown the figures, and no hair state from an earlier sample, whose
// records are gone.
class QuietFreshLibrary {
 public:
  QuietFreshLibrary() {
    sl::platform::setObserver(&kQuiet);
    Δ灬G();
  }
  ~QuietFreshLibrary() {
    Δ灬G();
    sl::platform::setObserver(nullptr);
  }
  QuietFreshLibrary(const QuietFreshLibrary&) = delete;
  QuietFreshLibrary& operator=(const QuietFreshLibrary&) = delete;

 private:
  static void discard(void*, const char*, std::size_t) {}
  static void discardBox(void*, const char*, const char*) {}
  static constexpr sl::platform::Observer kQuiet{discard, discardBox, nullptr};
};

// Each stage's counter is the hairs of both systems it got through per
// second; items per second is the same for the whole request. Every
// repetition must build the same strips.
void BM_TypicalRequest(benchmark::State& state) {
  const QuietFreshLibrary quiet;
  const ExportTable exports = linkedExports();
  HairSample sample(SampleSize::scaled(static_cast<double>(state.range(0))));
  std::vector<MeshCounts> first;
  StageTimes times;
  for (auto _ : state) {
    for (std::size_t s = 0; s < sample.systems().size(); ++s) {
      const RequestResult result = runTypicalRequest(exports, sample, sample.systems()[s]);
      if (first.size() == s) first.push_back(result.built);
      if (result.built != first[s] || result.updated != result.built || result.movedVertices == 0) {
        state.SkipWithError("the request built other strips, or moved none in place");
        return;
      }
      times += result.times;
    }
  }
  const double hairs = static_cast<double>(sample.hairCount()) * static_cast<double>(state.iterations());
  for (std::size_t s = 0; s < kStageCount; ++s) {
    state.counters[kStageKeys[s]] = hairs / std::max(times.seconds[s], 1e-9);
  }
  state.counters["hairs"] = sample.hairCount();
  state.counters["scalp_faces"] = sample.scalpFaces();
  state.SetItemsProcessed(static_cast<std::int64_t>(hairs));
}
BENCHMARK(BM_TypicalRequest)->Arg(1)->Unit(benchmark::kMillisecond);
// The nearest-face search grows with hairs times scalp faces: one request on
// the larger sample takes seconds.
BENCHMARK(BM_TypicalRequest)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
