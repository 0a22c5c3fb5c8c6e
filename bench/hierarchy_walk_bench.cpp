// outline_delete_hierarchy through the export, over 30 000 objects: a
// chain, and one parent with all the others as children. Both stay linear
// in the number of bases.
#include <benchmark/benchmark.h>

#include <string>

#include "exports/exports.h"
#include "support/scene_builders.h"

namespace {
using namespace sl::hostbuild;

struct Hierarchy {
  HostArena arena;
  SceneFile file = makeSceneFile(arena, 1);
  Ref<sl::host::Base> top;
};

// chain: every object the parent of the next; else all children of the first.
void buildHierarchy(Hierarchy& h, int objects, bool chain) {
  const Ref<sl::host::ViewLayer> layer = h.file.scenes[0].layer;
  Ref<sl::host::Object> first = addObject(h.arena, layer, u8"o0");
  h.top = baseOf(layer, first);
  Ref<sl::host::Object> last = first;
  for (int i = 1; i < objects; ++i) {
    std::string name("o");
    name += std::to_string(i);
    last = addObject(h.arena, layer, std::u8string(name.begin(), name.end()), chain ? last : first);
  }
}

void BM_OutlineDeleteHierarchy(benchmark::State& state) {
  Hierarchy h;
  const auto objects = static_cast<int>(state.range(0));
  buildHierarchy(h, objects, state.range(1) != 0);
  for (auto _ : state) {
    outline_delete_hierarchy(0, h.file.scenes[0].scene.addr(), h.top.addr());
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_OutlineDeleteHierarchy)
    ->ArgNames({"objects", "chain"})
    ->Args({30000, 1})
    ->Args({30000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
